#pragma once

#include "progression/SeedOffset.h"

#include <cstdlib>

// The field's chance: the C library generator, u = rand() / 2^31 in [0, 1). Every draw of the
// spawner and of the birds goes through these, in the documented order, so a seeded run
// replays exactly.
inline double fieldUniform() { return static_cast<double>(std::rand()) / 2147483648.0; }

// trunc(u * scale): the integer draws (1000 for most, 10000 for angles, 100 for flock shapes).
inline int fieldDraw(int scale) { return static_cast<int>(fieldUniform() * scale); }
