// Single instance across processes: a second holder is refused, a dead holder's lock recovered.
#include "platform/InstanceLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace durarodi {
namespace {

// Each test works in its own folder made by mkdtemp, so the lock path never meets another run's
// lock and TearDown can remove everything it created.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX suffix in place, so the template must be a writable array;
        // dir_ then copies the name it chose.
        char dir[] = "/tmp/instance-lock-test-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        path_ = dir_ + "/DURarodi.lock";
    }
    void TearDown() override {
        // The lock file goes first because rmdir removes only an empty folder; where no lock file
        // was ever made, std::remove simply fails and the folder is still removed.
        std::remove(path_.c_str());
        rmdir(dir_.c_str());
    }

    // Runs acquire() in a child process; returns 1 when the child got the lock, 0 when refused.
    int childAcquires() const {
        const pid_t pid = fork();
        if (pid == 0) {
            InstanceLock lock(path_);
            // _exit ends the child without running the parent's copied gtest state or atexit
            // handlers; the lock's answer travels back only as the exit status.
            _exit(lock.acquire() ? 1 : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that did not exit normally, for example one killed by a signal, gives -1, which
        // matches neither the 0 nor the 1 the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string dir_;
    std::string path_;
};

TEST_F(InstanceLockTest, SecondProcessIsRefusedUntilTheFirstReleases) {
    InstanceLock first(path_);
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.held());
    // A child refused while the parent holds the lock exits 0; once the parent releases, a new
    // child gets the lock and exits 1, and its hold ends with its process, so the parent can take
    // the lock again.
    EXPECT_EQ(childAcquires(), 0);
    first.release();
    EXPECT_FALSE(first.held());
    EXPECT_EQ(childAcquires(), 1);
    EXPECT_TRUE(first.acquire());  // the child's lock died with it
}

TEST_F(InstanceLockTest, SecondObjectInTheSameProcessIsRefused) {
    InstanceLock first(path_);
    ASSERT_TRUE(first.acquire());
    InstanceLock second(path_);
    // The lock refuses a second object even inside the same process; EWOULDBLOCK is the errno of a
    // lock attempt that would have had to wait.
    EXPECT_FALSE(second.acquire());
    EXPECT_EQ(second.lastError(), EWOULDBLOCK);
}

TEST_F(InstanceLockTest, KilledHolderLeavesNoStaleLock) {
    int ready[2];
    // The pipe makes the parent wait until the child really holds the lock; without it the parent
    // could run first, win the lock and prove nothing.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        InstanceLock lock(path_);
        const char answer = lock.acquire() ? '1' : '0';
        [[maybe_unused]] const ssize_t n = write(ready[1], &answer, 1);
        pause();  // killed below while holding the lock
        _exit(0);
    }
    // The parent closes its write end so that, if the child dies before writing, read sees end of
    // file and returns 0 instead of blocking forever.
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, '1');

    InstanceLock mine(path_);
    EXPECT_FALSE(mine.acquire());
    // SIGKILL leaves the child no chance to release; after waitpid has reaped it, the hold is
    // expected to be gone although the file stays.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // The lock file is still there, but nobody holds it any more.
    EXPECT_EQ(access(path_.c_str(), F_OK), 0);
    EXPECT_TRUE(mine.acquire());
}

// A missing parent folder makes acquire fail with ENOENT while held() stays false, so a failure to
// open is told apart from another holder's EWOULDBLOCK.
TEST_F(InstanceLockTest, UnopenableFileIsAFailureNotAHold) {
    InstanceLock lock(dir_ + "/missing-dir/DURarodi.lock");
    EXPECT_FALSE(lock.acquire());
    EXPECT_EQ(lock.lastError(), ENOENT);
    EXPECT_FALSE(lock.held());
}

TEST(InstanceLockPath, RuntimeDirectoryOrTmpWithUid) {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    EXPECT_EQ(InstanceLock::defaultPath("DURarodi"), "/run/user/1234/DURarodi.lock");
    // An empty XDG_RUNTIME_DIR is treated like an unset one; both fall back to /tmp with the
    // user's uid in the name.
    setenv("XDG_RUNTIME_DIR", "", 1);
    const std::string fallback = "/tmp/DURarodi-" + std::to_string(getuid()) + ".lock";
    EXPECT_EQ(InstanceLock::defaultPath("DURarodi"), fallback);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(InstanceLock::defaultPath("DURarodi"), fallback);
    // The variable is put back only if it existed before; otherwise it stays unset, as the last
    // check left it.
    if (old != nullptr) {
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    }
}

}  // namespace
}  // namespace durarodi
