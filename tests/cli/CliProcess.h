// Runs the built durarodi-cli as a child process: to completion, or in the background (emulate).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

// The parent's environment, handed to posix_spawn so the child sees the same variables as the
// test.
extern char** environ;

namespace durarodi::testing_support {

inline std::string cliPath() {
    return std::string(DURARODI_BIN_DIR) + "/durarodi-cli";
}

struct CliResult {
    // finish leaves -1 when the child was ended by a signal, so a crash never reads as a real exit
    // code.
    int exitCode = -1;  // -1 when the child did not exit normally (a crash)
    std::string out;
    std::string err;
};

// A child with its stdout and stderr on pipes.
class CliChild {
public:
    // Both pipes are made with O_CLOEXEC so no pipe end leaks into the child; the dup2 actions
    // give the child its own stdout and stderr without that flag. If a pipe cannot be made, the
    // constructor returns with pid_ at -1, so started() is false.
    explicit CliChild(const std::vector<std::string>& arguments) {
        int outPipe[2], errPipe[2];
        if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
        std::string program = cliPath();
        // argv needs mutable char pointers; program and copies keep the strings alive until
        // posix_spawn has used them.
        std::vector<char*> argv{program.data()};
        std::vector<std::string> copies = arguments;
        for (std::string& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        // The parent has already closed its write ends, so reads on out_ and err_ reach end of
        // file once the child closes its stdout and stderr.
        out_ = outPipe[0];
        err_ = errPipe[0];
    }

    // A child that finish did not collect is killed and reaped here, so a failed test leaves no
    // process running behind it.
    ~CliChild() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        closeFds();
    }

    bool started() const { return pid_ > 0; }

    // The first line of stdout, without its newline ("" if none came in time).
    std::string firstLine(std::chrono::milliseconds limit) {
        // The whole wait has one deadline, so several short reads together never wait past the
        // limit.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (outText_.find('\n') == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            // Each poll waits only for the time left; a timeout, an error, end of file or a read
            // error all give "", so a caller cannot tell these cases apart.
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return {};
            char buffer[256];
            ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0)
                return {};
            outText_.append(buffer, static_cast<size_t>(n));
        }
        // The line stays in outText_, so a later call returns the same line and finish still
        // includes it in the output.
        return outText_.substr(0, outText_.find('\n'));
    }

    // Waits until stdout has brought `count` whole lines; false when they did not come in time.
    bool waitForLines(size_t count, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // Counts every newline buffered so far, including any that firstLine read, so the count is
        // of whole lines since the start.
        while (static_cast<size_t>(std::count(outText_.begin(), outText_.end(), '\n')) < count) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[256];
            ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            outText_.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    // After finish pid_ is -1, so signalling a finished child does nothing.
    void signal(int number) {
        if (pid_ > 0)
            kill(pid_, number);
    }

    // Waits for the child and collects the rest of its output.
    CliResult finish() {
        CliResult result;
        // drain reads to end of file, so finish waits until the child closes stdout and then
        // stderr, normally when it exits.
        drain(out_, outText_);
        drain(err_, errText_);
        int status = 0;
        // Clearing pid_ afterwards stops the destructor from killing or waiting on a process
        // already reaped.
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        pid_ = -1;
        result.out = outText_;
        result.err = errText_;
        closeFds();
        return result;
    }

private:
    // A closed descriptor (-1) reads nothing, so drain can run after closeFds or a failed start.
    static void drain(int fd, std::string& text) {
        char buffer[4096];
        ssize_t n;
        while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(n));
    }
    void closeFds() {
        if (out_ >= 0)
            ::close(out_);
        if (err_ >= 0)
            ::close(err_);
        out_ = err_ = -1;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string outText_;
    std::string errText_;
};

// Runs the command to its end with no timeout; it returns only when the child exits and closes its
// output.
inline CliResult runCli(const std::vector<std::string>& arguments) {
    CliChild child(arguments);
    return child.finish();
}

}  // namespace durarodi::testing_support
