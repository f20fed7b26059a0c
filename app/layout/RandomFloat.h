#pragma once
// A uniform random float in [min(a, b), max(a, b)) from the C library's lrand48 (31 bits), so
// srand48 makes a sequence repeatable. a == b gives a.
float getRandomFloat(float a, float b);
