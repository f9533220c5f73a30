/*
 * Keeps a uniquely named scratch folder for the life of the object, with small helpers to write,
 * read and list files in it. Names are simply appended to the root, which is why the root ends in
 * a slash.
 */
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fowlnet-io-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    root = pattern + "/";
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::vector<std::string> TempFolder::list() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Replaces an existing file. Subfolders in the name must already exist.
void TempFolder::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(root + name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TempFolder::read(const std::string& name) const {
    // A missing file reads as an empty string.
    std::ifstream in(root + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
