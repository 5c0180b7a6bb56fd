// The saved views and the four value buttons of the status row.
#include <glib.h>

#include "database/hooks.h"
#include "database/i18n.h"
#include "database/number.h"
#include "database/settings.h"
#include "display/repaint.h"
#include "editor/commands.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/typed_number.h"
#include "editor/main_window.h"

namespace {

// Asks for a new value, the current one shown first. 1 with a usable value
// in *out; 0 after Cancel or (after the error box) for a text that gives 0,
// no number, or no finite single-precision number.
int ask_value(const char *title, const char *line1, const char *line2, double current, float *out) {
    // One buffer serves both ways: InputBox starts from the text in it and leaves the typed text
    // there.
    char text[256];
    FloatOut6(text, current, 0);
    if (InputBox(title, line1, line2, text) != 1) return 0;
    float v = 0;
    if (!typed_float(text, &v) || v == 0) {
        hook_MsgBox("Dravik", "Error", _("It is impossible to set 0."), "OK", nullptr, nullptr);
        return 0;
    }
    *out = v;
    return 1;
}

void show_value(GtkWidget *label, const char *fmt, double v) {
    // A missing label skips only the display; the callers have stored the value before they come
    // here.
    if (label == nullptr) return;
    char num[FLOAT_OUT_SIZE];
    FloatOut(num, v, 0);
    gchar *t = g_strdup_printf(fmt, num);
    gtk_label_set_text(GTK_LABEL(label), t);
    g_free(t);
}

}  // namespace

int view_func(int restore, int slot) {
    // Slots run from 1 to GAMEN_NUM - 1; slot 0 and anything outside is refused before the arrays
    // are indexed.
    if (slot < 1 || slot >= GAMEN_NUM) return 0;
    if (restore) {
        // The three saved values are back in place before Redraw, so the picture is drawn from the
        // complete saved view.
        Mag = GamenMag[slot];
        MagX = GamenMagX[slot];
        MagY = GamenMagY[slot];
        SetMag(Mag);
        Redraw();
    } else {
        GamenMag[slot] = Mag;
        GamenMagX[slot] = static_cast<float>(MagX);
        GamenMagY[slot] = static_cast<float>(MagY);
    }
    return 1;
}

gboolean cmd_view(GtkWidget *, GdkEventButton *event, gpointer slot) {
    // Button 1 restores the slot, button 3 stores the current view in it. The extra
    // GDK_2BUTTON_PRESS event of a double click has another type and is passed over.
    if (event != nullptr && event->type == GDK_BUTTON_PRESS) {
        if (event->button == 1) view_func(1, GPOINTER_TO_INT(slot));
        if (event->button == 3) view_func(0, GPOINTER_TO_INT(slot));
    }
    return TRUE;
}

int mag_box_click() {
    float v = 0;
    if (!ask_value(_("Setting of magnification"), _("Input a magnification."),
                   _("(0 is hopeless!)"), Mag, &v))
        return 0;
    // SetMag takes the new value, Mag is not written here; no status label is updated either,
    // unlike in the three functions below.
    SetMag(v);
    Redraw();
    return 1;
}

int fillet_box_click() {
    float v = 0;
    if (!ask_value("R or C", _("Set R of Fillet."), _("Or Set C of Chamfer."),
                   dravik_system.FilletRC, &v))
        return 0;
    // fillet_run hands this one value to the kernel for both Fillet and Chamfer, so the label
    // shows R in either use.
    dravik_system.FilletRC = v;
    show_value(fillet, " R %s ", v);
    return 1;
}

int length_box_click() {
    float v = 0;
    if (!ask_value(_("Basic Length Setting"), " ", _("Input basic length."), dravik_system.Length,
                   &v))
        return 0;
    dravik_system.Length = v;
    show_value(length, " L %s ", v);
    return 1;
}

int scroll_pitch_box_click() {
    float v = 0;
    if (!ask_value(_("Scroll Pitch Setting"), "", _("Input Scroll Pitch"),
                   dravik_system.ScrollPitch, &v))
        return 0;
    dravik_system.ScrollPitch = v;
    show_value(scroll_pitch, " SP %s ", v);
    return 1;
}
