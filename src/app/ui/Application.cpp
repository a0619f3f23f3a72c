// Start-up and exit of the program.
#include "app/ui/Application.h"
#include "app/ui/ConfigProblemNotice.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "app/ui/DemoMode.h"
#include "app/ui/HandOffClient.h"
#include "app/ui/HandOffServer.h"
#include "app/ui/MainWindow.h"
#include "app/ui/QtTranslations.h"
#include "app/ui/RecordFileRequests.h"
#include "app/ui/ScreenshotRun.h"
#include "device/TraceLog.h"
#include "platform/HandOffAddress.h"
#include "platform/InstanceLock.h"
#include "session/ui/SessionAccess.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

// The QApplication is built first, because the names set below and every later Qt object need it.
// argc is passed by reference because Qt takes its own options out of the list.
Application::Application(int& argc, char** argv)
    : application_(std::make_unique<QApplication>(argc, argv)) {
    QCoreApplication::setOrganizationName(QStringLiteral("应用程序向导生成的本地应用程序"));
    QCoreApplication::setApplicationName(QStringLiteral("DURarodi"));
    // Standard buttons and dialogs speak the program's language; without the catalogue they stay
    // English, which is worth a line but not a refusal to start.
    if (!loadQtTranslations(*application_))
        std::fprintf(stderr,
                     "durarodi: Qt's %s translations are missing in %s (package "
                     "qt6-translations-l10n); standard dialogs stay English\n",
                     kProgramLanguage, qtTranslationsDirectory().toLocal8Bit().constData());
}

// The hand-off server and the instance lock are dropped first. The members left are destroyed
// after this body in reverse order of declaration: trace_ first and the QApplication last.
Application::~Application() {
    handOff_.reset();
    instanceLock_.reset();
    // The session first: its jobs read the line settings.
    destroySessionClient();
    destroySettings();
}

// QCoreApplication::arguments() holds what is left once QApplication has taken its own options.
bool Application::parseArguments(StartOptions& out) const {
    return parseArguments(QCoreApplication::arguments(), out);
}

// Example: durarodi --trace t.log a.qd -- --demo gives tracePath "t.log" and files [a.qd, --demo],
// and demo stays false. Options after a file are still read, so "a.qd --fast" sets fastLink.
bool Application::parseArguments(const QStringList& args, StartOptions& out) {
    bool optionsEnded = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // A lone "-" counts as a file name, and so does everything after "--".
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            out.files.append(arg);
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--demo")) {
            out.demo = true;
        } else if (arg == QLatin1String("--screenshot") && i + 1 < args.size()) {
            out.screenshotDir = args[++i];
        } else if (arg == QLatin1String("--trace") && i + 1 < args.size()) {
            out.tracePath = args[++i];
        } else if (arg == QLatin1String("--fast")) {
            out.fastLink = true;
        } else {
            std::fprintf(stderr,
                         "durarodi: unknown argument '%s'\n"
                         "usage: durarodi [--demo] [--fast] [--trace FILE] [--screenshot DIR] "
                         "[FILE.qd ...]\n",
                         arg.toLocal8Bit().constData());
            return false;
        }
    }
    return true;
}

// The order is: arguments, single instance, hand-off listener, settings and configuration, trace,
// demo, and then the window's event loop. Each early return skips everything after it.
int Application::run() {
    StartOptions options;
    if (!parseArguments(options))
        return kUsageError;

    // A file is named relative to the directory this start was made in, which the running copy
    // does not share.
    const QString recordFile =
        options.files.isEmpty() ? QString() : QFileInfo(options.files.last()).absoluteFilePath();
    // The address is worked out before the lock, because both the later-start branch and the
    // listener need it.
    const QString handOffPath = QString::fromStdString(handOffAddress(kInstanceLockName));
    instanceLock_ = std::make_unique<InstanceLock>(InstanceLock::defaultPath(kInstanceLockName));
    // The lock is held, so another copy runs. Without a file this start ends quietly with 0. With
    // a file it hands over only the last one.
    if (!instanceLock_->acquire()) {
        if (recordFile.isEmpty())
            return 0;
        QString error;
        if (handFileOver(handOffPath, recordFile, kHandOffTimeoutMs, error))
            return 0;
        std::fprintf(stderr, "durarodi: the running copy could not be given %s: %s\n",
                     recordFile.toLocal8Bit().constData(), error.toLocal8Bit().constData());
        return kFileError;
    }
    // Listening at once: a later start may come before the window is up; what it hands over
    // waits in the socket until the window's run takes it.
    handOff_ = std::make_unique<HandOffServer>();
    // A failed listen is only reported. This copy runs on, but later starts cannot reach it.
    if (!handOff_->listen(handOffPath))
        std::fprintf(stderr, "durarodi: files from later starts cannot be taken (%s): %s\n",
                     handOffPath.toLocal8Bit().constData(),
                     handOff_->errorString().toLocal8Bit().constData());

    ProgramSettings& s = settings();
    // Example: the directory /opt/durarodi becomes "/opt/durarodi/", so names can be appended to
    // it directly.
    s.programDirectory = QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString();
    if (s.programDirectory.empty() || s.programDirectory.back() != '/')
        s.programDirectory += '/';
    const std::string configPath = configurationPath(s.programDirectory);
    // The file is seeded before it is read, so the read finds a file.
    seedConfiguration(configPath, s.programDirectory);
    s.readConfiguration(configPath);
    if (!s.configProblem.empty())
        std::fprintf(stderr, "durarodi: configuration not read, the defaults apply: %s\n",
                     s.configProblem.c_str());
    if (options.fastLink)
        s.fastLink = 1;  // this run only; the configuration file keeps its own value
    if (!options.tracePath.isEmpty()) {
        trace_ = std::make_unique<TraceLog>();
        std::string error;
        // A trace that cannot be opened ends the run with kFileError before any window is built.
        if (!trace_->open(options.tracePath.toStdString(), error)) {
            std::fprintf(stderr, "durarodi: cannot write the trace %s: %s\n",
                         options.tracePath.toLocal8Bit().constData(), error.c_str());
            return kFileError;
        }
        traceSessionLink(*trace_);
    }

    // The demo logger lives until run() returns, which is past the event loop. A failed start is
    // reported and the run goes on without it.
    DemoMode demo;
    if (options.demo && !demo.start())
        std::fprintf(stderr, "durarodi: the demo logger could not be started\n");

    int result = 0;
    {
        // The window lives in this inner scope, so it and the screenshot run are destroyed before
        // run() returns and before the demo object.
        MainWindow mainWindow;
        // If initialise fails, the run ends with 0 and no event loop.
        if (!mainWindow.initialise())
            return 0;
        std::unique_ptr<ScreenshotRun> shots;
        if (!options.screenshotDir.isEmpty())
            shots = std::make_unique<ScreenshotRun>(&mainWindow, options.screenshotDir);
        // The quit is queued, so closed() finishes its own handling before the event loop stops.
        QObject::connect(&mainWindow, &MainWindow::closed, application_.get(),
                         &QCoreApplication::quit, Qt::QueuedConnection);
        // The main window is the parent, so it owns the requests object. The object takes files
        // from later starts out of the hand-off server.
        auto* requests = new RecordFileRequests(&mainWindow);
        requests->takeFrom(handOff_.get());
        mainWindow.show();
        noticeConfigProblem(&mainWindow, s.configProblem);
        // The file named on the command line is asked for only after show(), so it opens into a
        // visible window.
        if (!recordFile.isEmpty())
            requests->request(recordFile);
        result = application_->exec();
        // A screenshot run that did not succeed turns an otherwise normal exit into 1.
        if (shots && !shots->succeeded())
            result = 1;
    }
    return result;
}

}  // namespace durarodi
