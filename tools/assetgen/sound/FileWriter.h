#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

// Whole-file writes for generated resources; missing parent folders are created.
class FileWriter {
public:
    static bool write(const std::string& path, const std::vector<uint8_t>& bytes);
    static bool copy(const std::string& from, const std::string& to);
};

}  // namespace sound
