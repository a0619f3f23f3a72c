// What the subcommands share: exit codes, option parsing, usage errors, configuration, the port.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/CliCommand.h"

namespace durarodi {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 2;  // a device or file failure
inline constexpr int kExitUsage = 64;   // bad arguments
// `system`: the logger took the new temperature type, but the configuration file was not saved.
inline constexpr int kExitLoggerChangedNotSaved = 3;
// Exit status of a command stopped by a signal: 128 + the signal's number, as shells report a
// process that a signal ended (130 for Ctrl+C).
inline constexpr int kExitSignalBase = 128;

struct OptionDefinition {
    std::string_view name;  // without the leading "--"
    bool takesValue;
};

// Options in the order given, e.g. {"fault", "pieces"}; a flag has an empty value.
using Options = std::vector<std::pair<std::string, std::string>>;

// Reads "--name VALUE", "--name=VALUE" and "--flag" forms. Fails (with a message) on an unknown
// option, a missing or unexpected value, or a positional argument. Where "port" is among the
// definitions, the device link's --trace FILE and --fast are accepted too (CliConnection).
bool parseOptions(const Arguments& arguments, std::initializer_list<OptionDefinition> definitions,
                  Options& out, std::string& error);
// The last value given for an option, or "" (and false) when it was not given.
bool lastOption(const Options& options, std::string_view name, std::string& value);

// Prints "durarodi-cli: PROBLEM" and the subcommand's usage line on stderr; returns kExitUsage.
int usageError(const CliCommand& command, const std::string& problem);
// "usage: durarodi-cli NAME SYNOPSIS".
std::string usageLine(const CliCommand& command);

// Reads the program's configuration as the program does (the file beside the executable, or the
// per-user one), or the given file instead.
void loadConfiguration(const std::string& overridePath = {});

// The logger the subcommand talks to: --port N or --device PATH, exactly one. Returns the COM
// number, -1 for a device path still to be pinned, or 0 with a usage error in `error`.
int chosenPort(const Options& options, std::string& error);
// After the configuration is read: pins a --device path to a COM number for this run only and
// returns the number to use; 0 (after printing `failureText`, unless null, and the reason) when
// none is free, or when --port names a COM number that no device or pin has (the reason then
// points to `ports`).
int resolveChosenPort(int chosen, const Options& options, const char* failureText);

// The "file saved" time an export states: now, or SOURCE_DATE_EPOCH (seconds since 1970) when
// that is set to a plain number, so that two runs can write the same bytes (reproducible files).
int64_t savedAtTime();

// Runs `work` on a thread of its own while this thread waits for a stop request (Ctrl+C,
// SIGTERM, SIGHUP; held first, so the work's thread never receives them). Once one has come,
// `stop` is called at once and then every 50 ms until the work has ended (so it can also stop
// what the work starts after the first call). Returns the first request's number (the signal's),
// 0 for none. Requests stay held.
int runUntilDoneOrSignalled(const std::function<void()>& work, const std::function<void()>& stop);

}  // namespace durarodi
