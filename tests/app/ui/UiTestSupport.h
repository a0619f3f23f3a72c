// Helpers of the main window tests: a fresh configuration, a started main window, a demo logger
// on a pinned COM number, waiting while events are processed.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/ui/AutoConnect.h"
#include "app/ui/CommandBar.h"
#include "app/ui/MainWindow.h"
#include "emulator/DemoLoggerState.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerState.h"
#include "platform/LocalTime.h"
#include "platform/PortMap.h"
#include "session/ui/SessionAccess.h"
#include "session/ui/SessionClient.h"
#include "settings/ProgramSettings.h"

namespace durarodi::testing {

// Processes events until `done` holds or the time is up; returns whether it held.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Processes events until every device action started so far has shown its outcome (the device
// session runs them off the UI thread); false when the time is up.
inline bool deviceActionsDone(int timeoutMs = 20000) {
    return waitUntil([] { return !sessionClient().busy(); }, timeoutMs);
}

// The connected logger's block as the program's device session keeps it.
inline DeviceParameterBlock loggerBlock() {
    return sessionClient().session().deviceParams();
}
inline void setLoggerBlock(const DeviceParameterBlock& block) {
    sessionClient().session().setDeviceParams(block);
}
// Changes some fields of the session's logger block, as a test's set-up.
inline void changeLoggerBlock(const std::function<void(DeviceParameterBlock&)>& change) {
    sessionClient().session().updateDeviceParams(change);
}

// The main window tests run with the default skin the build renders beside the program
// (build/bin/SkinConfig), or with the skin directory named by DURARODI_TEST_SKIN under build/bin;
// "none" runs them without any skin (the look a missing skin directory gives).
inline void useTestSkin(ProgramSettings& s) {
    s.programDirectory = DURARODI_BIN_DIR "/";
    const char* chosen = std::getenv("DURARODI_TEST_SKIN");
    const std::string name = chosen && *chosen ? chosen : "SkinConfig";
    s.skinPath = name == "none" ? "" : name;
}

// A configuration file in a temporary directory, read into the settings the way start-up reads
// it; the port map sees no serial devices of this machine (an empty /dev and /sys), only pins.
// The pins made for this run are dropped when it ends.
class TestConfiguration {
public:
    explicit TestConfiguration(int comPort = 0, int autoSearch = 0) {
        QDir(dir_.path()).mkpath("dev");
        QDir(dir_.path()).mkpath("sys");
        portMap().setRoots(path("dev"), path("sys"));
        write(comPort, autoSearch);
    }
    ~TestConfiguration() {
        portMap().clearRunPins();
        portMap().setRoots("/dev", "/sys");
        settings().programDirectory.clear();
    }

    // Rewrites the file and reads it again; the logger's parameter block starts empty.
    void write(int comPort, int autoSearch) {
        std::ofstream out(file());
        out << "[Com_Parameter]\nCom_Port=" << comPort
            << "\n[System]\nSystem_Auto_Search=" << autoSearch << "\n";
        out.close();
        ProgramSettings& s = settings();
        s.foundPorts.clear();
        setLoggerBlock({});
        s.readConfiguration(file());
        useTestSkin(s);
    }

    std::string file() const { return path(kConfigFileName); }
    std::string text() const {
        std::ifstream in(file());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path(const char* name) const {
        return QDir(dir_.path()).filePath(name).toStdString();
    }
    QTemporaryDir dir_;
};

// The demo logger on a pseudo-terminal, reachable as a pinned COM number.
class PinnedLogger {
public:
    explicit PinnedLogger(const std::function<void(LoggerState&)>& change = {}) {
        LoggerState state = demoLoggerState(currentTime());
        state.accumulate = false;  // records do not grow while a test runs
        if (change)
            change(state);
        emulator = std::make_unique<LoggerEmulator>(state);
        started = emulator->start();
        if (started)
            port = portMap().pinForThisRun(emulator->devicePath());
    }

    std::unique_ptr<LoggerEmulator> emulator;
    bool started = false;
    int port = 0;

    // The command codes received so far, in order.
    std::vector<int> commands() const {
        std::vector<int> codes;
        for (const LoggedRequest& r : emulator->requestLog())
            codes.push_back(r.frame.size() > 2 ? r.frame[2] : -1);
        return codes;
    }
};

// The main window, initialised, after its automatic connect has ended.
inline std::unique_ptr<MainWindow> startMainWindow() {
    auto window = std::make_unique<MainWindow>();
    if (!window->initialise())
        return nullptr;
    if (!waitUntil([&] { return window->autoConnect().finished(); }, 20000))
        return nullptr;
    return window;
}

// A fault on every request, or only on requests of one command.
inline FaultRule fault(FaultKind kind, std::optional<uint8_t> command = std::nullopt) {
    FaultRule rule;
    rule.kind = kind;
    rule.command = command;
    return rule;
}

inline QAbstractButton* buttonOf(MainWindow& w, int id) {
    return w.titleBar()->findChild<QAbstractButton*>(QString::number(id));
}

}  // namespace durarodi::testing
