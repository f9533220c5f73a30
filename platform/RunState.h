#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A fingerprint of where a run stands: the record's gold, experience, level and catches, and
// every live bird of the hunt with its kind and exact position. Two runs that played alike end
// with the same hash; replay tests compare it across processes.
class RunState {
public:
    [[nodiscard]] static uint64_t hash();
    // One line: the hash, the screen that runs ("menu", "room", "game", "tutorial", "loading" or
    // "splash") and the figures the hash covers.
    [[nodiscard]] static std::string describe();
};

}  // namespace platform
