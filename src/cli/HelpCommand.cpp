// `help`: the list of subcommands, or one subcommand's usage and details.
#include <cstdio>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"

namespace durarodi {

int printOverview(std::FILE* out) {
    std::fprintf(out, "usage: durarodi-cli COMMAND [OPTIONS]\n\ncommands:\n");
    for (const CliCommand& command : cliCommands()) {
        std::fprintf(out, "  %-9.*s %.*s\n", static_cast<int>(command.name.size()),
                     command.name.data(), static_cast<int>(command.summary.size()),
                     command.summary.data());
    }
    std::fprintf(out,
                 "\nRun \"durarodi-cli help COMMAND\" for a command's options.\n"
                 "Exit status: 0 success, 2 device or file failure, 64 bad usage.\n");
    return 0;
}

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
    if (!command->details.empty())
        std::printf("\n%.*s\n", static_cast<int>(command->details.size()), command->details.data());
    return kExitOk;
}

}  // namespace durarodi
