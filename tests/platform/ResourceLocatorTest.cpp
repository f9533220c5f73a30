// Where the game looks for its resources when the command line names no folder: beside the
// executable (the build tree), the installed prefix relative to it, then $XDG_DATA_DIRS.

#include "platform/ResourceLocator.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::ResourceLocator;
using Folders = std::vector<std::string>;

TEST(ResourceLocator, TriesTheBuildTreeThenTheInstalledPrefixThenEachDataFolder) {
    struct Case {
        const char* xdg;
        Folders expected;
    } cases[] = {
        // Unset and empty both mean the standard folders.
        {nullptr,
         {"/opt/g/bin/Resources/", "/opt/g/share/fowlnet/", "/usr/local/share/fowlnet/", "/usr/share/fowlnet/"}},
        {"", {"/opt/g/bin/Resources/", "/opt/g/share/fowlnet/", "/usr/local/share/fowlnet/", "/usr/share/fowlnet/"}},
        // Relative and empty entries are ignored; a folder already listed is not tried twice.
        {"share:/srv/data/::./x:/opt/g/share",
         {"/opt/g/bin/Resources/", "/opt/g/share/fowlnet/", "/srv/data/fowlnet/"}},
        {"/a//b/../c", {"/opt/g/bin/Resources/", "/opt/g/share/fowlnet/", "/a/c/fowlnet/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(ResourceLocator::candidates("/opt/g/bin/", "../share/fowlnet", c.xdg), c.expected);
    }
    // Without the executable's folder only the data folders are left.
    EXPECT_EQ(ResourceLocator::candidates("", "../share/fowlnet", "/d"), Folders{"/d/fowlnet/"});
}

TEST(ResourceLocator, TakesTheFirstFolderThatHoldsACompleteSet) {
    TempFolder root;
    namespace fs = std::filesystem;
    // "empty" exists but holds no manifest (a half-copied or unrelated folder); "file" is a file
    // where a folder should be; "one" and "two" are complete.
    for (const char* name : {"empty/comm_res", "one", "two"}) fs::create_directories(root.file(name));
    root.write("file", "x");
    root.write("one/manifest.txt", "frames");
    root.write("two/manifest.txt", "frames");
    const std::string r = root.path();
    EXPECT_EQ(ResourceLocator::find({r + "missing/", r + "empty/", r + "file/", r + "one/", r + "two/"}), r + "one/");
    EXPECT_EQ(ResourceLocator::find({r + "two/", r + "one/"}), r + "two/");
    EXPECT_EQ(ResourceLocator::find({r + "missing/", r + "empty/"}), "");
    EXPECT_EQ(ResourceLocator::find({}), "");
}

TEST(ResourceLocator, KnowsTheRunningExecutablesFolder) {
    const std::string folder = ResourceLocator::executableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "test_platform"));
}

}  // namespace
