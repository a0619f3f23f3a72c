// The command line's subcommand table: one row per subcommand, each implemented in a file of its
// own.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace durarodi {

using Arguments = std::vector<std::string>;  // what follows the subcommand's name

struct CliCommand {
    std::string_view name;
    std::string_view synopsis;  // arguments after the name, for usage lines
    std::string_view summary;   // one line for `help`
    std::string_view details;   // further lines for `help NAME` (may be empty)
    int (*run)(const CliCommand& self, const Arguments& arguments);
};

// Every subcommand, in the order `help` lists them.
std::span<const CliCommand> cliCommands();
const CliCommand* findCliCommand(std::string_view name);

}  // namespace durarodi
