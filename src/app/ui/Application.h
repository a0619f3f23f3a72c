// The application object: single instance, settings, configuration, the main window's run, exit.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QApplication;

namespace durarodi {

class HandOffServer;
class InstanceLock;
class TraceLog;

struct StartOptions {
    bool demo = false;      // --demo: serve a built-in logger and connect to it
    QString screenshotDir;  // --screenshot DIR: save pictures of the window, then end
    QString tracePath;      // --trace FILE: the protocol trace
    bool fastLink = false;  // --fast: the fast link whatever the configuration says
    QStringList files;      // record files named on the command line, in order (the last opens)
};

class Application {
public:
    // Exit codes besides 0.
    static constexpr int kUsageError = 64;
    // The trace file cannot be written, or a later start could not hand its file over.
    static constexpr int kFileError = 2;
    // How long a later start tries to reach the running copy, and waits for its answer.
    static constexpr int kHandOffTimeoutMs = 5000;

    Application(int& argc, char** argv);
    ~Application();  // the exit path: lock released, settings destroyed, then the port object

    // Parses the arguments (Qt's own are already taken out): the options, then any number of
    // record files; "--" ends the options. False with a message on stderr when they cannot be
    // understood.
    bool parseArguments(StartOptions& out) const;
    // The same for a given argument list (its first entry, the program, is skipped).
    static bool parseArguments(const QStringList& args, StartOptions& out);

    // Start-up and the main window's whole run; a record file named on the command line opens
    // as the open button opens it once the window is shown. A second copy without a file ends
    // at once with 0 and no message; with files it hands the last one (as an absolute path) to
    // the running copy and ends with 0, or says why it could not and ends with kFileError.
    int run();

private:
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<InstanceLock> instanceLock_;
    std::unique_ptr<HandOffServer> handOff_;
    std::unique_ptr<TraceLog> trace_;  // outlives the transactor (destroyed after the exit path)
};

}  // namespace durarodi
