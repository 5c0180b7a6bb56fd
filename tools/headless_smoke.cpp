// Stand-in for the program until the main window exists: sets up the drawing
// in memory and reports what it holds.
#include <cstdio>

#include "database/cad.h"
#include "database/diag.h"

int main() {
    diag_printf("Dravik 0.9.6 (headless smoke: no main window yet)\n");
    CAD c;
    init_cad(&c);
    diag_printf("record defaults: style %d colour 0x%06X\n", c.Style, c.Color);
    return 0;
}
