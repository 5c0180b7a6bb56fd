// Helpers of the DXF tests: files built from group/value pairs and the
// drawing's lists as plain vectors.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "database/cad.h"
#include "dvk_fixture.h"

using Pairs = std::vector<std::pair<int, std::string>>;

// The pairs as DXF lines ("%3d" codes).
std::string dxf_text(const Pairs &pairs);
// A whole file: a header with the version, then the given sections' pairs,
// then "EOF".
std::string dxf_file(const Pairs &entities, const Pairs &tables = {}, const Pairs &blocks = {},
                     const char *version = "AC1009");

std::vector<CAD> cads();  // the CAD list from its tail (file order)
std::vector<const DIMENSION *> dimensions();
std::vector<const POLYLINE *> polylines();
std::vector<ELLIPSE> ellipses();
std::vector<std::pair<double, double>> vertices(const POLYLINE *p);

// A LAYER table of the given names and colour numbers.
Pairs layer_table(const std::vector<std::pair<std::string, int>> &layers);

// Puts one entity of each kind on the drawing (lines in styles 1-4 and
// several colours, an arc, a circle, a point, broken lines, a spline and a
// B-spline, full and partial ellipses, one with K above 1, one with K 0, a
// dimension with an instruction of every defin, a text with StartPoint 11),
// a hidden layer 5 holding a line and a renamed layer 7.
void one_of_each();
// A file written by DxfFileSave to path; its bytes.
std::string saved(const std::string &path);
