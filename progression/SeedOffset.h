#pragma once

// Added to the time in seconds whenever the game reseeds the C library generator (the field,
// the hunting tasks): 0 in play, the run's --seed in a seeded run, so that two seeds give two
// different hunts from the same instant.
inline unsigned& fieldSeedOffset() {
    static unsigned offset = 0;
    return offset;
}
