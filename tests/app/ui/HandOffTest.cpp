// The program's arguments, and the hand-off of a record file from a later start to the running
// copy: the server and client on their own, then the built program started twice.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <thread>

#include "UiTestSupport.h"
#include "app/ui/Application.h"
#include "app/ui/HandOffClient.h"
#include "app/ui/HandOffServer.h"
#include "platform/InstanceLock.h"

namespace durarodi {
namespace {

using testing::waitUntil;

// Checks the argument parser against a table of cases, then the local-socket hand-off of record
// files. HandOffServer is tested in-process: handFileOver runs on a worker thread while the test
// thread runs the event loop the server needs. ProgramCopies starts the built durarodi binary as
// separate processes that share a private XDG_RUNTIME_DIR, where the lock and socket files are
// placed. A start that finds the lock held passes its file to the listener and exits. The tests
// check its exit code, that its output is silent, and that the first copy keeps running. A message
// starts with a big-endian 32-bit length, as the bad-message test writes by hand.
TEST(ProgramArguments, OptionsAndRecordFiles) {
    struct Case {
        QStringList args;
        bool accepted;
        QStringList files;
        QString trace;
        bool demo;
    };
    const std::vector<Case> cases{
        {{}, true, {}, {}, false},
        {{"x.qd"}, true, {"x.qd"}, {}, false},
        {{"--demo", "a.qd", "--fast", "目录/b c.qd"}, true, {"a.qd", "目录/b c.qd"}, {}, true},
        // An option's value is not a file.
        {{"--trace", "t.qd", "x.qd"}, true, {"x.qd"}, "t.qd", false},
        // After "--" everything is a file, and "-" alone is one too.
        {{"--", "--demo", "-"}, true, {"--demo", "-"}, {}, false},
        {{"--bogus", "x.qd"}, false, {}, {}, false},
        {{"x.qd", "--trace"}, false, {}, {}, false},
    };
    for (const Case& c : cases) {
        StartOptions options;
        // The program name is prepended because parseArguments expects argv[0] first.
        const bool accepted =
            Application::parseArguments(QStringList{"durarodi"} + c.args, options);
        const std::string shown = c.args.join(' ').toStdString();
        EXPECT_EQ(accepted, c.accepted) << shown;
        // The options of a rejected command line are not checked.
        if (!accepted)
            continue;
        EXPECT_EQ(options.files, c.files) << shown;
        EXPECT_EQ(options.tracePath, c.trace) << shown;
        EXPECT_EQ(options.demo, c.demo) << shown;
    }
}

class HandOffServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The socket lies inside this test's own temporary directory, so no two tests share an
        // address.
        address = QDir(dir.path()).filePath("hand.socket");
        // Records each path in the order the server reports it.
        QObject::connect(&server, &HandOffServer::fileReceived,
                         [this](const QString& path) { received.append(path); });
    }

    // handFileOver on a thread of its own, while this one serves.
    bool sendFromAnotherThread(const QString& path, int timeoutMs, QString& error) {
        std::atomic<bool> done{false};
        bool sent = false;
        // handFileOver blocks, so it runs on its own thread. The lambda captures locals by
        // reference, which is why join must come before return on every path.
        std::thread client([&] {
            sent = handFileOver(address, path, timeoutMs, error);
            done = true;
        });
        // waitUntil keeps the event loop turning here, so the server can accept and read. It
        // allows four times the client's timeout.
        const bool finished = waitUntil([&] { return done.load(); }, 4 * timeoutMs);
        client.join();
        // False both when the wait ran out and when the client reported failure.
        return finished && sent;
    }

    QTemporaryDir dir;
    QString address;
    HandOffServer server;
    QStringList received;
};

TEST_F(HandOffServerTest, PathsArriveWholeOneAfterAnother) {
    ASSERT_TRUE(server.listen(address)) << server.errorString().toStdString();
    // Only the user may connect, even where the socket lies in a shared /tmp.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // None of the group or other permission bits may be set on the socket file.
    EXPECT_EQ(QFile::permissions(address) & others, QFile::Permissions());
    // Non-ASCII characters, a space, and a 4001-character path that must still arrive whole.
    const QStringList paths{"/数据/冷库 一号/x.qd", "/tmp/y.qd", "/" + QString(4000, QChar(u'长'))};
    for (const QString& path : paths) {
        QString error;
        EXPECT_TRUE(sendFromAnotherThread(path, 3000, error)) << error.toStdString();
    }
    ASSERT_TRUE(waitUntil([&] { return received.size() == paths.size(); }));
    EXPECT_EQ(received, paths);
}

// A message whose length is none or more than a path can be is dropped unanswered, and one that
// never completes is cut off; the server serves the next start as before.
TEST_F(HandOffServerTest, BadMessagesAreDroppedWithoutAnAnswer) {
    ASSERT_TRUE(server.listen(address));
    // A header plus the start of the path, so the message never completes.
    const QByteArray truncated = HandOffServer::encode("/tmp/x.qd").left(8);
    // An empty length, one byte over the limit, and the largest 32-bit value.
    for (const quint32 length :
         {0u, static_cast<quint32>(HandOffServer::kMaxPathBytes) + 1, 0xFFFFFFFFu}) {
        QLocalSocket socket;
        socket.connectToServer(address);
        ASSERT_TRUE(socket.waitForConnected(2000));
        QByteArray head(4, '\0');
        qToBigEndian(length, head.data());
        // Body bytes follow the header, so the server has data it could misread as a path.
        socket.write(head + QByteArray(64, 'a'));
        socket.flush();
        // The server must close the connection itself.
        ASSERT_TRUE(waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }))
            << "length " << length;
        // Nothing is written back, so no answer arrives.
        EXPECT_EQ(socket.bytesAvailable(), 0) << "length " << length;
    }
    {
        QLocalSocket socket;
        socket.connectToServer(address);
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(truncated);
        socket.flush();
        // The unfinished message is cut off only after the server's read timeout, so the wait is
        // twice that timeout.
        ASSERT_TRUE(waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; },
                              HandOffServer::kReadTimeoutMs * 2));
        EXPECT_EQ(socket.bytesAvailable(), 0);
    }
    // None of the bad messages produced a path.
    EXPECT_TRUE(received.isEmpty());
    QString error;
    EXPECT_TRUE(sendFromAnotherThread("/tmp/after.qd", 3000, error)) << error.toStdString();
    EXPECT_TRUE(waitUntil([&] { return received == QStringList{"/tmp/after.qd"}; }));
}

TEST_F(HandOffServerTest, ASocketLeftByACrashedCopyIsReplaced) {
    // A plain file at the socket address stands in for what a copy that ended without cleaning up
    // leaves behind. listen must replace it.
    QFile leftover(address);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    ASSERT_TRUE(server.listen(address)) << server.errorString().toStdString();
    QString error;
    EXPECT_TRUE(sendFromAnotherThread("/tmp/x.qd", 3000, error)) << error.toStdString();
    EXPECT_TRUE(waitUntil([&] { return received.size() == 1; }));
}

TEST_F(HandOffServerTest, NobodyListeningIsAFailureAfterTheTimeout) {
    QString error;
    // A short 300 ms timeout keeps the failing case quick, and the failure must come with an error
    // text.
    EXPECT_FALSE(sendFromAnotherThread("/tmp/x.qd", 300, error));
    EXPECT_FALSE(error.isEmpty());
}

// ---- the built program ------------------------------------------------------------------------

class ProgramCopies : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid() && files.isValid());
        // An owner-only runtime directory, as a per-user runtime directory normally is.
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override {
        // Stops any copy still running: it asks first, then kills after 5 s, then waits briefly
        // for the kill.
        for (QProcess* p : started) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                p->waitForFinished(2000);
            }
        }
    }
    QProcess* start(const QStringList& args) {
        // Parented to owner, so the QProcess objects are deleted with the fixture.
        auto* p = new QProcess(&owner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the program's lock and socket into the private directory. The offscreen platform
        // lets it run without a display.
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p->setProcessEnvironment(env);
        // Relative file arguments resolve against this directory, and the error check in a later
        // test relies on that.
        p->setWorkingDirectory(files.path());
        p->start(QStringLiteral(DURARODI_BIN_DIR "/durarodi"), args);
        started.push_back(p);
        return p;
    }
    QString lockPath() const { return QDir(runtime.path()).filePath("DURarodi.lock"); }
    QString socketPath() const { return QDir(runtime.path()).filePath("DURarodi.socket"); }

    QTemporaryDir runtime;  // private: no other copy of the program shares the lock or socket
    QTemporaryDir files;
    QObject owner;
    std::vector<QProcess*> started;
};

TEST_F(ProgramCopies, ASecondStartWithAFileHandsItOverAndEnds) {
    QProcess* first = start({"x.qd"});
    ASSERT_TRUE(first->waitForStarted(5000));
    // The socket file appearing is the sign that the first copy is listening, so the second start
    // is only made after it.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(socketPath()).exists(); }, 15000))
        << "the first copy never listened; exit code " << first->exitCode();

    QProcess* second = start({"y.qd"});
    // The second copy must end by itself, after handing its file over.
    ASSERT_TRUE(second->waitForFinished(15000)) << "the second copy did not end";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    // A successful hand-off writes nothing to either stream.
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
    EXPECT_TRUE(second->readAllStandardError().isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);

    // Without a file the second start stays silent, as it always has.
    QProcess* third = start({});
    ASSERT_TRUE(third->waitForFinished(15000));
    EXPECT_EQ(third->exitCode(), 0);
    EXPECT_TRUE(third->readAllStandardError().isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(ProgramCopies, AFileThatCannotBeHandedOverIsReported) {
    // The lock is held, but nobody listens: a copy of the program without the hand-off.
    InstanceLock holder(lockPath().toStdString());
    ASSERT_TRUE(holder.acquire());
    QProcess* second = start({"y.qd"});
    // Four times the program's hand-off timeout covers its wait plus start-up.
    ASSERT_TRUE(second->waitForFinished(4 * Application::kHandOffTimeoutMs));
    EXPECT_EQ(second->exitCode(), Application::kFileError);
    const QString error = QString::fromLocal8Bit(second->readAllStandardError());
    // The error names the file as an absolute path, resolved against the working directory.
    EXPECT_TRUE(error.contains(QDir(files.path()).filePath("y.qd"))) << error.toStdString();
}

TEST_F(ProgramCopies, AnUnknownOptionIsAUsageError) {
    QProcess* p = start({"--bogus", "x.qd"});
    ASSERT_TRUE(p->waitForFinished(15000));
    EXPECT_EQ(p->exitCode(), Application::kUsageError);
    // The usage text with its file argument is printed to standard error.
    EXPECT_TRUE(QString::fromLocal8Bit(p->readAllStandardError()).contains("[FILE.qd ...]"));
}

}  // namespace
}  // namespace durarodi
