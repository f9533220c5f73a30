/*
 * Scrambles a 64-bit state with shifts and a multiply, then scales it to doubles.
 */
#include "tools/assetgen/sound/Rng.h"

namespace sound {

Rng::Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    // Zero would stay zero through every shift and xor.
    if (state == 0) state = 0x2545F4914F6CDD1Dull;
}

uint64_t Rng::next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

// The top 53 bits fit a double exactly; the factor is 2^-53.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::bipolar() { return uniform() * 2.0 - 1.0; }

double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

}  // namespace sound
