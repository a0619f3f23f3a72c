// Start-up and exit of the program.
#include "app/ui/Application.h"
#include "app/ui/ConfigProblemNotice.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

#include "app/ui/DemoMode.h"
#include "app/ui/MainWindow.h"
#include "app/ui/QtTranslations.h"
#include "app/ui/ScreenshotRun.h"
#include "device/TraceLog.h"
#include "platform/InstanceLock.h"
#include "settings/DeviceAccess.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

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

Application::~Application() {
    instanceLock_.reset();
    destroySettings();
    destroyDeviceAccess();
}

bool Application::parseArguments(StartOptions& out) const {
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--demo")) {
            out.demo = true;
        } else if (args[i] == QLatin1String("--screenshot") && i + 1 < args.size()) {
            out.screenshotDir = args[++i];
        } else if (args[i] == QLatin1String("--trace") && i + 1 < args.size()) {
            out.tracePath = args[++i];
        } else if (args[i] == QLatin1String("--fast")) {
            out.fastLink = true;
        } else {
            std::fprintf(stderr,
                         "durarodi: unknown argument '%s'\n"
                         "usage: durarodi [--demo] [--fast] [--trace FILE] [--screenshot DIR]\n",
                         args[i].toLocal8Bit().constData());
            return false;
        }
    }
    return true;
}

int Application::run() {
    StartOptions options;
    if (!parseArguments(options))
        return kUsageError;

    instanceLock_ = std::make_unique<InstanceLock>(InstanceLock::defaultPath(kInstanceLockName));
    if (!instanceLock_->acquire())
        return 0;

    ProgramSettings& s = settings();
    s.programDirectory = QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString();
    if (s.programDirectory.empty() || s.programDirectory.back() != '/')
        s.programDirectory += '/';
    const std::string configPath = configurationPath(s.programDirectory);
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
        if (!trace_->open(options.tracePath.toStdString(), error)) {
            std::fprintf(stderr, "durarodi: cannot write the trace %s: %s\n",
                         options.tracePath.toLocal8Bit().constData(), error.c_str());
            return kFileError;
        }
        traceDeviceLink(*trace_);
    }

    DemoMode demo;
    if (options.demo && !demo.start())
        std::fprintf(stderr, "durarodi: the demo logger could not be started\n");

    int result = 0;
    {
        MainWindow mainWindow;
        if (!mainWindow.initialise())
            return 0;
        std::unique_ptr<ScreenshotRun> shots;
        if (!options.screenshotDir.isEmpty())
            shots = std::make_unique<ScreenshotRun>(&mainWindow, options.screenshotDir);
        QObject::connect(&mainWindow, &MainWindow::closed, application_.get(),
                         &QCoreApplication::quit, Qt::QueuedConnection);
        mainWindow.show();
        noticeConfigProblem(&mainWindow, s.configProblem);
        result = application_->exec();
        if (shots && !shots->succeeded())
            result = 1;
    }
    return result;
}

}  // namespace durarodi
