/*
 * Checks FileUtils on real files in a temporary folder: lookup through search paths, folder
 * creation, the choice of writable path, and reads and writes. The fixture gives each test its own
 * FileUtils object and collects log lines, while the last test uses the shared instance. Writes
 * are also steered through AtomicFile's static fault hook and chunk limit, which the fixture
 * resets after each test so that one test's faults don't reach the next.
 */
#include "tests/support/TempFolder.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/IoLog.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

using engine::AtomicFile;
using engine::FileUtils;

namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied because the pointer from getenv may stop being valid once the variable is
            // changed.
            previous = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name;
    // Empty means the variable was unset, which is different from set to an empty string and is
    // restored differently.
    std::optional<std::string> previous;
};

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        engine::setIoLogHook([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        AtomicFile::setFaultHook({});
        AtomicFile::setMaxWriteChunk(0);
        engine::setIoLogHook({});
    }

    TempFolder temp;
    FileUtils files;
    std::vector<std::string> logged;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndAbsoluteNamesStand) {
    ASSERT_TRUE(files.createDirectory(temp.file("first")));
    ASSERT_TRUE(files.createDirectory(temp.file("second/imgs")));
    temp.write("first/a.png", "first a");
    temp.write("second/a.png", "second a");
    temp.write("second/imgs/b.png", "second b");

    files.setSearchPaths({temp.file("first"), temp.file("second/")});
    // Paths are stored with a trailing slash, whether or not one was given.
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{temp.file("first/"), temp.file("second/")}));
    EXPECT_EQ(files.fullPathForFilename("a.png"), temp.file("first/a.png"));
    // The first folder has no imgs/b.png, so the search moves on to the second.
    EXPECT_EQ(files.fullPathForFilename("imgs/b.png"), temp.file("second/imgs/b.png"));
    EXPECT_EQ(files.fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files.fullPathForFilename(""), "");
    // A folder is not a file.
    EXPECT_EQ(files.fullPathForFilename("imgs"), "");
    EXPECT_TRUE(files.isDirectoryExist("imgs"));
    EXPECT_FALSE(files.isDirectoryExist("a.png"));

    EXPECT_EQ(files.fullPathForFilename(temp.file("second/a.png")), temp.file("second/a.png"));
    // An absolute name that doesn't exist gives an empty result, just like a relative one.
    EXPECT_EQ(files.fullPathForFilename(temp.file("nothing")), "");
    EXPECT_TRUE(files.isFileExist("a.png"));
    // The search doesn't descend into subfolders: b.png lies in second/imgs and is found only once
    // that folder is added below.
    EXPECT_FALSE(files.isFileExist("b.png"));
    EXPECT_EQ(files.getStringFromFile("a.png"), "first a");

    files.addSearchPath(temp.file("second/imgs"));
    EXPECT_EQ(files.getStringFromFile("b.png"), "second b");
}

TEST_F(FileUtilsTest, CreateDirectoryMakesParentsAndRefusesFiles) {
    EXPECT_TRUE(files.createDirectory(temp.file("x/y/z")));
    EXPECT_TRUE(files.isDirectoryExist(temp.file("x/y/z")));
    EXPECT_TRUE(files.createDirectory(temp.file("x/y/z/")));  // exists already
    temp.write("plain", "");
    EXPECT_FALSE(files.createDirectory(temp.file("plain")));
    // A parent that is a plain file can't hold a folder, so the whole call fails.
    EXPECT_FALSE(files.createDirectory(temp.file("plain/sub")));
    EXPECT_FALSE(files.createDirectory(""));
}

TEST_F(FileUtilsTest, WritablePathFollowsSettingThenXdgThenHome) {
    // The program names its folder; a name that is not one plain folder name changes nothing.
    files.setDataFolderName("fowlnet");
    // If one of these were accepted, the paths expected below would no longer end in fowlnet.
    for (const char* refused : {"", ".", "..", "a/b", "/abs"}) files.setDataFolderName(refused);
    {
        // The braces end the override's life, so the old value is back before the next block sets
        // its own.
        const EnvOverride xdg("XDG_DATA_HOME", temp.file("xdg").c_str());
        EXPECT_EQ(files.getWritablePath(), temp.file("xdg/fowlnet/"));
        // Nothing else creates this folder, so asking for the path must have made it.
        EXPECT_TRUE(files.isDirectoryExist(temp.file("xdg/fowlnet")));
    }
    {
        // A relative XDG_DATA_HOME is not a base folder; home is used instead.
        const EnvOverride xdg("XDG_DATA_HOME", "relative/place");
        const EnvOverride home("HOME", temp.file("home").c_str());
        EXPECT_EQ(files.getWritablePath(), temp.file("home/.local/share/fowlnet/"));
        EXPECT_TRUE(files.isDirectoryExist(temp.file("home/.local/share/fowlnet")));
    }
    files.setWritablePath(temp.file("data"));
    // An explicit path is used as given, plus a slash; the data folder name isn't appended.
    EXPECT_EQ(files.getWritablePath(), temp.file("data/"));
    EXPECT_TRUE(files.isDirectoryExist(temp.file("data")));
}

TEST_F(FileUtilsTest, ReadsReportMissingFiles) {
    bool ok = true;
    EXPECT_TRUE(files.getDataFromFile(temp.file("none"), &ok).empty());
    EXPECT_FALSE(ok);
    temp.write("empty", "");
    // An empty file and a missing one both return no bytes; only the flag tells them apart. It is
    // still false from the read above, so the call itself must set it to true.
    EXPECT_TRUE(files.getDataFromFile(temp.file("empty"), &ok).empty());
    EXPECT_TRUE(ok);
    std::string big(300000, '\0');
    for (size_t i = 0; i < big.size(); ++i) {
        // Since 7 is odd, the low byte runs through all 256 values before repeating, so zeros and
        // line ends occur throughout; i = 37 gives 259, stored as 3.
        big[i] = static_cast<char>(i * 7);
    }
    temp.write("big", big);
    const std::vector<uint8_t> data = files.getDataFromFile(temp.file("big"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::string(data.begin(), data.end()), big);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    const std::string path = temp.file("out.bin");
    EXPECT_TRUE(files.writeStringToFile("old content that is longer", path));
    AtomicFile::setMaxWriteChunk(3);  // every write call is short
    // Ten bytes in chunks of at most 3 need at least four writes. The old text is longer, so its
    // tail would show if it were overwritten in place, and the zeros and line ends would show any
    // text handling.
    const std::vector<uint8_t> bytes = {0, 1, 2, 255, 254, 10, 13, 0, 42, 7};
    EXPECT_TRUE(files.writeDataToFile(bytes, path));
    EXPECT_EQ(files.getDataFromFile(path), bytes);
    EXPECT_EQ(temp.list(), std::vector<std::string>{"out.bin"});

    // A write doesn't create missing parent folders.
    EXPECT_FALSE(files.writeStringToFile("x", temp.file("no/such/folder/file")));
    EXPECT_FALSE(files.writeStringToFile("x", temp.path()));
    EXPECT_FALSE(logged.empty());
}

TEST_F(FileUtilsTest, FailedWriteAtAnyStepKeepsOldFile) {
    const std::string path = temp.file("keep.txt");
    ASSERT_TRUE(files.writeStringToFile("good", path));
    // SyncFolder comes after Rename, when the new file already has the name, so passing that round
    // requires the old version to be put back. Backup must happen even though no backup name is
    // given here, or its fault would never fire.
    for (const auto step :
         {AtomicFile::Step::Open, AtomicFile::Step::Write, AtomicFile::Step::Sync, AtomicFile::Step::Close,
          AtomicFile::Step::Backup, AtomicFile::Step::Rename, AtomicFile::Step::SyncFolder}) {
        SCOPED_TRACE(AtomicFile::stepName(step));
        AtomicFile::setFaultHook([step](AtomicFile::Step at) { return at == step; });
        EXPECT_FALSE(files.writeStringToFile("replacement", path));
        EXPECT_EQ(temp.read("keep.txt"), "good");
        // Neither the temporary nor the old version's second name may remain.
        EXPECT_EQ(temp.list(), std::vector<std::string>{"keep.txt"});
    }
    // A first write that fails leaves no file at all.
    AtomicFile::setFaultHook([](AtomicFile::Step at) { return at == AtomicFile::Step::SyncFolder; });
    // With no old version to restore, undoing the rename means removing the new file.
    EXPECT_FALSE(files.writeStringToFile("new", temp.file("fresh.txt")));
    EXPECT_FALSE(files.isFileExist(temp.file("fresh.txt")));
}

TEST_F(FileUtilsTest, RemoveFile) {
    temp.write("gone", "x");
    EXPECT_TRUE(files.removeFile(temp.file("gone")));
    EXPECT_FALSE(files.isFileExist(temp.file("gone")));
    // Removing a file that is already gone counts as failure.
    EXPECT_FALSE(files.removeFile(temp.file("gone")));
}

TEST(FileUtilsInstance, DestroyGivesAFreshInstance) {
    FileUtils::getInstance()->setSearchPaths({"/somewhere"});
    EXPECT_EQ(FileUtils::getInstance(), FileUtils::getInstance());
    FileUtils::destroyInstance();
    // Checked by its state and not its address, since a new object may be allocated where the old
    // one was.
    EXPECT_TRUE(FileUtils::getInstance()->getSearchPaths().empty());
    // Leaves no shared instance behind for tests that run later.
    FileUtils::destroyInstance();
}

}  // namespace
