#include "editor/app_css.h"

#include <gtk/gtk.h>

namespace {

// Keeps the status row at 18 pixel rows and the toolbars tight, so that the
// whole layout fits an 800 x 600 window.
const char kAppCss[] =
    "#status-row button { padding: 0 2px; margin: 0; min-height: 0; min-width: 0;"
    "  border-width: 1px; }\n"
    "#status-row button label, #status-row label { font-size: 8pt; padding: 0; margin: 0; }\n"
    "#status-row { padding: 0; }\n"
    "toolbar { padding: 0; }\n"
    "toolbar button { padding: 1px; min-height: 0; min-width: 0; }\n"
    "#statusbar { min-height: 0; padding: 1px 4px; font-size: 9pt; }\n";

GtkCssProvider *provider = nullptr;

}  // namespace

void app_css_install() {
    if (provider != nullptr) return;
    GdkScreen *screen = gdk_screen_get_default();
    if (screen == nullptr) return;
    provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kAppCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}
