/*
 * Checks the order in which AtomicFile::write takes its steps, which decides whether a crash can
 * leave a half-written file. A recorder hook collects a step and target name pair per step, and
 * the test compares that list with the expected one, first for a new file and then for a
 * replacement. The recorder and the chunk size are static settings of AtomicFile, so each is reset
 * after use.
 */
#include "engine/io/AtomicFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using engine::AtomicFile;

namespace {

using Done = std::pair<AtomicFile::Step, std::string>;

// The steps a write performed, with runs of chunk writes to one name counted once.
std::vector<Done> recordWrite(const std::string& path, const std::string& data, const std::string& backup) {
    std::vector<Done> done;
    AtomicFile::setStepRecorder([&](AtomicFile::Step step, const std::string& target) {
        // The empty check comes first because back() on an empty vector is undefined.
        if (step == AtomicFile::Step::Write && !done.empty() && done.back() == Done{step, target}) return;
        done.emplace_back(step, target);
    });
    EXPECT_TRUE(AtomicFile::write(path, data.data(), data.size(), backup));
    // The recorder holds a reference to the local list, so it must be gone before the function
    // returns.
    AtomicFile::setStepRecorder({});
    return done;
}

TEST(AtomicFileTest, AWriteIsWrittenSyncedClosedRenamedThenTheFolderSynced) {
    TempFolder temp;
    const std::string path = temp.file("UserDefault.xml");
    // 100 bytes in chunks of 7 take at least 15 write calls, which the recorder folds into one
    // entry.
    AtomicFile::setMaxWriteChunk(7);  // several chunks, still one temporary
    std::vector<Done> fresh = recordWrite(path, std::string(100, 'a'), path + ".bak");
    AtomicFile::setMaxWriteChunk(0);
    ASSERT_EQ(fresh.size(), 6u);
    // The temporary's full name is not known beforehand, so it is taken from the Open step and
    // only its prefix is checked.
    const std::string temporary = fresh[0].second;
    EXPECT_EQ(temporary.rfind(path + ".tmp-", 0), 0u) << temporary;
    const std::string folder = temp.path().substr(0, temp.path().size() - 1);
    const std::vector<Done> expected = {{AtomicFile::Step::Open, temporary}, {AtomicFile::Step::Write, temporary},
                                        {AtomicFile::Step::Sync, temporary}, {AtomicFile::Step::Close, temporary},
                                        {AtomicFile::Step::Rename, path},    {AtomicFile::Step::SyncFolder, folder}};
    EXPECT_EQ(fresh, expected);

    // Over an existing file: its old version gets a second name first, to become the backup.
    std::vector<Done> replace = recordWrite(path, "b", path + ".bak");
    ASSERT_EQ(replace.size(), 7u);
    const std::string second = replace[0].second;
    EXPECT_NE(second, temporary);
    EXPECT_EQ(replace[0], (Done{AtomicFile::Step::Open, second}));
    EXPECT_EQ(replace[1], (Done{AtomicFile::Step::Write, second}));
    EXPECT_EQ(replace[2], (Done{AtomicFile::Step::Sync, second}));
    EXPECT_EQ(replace[3], (Done{AtomicFile::Step::Close, second}));
    // Just the step is compared here, as the target name of the Backup step is left open.
    EXPECT_EQ(replace[4].first, AtomicFile::Step::Backup);
    EXPECT_EQ(replace[5], (Done{AtomicFile::Step::Rename, path}));
    EXPECT_EQ(replace[6], (Done{AtomicFile::Step::SyncFolder, folder}));
    EXPECT_EQ(temp.read("UserDefault.xml"), "b");
    EXPECT_EQ(temp.read("UserDefault.xml.bak"), std::string(100, 'a'));
}

}  // namespace
