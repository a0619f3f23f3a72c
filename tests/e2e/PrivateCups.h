// A private CUPS scheduler for printing tests: its own configuration and spool in a temporary
// folder, listening on a free loopback port, with one queue whose device writes each job to a
// file. The system's scheduler is never used.
#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/PdfTools.h"

// posix_spawn is passed environ, so cupsd inherits the test's environment.
extern char** environ;

namespace durarodi::testing_support {

// The scheduler program, or "" when it is not installed.
inline std::string cupsdPath() {
    // access with X_OK reports a file the process may execute. The first match of the two fixed
    // paths wins.
    for (const char* path : {"/usr/sbin/cupsd", "/usr/local/sbin/cupsd"})
        if (::access(path, X_OK) == 0)
            return path;
    return {};
}

// The scheduler child and the temporary folder live exactly as long as the object. The destructor
// stops the one and deletes the other.
class PrivateCups {
public:
    static constexpr const char* kQueue = "durarodi-test";

    // Starts the scheduler and creates the queue; check ready() and error().
    PrivateCups() {
        namespace fs = std::filesystem;
        // mkdtemp replaces the XXXXXX in place, so after it succeeds the string holds the created
        // folder's path.
        std::string pattern = (fs::temp_directory_path() / "durarodi-cups-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            error_ = "no temporary folder";
            return;
        }
        root_ = pattern;
        // These subfolders are the ones cups-files.conf names. "out" receives the job file.
        for (const char* sub : {"spool", "tmp", "cache", "state", "out"})
            fs::create_directories(fs::path(root_) / sub);
        port_ = freePort();
        server_ = "127.0.0.1:" + std::to_string(port_);
        // The scheduler listens only on the chosen loopback address, with no authentication and
        // every location allowed.
        std::ofstream(root_ + "/cupsd.conf")
            << "Listen " << server_ << "\nLogLevel warn\nWebInterface No\nBrowsing Off\n"
            << "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
        std::ofstream(root_ + "/cups-files.conf")
            << "ServerRoot " << root_ << "\nRequestRoot " << root_ << "/spool\nTempDir " << root_
            << "/tmp\nCacheDir " << root_ << "/cache\nStateDir " << root_ << "/state\n"
            << "ErrorLog " << root_ << "/error_log\nAccessLog " << root_ << "/access_log\n"
            << "PageLog " << root_ << "/page_log\nFileDevice Yes\nSandboxing Relaxed\n";
        const std::string cupsd = cupsdPath();
        std::string c = root_ + "/cupsd.conf", s = root_ + "/cups-files.conf";
        // argv needs non-const char*. These locals stay alive until posix_spawn has returned.
        std::string f = "-f", cflag = "-c", sflag = "-s";
        // -f keeps cupsd in the foreground, so pid_ is the scheduler itself, and the destructor's
        // kill and waitpid reach it.
        char* argv[] = {const_cast<char*>(cupsd.c_str()),
                        f.data(),
                        cflag.data(),
                        c.data(),
                        sflag.data(),
                        s.data(),
                        nullptr};
        // posix_spawn returns an error number rather than setting errno, so any non-zero value
        // means failure.
        if (::posix_spawn(&pid_, cupsd.c_str(), nullptr, nullptr, argv, environ) != 0) {
            pid_ = -1;
            error_ = "cupsd could not be started";
            return;
        }
        // Ready once the queue can be created.
        const std::string addQueue = "lpadmin -h " + server_ + " -p " + kQueue + " -E -v file://" +
                                     jobFile() +
                                     " -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
        // The queue is retried every 200 ms for up to 20 s while the scheduler starts up.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (testing::runTool(addQueue).exitCode == 0) {
                ready_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        // After the deadline, one more attempt is made only to capture lpadmin's output for the
        // error message.
        error_ = "the private cupsd did not accept the queue: " + testing::runTool(addQueue).out;
    }

    // SIGTERM is followed by waitpid, which reaps the child. remove_all takes an error_code so the
    // destructor never throws.
    ~PrivateCups() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (!root_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(root_, ignored);
        }
    }
    // A copy would kill the same process and delete the same folder a second time.
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }
    // "127.0.0.1:PORT", for CUPS_SERVER.
    const std::string& server() const { return server_; }
    // Where the queue's device writes a job.
    std::string jobFile() const { return root_ + "/out/job.pdf"; }

    // Waits until the queue has no unfinished job and the job file is there.
    bool waitForJob(std::chrono::seconds limit = std::chrono::seconds(60)) const {
        // The job counts as done when lpstat lists no not-completed job and the job file is
        // non-empty. file_size returns (uintmax_t)-1 on error, which is also > 0, so ec must be
        // checked too.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            const testing::ToolResult pending =
                testing::runTool("lpstat -h " + server_ + " -W not-completed -o " + kQueue);
            std::error_code ec;
            if (pending.exitCode == 0 && pending.out.empty() &&
                std::filesystem::file_size(jobFile(), ec) > 0 && !ec)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

private:
    // Binding to port 0 lets the system pick a free loopback port, which getsockname then reads
    // back. The result is 0 if either call fails.
    static int freePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }

    std::string root_;
    std::string server_;
    int port_ = 0;
    // A pid_ of -1 means no child was started, so the destructor sends no signal.
    pid_t pid_ = -1;
    // ready_ becomes true only once lpadmin has accepted the queue.
    bool ready_ = false;
    std::string error_;
};

}  // namespace durarodi::testing_support
