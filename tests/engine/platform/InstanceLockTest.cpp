/*
 * Checks that a data directory has one lock holder at a time and that the lock ends with its
 * holder. The tests take the lock twice within one process, from a forked child that is then
 * killed, and after the lock file has been deleted. Refusals must also carry a message that says
 * who or what is in the way.
 */
#include "engine/platform/InstanceLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>

#include "engine/platform/PlatformTestSupport.h"

namespace {

using platform_test::TempDir;
using ::testing::HasSubstr;

TEST(InstanceLock, OneHolderPerDirectoryUntilReleased) {
    TempDir dir, other;
    std::string error;
    auto first = engine::InstanceLock::Acquire(dir.Path(), &error);
    ASSERT_NE(first, nullptr) << error;
    // The holder is this same process, so a lock that only kept other processes out would fail
    // here.
    EXPECT_EQ(engine::InstanceLock::Acquire(dir.Path(), &error), nullptr);
    EXPECT_THAT(error, HasSubstr("'" + dir.Path().string() + "'"));
    EXPECT_THAT(error, HasSubstr("process " + std::to_string(getpid())));
    EXPECT_NE(engine::InstanceLock::Acquire(other.Path(), &error), nullptr) << error;
    first.reset();
    EXPECT_NE(engine::InstanceLock::Acquire(dir.Path(), &error), nullptr) << error;
}

TEST(InstanceLock, KilledHolderReleasesTheLock) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto lock = engine::InstanceLock::Acquire(dir.Path(), nullptr);
        // Sends 1 if the lock was taken and 0 if not, so the parent can tell a failed child from a
        // ready one.
        char byte = lock != nullptr ? 1 : 0;
        [[maybe_unused]] ssize_t n = write(fds[1], &byte, 1);
        // Keeps the lock held until the kill, and the child out of the parent's test code.
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(fds[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);
    std::string error;
    EXPECT_EQ(engine::InstanceLock::Acquire(dir.Path(), &error), nullptr);
    EXPECT_THAT(error, HasSubstr("process " + std::to_string(pid)));
    kill(pid, SIGKILL);
    // The kill is only a request; once the wait returns the child is gone and its files are
    // closed.
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    close(fds[1]);
    EXPECT_NE(engine::InstanceLock::Acquire(dir.Path(), &error), nullptr) << error;
}

TEST(InstanceLock, HoldsWhenTheLockFileIsDeletedFromUnderIt) {
    TempDir dir;
    std::string error;
    auto first = engine::InstanceLock::Acquire(dir.Path(), &error);
    ASSERT_NE(first, nullptr) << error;
    // A new file under the same name would be a different file with no lock on it, so the refusal
    // cannot rest on that name alone.
    ASSERT_TRUE(std::filesystem::remove(dir.Path() / engine::InstanceLock::kFileName));
    EXPECT_EQ(engine::InstanceLock::Acquire(dir.Path(), &error), nullptr);
    EXPECT_THAT(error, HasSubstr("in use by another running ragmerge"));
    first.reset();
    EXPECT_NE(engine::InstanceLock::Acquire(dir.Path(), &error), nullptr) << error;
}

}  // namespace
