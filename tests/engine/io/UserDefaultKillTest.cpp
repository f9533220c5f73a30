#include "tests/support/TempFolder.h"
#include "engine/io/IoLog.h"
#include "engine/io/UserDefault.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using engine::UserDefault;

namespace {

// The child: loads the store, then forever sets the counter one higher, flushes, and reports
// the flushed value on the pipe. It never returns; the parent kills it.
[[noreturn]] void runCounter(const std::string& path, int reportFd) {
    engine::setIoLogHook([](const std::string&) {});
    UserDefault store(path);
    int64_t counter = store.getIntegerForKey("counter");
    for (;;) {
        ++counter;
        store.setIntegerForKey("counter", static_cast<int>(counter));
        // A bigger store makes each write take long enough to be cut in the middle.
        store.setStringForKey("padding " + std::to_string(counter % 50), std::string(2000, 'p'));
        if (store.flush() && ::write(reportFd, &counter, sizeof counter) != sizeof counter) {
            ::_exit(3);
        }
    }
}

// Reads reports until the child's end closes (or, with stopAfterOne, until the first one); the
// last whole one, or -1 for none.
int64_t readReports(int fd, bool stopAfterOne = false) {
    int64_t last = -1;
    int64_t value = 0;
    size_t have = 0;
    for (;;) {
        // A child that stops reporting must not hang the test; the parent then kills it.
        pollfd ready{fd, POLLIN, 0};
        if (stopAfterOne && ::poll(&ready, 1, 5000) == 0) {
            return last;
        }
        const ssize_t got = ::read(fd, reinterpret_cast<char*>(&value) + have, sizeof value - have);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return last;
        }
        have += static_cast<size_t>(got);
        if (have == sizeof value) {
            last = value;
            have = 0;
            if (stopAfterOne) {
                return last;
            }
        }
    }
}

TEST(UserDefaultKill, KilledAtRandomMomentsTheStoreHoldsTheLastReportedValue) {
    TempFolder temp;
    const std::string path = temp.file("UserDefault.xml");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 20000);

    std::vector<std::string> logged;
    engine::setIoLogHook([&](const std::string& line) { logged.push_back(line); });
    int64_t known = 0;
    int kills = 0;
    int killsAfterProgress = 0;
    for (int round = 0; round < 40; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runCounter(path, fds[1]);
        }
        ::close(fds[1]);
        // Most rounds first wait for a flush, so kills land mid-run even on a loaded machine;
        // the rest may also land while the child is still loading.
        int64_t first = -1;
        if (round % 4 != 0) {
            first = readReports(fds[0], true);
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;
        ++kills;
        const int64_t reported = std::max(first, readReports(fds[0]));
        ::close(fds[0]);

        UserDefault store(path);
        const int64_t stored = store.getIntegerForKey("counter");
        SCOPED_TRACE("round " + std::to_string(round));
        // At least the last reported flush; at most one more that finished but was not reported.
        const int64_t floor = std::max(reported, known);
        EXPECT_GE(stored, floor);
        EXPECT_LE(stored, floor + 1);
        if (reported > known) {
            ++killsAfterProgress;
        }
        known = stored;
    }
    engine::setIoLogHook({});
    EXPECT_GE(kills, 30);
    EXPECT_GE(killsAfterProgress, 20) << "too few kills landed while the child was flushing";
    EXPECT_GT(known, 40);
    // Nothing was ever found damaged, and no temporary outlives a load.
    EXPECT_TRUE(logged.empty()) << logged.front();
    for (const auto& name : temp.list()) {
        EXPECT_TRUE(name == "UserDefault.xml" || name == "UserDefault.xml.bak") << name;
    }
}

}  // namespace
