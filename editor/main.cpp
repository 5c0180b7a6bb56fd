// Dravik: start-up, the main loop, and the release of everything after it.
#include <gtk/gtk.h>

#include "editor/main_window.h"

int main(int argc, char **argv) {
    app_startup(argc, argv);
    gtk_main();
    return app_shutdown();
}
