/*
 * Builds the main window's toolbars from tables of buttons. Each create function takes a freshly
 * made table, and build hands it to AppendButtons, which walks it to the null text and turns each
 * entry into a gap or a button with icon, tooltip and handler. The data field decides how a click
 * travels: 0 goes through run_command to a command without arguments, another value goes straight
 * to a press handler that gets the value as user data. UndoButton and RedoButton are the shared
 * state; they are picked out by comparing handlers and are cleared through weak pointers.
 */
#include "editor/toolbar/toolbar.h"

#include <cstring>

#include "data/icons/cam.xpm"
#include "data/icons/cancel.xpm"
#include "data/icons/chamfer.xpm"
#include "data/icons/circle3l.xpm"
#include "data/icons/circle3p.xpm"
#include "data/icons/cont_line.xpm"
#include "data/icons/copy.xpm"
#include "data/icons/curve.xpm"
#include "data/icons/cut.xpm"
#include "data/icons/delete.xpm"
#include "data/icons/dim_angle.xpm"
#include "data/icons/dim_coord.xpm"
#include "data/icons/dim_diam.xpm"
#include "data/icons/dim_dist.xpm"
#include "data/icons/dim_edit.xpm"
#include "data/icons/dim_h.xpm"
#include "data/icons/dim_leader.xpm"
#include "data/icons/dim_radius.xpm"
#include "data/icons/dim_v.xpm"
#include "data/icons/divide.xpm"
#include "data/icons/drawing.xpm"
#include "data/icons/ellipse.xpm"
#include "data/icons/end.xpm"
#include "data/icons/env_set.xpm"
#include "data/icons/fillet.xpm"
#include "data/icons/grid_copy.xpm"
#include "data/icons/help.xpm"
#include "data/icons/layer_copy.xpm"
#include "data/icons/layer_move.xpm"
#include "data/icons/line_style.xpm"
#include "data/icons/mirror.xpm"
#include "data/icons/nc_draw.xpm"
#include "data/icons/new.xpm"
#include "data/icons/open.xpm"
#include "data/icons/outside.xpm"
#include "data/icons/parallel.xpm"
#include "data/icons/part_insert.xpm"
#include "data/icons/paste.xpm"
#include "data/icons/point.xpm"
#include "data/icons/print.xpm"
#include "data/icons/printer_setting.xpm"
#include "data/icons/rect_select.xpm"
#include "data/icons/redo.xpm"
#include "data/icons/redraw.xpm"
#include "data/icons/rotate.xpm"
#include "data/icons/save.xpm"
#include "data/icons/save_as.xpm"
#include "data/icons/scaling.xpm"
#include "data/icons/select.xpm"
#include "data/icons/text.xpm"
#include "data/icons/trim.xpm"
#include "data/icons/trim_two.xpm"
#include "data/icons/undo.xpm"
#include "data/icons/version.xpm"
#include "data/icons/view0.xpm"
#include "data/icons/view1.xpm"
#include "data/icons/view2.xpm"
#include "data/icons/view3.xpm"
#include "data/icons/view4.xpm"
#include "data/icons/view5.xpm"
#include "data/icons/view_center.xpm"
#include "database/hooks.h"
#include "database/i18n.h"
#include "editor/commands.h"
#include "editor/commands/draw.h"
#include "editor/commands/move.h"

GtkWidget *UndoButton = nullptr;
GtkWidget *RedoButton = nullptr;

namespace {

// A clicked handler: the command, run without arguments.
TOOLBAR_ITEM cmd(const char *text, const char **xpm, int (*handler)()) {
    // The data value 0 marks a plain command, so AppendButtons routes it through run_command. The
    // cast to GCallback only stores the pointer; it has to be cast back to int (*)() before the
    // call.
    return TOOLBAR_ITEM{_(text), xpm, reinterpret_cast<GCallback>(handler), 0, 0};
}
// A press handler with its user data.
TOOLBAR_ITEM press(const char *text, const char **xpm,
                   gboolean (*handler)(GtkWidget *, GdkEventButton *, gpointer), int data) {
    // data must not be 0 here: AppendButtons would take the entry for a plain command and call the
    // handler with the wrong signature.
    return TOOLBAR_ITEM{_(text), xpm, reinterpret_cast<GCallback>(handler), 0, data};
}
TOOLBAR_ITEM space() {
    // The marker is not translated, because AppendButtons finds gaps by comparing the text with
    // TOOLBAR_SPACE.
    return TOOLBAR_ITEM{TOOLBAR_SPACE, nullptr, nullptr, 0, 0};
}
TOOLBAR_ITEM end() {
    // Needed at the end of each table: AppendButtons gets a bare pointer without a length and
    // would read past the vector without this entry.
    return TOOLBAR_ITEM{nullptr, nullptr, nullptr, 0, 0};
}

// "clicked" passes the button and a user pointer, which a command without arguments cannot take,
// so the command itself travels as the user pointer. Its return value is dropped.
void run_command(GtkToolButton *, gpointer handler) {
    reinterpret_cast<int (*)()>(handler)();
}

// The global follows the button and is cleared when the button goes.
void keep(GtkWidget **slot, GtkWidget *button) {
    // The old button must let go of the slot first. Otherwise its later destruction would write
    // null over the pointer to the newer button.
    if (*slot != nullptr)
        g_object_remove_weak_pointer(G_OBJECT(*slot), reinterpret_cast<gpointer *>(slot));
    *slot = button;
    g_object_add_weak_pointer(G_OBJECT(button), reinterpret_cast<gpointer *>(slot));
}

GtkWidget *toolbar_new(GtkOrientation orientation) {
    GtkWidget *t = gtk_toolbar_new();
    gtk_orientable_set_orientation(GTK_ORIENTABLE(t), orientation);
    gtk_toolbar_set_style(GTK_TOOLBAR(t), GTK_TOOLBAR_ICONS);
    // Without the overflow arrow the toolbar asks for room for all its items instead of moving
    // some into a menu.
    gtk_toolbar_set_show_arrow(GTK_TOOLBAR(t), FALSE);
    gtk_widget_show(t);
    return t;
}

GtkWidget *build(GtkWidget *window, GtkOrientation orientation,
                 const std::vector<TOOLBAR_ITEM> &items) {
    GtkWidget *t = toolbar_new(orientation);
    // The table may be a temporary: GTK copies the tooltip texts, the icons are decoded into
    // pixbufs, and handlers and data are passed by value, so nothing points into the vector
    // afterwards.
    AppendButtons(window, t, items.data());
    return t;
}

}  // namespace

// Commands whose handlers are not built yet stand on not_make (the handler
// they will call is named beside each).
std::vector<TOOLBAR_ITEM> toolbar_table_OutMode1() {
    // The order here is the order on screen. The view buttons pass their number plus one, View 0
    // giving 1 and View 5 giving 6, because 0 would mean a plain command. The texts are translated
    // on each call, so the locale must be set before the table is made.
    return {
        cmd("New", icon_new_xpm, cmd_New),
        cmd("Open", icon_open_xpm, cmd_open),
        cmd("Save As", icon_save_as_xpm, cmd_rename),
        cmd("Save", icon_save_xpm, cmd_save),
        cmd("Part Insert", icon_part_insert_xpm, cmd_parts_in),
        cmd("Print", icon_print_xpm, cmd_print),
        cmd("Printer Setting", icon_printer_setting_xpm, cmd_print_set),
        cmd("End", icon_end_xpm, cmd_end),
        space(),
        cmd("Undo", icon_undo_xpm, cmd_Undo),
        cmd("Redo", icon_redo_xpm, cmd_Redo),
        space(),
        cmd("Cut", icon_cut_xpm, cmd_cut),
        cmd("Copy", icon_copy_xpm, cmd_copy),
        cmd("Paste", icon_paste_xpm, cmd_paste),
        space(),
        cmd("Redraw", icon_redraw_xpm, cmd_redraw),
        cmd("View Center", icon_view_center_xpm, cmd_center),
        press("View 0 [Left : Recovery] [Right : Save]", icon_view0_xpm, cmd_view, 1),
        press("View 1 [Left : Recovery] [Right : Save]", icon_view1_xpm, cmd_view, 2),
        press("View 2 [Left : Recovery] [Right : Save]", icon_view2_xpm, cmd_view, 3),
        press("View 3 [Left : Recovery] [Right : Save]", icon_view3_xpm, cmd_view, 4),
        press("View 4 [Left : Recovery] [Right : Save]", icon_view4_xpm, cmd_view, 5),
        press("View 5 [Left : Recovery] [Right : Save]", icon_view5_xpm, cmd_view, 6),
        space(),
        cmd("Environment Setting", icon_env_set_xpm, cmd_env_set),
        cmd("Version Info", icon_version_xpm, cmd_version),
        cmd("Help", icon_help_xpm, cmd_help),
        end(),
    };
}

std::vector<TOOLBAR_ITEM> toolbar_table_InMode1() {
    // The gaps follow the 7th, 12th and 17th button, as in toolbar_table_InMode2, so the groups of
    // the two vertical toolbars match. A button added to one table alone shifts the groups below
    // it out of step.
    return {
        cmd("Delete", icon_delete_xpm, cmd_delete),
        cmd("Drawing", icon_drawing_xpm, cmd_draw),
        cmd("Trim", icon_trim_xpm, cmd_trim),
        cmd("Fillet", icon_fillet_xpm, cmd_fillet),
        cmd("Point Input", icon_point_xpm, cmd_point),
        cmd("Circle from three points", icon_circle3p_xpm, cmd_3point),
        cmd("Curve", icon_curve_xpm, cmd_polyline),
        space(),
        cmd("Select", icon_select_xpm, cmd_select),
        cmd("Mirror", icon_mirror_xpm, cmd_mirr),
        cmd("Rotate", icon_rotate_xpm, cmd_turn),
        cmd("Scaling", icon_scaling_xpm, cmd_scaling),
        cmd("Layer Copy", icon_layer_copy_xpm, cmd_layer_copy),
        space(),
        cmd("Horizontal Dimension", icon_dim_h_xpm, cmd_x_dimension),
        cmd("Distance Dimension", icon_dim_dist_xpm, cmd_p_dimension),
        cmd("Radius Dimansion", icon_dim_radius_xpm, cmd_r_dimension),
        cmd("Coordinates Dimension", icon_dim_coord_xpm, cmd_pt_dimension),
        cmd("Text", icon_text_xpm, cmd_at_dimension),
        space(),
        cmd("CAM", icon_cam_xpm, cmd_profile),
        cmd("Outside Process", icon_outside_xpm, cmd_outside_process),
        end(),
    };
}

std::vector<TOOLBAR_ITEM> toolbar_table_InMode2() {
    // Keeps the group sizes 7, 5 and 5 of toolbar_table_InMode1; only the last group differs, with
    // one button here against two there.
    return {
        cmd("Cancel", icon_cancel_xpm, cmd_all_cancel),
        cmd("Divide", icon_divide_xpm, cmd_split),
        cmd("Trim two", icon_trim_two_xpm, cmd_both_trim),
        cmd("Chamfer", icon_chamfer_xpm, cmd_Chamfering),
        cmd("Continuation Line", icon_cont_line_xpm, cmd_cont_line),
        cmd("Circle from three lines", icon_circle3l_xpm, cmd_3line),
        cmd("Ellipse", icon_ellipse_xpm, cmd_Ellipse_Draw),
        space(),
        cmd("Rect Select", icon_rect_select_xpm, cmd_rect_select),
        cmd("Parallel", icon_parallel_xpm, cmd_parallel_copy),
        cmd("Procession Copy", icon_grid_copy_xpm, cmd_grid_copy),
        cmd("Line Style Change", icon_line_style_xpm, cmd_line_style_change),
        cmd("Layer Move", icon_layer_move_xpm, cmd_layer_move),
        space(),
        cmd("Vertical Dimension", icon_dim_v_xpm, cmd_y_dimension),
        cmd("Angle Dimension", icon_dim_angle_xpm, cmd_a_dimension),
        cmd("Diameter Dimension", icon_dim_diam_xpm, cmd_d_dimension),
        cmd("Drawer Line Dimension", icon_dim_leader_xpm, cmd_hd_dimension),
        cmd("Edit Dimension", icon_dim_edit_xpm, cmd_edt_dimension),
        space(),
        cmd("NC Drawing", icon_nc_draw_xpm, cmd_NcDraw),
        end(),
    };
}

GtkWidget *create_toolbar_OutMode1(GtkWidget *window) {
    // Of the three tables only this one holds cmd_Undo and cmd_Redo, so this call sets UndoButton
    // and RedoButton. A second call moves both to the newer toolbar.
    return build(window, GTK_ORIENTATION_HORIZONTAL, toolbar_table_OutMode1());
}
GtkWidget *create_toolbar_InMode1(GtkWidget *window) {
    return build(window, GTK_ORIENTATION_VERTICAL, toolbar_table_InMode1());
}
GtkWidget *create_toolbar_InMode2(GtkWidget *window) {
    return build(window, GTK_ORIENTATION_VERTICAL, toolbar_table_InMode2());
}

GtkWidget *pixmap_from_xpm(const char **xpm) {
    GdkPixbuf *pb = gdk_pixbuf_new_from_xpm_data(xpm);
    // Data that cannot be decoded gives an empty image instead of null, so callers can add the
    // result to a container without a check.
    GtkWidget *image = pb != nullptr ? gtk_image_new_from_pixbuf(pb) : gtk_image_new();
    // The image holds its own reference, so ours is given up here; keeping it would leak the
    // pixbuf.
    if (pb != nullptr) g_object_unref(pb);
    gtk_widget_show(image);
    return image;
}

void AppendButtons(GtkWidget *, GtkWidget *toolbar, const TOOLBAR_ITEM *items) {
    GSList *group = nullptr;  // the radio group under way; a gap or a plain button ends it
    for (const TOOLBAR_ITEM *it = items; it->text != nullptr; it++) {
        // Tested before anything else is read from the entry, since a gap carries neither icon nor
        // handler.
        if (std::strcmp(it->text, TOOLBAR_SPACE) == 0) {
            GtkToolItem *gap = gtk_separator_tool_item_new();
            gtk_widget_show(GTK_WIDGET(gap));
            gtk_toolbar_insert(GTK_TOOLBAR(toolbar), gap, -1);
            group = nullptr;
            continue;
        }
        GtkWidget *icon = pixmap_from_xpm(it->xpm);
        GtkToolItem *item = nullptr;
        GtkWidget *button = nullptr;  // what the handler is connected to
        // A null group starts a new one. Radio values 1, 1, 0, 1 put the first two buttons in one
        // group and the fourth in a group of its own. The value itself is only compared with 0.
        if (it->radio != 0) {
            item = gtk_radio_tool_button_new(group);
            group = gtk_radio_tool_button_get_group(GTK_RADIO_TOOL_BUTTON(item));
        } else {
            group = nullptr;
        }
        if (it->data != 0 && item == nullptr) {
            // A press handler needs the press itself: a plain button in a
            // tool item.
            item = gtk_tool_item_new();
            button = gtk_button_new();
            gtk_button_set_relief(GTK_BUTTON(button), GTK_RELIEF_NONE);
            // A click then leaves the keyboard focus where it was, so keys keep going to the
            // widget that had them.
            gtk_widget_set_can_focus(button, FALSE);
            gtk_container_add(GTK_CONTAINER(button), icon);
            gtk_container_add(GTK_CONTAINER(item), button);
            gtk_widget_show(button);
        } else {
            // A radio item made above is kept, even when it carries data; only an entry with
            // neither gets a plain tool button.
            if (item == nullptr) item = gtk_tool_button_new(nullptr, nullptr);
            gtk_tool_button_set_icon_widget(GTK_TOOL_BUTTON(item), icon);
            button = GTK_WIDGET(item);
        }
        // Recognised by the handler and not by position or text, so the entry can move within the
        // table or be translated freely. The slot is filled before undo_buttun runs, so the new
        // button is already in place.
        if (it->handler == reinterpret_cast<GCallback>(cmd_Undo)) {
            keep(&UndoButton, GTK_WIDGET(item));
            undo_buttun(0);
        }
        if (it->handler == reinterpret_cast<GCallback>(cmd_Redo)) {
            keep(&RedoButton, GTK_WIDGET(item));
            redo_buttun(0);
        }
        if (it->handler != nullptr) {
            if (it->data == 0) {
                // The signal is connected to run_command, with the real command as user data.
                g_signal_connect(button, "clicked", G_CALLBACK(run_command),
                                 reinterpret_cast<gpointer>(it->handler));
            } else {
                // A tool button is a container around an inner button, and the mouse press arrives
                // at that inner one. The plain button built above is no tool button and is used
                // directly.
                GtkWidget *target =
                    GTK_IS_TOOL_BUTTON(button) ? gtk_bin_get_child(GTK_BIN(button)) : button;
                if (target == nullptr) target = button;
                // The press event tells the handler which mouse button was used, which "clicked"
                // does not; the view buttons need it for left and right. The handler runs before
                // the button's own press handling, and returning TRUE keeps that from running.
                g_signal_connect(target, "button-press-event", it->handler,
                                 GINT_TO_POINTER(it->data));
            }
        }
        gtk_widget_set_tooltip_text(GTK_WIDGET(item), it->text);
        // Position -1 appends, so the items stand in table order.
        gtk_toolbar_insert(GTK_TOOLBAR(toolbar), item, -1);
        gtk_widget_show(GTK_WIDGET(item));
    }
}
