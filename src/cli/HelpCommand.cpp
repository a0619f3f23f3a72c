// `help`: the list of subcommands, or one subcommand's usage and details.
#include <cstdio>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"

namespace durarodi {

namespace {

// The options of every subcommand that talks to a logger (those whose usage names --port).
constexpr const char* kDeviceOptions =
    "--port N      the logger on COM N (numbered as `ports` shows)\n"
    "--device PATH the logger on this serial device (given a COM number for this run)\n"
    "--config FILE read this configuration file instead of the program's\n"
    "--fast        poll the line instead of sleeping the protocol's waits\n"
    "--trace FILE  write every frame sent and received and each transaction's\n"
    "              outcome to FILE\n";

}  // namespace

// Lists every command from cliCommands() with its summary, then the usage hint and the exit
// statuses, and always returns 0.
int printOverview(std::FILE* out) {
    std::fprintf(out, "usage: durarodi-cli COMMAND [OPTIONS]\n\ncommands:\n");
    for (const CliCommand& command : cliCommands()) {
        // Name and summary are string_views, so each is printed with an explicit length; the name
        // is left-justified and padded to 9 columns ("ports" gets four spaces), and a longer name
        // is not cut, it only shifts its summary.
        std::fprintf(out, "  %-9.*s %.*s\n", static_cast<int>(command.name.size()),
                     command.name.data(), static_cast<int>(command.summary.size()),
                     command.summary.data());
    }
    std::fprintf(out,
                 "\nRun \"durarodi-cli help COMMAND\" for a command's options.\n"
                 "Exit status: 0 success, 2 device or file failure, 64 bad usage;\n"
                 "3 from `system`: the logger changed, the configuration not saved.\n");
    return 0;
}

// With no argument prints the overview; with one prints that command's usage line and summary, the
// shared device options and its details; anything else is a usage error.
int runHelp(const CliCommand& self, const Arguments& arguments) {
    if (arguments.empty()) {
        printOverview(stdout);
        return kExitOk;
    }
    if (arguments.size() > 1)
        return usageError(self, "help takes at most one command name");
    const CliCommand* command = findCliCommand(arguments[0]);
    if (command == nullptr)
        return usageError(self, "unknown command \"" + arguments[0] + "\"");
    std::printf("%s\n%.*s\n", usageLine(*command).c_str(),
                static_cast<int>(command->summary.size()), command->summary.data());
    // A command counts as connecting exactly when its synopsis contains "--port N", the same rule
    // kDeviceOptions' comment states.
    const bool connects = command->synopsis.find("--port N") != std::string_view::npos;
    // One blank line separates the summary from what follows, and only when something follows.
    if (connects || !command->details.empty())
        std::printf("\n");
    // The extra newline after the device options is written only when details come next, so no
    // blank line trails the output.
    if (connects)
        std::printf("%s%s", kDeviceOptions, command->details.empty() ? "" : "\n");
    if (!command->details.empty())
        std::printf("%.*s\n", static_cast<int>(command->details.size()), command->details.data());
    return kExitOk;
}

}  // namespace durarodi
