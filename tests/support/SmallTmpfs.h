#pragma once

#include <string>

// A small tmpfs mounted on a fresh temporary folder, for tests of full or read-only disks.
// Mounting needs the right to (root here); where it is missing, mounted() is false and the test
// skips. Unmounted and removed at the end.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const std::string& options = "size=256k", bool readOnly = false);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    [[nodiscard]] bool mounted() const { return isMounted; }
    // The mount point, without a trailing '/'.
    [[nodiscard]] const std::string& path() const { return folder; }
    // Writes a filler file until the disk is full.
    void fill() const;
    // Removes the filler file.
    void makeRoom() const;

private:
    std::string folder;
    bool isMounted = false;
};
