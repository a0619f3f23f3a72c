// durarodi-cli: picks the subcommand named by the first argument and runs it.
#include <cstdio>
#include <exception>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "platform/ProgramEntry.h"

namespace durarodi {

int printOverview(std::FILE* out);

int programMain(int argc, char** argv) {
    Arguments arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        printOverview(stderr);
        return kExitUsage;
    }
    const std::string& name = arguments.front();
    const CliCommand* command =
        findCliCommand(name == "--help" || name == "-h" ? std::string("help") : name);
#ifdef DURARODI_CLI_WITHOUT_QT
    if (command == nullptr && (name == "report" || name == "print")) {
        std::fprintf(stderr,
                     "durarodi-cli: \"%s\" is not part of this build: it needs the Qt library, "
                     "which this build leaves out\n",
                     name.c_str());
        return kExitUsage;
    }
#endif
    if (command == nullptr) {
        std::fprintf(stderr, "durarodi-cli: unknown command \"%s\"\n", name.c_str());
        printOverview(stderr);
        return kExitUsage;
    }
    try {
        return command->run(*command, Arguments(arguments.begin() + 1, arguments.end()));
    } catch (const std::exception& error) {
        // Only the standard library throws (e.g. out of memory); report it rather than abort.
        std::fprintf(stderr, "durarodi-cli: %s\n", error.what());
        return kExitFailure;
    }
}

}  // namespace durarodi
