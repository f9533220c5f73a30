#pragma once

#include <cstdlib>

// The field's chance: the C library generator, u = rand() / 2^31 in [0, 1). Every draw of the
// spawner and of the birds goes through these, in the documented order, so a seeded run
// replays exactly.
inline double fieldUniform() { return static_cast<double>(std::rand()) / 2147483648.0; }

// trunc(u * scale): the integer draws (1000 for most, 10000 for angles, 100 for flock shapes).
inline int fieldDraw(int scale) { return static_cast<int>(fieldUniform() * scale); }

// Added to the time in seconds whenever the field reseeds the generator: 0 in play, the run's
// --seed in a seeded run, so that two seeds give two different hunts from the same instant.
inline unsigned& fieldSeedOffset() {
    static unsigned offset = 0;
    return offset;
}
