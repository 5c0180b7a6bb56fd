// In-place transforms of one point. Every resulting coordinate is rounded to
// calcu_digits decimals, so repeated transforms stay on that grid.
#pragma once

int rotation(double *x, double *y, double cx, double cy, double deg);  // counter-clockwise
int parallel(double *x, double *y, double dx, double dy);
int symmetry(double sx, double sy, double ex, double ey, double *x, double *y);  // mirror
int scaling(double *x, double *y, double cx, double cy, double k);

// Brings the angle into 0 <= a <= 360 (360 stays 360). A non-finite angle is
// left as it is and gives 0; otherwise 1.
int angle_check(double *angle);
