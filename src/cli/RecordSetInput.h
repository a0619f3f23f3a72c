// What `export`, `report`, `print` and `stats` share on their input side: the record file named
// on the command line, the query times, the record set opened and narrowed as the query narrows
// it, the chosen channels and the activation energy of the kinetic temperature.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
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
// ("--name VALUE" or "--name=VALUE") unless listed in `flags`. The options are left in
// `arguments` either way, so that a bad option can be told before a missing file. False with a
// usage problem in `error` when there is no positional argument or more than one; `what` names
// the action ("export", "report", "print").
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

// "2,8": channel numbers as the tables show them (通道2, 通道8). False with a usage problem in
// `error` for anything else.
bool parseChannelList(const std::string& text, std::set<int>& channels, std::string& error);

// Makes exactly the listed channels visible; false with a usage problem for a channel the
// record set does not have.
bool showChannels(HistoryStore& store, const std::set<int>& wanted, std::string& error);

// What report and stats do with their record file: open it (openRecordFileForCli), make the
// chosen channels visible when `chosen` (a usage error for a channel it lacks), then narrow the
// view window to from..to (narrowToQuery; its refusal is told on stderr). Returns the exit
// status, kExitOk when the store is ready.
int openQueriedRecordSet(const CliCommand& self, const std::string& path, bool chosen,
                         const std::set<int>& channels, std::optional<int64_t> from,
                         std::optional<int64_t> to, HistoryStore& store,
                         DeviceParameterBlock& params, bool& narrowed);

// --activation-energy KJ (kJ/mol) into `energy`, which keeps its value when the option is not
// given; false with a usage problem for anything but a positive finite number.
bool activationEnergyOption(const Options& options, double& energy, std::string& error);

}  // namespace durarodi
