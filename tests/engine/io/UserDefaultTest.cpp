/*
 * Runs a real UserDefault key-value store against files in a temporary folder and checks what a
 * second store built on the same path reads back. The path followed is set, flush, file, reload,
 * first for good data and then for damaged files, odd file types and failing disk steps. Log lines
 * are collected through a hook and faults are injected through AtomicFile. Both hooks, like the
 * write chunk limit, are static state shared by the whole process, so they have to be put back
 * before another test runs.
 */
#include "tests/support/SmallTmpfs.h"
#include "tests/support/TempFolder.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/IoLog.h"
#include "engine/io/UserDefault.h"

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <limits>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using engine::AtomicFile;
using engine::UserDefault;

namespace {

// Gives each test its own folder and its own list of log lines. Google Test builds a new fixture
// object per test, so neither carries over.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook captures this, so it must not outlive the fixture; TearDown() replaces it with
        // an empty one.
        engine::setIoLogHook([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        // FlushWithShortWritesAndUnchangedStore ends with a hook installed that fails every step.
        // Without this reset the next test's flush would fail too.
        AtomicFile::setFaultHook({});
        engine::setIoLogHook({});
    }

    // Only names the file. It does not exist until a store flushes or a test writes it, so the
    // first store built on this path starts without one.
    [[nodiscard]] std::string path() const { return temp.file("UserDefault.xml"); }
    // Matches a part of any line logged since the list was last cleared. Tests with a table clear
    // it for each row, so that a line from an earlier row cannot satisfy a later check.
    [[nodiscard]] bool loggedSomething(const std::string& part) const {
        return std::any_of(logged.begin(), logged.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    // A good store file holding one key, as a real flush writes it.
    std::string goodFile(const std::string& key, const std::string& value) {
        // A separate folder keeps this helper's files out of temp, whose exact list of names some
        // tests compare.
        TempFolder other;
        UserDefault store(other.file("UserDefault.xml"));
        store.setStringForKey(key, value);
        EXPECT_TRUE(store.flush());
        return other.read("UserDefault.xml");
    }

    TempFolder temp;
    std::vector<std::string> logged;
};

// Returns the bytes 1 to 255 in order, which covers control characters and sequences that are not
// valid UTF-8. Zero is left out and tested by strings built with an explicit length.
std::string allBytes() {
    std::string text;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int c = 1; c < 256; ++c) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

TEST_F(UserDefaultTest, EveryTypeAndAwkwardKeysSurviveARestart) {
    // The empty string counts as a key like the others. The last key needs its length of 10
    // spelled out, since a plain literal would be cut at the NUL and become "nul".
    const std::vector<std::string> keys = {"plain",
                                           "with space",
                                           " leading and trailing ",
                                           "a/b/../c",
                                           "quote\"s and 'apos'",
                                           "<tag attr=\"x\">",
                                           "a & b; &amp;",
                                           "汉字 ключ émoji 🐦",
                                           "",
                                           std::string(10000, 'k'),
                                           "line\nbreak\ttab\rcr",
                                           allBytes(),
                                           std::string("nul\0inside", 10)};
    // The value with the evil key would, if written unescaped, close its own entry and add a
    // second one. The keys outnumber the texts, so the texts are reused by index modulo 6: key 6
    // gets the empty text again, as key 0 did.
    const std::vector<std::string> texts = {
        "", " ", allBytes(), std::string("\0\0x\0", 4), "</entry><entry key=\"evil\" value=\"1\"/>", "\r\n"};
    {
        // This store lives in an inner block, so it is gone before the next one opens the file and
        // the values checked below can come only from disk.
        UserDefault store(path());
        for (size_t i = 0; i < keys.size(); ++i) {
            store.setStringForKey(keys[i], texts[i % texts.size()]);
        }
        store.setBoolForKey("bool true", true);
        store.setBoolForKey("bool false", false);
        store.setIntegerForKey("int min", INT_MIN);
        store.setIntegerForKey("int max", INT_MAX);
        // The numbers are compared exactly after the restart, so the file must hold enough digits:
        // up to 9 significant ones for a float and 17 for a double. The tiny values are the
        // smallest subnormals, which too short a text would turn into zero or another number.
        store.setFloatForKey("float tenth", 0.1f);
        store.setFloatForKey("float max", 3.4028235e38f);
        store.setFloatForKey("float tiny", 1e-45f);
        store.setDoubleForKey("double tenth", 0.1);
        store.setDoubleForKey("double tiny", 4.9e-324);
        store.setDoubleForKey("double negative zero", -0.0);
        store.setDoubleForKey("double pi", 3.141592653589793);
        ASSERT_TRUE(store.flush());
    }
    UserDefault store(path());
    for (size_t i = 0; i < keys.size(); ++i) {
        // The index is traced rather than the key, because one key is 10000 characters long and
        // others are not printable.
        SCOPED_TRACE(i);
        EXPECT_TRUE(store.hasKey(keys[i]));
        // The default "missing" is not among the texts, so a lost key cannot pass for an empty
        // value.
        EXPECT_EQ(store.getStringForKey(keys[i], "missing"), texts[i % texts.size()]);
    }
    EXPECT_FALSE(store.hasKey("evil"));
    // Each default is the opposite of the stored value, so a key that was lost makes the check
    // fail.
    EXPECT_TRUE(store.getBoolForKey("bool true", false));
    EXPECT_FALSE(store.getBoolForKey("bool false", true));
    EXPECT_EQ(store.getIntegerForKey("int min"), INT_MIN);
    EXPECT_EQ(store.getIntegerForKey("int max"), INT_MAX);
    EXPECT_EQ(store.getFloatForKey("float tenth"), 0.1f);
    EXPECT_EQ(store.getFloatForKey("float max"), 3.4028235e38f);
    EXPECT_EQ(store.getFloatForKey("float tiny"), 1e-45f);
    EXPECT_EQ(store.getDoubleForKey("double tenth"), 0.1);
    EXPECT_EQ(store.getDoubleForKey("double tiny"), 4.9e-324);
    // The sign bit is tested because -0.0 == 0.0 is true and would hide a lost sign. The default
    // 1.0 is positive, so a missing key fails as well.
    EXPECT_TRUE(std::signbit(store.getDoubleForKey("double negative zero", 1.0)));
    EXPECT_EQ(store.getDoubleForKey("double pi"), 3.141592653589793);

    // Keys and values live in attributes only: every element is an entry under the root.
    pugi::xml_document document;
    // Parsed here with pugixml directly, so the file's structure is checked apart from the store's
    // own reader.
    ASSERT_TRUE(document.load_file(path().c_str()));
    EXPECT_STREQ(document.document_element().name(), "userDefault");
    for (const auto& entry : document.document_element().children()) {
        EXPECT_STREQ(entry.name(), "entry");
        EXPECT_TRUE(entry.first_child().empty());
    }
}

TEST_F(UserDefaultTest, ValuesReadAcrossTypesAndDefaults) {
    UserDefault store(path());
    // Each row is a stored text and what the typed getters make of it. Fractions are cut towards
    // zero, so "-3.9" gives -3 and not -4. Numbers outside the int range stop at its ends, so
    // "1e10" gives INT_MAX. Blanks around a number are accepted, but the rest must be a number as
    // a whole: "12abc" gives the defaults and not 12.
    const struct {
        const char* text;
        int asInt;
        double asDouble;
        bool asBool;
    } cases[] = {
        // Unreadable numbers give the defaults: -7, -0.5, true.
        {"42", 42, 42.0, true},        {" -13 ", -13, -13.0, true},
        {"+5", 5, 5.0, true},          {"3.9", 3, 3.9, true},
        {"-3.9", -3, -3.9, true},      {"0", 0, 0.0, false},
        {"1e10", INT_MAX, 1e10, true}, {"-99999999999", INT_MIN, -99999999999.0, true},
        {"true", 1, 1.0, true},        {"false", 0, 0.0, false},
        {"abc", -7, -0.5, true},       {"12abc", -7, -0.5, true},
        {"", -7, -0.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The same key is overwritten for each row, so a row also shows that a new value replaces
        // the old one.
        store.setStringForKey("k", c.text);
        EXPECT_EQ(store.getIntegerForKey("k", -7), c.asInt);
        EXPECT_DOUBLE_EQ(store.getDoubleForKey("k", -0.5), c.asDouble);
        // The expected float is derived from the double column, so the table needs no column for
        // it.
        EXPECT_FLOAT_EQ(store.getFloatForKey("k", -0.5f), static_cast<float>(c.asDouble));
        // With true as the default, only the rows that expect false prove that the text itself was
        // read.
        EXPECT_EQ(store.getBoolForKey("k", true), c.asBool);
    }
    store.setDoubleForKey("huge", -1e300);
    // A double too large for a float becomes infinity with its sign kept, while the int getter
    // stops at INT_MIN for the same stored value.
    EXPECT_EQ(store.getFloatForKey("huge"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.getIntegerForKey("huge"), INT_MIN);
    store.setIntegerForKey("n", 7);
    // Typed values can be read back as text, and a stored true counts as 1, as in the "true" row
    // of the table.
    EXPECT_EQ(store.getStringForKey("n"), "7");
    store.setBoolForKey("b", true);
    EXPECT_EQ(store.getStringForKey("b"), "true");
    EXPECT_EQ(store.getIntegerForKey("b"), 1);

    EXPECT_FALSE(store.hasKey("absent"));
    EXPECT_EQ(store.getIntegerForKey("absent", 9), 9);
    EXPECT_EQ(store.getStringForKey("absent", "dflt"), "dflt");
    EXPECT_TRUE(store.getBoolForKey("absent", true));
    store.deleteValueForKey("n");
    // Deletion shows at once in the same store, with no flush in between.
    EXPECT_FALSE(store.hasKey("n"));
    EXPECT_EQ(store.getIntegerForKey("n", 3), 3);
}

TEST_F(UserDefaultTest, DeletionAndUnflushedChangesAfterRestart) {
    {
        UserDefault store(path());
        store.setIntegerForKey("kept", 1);
        store.setIntegerForKey("deleted", 2);
        // The first flush writes a version with deleted = 2. The second flush replaces it, and the
        // replaced version becomes the backup that is read at the end.
        ASSERT_TRUE(store.flush());
        store.deleteValueForKey("deleted");
        ASSERT_TRUE(store.flush());
        // The store goes out of scope with this change pending. The check after the restart relies
        // on destruction not writing it.
        store.setIntegerForKey("never flushed", 3);
    }
    UserDefault store(path());
    EXPECT_EQ(store.getIntegerForKey("kept"), 1);
    EXPECT_FALSE(store.hasKey("deleted"));
    EXPECT_FALSE(store.hasKey("never flushed"));
    // The previous version is the backup.
    UserDefault backup(store.getBackupPath());
    EXPECT_EQ(backup.getIntegerForKey("deleted"), 2);
}

TEST_F(UserDefaultTest, DamagedFilesAreMovedAsideAndTheBackupLoads) {
    const std::string good = goodFile("gold", "120");
    const std::string goodBackup = goodFile("gold", "80");
    const char junkBytes[] = "\x00\xff\x13\x9c garbage \x01";
    // The first junk byte is a NUL, so the length must be given; a string made from the pointer
    // alone would be empty. The minus one drops the terminator that the compiler adds.
    const std::string junk(junkBytes, sizeof junkBytes - 1);
    // This is well-formed XML with a usable entry, but the root has another name. The store has to
    // reject it by the root and must not take gold = 5 from it.
    const std::string wrongRoot = "<?xml version=\"1.0\"?><plist><entry key=\"gold\" value=\"5\"/></plist>";
    using Files = std::vector<std::pair<std::string, std::string>>;  // name, bytes
    // Each row gives the folder before loading and the exact folder after it. A bad file moves to
    // the first free bad-N name: with bad-1 and bad-2 taken, it becomes bad-3. The backup is tried
    // when the main file is missing or bad, and a bad backup is set aside under its own name.
    // Temporary files are deleted even when their content is good, as in the last row.
    const struct {
        const char* name;
        Files before;
        std::string gold;  // "" = store empty
        // Must be listed in the order in which folder.list() returns the names, since the two
        // vectors are compared element by element.
        Files after;       // every file in the folder after loading, with its bytes
        bool saysEmpty;
    } cases[] = {
        {"good", {{"UserDefault.xml", good}}, "120", {{"UserDefault.xml", good}}, false},
        {"empty", {{"UserDefault.xml", ""}}, "", {{"UserDefault.xml.bad-1", ""}}, true},
        {"truncated",
         {{"UserDefault.xml", good.substr(0, good.size() / 2)}},
         "",
         {{"UserDefault.xml.bad-1", good.substr(0, good.size() / 2)}},
         true},
        {"junk", {{"UserDefault.xml", junk}}, "", {{"UserDefault.xml.bad-1", junk}}, true},
        {"wrong root", {{"UserDefault.xml", wrongRoot}}, "", {{"UserDefault.xml.bad-1", wrongRoot}}, true},
        {"bad with good backup",
         {{"UserDefault.xml", junk}, {"UserDefault.xml.bak", goodBackup}},
         "80",
         {{"UserDefault.xml.bad-1", junk}, {"UserDefault.xml.bak", goodBackup}},
         false},
        {"missing with good backup",
         {{"UserDefault.xml.bak", goodBackup}},
         "80",
         {{"UserDefault.xml.bak", goodBackup}},
         false},
        {"both bad",
         {{"UserDefault.xml", ""}, {"UserDefault.xml.bak", wrongRoot}},
         "",
         {{"UserDefault.xml.bad-1", ""}, {"UserDefault.xml.bak.bad-1", wrongRoot}},
         true},
        {"earlier bad copies stay",
         {{"UserDefault.xml", junk}, {"UserDefault.xml.bad-1", "first"}, {"UserDefault.xml.bad-2", "second"}},
         "",
         {{"UserDefault.xml.bad-1", "first"}, {"UserDefault.xml.bad-2", "second"}, {"UserDefault.xml.bad-3", junk}},
         true},
        {"stale temporaries removed",
         {{"UserDefault.xml", good}, {"UserDefault.xml.tmp-123-0", "<userDe"}, {"UserDefault.xml.tmp-old-9-1", good}},
         "120",
         {{"UserDefault.xml", good}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh folder, so the bad-N numbers start again at 1.
        TempFolder folder;
        for (const auto& [name, bytes] : c.before) {
            folder.write(name, bytes);
        }
        logged.clear();
        UserDefault store(folder.file("UserDefault.xml"));
        EXPECT_EQ(store.getStringForKey("gold"), c.gold);
        // Tells a missing key from one with an empty value; the getter alone returns "" for both.
        EXPECT_EQ(store.hasKey("gold"), !c.gold.empty());
        // The message belongs to the case where neither the file nor the backup could be loaded. A
        // good backup must keep it out of the log.
        EXPECT_EQ(loggedSomething("starting empty"), c.saysEmpty);
        // The folder is read before any flush, so every change found here was made by loading
        // alone.
        Files found;
        for (const auto& name : folder.list()) {
            found.emplace_back(name, folder.read(name));
        }
        EXPECT_EQ(found, c.after);
        // The store works on afterwards, and a bad copy is never overwritten by it.
        store.setStringForKey("gold", "1");
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(UserDefault(folder.file("UserDefault.xml")).getStringForKey("gold"), "1");
    }
}

TEST_F(UserDefaultTest, EveryFailingFlushStepLeavesTheFilesAsTheyWere) {
    // Two flushes are needed so that both files exist before the faults start: the main file holds
    // 2 and the backup holds 1.
    UserDefault store(path());
    store.setIntegerForKey("coins", 1);
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("coins", 2);
    ASSERT_TRUE(store.flush());
    const std::string file = temp.read("UserDefault.xml");
    const std::string backup = temp.read("UserDefault.xml.bak");
    const std::vector<std::string> names = temp.list();
    ASSERT_EQ(names, (std::vector<std::string>{"UserDefault.xml", "UserDefault.xml.bak"}));

    int next = 3;
    for (const auto step :
         {AtomicFile::Step::Open, AtomicFile::Step::Write, AtomicFile::Step::Sync, AtomicFile::Step::Close,
          AtomicFile::Step::Backup, AtomicFile::Step::Rename, AtomicFile::Step::SyncFolder}) {
        SCOPED_TRACE(AtomicFile::stepName(step));
        // Each round sets a value not used before, because an unchanged store would skip the write
        // and no step would be reached. The seven rounds set 3 to 9 and leave next at 10.
        store.setIntegerForKey("coins", next++);
        int seen = 0;
        // Returning true makes that step fail; the other steps run for real. Counting the hits
        // proves that the step was reached, and only once, so the flush did not retry it.
        AtomicFile::setFaultHook([&](AtomicFile::Step at) {
            seen += at == step;
            return at == step;
        });
        logged.clear();
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(seen, 1);
        // The reason names the step and the system's error, for the caller to report.
        EXPECT_NE(store.getLastError().find(std::string(AtomicFile::stepName(step)) + " failed: "), std::string::npos);
        // An injected fault is expected to carry the system's text for EIO.
        EXPECT_NE(store.getLastError().find(std::strerror(EIO)), std::string::npos);
        // This holds for the late steps too, such as Rename and SyncFolder: a failed flush must
        // leave both files with their old bytes. Comparing the names also shows that no temporary
        // file stays behind.
        EXPECT_EQ(temp.read("UserDefault.xml"), file);
        EXPECT_EQ(temp.read("UserDefault.xml.bak"), backup);
        EXPECT_EQ(temp.list(), names);
    }
    // The change is still pending and the next flush writes it.
    AtomicFile::setFaultHook({});
    EXPECT_TRUE(store.flush());
    // The last value set was 9, which is next - 1. The backup holds 2, the last version that was
    // really written, since the failed flushes made none.
    EXPECT_EQ(UserDefault(path()).getIntegerForKey("coins"), next - 1);
    EXPECT_EQ(UserDefault(store.getBackupPath()).getIntegerForKey("coins"), 2);
}

TEST_F(UserDefaultTest, FlushWithShortWritesAndUnchangedStore) {
    UserDefault store(path());
    for (int i = 0; i < 200; ++i) {
        store.setIntegerForKey("key " + std::to_string(i), i);
    }
    // With at most 5 bytes per write, the flush has to go on from where the last write stopped
    // until the whole text is out. The limit is static and TearDown() does not reset it, so it is
    // put back to 0 right after the flush.
    AtomicFile::setMaxWriteChunk(5);
    EXPECT_TRUE(store.flush());
    AtomicFile::setMaxWriteChunk(0);
    EXPECT_EQ(UserDefault(path()).getIntegerForKey("key 199"), 199);

    // Nothing changed: no write happens (a failing step would be seen).
    AtomicFile::setFaultHook([](AtomicFile::Step) { return true; });
    // The key already holds 5, so setting it again does not count as a change. The flush must
    // return true without reaching the hook, which would fail any step.
    store.setIntegerForKey("key 5", 5);
    EXPECT_TRUE(store.flush());
}

TEST_F(UserDefaultTest, InstanceLivesInTheWritableFolder) {
    // Set before the first getInstance(), so that the singleton's file is placed under the test's
    // folder and not in a real data folder.
    engine::FileUtils::getInstance()->setWritablePath(temp.file("data"));
    UserDefault::getInstance()->setStringForKey("name", "hunter");
    EXPECT_EQ(UserDefault::getInstance()->getFilePath(), temp.file("data/UserDefault.xml"));
    ASSERT_TRUE(UserDefault::getInstance()->flush());
    // Without this the value would come from memory. The next getInstance() builds a new store,
    // which has to read it from the file.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("name"), "hunter");
    // Both singletons are dropped so that later tests do not go on using this test's folder.
    UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
}

TEST_F(UserDefaultTest, OnlyRegularFilesUpToTheCapAreRead) {
    const std::string good = goodFile("gold", "5000");
    // Each row puts something unreadable at the file's path and names a part of the log line
    // expected for it. Reading /dev/zero has no end, and opening a FIFO for reading normally
    // blocks until a writer comes, so the kind of file must be known before it is read.
    const struct {
        const char* what;
        // An ASSERT inside one of these leaves only the lambda. The test is marked as failed, but
        // the loop goes on with that row.
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"symlink to /dev/zero", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
         "not a regular file"},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); }, "a folder"},
        {"dangling symlink", [](const std::string& p) { ASSERT_EQ(::symlink("/nonexistent/x", p.c_str()), 0); },
         "dangling"},
        {"over the cap (sparse)",
         [](const std::string& p) {
             const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0600);
             ASSERT_GE(fd, 0);
             // Sets the size to one byte over the cap without writing data, so the file takes
             // almost no disk space. The cast comes before the addition so that the sum is made in
             // the type ftruncate() takes.
             ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(UserDefault::MAX_FILE_BYTES) + 1), 0);
             ::close(fd);
         },
         "larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string file = folder.file("UserDefault.xml");
        c.make(file);
        // The backup is good: the store falls back to it, and nothing hangs or fills memory.
        folder.write("UserDefault.xml.bak", good);
        logged.clear();
        UserDefault store(file);
        EXPECT_EQ(store.getStringForKey("gold"), "5000");
        EXPECT_TRUE(loggedSomething(c.reason));
        struct stat info {};
        // Must be lstat(), because the link that dangles has no target and stat() would fail on it
        // even though the link was moved correctly.
        EXPECT_EQ(::lstat((file + ".bad-1").c_str(), &info), 0);  // set aside, not followed
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(UserDefault(file).getStringForKey("gold"), "5000");
    }
    // A file just at the cap is still read.
    TempFolder folder;
    std::string atCap = good;
    const size_t close = atCap.rfind("</userDefault>");
    // Blanks before the closing tag keep the XML well formed while the file grows to exactly the
    // cap. A good file of 100 bytes, for example, gets MAX_FILE_BYTES - 100 blanks.
    atCap.insert(close, std::string(UserDefault::MAX_FILE_BYTES - atCap.size(), ' '));
    ASSERT_EQ(atCap.size(), UserDefault::MAX_FILE_BYTES);
    folder.write("UserDefault.xml", atCap);
    EXPECT_EQ(UserDefault(folder.file("UserDefault.xml")).getStringForKey("gold"), "5000");
}

TEST_F(UserDefaultTest, SomethingOtherThanAFileWhereTheBackupGoesIsSetAside) {
    UserDefault store(path());
    // The folder is made after the store was built, so it is met by a flush and not by loading.
    ASSERT_EQ(::mkdir((path() + ".bak").c_str(), 0700), 0);
    temp.write("UserDefault.xml.bak/inside", "keep me");
    store.setIntegerForKey("coins", 1);
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("coins", 2);
    // This flush needs the backup's name for the version with coins = 1. By now the folder must
    // have moved to the bad-1 name, with its content, to make room.
    ASSERT_TRUE(store.flush());
    // The folder is kept, with its content, and the backup works again.
    EXPECT_EQ(temp.read("UserDefault.xml.bak.bad-1/inside"), "keep me");
    EXPECT_EQ(UserDefault(path() + ".bak").getIntegerForKey("coins"), 1);
    EXPECT_TRUE(loggedSomething("in the way of the backup"));
}

// Whether text is what a strict XML 1.0 parser accepts as content: well-formed UTF-8 of
// allowed characters, and no character reference to a character XML 1.0 forbids.
bool strictXmlText(const std::string& text) {
    // The loop header has no step: i moves on by the length of each character, so it stands on a
    // first byte every time round.
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
        // The first byte gives the length, and the largest bounds are tested first. For example,
        // 0xC3 starts 2 bytes and 0xE6 starts 3. Bytes from 0x80 to 0xC1 cannot start a character
        // and give 0, which is rejected on the next line together with a character cut off by the
        // end of the text.
        const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            // Following bytes must have the bit form 10xxxxxx: 0xA0 & 0xC0 is 0x80 and passes,
            // while a blank gives 0 and fails.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    // A second pass, because a reference such as &#x7; is made of allowed characters and gets
    // through the first one.
    for (size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 2)) {
        const bool hex = at + 2 < text.size() && text[at + 2] == 'x';
        // The digits start 3 characters after the ampersand for hex and 2 for decimal, and
        // strtoul() stops at the semicolon. So &#x7; gives 7 and is refused, while &#10; gives 10
        // and is allowed.
        const unsigned long code = std::strtoul(text.c_str() + at + (hex ? 3 : 2), nullptr, hex ? 16 : 10);
        if (code < 0x20 && code != 9 && code != 10 && code != 13) return false;
    }
    return true;
}

TEST_F(UserDefaultTest, TextXmlCannotHoldIsWrittenInHex) {
    // The first four texts hold control characters, the fifth a lead byte without its second byte,
    // and the sixth an encoded surrogate. The last one can be written as ordinary text.
    const std::vector<std::string> texts = {
        "bell\x07",          "escape\x1b[0m",          std::string("nul\0", 4), "\x01",
        "broken \xC3 utf-8", "\xED\xA0\x80 surrogate", "\xEF\xBF\xBE",          "fine: tab\t line\n cr\r 汉字 🐦"};
    {
        UserDefault store(path());
        for (size_t i = 0; i < texts.size(); ++i) {
            store.setStringForKey("key " + std::to_string(i), texts[i]);
            // The texts serve as keys as well, since a key needs the same treatment as a value.
            // They all differ, so no key replaces another.
            store.setStringForKey(texts[i], "as a key");
        }
        ASSERT_TRUE(store.flush());
    }
    const std::string file = temp.read("UserDefault.xml");
    EXPECT_TRUE(strictXmlText(file));
    EXPECT_NE(file.find("汉字"), std::string::npos);  // text XML can hold stays readable
    UserDefault store(path());
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.getStringForKey("key " + std::to_string(i)), texts[i]);
        EXPECT_EQ(store.getStringForKey(texts[i]), "as a key");
    }
}

TEST_F(UserDefaultTest, AFolderThatCannotBeMadeIsReportedAsSuch) {
    SmallTmpfs readOnly("size=64k", true);
    // Mounting may need rights that the test run lacks. The skip leaves the whole test, so the
    // second half does not run either.
    if (!readOnly.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    // Building the store in a folder that does not exist is no error here; the failure shows only
    // when flush() has to create the folder.
    UserDefault store(readOnly.path() + "/fresh/UserDefault.xml");
    store.setIntegerForKey("coins", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_NE(store.getLastError().find("cannot create the folder"), std::string::npos) << store.getLastError();
    EXPECT_NE(store.getLastError().find(std::strerror(EROFS)), std::string::npos) << store.getLastError();

    // A file where the folder should be.
    temp.write("plain", "x");
    // The parent of this path is a plain file, so the folder can be neither used nor created, and
    // the error has to name what is in the way.
    UserDefault blocked(temp.file("plain/UserDefault.xml"));
    blocked.setIntegerForKey("coins", 1);
    EXPECT_FALSE(blocked.flush());
    EXPECT_NE(blocked.getLastError().find("plain: something else has its name"), std::string::npos)
        << blocked.getLastError();
}

}  // namespace
