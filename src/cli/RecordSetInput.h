// What `export`, `report` and `print` share on their input side: the record file named on the
// command line, the query times, and the record set opened and narrowed as the query narrows it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "device/DeviceParameterBlock.h"
#include "history/ChannelTexts.h"
#include "history/HistoryStore.h"

namespace durarodi {

// "YYYY-MM-DD hh:mm:ss" as local time (daylight saving decided by the C library, as the query
// dialog's pickers are read). Nothing for any other form or a date that does not exist.
std::optional<int64_t> parseQueryTime(const std::string& text);

// The one positional argument (the record file) taken out of the arguments. Options take a value
// ("--name VALUE" or "--name=VALUE") unless listed in `flags`. False with a usage problem in
// `error` when there is no positional argument or more than one; `what` names the action
// ("export", "report", "print").
bool takeInputPath(Arguments& arguments, std::string& input, std::string& error,
                   std::string_view what, std::initializer_list<std::string_view> flags = {});

// --from and --to as times; false with a usage problem in `error` for a malformed one.
bool queryTimes(const Options& options, std::optional<int64_t>& from, std::optional<int64_t>& to,
                std::string& error);

// Reads the record file. On failure prints the reader's message and the reason on stderr and
// returns the exit status (kExitUsage for a wrong extension, kExitFailure otherwise); kExitOk
// when opened.
int openRecordFileForCli(const std::string& path, HistoryStore& store,
                         DeviceParameterBlock& params);

// Narrows the view window to from..to as the history window's query does (a missing end is the
// window's first or last row; nothing happens without rows or without either time). Returns
// the refusal text for a start after the end (nothing changed), or nullptr. `narrowed` tells
// whether a query ran (the channel table then shows empty statistics for a channel without a
// valid value in the window).
const char* narrowToQuery(HistoryStore& store, std::optional<int64_t> from,
                          std::optional<int64_t> to, bool& narrowed);

}  // namespace durarodi
