// Start-up of the real program: title, banner, the start-up drawing on
// screen, the exit step's window geometry and the window-close road.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "database/config.h"
#include "database/diag.h"
#include "database/lists.h"
#include "database/settings.h"
#include "display/view.h"
#include "editor/main_window.h"
#include "tests/gui/gui_harness.h"

namespace {

class Startup : public ::testing::Test {
  protected:
    void TearDown() override {
        gui_stop();
        for (const std::string &m : gui_take_toolkit_messages()) ADD_FAILURE() << m;
    }
};

std::string title() {
    return gtk_window_get_title(GTK_WINDOW(MainWindow));
}

std::string read_file(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string config_file() {
    return gui_home() + "/.dravik/dravikrc";
}

TEST_F(Startup, TitleFollowsTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool untitled;  // "<drawing directory>/NoName.dxf"
        const char *name;
    };
    const Case cases[] = {
        {{}, true, nullptr},
        {{"a.dvk", "b.dxf"}, true, nullptr},
        {{"plan.txt"}, false, "plan.txt"},
    };
    for (const Case &c : cases) {
        gui_start(c.args);
        std::string want =
            c.untitled ? std::string(dravik_user.CurrentPath) + "/NoName.dxf" : std::string(c.name);
        EXPECT_EQ(title(), " [ " + want + " ] - Dravik Version 0.9.6");
        EXPECT_EQ(std::string(NowFile), want);
        // Nothing is read: the start-up drawing is all there is.
        EXPECT_EQ(cad_list_num(&cad_list_info), 3);
        gui_stop();
    }
}

TEST_F(Startup, OverlongCommandLinePathIsRefused) {
    std::string longname = "/tmp/" + std::string(300, 'x') + ".dvk";
    std::string said;
    gui_expect_dialog("MsgBox", [&](GtkWidget *d) {
        said = gtk_window_get_title(GTK_WINDOW(d));
        gui_click(d, "OK");
    });
    gui_start({longname});
    EXPECT_EQ(said, "Dravik ERROR");
    EXPECT_EQ(std::string(NowFile), std::string(dravik_user.CurrentPath) + "/NoName.dxf");
}

TEST_F(Startup, NonUtf8PathIsShownReadably) {
    gui_start({"pl\xe4n.txt"});
    std::string t = title();
    EXPECT_TRUE(g_utf8_validate(t.c_str(), -1, nullptr)) << t;
    EXPECT_NE(t.find("pl"), std::string::npos);
    EXPECT_EQ(std::string(NowFile), "pl\xe4n.txt");  // the bytes themselves are kept
}

TEST_F(Startup, BannerAndStatusRow) {
    gui_start();
    EXPECT_EQ(gui_startup_output().rfind("\nDravik 0.9.6\n", 0), 0u) << gui_startup_output();
    // The row from the left, with its sizes kept in the default 800 x 600
    // window (18 pixel rows), its first texts and what a click runs; the x
    // readout sits left of the y readout at the right end.
    struct Item {
        GtkWidget *label;
        const char *text;
        int width;
        const char *command;  // the dialog a click opens, answered by its button
        const char *button;
    };
    const Item items[] = {
        {mag, " Mag 1 ", 80, "InputBox", "CANCEL"},
        {layer, "Layer-1 [ 1 ]", 160, "LayerSetDialog", "OK"},
        {fillet, " R 10 ", 80, "InputBox", "CANCEL"},
        {length, " L 50 ", 80, "InputBox", "CANCEL"},
        {scroll_pitch, " SP 50 ", 80, "InputBox", "CANCEL"},
        {MouseX, "x 0.000", 80, nullptr, nullptr},
        {MouseY, "y 0.000", 80, nullptr, nullptr},
    };
    int left = -1;
    for (const Item &z : items) {
        SCOPED_TRACE(z.text);
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(z.label)), z.text);
        GtkWidget *widget = z.command != nullptr ? gtk_widget_get_parent(z.label) : z.label;
        GtkAllocation a;
        gtk_widget_get_allocation(widget, &a);
        EXPECT_EQ(a.width, z.width);
        EXPECT_EQ(a.height, 18);
        EXPECT_GT(a.x, left);
        left = a.x;
        if (z.command == nullptr) continue;
        gui_expect_dialog(z.command, [&](GtkWidget *d) { gui_click(d, z.button); });
        gtk_button_clicked(GTK_BUTTON(widget));
        EXPECT_EQ(gui_answers_left(), 0u);
    }
    GtkAllocation ly, row;
    gtk_widget_get_allocation(MouseY, &ly);
    gtk_widget_get_allocation(gtk_widget_get_parent(MouseY), &row);
    EXPECT_EQ(ly.x + ly.width, row.x + row.width);  // packed at the right end
    StatusMsg_MouseX("x 12.5");
    StatusMsg_MouseY("y -3");
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(MouseX)), "x 12.5");
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(MouseY)), "y -3");
    int w = 0, h = 0;
    gtk_window_get_size(GTK_WINDOW(MainWindow), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);

    // The status line is drawn at once, before the loop runs again.
    GtkAllocation sa;
    gtk_widget_get_allocation(statusbar, &sa);
    GdkWindow *gw = gtk_widget_get_window(MainWindow);
    auto shot = [&] {
        GdkPixbuf *pb = gdk_pixbuf_get_from_window(gw, sa.x, sa.y, sa.width, sa.height);
        std::string bytes(reinterpret_cast<const char *>(gdk_pixbuf_read_pixels(pb)),
                          gdk_pixbuf_get_byte_length(pb));
        g_object_unref(pb);
        return bytes;
    };
    const std::string empty = shot();
    // Queued work stays queued: StatusMsg draws, it does not run the loop.
    bool ran = false;
    g_idle_add(
        [](gpointer flag) -> gboolean {
            *static_cast<bool *>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &ran);
    StatusMsg("Reading WWWWWWWW");
    EXPECT_NE(shot(), empty);
    EXPECT_FALSE(ran);
    gui_pump(20);
    EXPECT_TRUE(ran);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(statusbar)), "Reading WWWWWWWW");
    EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(statusbar)));
}

TEST_F(Startup, StartupDrawingIsShownWhiteOnBlack) {
    gui_start();
    const int w = dravik_system.AreaWidth, h = dravik_system.AreaHeight;
    const int cx = ToDeviceX(0), cy = ToDeviceY(0);
    // The origin lies at the centre of the shown tile.
    EXPECT_EQ(cx, w + w / 2);
    EXPECT_EQ(cy, h + h / 2);
    gui_window_png((gui_home() + "/startup.png").c_str());

    struct Probe {
        int dx, dy;
        int colour;
        const char *what;
    };
    const Probe probes[] = {
        {0, 0, 0xFFFFFF, "crossing"},
        {2, 2, 0xFFFFFF, "point cross, lower right arm"},
        {-2, -2, 0xFFFFFF, "point cross, upper left arm"},
        {2, -2, 0xFFFFFF, "point cross, upper right arm"},
        {5, 9, 0x000000, "background"},
        {-40, 30, 0x000000, "background"},
    };
    for (const Probe &p : probes) {
        EXPECT_EQ(gui_back_pixel(cx + p.dx, cy + p.dy), p.colour) << p.what;
        // What the window shows is the centre tile.
        EXPECT_EQ(gui_window_pixel(cx - w + p.dx, cy - h + p.dy), p.colour) << p.what;
    }
    // Both axes run through the centre, drawn (dash-dot) over most of the way.
    int on_x = 0, on_y = 0;
    const int reach = ToDeviceX(40) - cx;
    for (int i = -reach; i <= reach; i++) {
        on_x += gui_window_pixel(cx - w + i, cy - h) == 0xFFFFFF;
        on_y += gui_window_pixel(cx - w, cy - h + i) == 0xFFFFFF;
    }
    EXPECT_GT(on_x, reach);
    EXPECT_GT(on_y, reach);
}

TEST_F(Startup, EndingStoresTheGeometryOnlyInWinMode2) {
    struct Case {
        int mode;
        int x, y;            // frame position on the screen
        int want_x, want_y;  // stored (mode 2)
    };
    const Case cases[] = {
        {2, 5, 5, 0, 0},
        {2, 9, 40, 0, 40},
        {2, 30, 10, 30, 10},
        {0, 30, 10, 0, 0},
    };
    for (const Case &c : cases) {
        gui_start();
        dravik_system.WinMode = c.mode;
        gtk_window_move(GTK_WINDOW(MainWindow), c.x, c.y);
        GdkWindow *gw = gtk_widget_get_window(MainWindow);
        ASSERT_TRUE(gui_pump_until([&] {
            GdkRectangle r;
            gdk_window_get_frame_extents(gw, &r);
            return r.x == c.x && r.y == c.y;
        }));
        const std::string before = read_file(config_file());
        const int keep_x = dravik_system.win_x_pos;
        diag_capture_begin();
        EXPECT_EQ(ending(), 1);
        std::string said = diag_capture_end();
        EXPECT_EQ(said.rfind("\nThanks to...\n", 0), 0u) << said;
        const std::string after = read_file(config_file());
        if (c.mode == 2) {
            EXPECT_EQ(dravik_system.win_x_pos, c.want_x);
            EXPECT_EQ(dravik_system.win_y_pos, c.want_y);
            EXPECT_EQ(dravik_system.win_width, 800);
            EXPECT_EQ(dravik_system.win_height, 600);
            std::string key = "win_x_pos\n  " + std::to_string(c.want_x) + "\n";
            EXPECT_NE(after.find(key), std::string::npos);
            EXPECT_NE(after.find("WinMode\n  2\n"), std::string::npos);
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(dravik_system.win_x_pos, keep_x);
        }
        gui_stop();
    }
}

TEST_F(Startup, StoredPositionPlacesTheWindowNeverOffScreen) {
    struct Case {
        int mode, x, y;
        int width, height;  // a bad size leaves the window to its layout
        int want_x, want_y;
    };
    const Case cases[] = {{1, 30, 40, 800, 600, 30, 40}, {1, -16, -20, -5, -7, 0, 0}};
    for (const Case &c : cases) {
        gui_start({}, [&] {
            std::string dir = gui_home() + "/.dravik";
            g_mkdir_with_parents(dir.c_str(), 0750);
            std::ofstream(dir + "/dravikrc")
                << "WinMode\n  " << c.mode << "\nwin_x_pos\n  " << c.x << "\nwin_y_pos\n  " << c.y
                << "\nwin_width\n  " << c.width << "\nwin_height\n  " << c.height << "\nEOF\n";
        });
        GdkRectangle r{};
        EXPECT_TRUE(gui_pump_until([&] {
            gdk_window_get_frame_extents(gtk_widget_get_window(MainWindow), &r);
            return r.x == c.want_x && r.y == c.want_y;
        })) << r.x
            << ", " << r.y;
        gui_stop();
    }
}

// The window-close road: the close request, ending, the loop left by the
// window's destruction and the release of everything (leak-free under
// LeakSanitizer).
TEST_F(Startup, WindowCloseLeavesTheMainLoop) {
    gui_start({"plan.txt"});
    g_idle_add(
        [](gpointer) -> gboolean {
            gui_wm_close(MainWindow);
            return G_SOURCE_REMOVE;
        },
        nullptr);
    guint guard = g_timeout_add(
        10000,
        [](gpointer) -> gboolean {
            ADD_FAILURE() << "main loop not left";
            gtk_main_quit();
            return G_SOURCE_REMOVE;
        },
        nullptr);
    diag_capture_begin();
    gtk_main();
    std::string said = diag_capture_end();
    g_source_remove(guard);
    EXPECT_EQ(MainWindow, nullptr);
    EXPECT_NE(said.find("Thanks to..."), std::string::npos);
    EXPECT_EQ(app_shutdown(), 0);
    EXPECT_EQ(cad_list_num(&cad_list_info), 0);
    EXPECT_EQ(pixmap, nullptr);
}

}  // namespace

namespace {

// A native drawing named on the command line is read and named in the
// title; a broken one shows the box and leaves the program untitled; a
// missing one keeps its name.
TEST_F(Startup, NativeDrawingOnTheCommandLine) {
    const std::string drawing =
        "TABLES\nVer\n 4.0\nNow Color,Style,Layer\n 0xff,1,5\nLAYER\n"
        "1111110000000000000000000000000000000000000000000000000000000000\n0\n0\n0\nTABLES END\n"
        "TRACE (x)\n5,1,1,0xff,-100,0,100,0,0,0,0,0\nTRACE END\nEOF\n";
    char dir[] = "/tmp/dravik_start_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string d = dir;
    const std::string path = d + "/plan.dvk", broken = d + "/broken.DVK", missing = d + "/new.dvk";
    std::ofstream(path, std::ios::binary) << drawing;
    std::ofstream(broken, std::ios::binary) << "TABLES\nVer\n 4.0\n";

    gui_start({path});
    EXPECT_EQ(title(), " [ " + path + " ] - Dravik Version 0.9.6");
    ASSERT_EQ(cad_list_num(&cad_list_info), 1);
    EXPECT_EQ(static_cast<CAD *>(cad_list_info.head->data)->Color, 0xFF0000);
    EXPECT_EQ(NowLayer, 5);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(layer)), "Layer 5");
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(statusbar)), "Reading Font      ■■■■■■■");
    // The red line across the centre of the view.
    int w = gtk_widget_get_allocated_width(drawing_area), h = gtk_widget_get_allocated_height(drawing_area);
    EXPECT_EQ(gui_back_pixel(w + w / 2 + 10, h + h / 2), 0xFF0000);
    gui_stop();

    std::string said;
    gui_expect_dialog("MsgBox", [&](GtkWidget *dlg) {
        said = gtk_window_get_title(GTK_WINDOW(dlg));
        gui_click(dlg, "OK");
    });
    gui_start({broken});
    EXPECT_EQ(said, "Dravik ERROR");
    EXPECT_EQ(std::string(NowFile), std::string(dravik_user.CurrentPath) + "/NoName.dxf");
    EXPECT_EQ(cad_list_num(&cad_list_info), 3);  // the start-up drawing stays
    gui_stop();

    gui_start({missing});
    EXPECT_EQ(std::string(NowFile), missing);
    EXPECT_EQ(cad_list_num(&cad_list_info), 3);
    gui_stop();
    std::filesystem::remove_all(d);
}

// A DXF drawing named on the command line is added to the start-up drawing;
// a broken one shows the box, adds nothing and leaves the program untitled.
TEST_F(Startup, DxfDrawingOnTheCommandLine) {
    const std::string drawing =
        "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 62\n1\n 10\n-100\n 20\n0\n 11\n100\n 21\n0\n"
        "  0\nCIRCLE\n 10\n5\n 20\n5\n 40\n2\n  0\nENDSEC\n  0\nEOF\n";
    char dir[] = "/tmp/dravik_start_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string d = dir;
    const std::string path = d + "/plan.DXF", broken = d + "/broken.dxf";
    std::ofstream(path, std::ios::binary) << drawing;
    std::ofstream(broken, std::ios::binary) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n";

    gui_start({path});
    EXPECT_EQ(title(), " [ " + path + " ] - Dravik Version 0.9.6");
    EXPECT_EQ(cad_list_num(&cad_list_info), 5);  // the start-up drawing and the two read
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(statusbar)), "Reading Font File ■■■■■■■");
    const CAD *first = static_cast<const CAD *>(cad_list_info.head->data);
    EXPECT_EQ(first->Code, CAD_CIRCLE);
    EXPECT_EQ(static_cast<const CAD *>(cad_list_info.head->next->data)->Color, 0xFF0000);
    gui_stop();

    std::string said;
    gui_expect_dialog("MsgBox", [&](GtkWidget *dlg) {
        said = gtk_window_get_title(GTK_WINDOW(dlg));
        gui_click(dlg, "OK");
    });
    gui_start({broken});
    EXPECT_EQ(said, "Dravik ERROR");
    EXPECT_EQ(std::string(NowFile), std::string(dravik_user.CurrentPath) + "/NoName.dxf");
    EXPECT_EQ(cad_list_num(&cad_list_info), 3);
    gui_stop();
    std::filesystem::remove_all(d);
}

}  // namespace
