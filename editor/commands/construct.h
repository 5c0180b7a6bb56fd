// The steps every construction of the Draw command shares: reading the two
// picks, asking a value, adding results as one user action, offering
// candidates and showing a failure.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <vector>

#include "database/cad.h"
#include "geometry/geo.h"

// (name ours) Kind letters of a pick: 'p' point, 'l' line, 'c' arc or
// circle, 'e' ellipse, 0 anything else.
struct DRAW_PICK {
    char kind;
    CAD *cad;          // for 'p', 'l', 'c'
    ELLIPSE *ellipse;  // for 'e'
};

// (name ours) Selection entries 1 and 2 (kind 0 when missing).
DRAW_PICK draw_pick(int n);
// (name ours) The first of the two picks of kind k, else the second; the
// second is taken when first is false (for picks of one kind). Null when
// neither has the kind.
CAD *pick_cad(char k, bool first = true);
ELLIPSE *pick_ellipse(bool first = true);
// (name ours) The two picks are one record, or two point records whose SX
// and SY are bit-equal.
bool same_spot(const CAD *a, const CAD *b);

// (name ours) A circle of a CAD record as an ELLIPSE: its centre, DX = R,
// DY = 0, K = 1, SA = 0, EA = 360.
ELLIPSE circle_as_ellipse(const CAD *c);

// (name ours) CulcInputBox with an empty value text; the text read with the
// shared number reader. false on Cancel or a text that reads as no finite
// number.
bool ask_value(const char *title, const char *label1, const char *label2, double *v);

// (names ours) Zeroed records of each kind with the geometry given.
CAD new_point(double x, double y);
CAD new_line(double sx, double sy, double ex, double ey);
CAD new_circle(double cx, double cy, double r);
CAD new_arc(double cx, double cy, double r, double sx, double sy, double ex, double ey);

// (name ours) Every coordinate (and the radius) finite; a circle or arc
// also needs a radius above 0.
bool cad_finite(const CAD &c);

// (name ours) Adds the finite records with NowLayer, NowStyle, NowColor as
// one user action, drawing each; refresh_once draws them all first and
// refreshes once. The number added (0: nothing, no user action opened).
int add_results(const std::vector<CAD> &recs, bool refresh_once = false);

// (name ours) Offers the finite records as candidates (at most 12), rounded
// at 6 decimals when round is true; attributes fills layer, style and
// colour from the current ones. The number offered.
int offer_candidates(std::vector<CAD> recs, bool round, bool attributes = false);

// (name ours) The failure box: "Dravik", two lines, "OK".
void construct_fail(const char *line1, const char *line2);

// (name ours) A typed radius must be above 0; otherwise "Error !" / "It
// thinks that radius R is small." and false.
bool radius_positive(double r);
