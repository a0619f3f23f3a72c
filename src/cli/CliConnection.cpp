// The device link of the connecting subcommands.
#include "cli/CliConnection.h"

#include <cstdio>

#include "device/Clock.h"
#include "device/PortObject.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

namespace {

std::unique_ptr<Transactor> makeTransactor(SerialLink& link) {
    return std::make_unique<Transactor>(link, steadyClock(),
                                        [] { return settings().lineSettings(); });
}

}  // namespace

CliConnection::CliConnection() : observed_(portObject()), transactor_(makeTransactor(observed_)) {}

bool CliConnection::apply(const Options& options) {
    std::string value;
    if (lastOption(options, "fast", value))
        settings().fastLink = 1;
    if (!lastOption(options, "trace", value))
        return true;
    std::string error;
    if (!trace_.open(value, error)) {
        std::fprintf(stderr, "durarodi-cli: cannot write the trace %s: %s\n", value.c_str(),
                     error.c_str());
        return false;
    }
    traceLink_ = std::make_unique<TraceLink>(observed_, trace_);
    transactor_ = makeTransactor(*traceLink_);
    transactor_->setOutcomeHook(
        [this](uint8_t command, int result) { trace_.outcome(command, result); });
    return true;
}

}  // namespace durarodi
