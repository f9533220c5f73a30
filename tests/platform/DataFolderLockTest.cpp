/*
 * Puts something at the lock's path in a fresh temporary folder and checks what DataFolderLock
 * makes of it. Each table row holds a function that plants the object, the expected result and a
 * piece of the reason text. Refused rows compare the object before and after the attempt; accepted
 * rows go on to try a second lock on the same folder while the first is held.
 */
#include "platform/DataFolderLock.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Result = platform::DataFolderLock::Result;

// The lock is only ever taken on a plain file of the game's own; whatever else stands in its
// place is refused and left as it was.
TEST(DataFolderLock, OnlyAPlainFileOfItsOwnIsTakenAsTheLock) {
    const struct {
        const char* what;
        // The folder string is joined directly to file names, so it has to end with a slash.
        std::function<void(const std::string& folder, const std::string& lock)> plant;
        Result expected;
        const char* said;
    } cases[] = {
        {"nothing there", [](const std::string&, const std::string&) {}, Result::Locked, ""},
        {"a lock file left by an earlier run",
         [](const std::string&, const std::string& lock) { std::ofstream(lock) << "123\n"; }, Result::Locked, ""},
        {"a folder", [](const std::string&, const std::string& lock) { ::mkdir(lock.c_str(), 0700); }, Result::Refused,
         "is a folder"},
        {"a symbolic link to a file",
         [](const std::string& folder, const std::string& lock) {
             std::ofstream(folder + "other") << "keep";
             (void)::symlink((folder + "other").c_str(), lock.c_str());
         },
         Result::Refused, "is a symbolic link"},
        {"a dangling symbolic link",
         [](const std::string& folder, const std::string& lock) {
             (void)::symlink((folder + "nowhere").c_str(), lock.c_str());
         },
         Result::Refused, "is a symbolic link"},
        {"a symbolic link to a device",
         [](const std::string&, const std::string& lock) { (void)::symlink("/dev/null", lock.c_str()); },
         Result::Refused, "is a symbolic link"},
        {"a FIFO", [](const std::string&, const std::string& lock) { ::mkfifo(lock.c_str(), 0600); }, Result::Refused,
         "is a FIFO"},
        {"a second name of the record",
         [](const std::string& folder, const std::string& lock) {
             // A hard link looks like any regular file to lstat, so its type gives nothing away;
             // its link count of 2 does.
             std::ofstream(folder + "UserDefault.xml") << "keep";
             (void)::link((folder + "UserDefault.xml").c_str(), lock.c_str());
         },
         Result::Refused, "another name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const std::string lockPath = temp.file(platform::DataFolderLock::FILE_NAME);
        c.plant(temp.path(), lockPath);
        // lstat describes a link itself and not its target, which also works for the dangling one.
        // The result is ignored because the first row plants nothing; the zeroed struct is then
        // never compared.
        struct stat before {};
        (void)::lstat(lockPath.c_str(), &before);
        // Declared after temp, so it is destroyed before the folder is. It also lives to the end
        // of the loop body, which keeps the lock held during the second attempt.
        platform::DataFolderLock lock;
        std::string reason;
        EXPECT_EQ(lock.acquire(temp.path(), &reason), c.expected) << reason;
        EXPECT_NE(reason.find(c.said), std::string::npos) << reason;
        struct stat after {};
        ASSERT_EQ(::lstat(lockPath.c_str(), &after), 0);
        if (c.expected == Result::Refused) {
            EXPECT_EQ(after.st_mode, before.st_mode);
            // An unchanged inode shows that the object was not deleted and made again, and an
            // unchanged size that nothing was added to it.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_size, before.st_size);
        } else {
            EXPECT_TRUE(S_ISREG(after.st_mode));
            // A second copy is turned away while this one holds it.
            platform::DataFolderLock second;
            // Both objects belong to this one process, so the lock must also keep out a second
            // holder in the same program.
            EXPECT_EQ(second.acquire(temp.path()), Result::HeldByAnother);
        }
    }
}

}  // namespace
