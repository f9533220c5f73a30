/*
 * Writes byte vectors to disk and copies files by reading the source fully into memory and passing
 * it to write(), with failures reported on stderr and as false.
 */
#include "tools/assetgen/sound/FileWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sound {

bool FileWriter::write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    const std::filesystem::path p(path);
    // The error code only stops an exception; if the folder is missing afterwards, opening the
    // file fails and is reported below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so the check must come after it to notice a late failure.
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: writing %s failed\n", path.c_str());
        return false;
    }
    return true;
}

bool FileWriter::copy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "assetgen: cannot read %s\n", from.c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "assetgen: reading %s failed\n", from.c_str());
        return false;
    }
    return write(to, bytes);
}

}  // namespace sound
