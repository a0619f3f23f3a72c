// A second start of the built program ends at once and silently while the first keeps running.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "UiTestSupport.h"
#include "platform/InstanceLock.h"

namespace durarodi {
namespace {

using testing::waitUntil;

// Whether process `pid` holds an flock on the file, read from /proc/locks so that looking does
// not take the lock (a probe that took it for a moment could turn the first copy away).
bool holdsFileLock(qint64 pid, const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    std::string line;
    // "1: FLOCK  ADVISORY  WRITE 1234 00:2d:5678 0 EOF"
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, device;
        long long owner = 0;
        if (!(fields >> number >> kind >> mode >> access >> owner >> device))
            continue;
        const auto colon = device.rfind(':');
        if (kind == "FLOCK" && owner == pid && colon != std::string::npos &&
            std::stoull(device.substr(colon + 1)) == info.st_ino)
            return true;
    }
    return false;
}

QProcess* startProgram(QObject* owner, const QString& runtimeDir) {
    auto* p = new QProcess(owner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(DURARODI_BIN_DIR "/durarodi"), {});
    return p;
}

TEST(SingleInstance, SecondStartEndsSilentlyAndLeavesTheFirstAlone) {
    QTemporaryDir runtime;  // private: no other copy of the program shares this lock
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::string lockPath = runtime.path().toStdString() + "/DURarodi.lock";
    QObject owner;

    QProcess* first = startProgram(&owner, runtime.path());
    ASSERT_TRUE(first->waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return holdsFileLock(first->processId(), lockPath); }, 10000))
        << "the first copy never took the lock; exit code " << first->exitCode();

    QProcess* second = startProgram(&owner, runtime.path());
    ASSERT_TRUE(second->waitForFinished(5000)) << "the second copy did not end";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
    EXPECT_TRUE(second->readAllStandardError().isEmpty());

    // The first is still running and still holds the lock.
    EXPECT_EQ(first->state(), QProcess::Running);
    InstanceLock probe(lockPath);
    EXPECT_FALSE(probe.acquire());

    first->terminate();
    ASSERT_TRUE(first->waitForFinished(5000));
    // With the first copy gone, the lock is free again.
    EXPECT_TRUE(probe.acquire());
}

}  // namespace
}  // namespace durarodi
