// Record files asked for from outside the window (the command line, a later start): they open
// as the open button opens them, and wait while the window is held by something else.
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "app/ui/DeviceActions.h"
#include "app/ui/HandOffServer.h"
#include "app/ui/RecordFileRequests.h"
#include "config/PropertyLines.h"
#include "config/ui/PropertyPanel.h"
#include "device/Commands.h"
#include "history/RecordFile.h"
#include "history/ui/HistoryWindowSupport.h"
#include "platform/InstanceLock.h"
#include "realtime/ui/RealTimeWindow.h"
#include "views/ui/DataListModel.h"
#include "views/ui/SummaryTableWidget.h"
#include "widgets/ControlIds.h"

namespace durarodi::testing {
namespace {

class RecordFileRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUserChoices();
        ASSERT_TRUE(dir.isValid());
        window = startMainWindow();
        ASSERT_TRUE(window);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
        requests = new RecordFileRequests(window.get());
    }
    void TearDown() override {
        window.reset();
        resetUserChoices();
        HistoryWindow::downloadMessagesAllowed = 1;
    }

    HistoryWindow& history() { return *window->historyWindow(); }
    QString saved(const char* name, int rows) {
        return QString::fromStdString(saveRecordSetFile(dir, name, rows));
    }
    // The request has been carried out (or dropped) and the data list is filled.
    bool settled() {
        return waitUntil([&] { return requests->pending().isEmpty() && !history().workerBusy(); },
                         20000);
    }
    bool shows(int rows) {
        return !history().isHidden() && history().dataReady() == 1 &&
               history().dataList()->rowCount() == rows &&
               history().summaryTable()->cellText(kSummaryRows) == QString::number(rows);
    }

    TestConfiguration config;
    QTemporaryDir dir;
    MessageCapture messages;
    std::unique_ptr<MainWindow> window;
    RecordFileRequests* requests = nullptr;  // owned by the window
};

TEST_F(RecordFileRequestsTest, ARequestOpensTheFileAsTheOpenButtonDoes) {
    window->realTimeWindow()->show();
    requests->request(saved("x.qd", 42));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(shows(42));
    EXPECT_EQ(history().summaryTable()->cellText(kSummarySource), "文件");
    EXPECT_TRUE(window->realTimeWindow()->isHidden());
    EXPECT_EQ(window->recordFileShown(), 1);
    EXPECT_EQ(window->propertyPanel()->source(), PanelSource::History);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(RecordFileRequestsTest, AFileThatCannotBeOpenedGivesTheOpenButtonsMessage) {
    const QString damaged = QDir(dir.path()).filePath("damaged.qd");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(300, '\x07'));  // a parameter block and a count that does not fit
    }
    const QString wrongExtension = QDir(dir.path()).filePath("x.QD");
    QFile::copy(saved("good.qd", 5), wrongExtension);
    struct Case {
        QString path;
        const char* text;
        const char* caption;
    };
    const std::vector<Case> cases{
        {damaged, kDamagedFileText, kDefaultMessageCaption},
        {QDir(dir.path()).filePath("missing.qd"), kOpenFileFailedText, kDefaultMessageCaption},
        {wrongExtension, kWrongExtensionText, kWrongExtensionCaption},
    };
    for (const Case& c : cases) {
        messages.clear();
        requests->request(c.path);
        ASSERT_TRUE(settled()) << c.path.toStdString();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.text)}) << c.path.toStdString();
        EXPECT_EQ(messages.captions(), QStringList{QString::fromUtf8(c.caption)});
        EXPECT_TRUE(history().isHidden()) << c.path.toStdString();
        EXPECT_EQ(window->recordFileShown(), 0);
    }

    // The same failures through the button give the same texts.
    messages.clear();
    userChoices().openRecordFile = [&](QWidget*) { return damaged; };
    buttonOf(*window, ButtonId::FileHandle)->click();
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(kDamagedFileText)});
}

TEST_F(RecordFileRequestsTest, ARequestWaitsForAnOpenDialogAndTheNewestWins) {
    QDialog dialog(window.get());
    dialog.open();  // window-modal: the user is in the middle of something
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeModalWidget() == &dialog; }));
    requests->request(saved("x.qd", 10));
    requests->request(saved("y.qd", 20));
    // Several looks later, nothing has been opened under the dialog.
    waitUntil([] { return false; }, 5 * RecordFileRequests::kRetryMs);
    EXPECT_TRUE(history().isHidden());
    EXPECT_EQ(requests->pending(), QDir(dir.path()).filePath("y.qd"));
    EXPECT_FALSE(requests->windowFree());

    dialog.reject();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(shows(20));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(RecordFileRequestsTest, NothingOpensOnceTheWindowHasClosed) {
    const QString path = saved("x.qd", 10);
    window->close();
    requests->request(path);
    waitUntil([] { return false; }, 3 * RecordFileRequests::kRetryMs);
    EXPECT_TRUE(requests->pending().isEmpty());
    EXPECT_EQ(history().dataReady(), 0);
    EXPECT_FALSE(window->isVisible());
    requests->raiseWindow();
    EXPECT_FALSE(window->isVisible());
}

// This window plays the running copy (instance lock, hand-off server and requests wired as the
// program wires them); the built program, started in the file's folder with its relative name,
// is the later start.
TEST_F(RecordFileRequestsTest, ALaterStartOfTheProgramHandsItsFileOver) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    InstanceLock lock(QDir(runtime.path()).filePath("DURarodi.lock").toStdString());
    ASSERT_TRUE(lock.acquire());
    HandOffServer server;
    ASSERT_TRUE(server.listen(QDir(runtime.path()).filePath("DURarodi.socket")));
    requests->takeFrom(&server);
    saved("y.qd", 27);
    window->showMinimized();

    QProcess later;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    later.setProcessEnvironment(env);
    later.setWorkingDirectory(dir.path());
    later.start(QStringLiteral(DURARODI_BIN_DIR "/durarodi"), {"y.qd"});
    // The later start waits for this process's answer, so events must flow meanwhile.
    ASSERT_TRUE(waitUntil([&] { return later.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    EXPECT_TRUE(later.readAllStandardError().isEmpty());

    ASSERT_TRUE(waitUntil([&] { return shows(27); }, 20000));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(window->recordFileShown(), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// During a download a request is carried out as the open button is: the download stops (and says
// it failed) and the file's record set replaces what had come so far.
class RequestDuringDownloadTest : public RecordFileRequestsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(logger.started);
        config.write(logger.port, 0);
        RecordFileRequestsTest::SetUp();
        ASSERT_EQ(window->titleBar()->connected(), 1);
        settings().downloadFirstWaitMs = 10;
    }
    PinnedLogger logger{[](LoggerState& s) {
        generateHistory(s, makeLocalTime(2024, 5, 1, 8, 0, 0), 60, 150, 0, 0);
    }};
};

TEST_F(RequestDuringDownloadTest, TheDownloadGivesWayToTheFile) {
    FaultRule silent = fault(FaultKind::NoAnswer, static_cast<uint8_t>(Command::ReadHistoryBlock));
    silent.first = 2;
    logger.emulator->addFault(silent);
    buttonOf(*window, ButtonId::HisdataDownload)->click();
    ASSERT_TRUE(waitUntil([&] { return window->progressDialog()->blocksDone() == 1; }, 20000));

    requests->request(saved("x.qd", 33));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitUntil([&] { return window->titleBar()->notDownloading() == 1; }, 20000));
    EXPECT_TRUE(shows(33));
    EXPECT_EQ(history().summaryTable()->cellText(kSummarySource), "文件");
    EXPECT_EQ(window->recordFileShown(), 1);
    // As with the button: the stopped download says so.
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(kDownloadFailedText)});
}

// While real-time polling runs, the file takes the data windows' place as with the button, and
// polling goes on behind it.
TEST_F(RequestDuringDownloadTest, RealTimePollingGoesOnBehindTheFile) {
    buttonOf(*window, ButtonId::StartRealRecord)->click();
    ASSERT_TRUE(window->realTimeWindow()->polling());
    requests->request(saved("x.qd", 12));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(shows(12));
    EXPECT_TRUE(window->realTimeWindow()->isHidden());
    EXPECT_TRUE(window->realTimeWindow()->polling());
    EXPECT_EQ(window->titleBar()->realTimeIdle(), 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace durarodi::testing
