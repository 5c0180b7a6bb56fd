// View mapping, clip tests, pens and the point mark on the 600 x 500 fixture.
#include <array>
#include <cmath>
#include <limits>

#include "display_fixture.h"

using View = DisplayTest;

// The surface is three times the drawing area in each direction. At magnification 1 the window is
// 900 units wide, and the aspect 600 / 500 = 1.2 makes it 750 high, which gives the bounds of 450
// and 375 around the origin.
TEST_F(View, SurfaceAndWindowFollowTheDrawingArea) {
    ASSERT_NE(pixmap, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(pixmap), 1800);
    EXPECT_EQ(cairo_image_surface_get_height(pixmap), 1500);
    EXPECT_EQ(cairo_image_surface_get_format(pixmap), CAIRO_FORMAT_RGB24);
    EXPECT_EQ(dravik_system.AreaWidth, 600);
    EXPECT_EQ(dravik_system.AreaHeight, 500);
    EXPECT_DOUBLE_EQ(view_port_aspect, 1.2);
    EXPECT_DOUBLE_EQ(world_window_x1, -450);
    EXPECT_DOUBLE_EQ(world_window_y1, -375);
    EXPECT_DOUBLE_EQ(world_window_x2, 450);
    EXPECT_DOUBLE_EQ(world_window_y2, 375);
    EXPECT_DOUBLE_EQ(window_left, -450);
    EXPECT_DOUBLE_EQ(window_bottom, -375);
    EXPECT_DOUBLE_EQ(window_right, 450);
    EXPECT_DOUBLE_EQ(window_top, 375);
    // The same size again does nothing; a new size rebuilds.
    cairo_surface_t *before = pixmap;
    // A return of 0 means nothing was rebuilt, so the surface pointer stays valid. After a return
    // of 1 pixmap has to be read again.
    EXPECT_EQ(display_configure(600, 500), 0);
    EXPECT_EQ(pixmap, before);
    // Sizes below 1 are raised to 1 before the tripling, hence a surface of 3 by 3.
    EXPECT_EQ(display_configure(0, -4), 1);
    EXPECT_EQ(cairo_image_surface_get_width(pixmap), 3);
    EXPECT_EQ(cairo_image_surface_get_height(pixmap), 3);
}

// At magnification m a unit is 2m pixels and the centre falls on (900, 750), with rows growing
// downwards. For magnification 2 and centre (100, -50), the point (110, -30) gives 900 + 10 * 4 =
// 940 and 750 - 20 * 4 = 670.
TEST_F(View, DeviceCoordinatesOfKnownPoints) {
    struct Case {
        double mag, cx, cy, x, y;
        int px, py;
    } cases[] = {
        {1, 0, 0, 0, 0, 900, 750},
        {1, 0, 0, 10, 20, 920, 710},
        {1, 0, 0, -450, 375, 0, 0},
        {1, 0, 0, 450, -375, 1800, 1500},
        {2, 0, 0, 0, 0, 900, 750},
        {2, 0, 0, 10, 20, 940, 670},
        {2, 100, -50, 100, -50, 900, 750},
        {2, 100, -50, 110, -30, 940, 670},
        // Truncation toward zero: -0.7 and -1.7 pixels give 0 and -1.
        {1, 0, 0, -450.35, 375.35, 0, 0},
        {1, 0, 0, -450.85, 375.85, -1, -1},
        {1, 0, 0, 10.3, 0.2, 920, 749},
    };
    for (const Case &c : cases) {
        MagX = c.cx;
        MagY = c.cy;
        // The last argument is the width of the window at magnification 1. The function divides it
        // by the magnification, so 2 shows 450 units.
        ASSERT_EQ(world_window_set_center(c.mag, MagX, MagY, 900), 0);
        EXPECT_EQ(ToDeviceX(c.x), c.px) << c.mag << " x " << c.x;
        EXPECT_EQ(ToDeviceY(c.y), c.py) << c.mag << " y " << c.y;
    }
    // The way back from pixels to units, on the same points as in the table: 100 + 40 / 4 = 110
    // and -50 + 80 / 4 = -30.
    world_window_set_center(2, 100, -50, 900);
    EXPECT_DOUBLE_EQ(ToViewX(900), 100);
    EXPECT_DOUBLE_EQ(ToViewY(750), -50);
    EXPECT_DOUBLE_EQ(ToViewX(940), 110);
    EXPECT_DOUBLE_EQ(ToViewY(670), -30);
}

TEST_F(View, DeviceCoordinatesTruncateLikeTheExtendedFormula) {
    // The double shortcut must truncate exactly as the extended-precision
    // formula does, also for positions a hair from a pixel boundary.
    struct View {
        double mag, cx, cy;
    } views[] = {{1, 0, 0}, {3, 0.1, -0.7}, {1.5, 1e6, -1e6}, {2000, 123.456, 7.89}, {0.002, 0, 0}};
    // Offsets in pixels. The tiny ones put a position just beside a pixel boundary, where a
    // rounding error in the double arithmetic would change the truncated result by one.
    const double nudges[] = {0, 1e-12, -1e-12, 1e-9, -1e-9, 0.3, -0.49};
    for (const View &v : views) {
        ASSERT_EQ(world_window_set_center(v.mag, v.cx, v.cy, 900), 0);
        // Starts at -3 because truncation toward zero behaves differently left of column 0. The
        // remainder used for y keeps the sign, so row -3 is covered too.
        for (int px = -3; px <= 1803; px += 37)
            for (double n : nudges) {
                // The window width divided by 1800 is the size of one pixel in units, which turns
                // the nudge from pixels into units.
                double x = ToViewX(px) + n * (world_window_x2 - world_window_x1) / 1800;
                double y = ToViewY(px % 1500) + n * (world_window_y2 - world_window_y1) / 1500;
                long double ex =
                    view_port_x1 + ((long double)x - world_window_x1) *
                                       ((long double)view_port_x2 - view_port_x1) /
                                       ((long double)world_window_x2 - world_window_x1);
                // Subtracted from view_port_y1, the bottom of the view, because y grows upwards
                // and rows grow downwards.
                long double ey =
                    view_port_y1 - ((long double)y - world_window_y1) *
                                       ((long double)view_port_y1 - view_port_y2) /
                                       ((long double)world_window_y2 - world_window_y1);
                ASSERT_EQ(ToDeviceX(x), (int)ex) << v.mag << " x " << x;
                ASSERT_EQ(ToDeviceY(y), (int)ey) << v.mag << " y " << y;
            }
    }
}

// Converting a double outside the range of int is undefined in C++, so huge values must be limited
// first while keeping their side. Minus infinity in y lies far below the view and so gives a large
// positive row. NaN gives 0.
TEST_F(View, DeviceCoordinatesAreClampedBeforeConversion) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_GT(ToDeviceX(1e300), 1000000);
    EXPECT_LT(ToDeviceX(-1e300), -1000000);
    EXPECT_GT(ToDeviceY(-inf), 1000000);
    EXPECT_EQ(ToDeviceX(std::nan("")), 0);
}

// The width is divided by the magnification, so 0 is refused with -1, and both sets of window
// bounds keep their former values.
TEST_F(View, ZeroMagnificationKeepsTheWindow) {
    EXPECT_EQ(world_window_set_center(0, 5, 5, 900), -1);
    EXPECT_DOUBLE_EQ(world_window_x1, -450);
    EXPECT_DOUBLE_EQ(world_window_y2, 375);
    EXPECT_DOUBLE_EQ(window_left, -450);
    EXPECT_DOUBLE_EQ(window_top, 375);
}

// The window edges count as inside. A circle is judged by its bounding square: centre (500, 430)
// with radius 60 reaches back to (440, 370) and passes, although the corner (450, 375) is about 74
// units from the centre.
TEST_F(View, PointAndCircleTests) {
    struct P {
        double x, y;
        int in;
    } points[] = {
        {0, 0, 1}, {450, 375, 1}, {-450, -375, 1}, {450.001, 0, 0}, {0, -375.001, 0},
    };
    for (P p : points) EXPECT_EQ(PointCheckDraw(&p.x, &p.y), p.in) << p.x << "," << p.y;
    struct C {
        double cx, cy, r;
        int in;
    } circles[] = {
        {0, 0, 1, 1},       {460, 0, 10, 1},  // touches the right edge
        {460.01, 0, 10, 0}, {0, -400, 25, 1},
        {0, -400, 24.9, 0}, {500, 430, 60, 1},  // only the bounding square meets the window
    };
    for (C c : circles) EXPECT_EQ(CircleCheckDraw(&c.cx, &c.cy, &c.r), c.in) << c.cx << "," << c.cy;
}

// The result is 2 for a line wholly inside, 1 for one that was cut and 0 for one not to be drawn.
// In the corner case y = x + 800 meets the top at x = -425 and the left edge at y = 350. Both
// directions of that line return the top crossing first, so a cut line may come back reversed.
TEST_F(View, LineClipping) {
    struct Case {
        const char *what;
        double sx, sy, ex, ey;
        int result;
        double rsx, rsy, rex, rey;
    } cases[] = {
        {"inside", -10, -10, 10, 10, 2, -10, -10, 10, 10},
        {"beyond one edge", 500, 0, 600, 10, 0, 500, 0, 600, 10},
        {"above", 0, 400, 10, 500, 0, 0, 400, 10, 500},
        {"end beyond right", 0, 0, 900, 0, 1, 0, 0, 450, 0},
        {"start beyond top", 0, 750, 0, 0, 1, 0, 375, 0, 0},
        {"end beyond corner, crossing the top", 0, 0, 400, 750, 1, 0, 0, 200, 375},
        {"top to bottom", 0, 500, 0, -500, 1, 0, 375, 0, -375},
        {"left to right", -500, 10, 500, 10, 1, -450, 10, 450, 10},
        {"left and top, crossing", -500, 300, -400, 400, 1, -425, 375, -450, 350},
        {"top and left, crossing", -400, 400, -500, 300, 1, -425, 375, -450, 350},
        {"left and top, passing by", -500, 360, -440, 420, 0, 0, 0, 0, 0},
        // Crossing exactly at the corner: rejected on both edges.
        {"through the corner", 0, -75, 900, 825, 0, 0, -75, 900, 825},
    };
    for (const Case &c : cases) {
        // LineCheckDraw writes the cut ends through its pointers, so it works on copies and leaves
        // the table intact.
        double sx = c.sx, sy = c.sy, ex = c.ex, ey = c.ey;
        int r = LineCheckDraw(&sx, &sy, &ex, &ey);
        EXPECT_EQ(r, c.result) << c.what;
        // A row with result 0 and four zeros makes no statement about the coordinates left behind.
        if (r == 0 && c.rsx == 0 && c.rsy == 0 && c.rex == 0 && c.rey == 0) continue;
        EXPECT_NEAR(sx, c.rsx, 1e-9) << c.what;
        EXPECT_NEAR(sy, c.rsy, 1e-9) << c.what;
        EXPECT_NEAR(ex, c.rex, 1e-9) << c.what;
        EXPECT_NEAR(ey, c.rey, 1e-9) << c.what;
    }
}

// PenSet gives a solid pen with BackColor as its background, whatever the style. PenSet_with_back
// takes both colours from the caller and sets the dash pattern that belongs to the index.
TEST_F(View, PensOfStylesAndSamples) {
    // A style with display width 0 must still give a pen 1 pixel wide.
    dravik_line_style[3].DsplayWidth = 0;
    dravik_color.BackColor = 0x102030;
    struct Case {
        int style, width;
    } styles[] = {{0, 2}, {1, 1}, {3, 1}, {9, 1}};
    for (Case c : styles) {
        PenSet(gc, c.style, 0x123456);
        EXPECT_EQ(gc->width, c.width) << c.style;
        EXPECT_EQ(gc->fg, 0x123456);
        EXPECT_EQ(gc->bg, 0x102030);
        EXPECT_EQ(gc->ndash, 0);
    }
    struct Sample {
        int index, width, ndash;
        double first, last;
    } samples[] = {{0, 2, 0, 0, 0},  {1, 1, 0, 0, 0},  {2, 1, 2, 6, 6},
                   {3, 1, 4, 20, 6}, {4, 1, 6, 20, 6}, {5, 1, 0, 0, 0}};
    for (Sample s : samples) {
        PenSet_with_back(gc, s.index, 0xFF0000, 0x00FF00);
        EXPECT_EQ(gc->width, s.width) << s.index;
        EXPECT_EQ(gc->ndash, s.ndash) << s.index;
        EXPECT_EQ(gc->double_dash, s.ndash > 0) << s.index;
        EXPECT_EQ(gc->fg, 0xFF0000);
        EXPECT_EQ(gc->bg, 0x00FF00);
        // Solid samples have no dash entries, and ndash - 1 would then index before the array.
        if (s.ndash) {
            EXPECT_EQ(gc->dash[0], s.first);
            EXPECT_EQ(gc->dash[s.ndash - 1], s.last);
        }
    }
}

// The pattern is 6 on and 6 off from column 100: 100 to 105 in the foreground, 106 to 111 in the
// background colour, and 112 to 117 in the foreground again.
TEST_F(View, DoubleDashPaintsTheGapsInTheBackground) {
    PenSet_with_back(gc, 2, 0xFF0000, 0x00FF00);
    display_device_line(100, 100, 140, 100);
    EXPECT_EQ(display_pixel(102, 100), 0xFF0000);
    EXPECT_EQ(display_pixel(108, 100), 0x00FF00);
    EXPECT_EQ(display_pixel(114, 100), 0xFF0000);
    EXPECT_EQ(display_pixel(108, 101), 0x000000);
}

// The point (10, 20) falls on pixel (920, 710), which is subtracted so that the offsets are
// relative to the centre. Thirteen is the centre plus four arms of three pixels.
TEST_F(View, PointMarkIsADiagonalCrossOfThirteenPixels) {
    dravik_line_style[1].DsplayWidth = 3;
    auto rec = record([] { EXPECT_EQ(PointDraw(drawing_area, 10, 20, 0, 0x00FF00), 1); });
    ASSERT_EQ(rec.size(), 13u);
    std::vector<std::pair<int, int>> got, want;
    for (const DisplayPiece &p : rec) {
        EXPECT_EQ(p.kind, DISPLAY_PIECE_POINT);
        EXPECT_EQ(p.color, 0x00FF00);
        EXPECT_EQ(p.width, 3);  // line style 1 whatever style is passed
        got.push_back({p.x1 - 920, p.y1 - 710});
    }
    // The order counts as well as the set: the centre and the arm (i, i) come first, then the
    // other three arms step by step outwards.
    for (int i = 0; i <= 3; i++) want.push_back({i, i});
    for (int i = 1; i <= 3; i++) {
        want.push_back({-i, -i});
        want.push_back({i, -i});
        want.push_back({-i, i});
    }
    EXPECT_EQ(got, want);
    // A point outside the window, here one unit beyond the right edge, or one that is NaN draws
    // nothing and returns 0.
    EXPECT_EQ(PointDraw(drawing_area, 451, 0, 1, 0xFFFFFF), 0);
    EXPECT_EQ(PointDraw(drawing_area, std::nan(""), 0, 1, 0xFFFFFF), 0);
}

TEST_F(View, UpdateGoesThroughTheHookAfterTheBatchIsDrawn) {
    // These are static because the hook lambda has no captures and so cannot reach ordinary
    // locals.
    static int calls;
    static int pixel;
    calls = 0;
    update_hook = [] {
        calls++;
        pixel = display_pixel(905, 700);
    };
    PenSet(gc, 1, 0xFFFFFF);
    display_device_line(900, 700, 910, 700);
    UpDate();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pixel, 0xFFFFFF);
}

// A piece covers its lower end but not its upper one in either direction, so pieces laid end to
// end neither overlap nor leave a hole. Width 2 on row 300 fills rows 299 and 300, and width 3 on
// row 400 fills 399 to 401.
TEST_F(View, SolidPiecesThroughPixelCentres) {
    struct Case {
        int width, x1, y1, x2, y2;
        std::vector<std::pair<int, int>> on, off;
    } cases[] = {
        // Butt caps: a piece of length 10 sets 10 pixels.
        {1,
         100,
         100,
         110,
         100,
         {{100, 100}, {109, 100}},
         {{99, 100}, {110, 100}, {105, 99}, {105, 101}}},
        // The top cap counts and the bottom one does not, either way round.
        {1, 100, 110, 100, 100, {{100, 100}, {100, 109}}, {{100, 110}, {100, 99}, {99, 105}}},
        {1, 200, 200, 210, 210, {{200, 200}, {205, 205}, {209, 209}}, {{201, 200}, {200, 201}}},
        // Even widths run along pixel corners, odd ones through centres.
        {2, 100, 300, 110, 300, {{105, 299}, {105, 300}}, {{105, 298}, {105, 301}}},
        {3, 100, 400, 110, 400, {{105, 399}, {105, 400}, {105, 401}}, {{105, 398}, {105, 402}}},
        // Pieces reaching beyond the surface are cut at its border.
        {1, -50, 5, 30, 5, {{0, 5}, {29, 5}}, {{30, 5}}},
        {1, 1790, 1499, 1900, 1499, {{1799, 1499}}, {}},
    };
    // The surface is not cleared between the cases, so each one uses its own place. The width is
    // set through line style 0 before PenSet reads it.
    for (const Case &c : cases) {
        dravik_line_style[0].DsplayWidth = c.width;
        PenSet(gc, 0, 0xFFFFFF);
        display_device_line(c.x1, c.y1, c.x2, c.y2);
        for (auto p : c.on)
            EXPECT_EQ(display_pixel(p.first, p.second), 0xFFFFFF) << p.first << "," << p.second;
        for (auto p : c.off)
            EXPECT_EQ(display_pixel(p.first, p.second), 0) << p.first << "," << p.second;
    }
}

// Erasing works by drawing the same piece again in the background colour, so both passes must
// touch exactly the same pixels. Blended edge pixels would leave traces.
TEST_F(View, DrawingAgainInTheBackgroundErases) {
    std::vector<std::array<int, 5>> pieces;
    unsigned seed = 7;
    auto next = [&](int n) {
        // A fixed seed gives the same pieces on every run, and unsigned overflow simply wraps. The
        // low 8 bits are dropped because they repeat quickly in such a generator.
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (unsigned)n);
    };
    for (int i = 0; i < 3000; i++) {
        int x = next(1800), y = next(1500), len = i % 3 == 0 ? 300 : 20;
        // Each end lies between -len and len - 1 from the start, so pieces run in all directions
        // and some leave the surface. Widths cycle from 1 to 4 to cover both even and odd ones.
        pieces.push_back({x, y, x + next(2 * len) - len, y + next(2 * len) - len, 1 + i % 4});
    }
    PenSet(gc, 1, dravik_color.BackColor);
    display_device_fill(0, 0, 1800, 1500);  // without the start-up drawing
    // The whole set is drawn in white before any of it is erased, so overlapping pieces are tested
    // too.
    for (int pass = 0; pass < 2; pass++) {
        for (const auto &p : pieces) {
            dravik_line_style[0].DsplayWidth = p[4];
            PenSet(gc, 0, pass == 0 ? 0xFFFFFF : dravik_color.BackColor);
            display_device_line(p[0], p[1], p[2], p[3]);
        }
    }
    // The pixels are read straight from the buffer below, so drawing that is still pending has to
    // reach it first.
    display_flush();
    const unsigned char *data = cairo_image_surface_get_data(pixmap);
    int stride = cairo_image_surface_get_stride(pixmap);
    long lit = 0;
    for (int y = 0; y < 1500; y++)
        for (int x = 0; x < 1800; x++)
            lit += (*reinterpret_cast<const uint32_t *>(data + y * stride + 4 * x) & 0xFFFFFF) != 0;
    EXPECT_EQ(lit, 0);
}
