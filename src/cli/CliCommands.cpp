// The table of subcommands. A new subcommand is one file with its run function plus one row here.
#include "cli/CliCommand.h"

#include <array>

namespace durarodi {

int runHelp(const CliCommand& self, const Arguments& arguments);
int runPorts(const CliCommand& self, const Arguments& arguments);
int runInfo(const CliCommand& self, const Arguments& arguments);
int runEmulate(const CliCommand& self, const Arguments& arguments);

namespace {

const std::array kCommands{
    CliCommand{"help", "[COMMAND]", "list the subcommands, or explain one", "", runHelp},
    CliCommand{
        "ports", "[--config FILE]", "list the serial ports: COM number, a tab, the device path",
        "Pins from the [Com_Devices] section of the configuration file are included.", runPorts},
    CliCommand{"info", "(--port N | --device PATH) [--config FILE]",
               "connect to a logger and print its properties and device information",
               "--port N      the logger on COM N (numbered as `ports` shows)\n"
               "--device PATH the logger on this serial device (given a COM number for this run)\n"
               "--config FILE read this configuration file instead of the program's\n"
               "Exit status 0 when connected, 2 when the logger could not be reached.",
               runInfo},
    CliCommand{"emulate", "[--state FILE] [--fault NAME[:CODE[:N]]]... [--paced]",
               "serve an emulated logger on a pseudo-terminal until interrupted",
               "Prints the device path as its first line, then serves until SIGINT or SIGTERM.\n"
               "--state FILE  the logger described by a state file (default: the demo logger)\n"
               "--fault RULE  inject a fault, RULE = NAME[:CODE[:N]]; NAME is one of no-answer,\n"
               "              wrong-checksum, error-bit, wrong-echo, pieces, extra-bytes,\n"
               "              oversized-length; CODE limits it to one command code (e.g.\n"
               "              0x02); N to the Nth request of that code (N-M: a range, N+: the\n"
               "              Nth and later)\n"
               "--paced       send answers at the line rate of 115200 baud",
               runEmulate},
};

}  // namespace

std::span<const CliCommand> cliCommands() {
    return kCommands;
}

const CliCommand* findCliCommand(std::string_view name) {
    for (const CliCommand& command : kCommands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

}  // namespace durarodi
