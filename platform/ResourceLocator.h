#pragma once

#include <string>
#include <vector>

namespace platform {

// Finds the game's resource folder when the command line names none. In order:
//   <executable's folder>/Resources               the build tree
//   <executable's folder>/<installedRelative>     an installed prefix, wherever it was moved
//   <each absolute folder of $XDG_DATA_DIRS>/fowlnet   (unset or empty: /usr/local/share:/usr/share)
// A folder counts only when it holds the generator's manifest, which is written last, so a
// half-copied or unrelated "fowlnet" folder is passed over.
class ResourceLocator {
public:
    // The folders to try, each ending in '/'. Relative entries of xdgDataDirs are ignored, as
    // the XDG base directory rules ask.
    static std::vector<std::string> candidates(const std::string& executableFolder,
                                               const std::string& installedRelative, const char* xdgDataDirs);
    // The first of folders that holds a complete resource set, or empty.
    static std::string find(const std::vector<std::string>& folders);
    // The folder of the running executable (symbolic links resolved), or empty.
    static std::string executableFolder();
};

}  // namespace platform
