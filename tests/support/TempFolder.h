#pragma once

#include <string>
#include <vector>

// A fresh folder under the system temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in '/'.
    [[nodiscard]] const std::string& path() const { return root; }
    [[nodiscard]] std::string file(const std::string& name) const { return root + name; }
    // Names in the folder, sorted.
    [[nodiscard]] std::vector<std::string> list() const;
    void write(const std::string& name, const std::string& bytes) const;
    [[nodiscard]] std::string read(const std::string& name) const;

private:
    std::string root;
};
