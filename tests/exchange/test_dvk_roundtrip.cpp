// Round trips over generated drawings: every kind and field the format
// holds comes back, the lists reversed, and a second trip restores the file.
#include <random>

#include "database/number.h"
#include "dvk_fixture.h"

namespace {

// Builds random drawings in the global lists, saves them, reads them back and saves again,
// comparing both the file text and drawing_state(). A read puts each new record at the head of its
// list, so the second file must equal the first with the records of each section reversed, and one
// more read and save must give the first file again. The comparison is exact, so generate may only
// make values that the writer and reader keep unchanged. It needs dravik_global_init beforehand,
// as the dimension spacings come from the settings.
class DvkRoundTrip : public DvkTest {};

// A drawing of every kind with random fields that the format holds exactly
// (reals on the 8-decimal grid, view values on coarser ones).
void generate(unsigned seed, int records) {
    std::mt19937 rng(seed);
    auto real = [&](double span) {
        std::uniform_real_distribution<double> u(-span, span);
        return sg(u(rng), 8);
    };
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto text = [&](int max) {
        std::string t;
        int n = pick(max);
        // Commas are included, since they must survive inside quotes. A double quote or line break
        // would not come back, because the writer replaces them.
        const char set[] = "abcXYZ 0123,.-+\xb1\xa1";
        for (int k = 0; k < n; ++k) t += set[pick(sizeof set - 1)];
        return t;
    };
    clear_drawing();
    // Runs from 0.25 to 10 and is never 0, which a read would turn into 1. The other zooms avoid 0
    // for the same reason, and the lower scale because it is a divisor.
    Mag = 0.25f * (1 + pick(40));
    MagX = sg(real(1000), 3);
    MagY = sg(real(1000), 3);
    for (int k = 1; k < GAMEN_NUM; ++k) {
        GamenMag[k] = 0.5f * (1 + pick(20));
        // Quarters and eighths are exact in a float and need at most three decimals, so the text
        // form loses nothing.
        GamenMagX[k] = static_cast<float>(pick(2000) - 1000) / 4;
        GamenMagY[k] = static_cast<float>(pick(2000) - 1000) / 8;
    }
    NowColor = pick(0x1000000);
    NowStyle = pick(7);
    NowLayer = pick(256);
    printer.Paper = pick(5000);
    printer.Orientation = pick(2);
    printer.up_scale = static_cast<float>(1 + pick(10));
    printer.low_scale = static_cast<float>(1 + pick(10));
    printer.scale = printer.up_scale / printer.low_scale;
    printer.Draw_View = pick(2);
    printer.WakuLayer = pick(256);
    for (int k = 0; k < LAYER_NUM; ++k) Layer[k].display = pick(2);
    Layer[NowLayer].display = 1;

    const int codes[] = {CAD_POINT, CAD_LINE, CAD_ARC, CAD_CIRCLE};
    for (int i = 0; i < records; ++i) {
        int code = codes[pick(4)];
        CAD c = make_cad(pick(256), code, pick(7), pick(0x1000000), real(500), real(500), real(500),
                         real(500), real(500), real(500), std::fabs(real(500)));
        // The reader clears the reals that a code does not use, so random numbers left there would
        // not come back.
        if (code == CAD_POINT) c.EX = c.EY = c.CX = c.CY = c.R = 0;
        if (code == CAD_LINE) c.CX = c.CY = c.R = 0;
        if (code == CAD_CIRCLE) c.SX = c.SY = c.EX = c.EY = 0;
        cad_list_add_last(&c, &cad_list_info);

        DIMENSION d;
        init_dimension(&d);
        d.Layer = pick(256);
        d.DrawType = pick(3);
        d.Type = 10 * (1 + pick(9));
        std::strcpy(d.Text, text(200).c_str());
        std::strcpy(d.UpperText, text(19).c_str());
        std::strcpy(d.LowerText, text(19).c_str());
        d.FontType = pick(3);
        d.FontHeight = static_cast<float>(1 + pick(100)) / 10;
        // A read works the spacings out from the height and the settings, and this must be the
        // same formula for the states to match.
        d.FontSpace = d.FontHeight / 9.0f * dravik_dimension.Font_space;
        d.WordSpace = d.FontHeight / 9.0f * dravik_dimension.Word_space;
        d.SpaceUnder = d.FontHeight / 9.0f * dravik_dimension.Font_space_line;
        // Stays under 90 degrees, so the upright rule, which turns a text at 180, has nothing to
        // change.
        d.Angle = static_cast<float>(pick(90));
        d.SearchPointX = real(500);
        d.SearchPointY = real(500);
        const int starts[] = {0, 1, 2, 10, 11, 12};
        d.StartPoint = starts[pick(6)];
        // Follows the reader's rule: start point 12 gives vertical 4 and horizontal 2.
        d.VerticalAlign = d.StartPoint >= 10 ? 4 : 1;
        d.HorizontalAlign = d.StartPoint % 10;
        d.index = pick(6);
        d.AssistLine = d.index ? static_cast<ASSISTLINE *>(calloc(d.index, sizeof(ASSISTLINE))) : nullptr;
        for (int k = 0; k < d.index; ++k)
            d.AssistLine[k] = {pick(9), real(500), real(500), real(500), real(500), real(500), real(500), real(50)};
        dimension_list_add_last(&d, &dimension_list_info);

        ELLIPSE e;
        init_ellipse(&e);
        e.Layer = pick(256);
        e.Code = pick(2);
        e.Style = pick(7);
        e.Color = pick(0x1000000);
        e.CX = real(500);
        e.CY = real(500);
        e.DX = real(500);
        e.DY = real(500);
        e.K = std::fabs(real(1));
        e.SA = sg(std::fabs(real(360)), 8);
        e.EA = sg(std::fabs(real(360)), 8);
        ellipse_list_add_last(&e, &ellipse_list_info);

        POLYLINE p;
        init_polyline(&p);
        p.layer = pick(256);
        p.code = 8 << pick(3);
        p.style = pick(7);
        p.color = pick(0x1000000);
        p.split = pick(50);
        p.pitch = std::fabs(real(1));
        p.flags = pick(2);
        // At least one, because the writer leaves out a polyline without vertices.
        p.vertex_num = 1 + pick(5);
        VERTEX v;
        init_vertex(&v);
        for (int k = 0; k < p.vertex_num; ++k) {
            v.x = real(500);
            v.y = real(500);
            vertex_list_add_last(&v, &p.vertex_list_info);
        }
        polyline_list_add_last(&p, &polyline_list_info);
    }
}

// The file with each section's record lines in reverse order.
std::string reversed_sections(const std::string &file) {
    std::vector<std::string> lines;
    size_t s = 0;
    // Each line, the last one too, must end in a newline, since the next search starts one past
    // the newline found.
    while (s < file.size()) {
        size_t e = file.find('\n', s);
        lines.push_back(file.substr(s, e - s));
        s = e + 1;
    }
    std::string out;
    size_t i = 0;
    // Reverses whole records, not lines: A, B, b1, b2 becomes B, b1, b2, A, where b1 and b2 are
    // the instruction or vertex lines of B.
    auto flush_records = [&](std::vector<std::string> &recs) {
        for (auto it = recs.rbegin(); it != recs.rend(); ++it) out += *it;
        recs.clear();
    };
    std::vector<std::string> recs;
    bool in_section = false;
    for (; i < lines.size(); ++i) {
        const std::string &l = lines[i];
        // TABLES is not among the headers, so its lines are copied in place.
        bool header = l.rfind("TRACE (", 0) == 0 || l == "DIMENSION" || l.rfind("ELLIPSE (", 0) == 0 ||
                      l == "POLYLINE";
        bool end = l.size() > 4 && l.compare(l.size() - 4, 4, " END") == 0;
        if (header) {
            out += l + "\n";
            in_section = true;
        } else if (end && in_section) {
            flush_records(recs);
            out += l + "\n";
            in_section = false;
        } else if (in_section) {
            if (l.rfind("  ", 0) == 0)
                recs.back() += l + "\n";  // an instruction or vertex line
            else
                recs.push_back(l + "\n");
        } else {
            out += l + "\n";
        }
    }
    return out;
}

TEST_F(DvkRoundTrip, WriteReadWrite) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        dravik_global_init();
        generate(seed, 60);
        std::string a = dir() + "/a.dvk", b = dir() + "/b.dvk", c = dir() + "/c.dvk";
        ASSERT_EQ(dvkFileSave(a.c_str()), 1);
        std::string first = read_text(a);
        std::string state = drawing_state();
        // What a read sets anew: the view, attributes, layers, print settings.
        dravik_global_init();
        clear_drawing();
        ASSERT_EQ(dvkFileOpen(a.c_str()), 1);
        ASSERT_EQ(dvkFileSave(b.c_str()), 1);
        std::string second = read_text(b);
        EXPECT_EQ(second, reversed_sections(first));
        // The lists still hold the first read's drawing here, so this also shows that a read
        // replaces them; otherwise c would have more records than the first file.
        ASSERT_EQ(dvkFileOpen(b.c_str()), 1);
        ASSERT_EQ(dvkFileSave(c.c_str()), 1);
        EXPECT_EQ(read_text(c), first);
        // Every field, the derived ones of the dimensions too.
        EXPECT_EQ(drawing_state(), state);
    }
}

}  // namespace
