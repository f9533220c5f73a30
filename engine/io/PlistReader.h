#pragma once

#include "engine/io/FileUtils.h"

#include <cstddef>

namespace engine {

// XML property lists: dict, array, string, integer, real, true and false (date and data read as
// their text). Anything not well formed gives a null value, never a partial one.
class PlistReader {
public:
    [[nodiscard]] static PlistValue parse(const void* data, size_t size);
};

}  // namespace engine
