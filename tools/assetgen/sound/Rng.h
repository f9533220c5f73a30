#pragma once

#include <cstdint>

namespace sound {

// Small seeded generator (xorshift64*): the same seed gives the same sounds on every machine,
// which the standard distributions do not promise.
class Rng {
public:
    explicit Rng(uint64_t seed);

    uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [-1, 1).
    double bipolar();
    // Uniform in [lo, hi).
    double range(double lo, double hi);

private:
    uint64_t state;
};

}  // namespace sound
