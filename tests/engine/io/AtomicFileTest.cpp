/*
 * Checks the order of steps in an atomic write and which kinds of target it agrees to replace. The
 * first test records each step through a hook and compares the list for a new file with that for
 * an existing one. The second runs a table of targets and uses lstat before and after to tell a
 * replaced name from an untouched one. The hook and the chunk limit are static settings that
 * outlast a write, so they are reset after use.
 */
#include "engine/io/AtomicFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

using engine::AtomicFile;

namespace {

using Done = std::pair<AtomicFile::Step, std::string>;

// The steps a write performed, with runs of chunk writes to one name counted once.
std::vector<Done> recordWrite(const std::string& path, const std::string& data, const std::string& backup) {
    std::vector<Done> done;
    // The recorder holds a reference to the local list, so it must be cleared before this function
    // returns.
    AtomicFile::setStepRecorder([&](AtomicFile::Step step, const std::string& target) {
        // Only neighbouring writes to the same target merge; a write to another name would still
        // show up as its own entry.
        if (step == AtomicFile::Step::Write && !done.empty() && done.back() == Done{step, target}) return;
        done.emplace_back(step, target);
    });
    EXPECT_TRUE(AtomicFile::write(path, data.data(), data.size(), backup));
    AtomicFile::setStepRecorder({});
    return done;
}

TEST(AtomicFileTest, AWriteIsWrittenSyncedClosedRenamedThenTheFolderSynced) {
    TempFolder temp;
    const std::string path = temp.file("UserDefault.xml");
    // 100 bytes in chunks of at most 7 take at least 15 write calls, which the recorder folds into
    // one entry.
    AtomicFile::setMaxWriteChunk(7);  // several chunks, still one temporary
    std::vector<Done> fresh = recordWrite(path, std::string(100, 'a'), path + ".bak");
    AtomicFile::setMaxWriteChunk(0);
    ASSERT_EQ(fresh.size(), 6u);
    // The temporary's full name can't be predicted, so it is taken from the Open step and only its
    // prefix is checked.
    const std::string temporary = fresh[0].second;
    // rfind with position 0 can match only at the start, which makes this a starts-with test.
    EXPECT_EQ(temporary.rfind(path + ".tmp-", 0), 0u) << temporary;
    // The folder step reports its path without the trailing slash, so that last character is
    // dropped.
    const std::string folder = temp.path().substr(0, temp.path().size() - 1);
    const std::vector<Done> expected = {{AtomicFile::Step::Open, temporary}, {AtomicFile::Step::Write, temporary},
                                        {AtomicFile::Step::Sync, temporary}, {AtomicFile::Step::Close, temporary},
                                        {AtomicFile::Step::Rename, path},    {AtomicFile::Step::SyncFolder, folder}};
    EXPECT_EQ(fresh, expected);

    // Over an existing file: its old version gets a second name first, to become the backup.
    std::vector<Done> replace = recordWrite(path, "b", path + ".bak");
    // One step more than for a new file: Backup, between Close and Rename. The assertion also
    // guards the indexing below.
    ASSERT_EQ(replace.size(), 7u);
    const std::string second = replace[0].second;
    EXPECT_NE(second, temporary);
    EXPECT_EQ(replace[0], (Done{AtomicFile::Step::Open, second}));
    EXPECT_EQ(replace[1], (Done{AtomicFile::Step::Write, second}));
    EXPECT_EQ(replace[2], (Done{AtomicFile::Step::Sync, second}));
    EXPECT_EQ(replace[3], (Done{AtomicFile::Step::Close, second}));
    EXPECT_EQ(replace[4].first, AtomicFile::Step::Backup);
    EXPECT_EQ(replace[5], (Done{AtomicFile::Step::Rename, path}));
    EXPECT_EQ(replace[6], (Done{AtomicFile::Step::SyncFolder, folder}));
    EXPECT_EQ(temp.read("UserDefault.xml"), "b");
    EXPECT_EQ(temp.read("UserDefault.xml.bak"), std::string(100, 'a'));
}

}  // namespace

namespace {

// What is in the place of the target decides: a regular file (or a link to one) is replaced;
// anything else is refused and left as it was, with the reason.
TEST(AtomicFileTest, OnlyARegularFileOrALinkToOneIsReplaced) {
    TempFolder temp;
    const std::string fifo = temp.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(temp.file("folder").c_str(), 0700), 0);
    std::ofstream(temp.file("plain")) << "old";
    const struct {
        const char* name;
        std::string linkTo;     // empty: the name itself is the thing
        const char* refusedAs;  // null: replaced
    } cases[] = {
        {"fifo", "", "a FIFO"},
        {"folder", "", "a folder"},
        {"to-device", "/dev/null", "a symbolic link to a device"},
        {"to-fifo", fifo, "a symbolic link to a FIFO"},
        {"to-folder", temp.file("folder"), "a symbolic link to a folder"},
        {"dangling", temp.file("nowhere"), "a symbolic link to nothing"},
        {"plain", "", nullptr},
        {"to-plain", temp.file("plain"), nullptr},
        {"new", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp.file(c.name);
        if (!c.linkTo.empty()) {
            ASSERT_EQ(::symlink(c.linkTo.c_str(), path.c_str()), 0);
        }
        // Stays zeroed when nothing has the name yet, as for "new"; it is read only for refused
        // targets, which all exist.
        struct stat before {};
        (void)::lstat(path.c_str(), &before);
        std::string error;
        const bool written = AtomicFile::write(path, "new", 3, {}, &error);
        struct stat after {};
        // lstat doesn't follow links, so this describes the name itself and not what a link points
        // to.
        const bool exists = ::lstat(path.c_str(), &after) == 0;
        if (c.refusedAs) {
            EXPECT_FALSE(written);
            // A FIFO gives "refused: it is a FIFO, not a regular file", while a dangling link's
            // reason ends after "nothing".
            EXPECT_EQ(error, std::string("refused: it is ") + c.refusedAs +
                                 (std::string(c.refusedAs).find("nothing") == std::string::npos ? ", not a regular file"
                                                                                                : ""));
            ASSERT_TRUE(exists);
            EXPECT_EQ(after.st_mode, before.st_mode);
            // The same inode shows that the original object is still there, not a new one of the
            // same kind.
            EXPECT_EQ(after.st_ino, before.st_ino);
        } else {
            EXPECT_TRUE(written) << error;
            // For "to-plain" this is the telling check: its target already reads "new" from the
            // row before, but a regular file here means the link itself was replaced.
            EXPECT_TRUE(S_ISREG(after.st_mode));
            EXPECT_EQ(temp.read(c.name), "new");
        }
        // No temporary is left behind either way.
        EXPECT_EQ(AtomicFile::removeStaleTemporaries(path), 0);
    }
}

}  // namespace
