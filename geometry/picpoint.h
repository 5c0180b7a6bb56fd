// The points picked by a dimension command, handed by value to the dimension
// calculators: point i is (x[i], y[i]), counted from 1; element 0 is never
// used.
#pragma once

struct PICPOINT {
    double x[7];
    double y[7];
};
