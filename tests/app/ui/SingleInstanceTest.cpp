// A second start of the built program ends at once and silently while the first keeps running.
#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "UiTestSupport.h"
#include "platform/InstanceLock.h"

namespace durarodi {
namespace {

using testing::waitUntil;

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
    // The first copy holds the lock once our own attempt is refused.
    ASSERT_TRUE(waitUntil(
        [&] {
            InstanceLock probe(lockPath);
            return !probe.acquire();
        },
        10000));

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
