// The application object: single instance, settings, configuration, the main window's run, exit.
#pragma once

#include <QString>
#include <memory>

class QApplication;

namespace durarodi {

class InstanceLock;
class TraceLog;

struct StartOptions {
    bool demo = false;      // --demo: serve a built-in logger and connect to it
    QString screenshotDir;  // --screenshot DIR: save pictures of the window, then end
    QString tracePath;      // --trace FILE: the protocol trace
    bool fastLink = false;  // --fast: the fast link whatever the configuration says
};

class Application {
public:
    // Exit codes besides 0.
    static constexpr int kUsageError = 64;
    static constexpr int kFileError = 2;  // the trace file cannot be written

    Application(int& argc, char** argv);
    ~Application();  // the exit path: lock released, settings destroyed, then the port object

    // Parses the arguments (Qt's own are already taken out). False with a message on stderr when
    // they cannot be understood.
    bool parseArguments(StartOptions& out) const;

    // Start-up and the main window's whole run. A second copy ends at once with 0 and no message.
    int run();

private:
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<InstanceLock> instanceLock_;
    std::unique_ptr<TraceLog> trace_;  // outlives the transactor (destroyed after the exit path)
};

}  // namespace durarodi
