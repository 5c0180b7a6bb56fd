// Temporary: weak stand-ins for the dimension calculators until they land.
#include "geometry/dimension.h"
#define STUB(name) __attribute__((weak)) int name(DIMENSION *d, PICPOINT) { d->free_arrays(); return 0; }
STUB(Dimension_X_Culc)
STUB(Dimension_Y_Culc)
STUB(Dimension_P_Culc)
STUB(Dimension_PT_Culc)
STUB(Dimension_R_Culc)
STUB(Dimension_D_Culc)
STUB(Dimension_A_Culc)
STUB(Dimension_HD_Culc)
