// Option parsing, usage errors and configuration loading for the subcommands.
#include "cli/CliSupport.h"

#include <atomic>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/LocalTime.h"
#include "platform/PortMap.h"
#include "platform/StopRequests.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

namespace {

const OptionDefinition* findDefinition(std::initializer_list<OptionDefinition> definitions,
                                       std::string_view name) {
    // This is a linear search by exact name. The returned pointer points into the caller's
    // initializer list and is valid only while that list lives.
    for (const OptionDefinition& definition : definitions) {
        if (definition.name == name)
            return &definition;
    }
    return nullptr;
}

// The options of the device link (CliConnection): taken by every subcommand that takes --port.
constexpr OptionDefinition kConnectionOptions[] = {{"trace", true}, {"fast", false}};

}  // namespace

bool parseOptions(const Arguments& arguments, std::initializer_list<OptionDefinition> definitions,
                  Options& out, std::string& error) {
    out.clear();
    // Only subcommands that define "port" get the shared link options.
    const bool connects = findDefinition(definitions, "port") != nullptr;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Arguments like "5", "-p" or a bare "--" are refused as positional arguments.
        if (argument.size() < 3 || argument.compare(0, 2, "--") != 0) {
            error = "unexpected argument \"" + argument + "\"";
            return false;
        }
        const size_t equals = argument.find('=');
        // For "--port=5" the '=' is at index 6, so the name is substr(2, 4), which is "port".
        // Without an '=' the rest of the argument is the name.
        const std::string name =
            argument.substr(2, equals == std::string::npos ? equals : equals - 2);
        const OptionDefinition* definition = findDefinition(definitions, name);
        if (definition == nullptr && connects) {
            for (const OptionDefinition& shared : kConnectionOptions) {
                if (shared.name == name)
                    definition = &shared;
            }
        }
        if (definition == nullptr) {
            error = "unknown option --" + name;
            return false;
        }
        if (!definition->takesValue) {
            // A flag written with a value, such as "--fast=1", is refused.
            if (equals != std::string::npos) {
                error = "option --" + name + " takes no value";
                return false;
            }
            out.emplace_back(name, "");
            continue;
        }
        if (equals != std::string::npos) {
            // Everything after the first '=' is the value, so "--title=a=b" gives "a=b".
            out.emplace_back(name, argument.substr(equals + 1));
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value whatever it looks like, so "--title --fast"
            // sets the title to "--fast".
            out.emplace_back(name, arguments[++i]);
        } else {
            error = "option --" + name + " needs a value";
            return false;
        }
        // This applies to both forms, so "--title=" and an empty next argument are both refused.
        if (out.back().second.empty()) {
            error = "option --" + name + " needs a value";
            return false;
        }
    }
    return true;
}

bool lastOption(const Options& options, std::string_view name, std::string& value) {
    bool found = false;
    // Every match overwrites value, so the last occurrence wins. When there is no match, value is
    // left as the caller set it.
    for (const auto& [key, given] : options) {
        if (key == name) {
            value = given;
            found = true;
        }
    }
    return found;
}

std::string usageLine(const CliCommand& command) {
    std::string line = "usage: durarodi-cli " + std::string(command.name);
    // The synopsis is appended only when it is non-empty, so the line gets no trailing space.
    if (!command.synopsis.empty())
        line += " " + std::string(command.synopsis);
    return line;
}

int usageError(const CliCommand& command, const std::string& problem) {
    std::fprintf(stderr, "durarodi-cli: %s\n%s\n", problem.c_str(), usageLine(command).c_str());
    return kExitUsage;
}

void loadConfiguration(const std::string& overridePath) {
    ProgramSettings& s = settings();
    std::string path = overridePath;
    // Only the default path is seeded; a given --config file is read as it is.
    if (path.empty()) {
        path = configurationPath(executableDirectory());
        seedConfiguration(path, executableDirectory());
    }
    s.readConfiguration(path);
    // A configuration problem is reported, but the run continues with the defaults.
    if (!s.configProblem.empty())
        std::fprintf(stderr, "durarodi-cli: configuration not read, the defaults apply: %s\n",
                     s.configProblem.c_str());
}

int chosenPort(const Options& options, std::string& error) {
    std::string port, device;
    const bool hasPort = lastOption(options, "port", port);
    const bool hasDevice = lastOption(options, "device", device);
    // Both given and neither given fall into this one test.
    if (hasPort == hasDevice) {
        error = "give either --port N or --device PATH";
        return 0;
    }
    // -1 defers a --device path until resolveChosenPort can pin it once the configuration is read.
    if (hasDevice)
        return -1;
    int number = 0;
    auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), number);
    // "0", "257", "COM3" and "3x" are all refused here.
    if (failure != std::errc() || end != port.data() + port.size() || number < 1 || number > 256) {
        error = "--port takes a COM number from 1 to 256";
        return 0;
    }
    return number;
}

int resolveChosenPort(int chosen, const Options& options, const char* failureText) {
    if (chosen > 0) {
        // A --port number is accepted only when the port map gives it a device path.
        if (!portMap().devicePath(chosen).empty())
            return chosen;
        if (failureText != nullptr)
            std::fprintf(stderr, "%s\n", failureText);
        std::fprintf(stderr,
                     "COM%d is not mapped to a serial device; `durarodi-cli ports` lists the "
                     "COM numbers\n",
                     chosen);
        return 0;
    }
    std::string device;
    lastOption(options, "device", device);
    // pinForThisRun returns 0 when no COM number is free; otherwise that number is returned as the
    // port.
    const int number = portMap().pinForThisRun(device);
    if (number == 0) {
        if (failureText != nullptr)
            std::fprintf(stderr, "%s\n", failureText);
        std::fprintf(stderr, "no free COM number for %s\n", device.c_str());
    }
    return number;
}

int64_t savedAtTime() {
    const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
    // An unset or empty variable, a negative number or text like "12abc" falls back to the current
    // time. "86400" returns 86400.
    if (fixed != nullptr && fixed[0] != '\0') {
        int64_t seconds = 0;
        const char* end = fixed + std::strlen(fixed);
        auto [stop, failure] = std::from_chars(fixed, end, seconds);
        if (failure == std::errc() && stop == end && seconds >= 0)
            return seconds;
    }
    return currentTime();
}

int runUntilDoneOrSignalled(const std::function<void()>& work, const std::function<void()>& stop) {
    // Requests are held before the worker thread is created, so the thread starts with them held
    // too.
    holdStopRequests();
    std::atomic<bool> finished{false};
    // The lambda captures by reference, which is sound because join below keeps work and finished
    // alive until the thread ends.
    std::thread worker([&] {
        work();
        finished.store(true);
    });
    int received = 0;
    while (!finished.load()) {
        // The wait lasts at most 50 ms; a positive result is the number of the request that came.
        const int number = waitForStopRequest(50);
        // Only the first request's number is kept and returned, though later ones arrive the same
        // way.
        if (number > 0 && received == 0)
            received = number;
        // Once a request has come, stop runs on every pass of the loop, about every 50 ms until
        // the work ends.
        if (received != 0)
            stop();
    }
    worker.join();
    return received;
}

}  // namespace durarodi
