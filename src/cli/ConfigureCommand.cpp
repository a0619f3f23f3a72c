// `configure`: configures the logger as the start-recording action does with the wizard: the
// wizard's pages as they open for the connected logger, changed by the options, the wizard's
// checks, its six write steps, apply settings and a reconnect.
#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliDevice.h"
#include "cli/CliSupport.h"
#include "config/ConfigWriteSequence.h"
#include "config/DeviceCommands.h"
#include "config/WizardPages.h"
#include "config/WizardRules.h"
#include "platform/LocalTime.h"
#include "session/DeviceJobs.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

namespace {

// "YYYY-MM-DD hh:mm:ss" within the years a LoggerTime holds (2000..2255), a date that exists.
bool parseMoment(const std::string& text, CalendarMoment& out) {
    static constexpr char kPattern[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != sizeof kPattern - 1)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i])
            return false;
    }
    const auto number = [&](size_t at) { return std::stoi(text.substr(at, at == 0 ? 4 : 2)); };
    CalendarMoment m{number(0), number(5), number(8), {number(11), number(14), number(17)}};
    if (m.year < 2000 || m.year > 2255 || m.time.hour > 23 || m.time.minute > 59 ||
        m.time.second > 59)
        return false;
    const int64_t seconds =
        makeLocalTime(m.year, m.month, m.day, m.time.hour, m.time.minute, m.time.second);
    const CalendarMoment back = calendarMomentOf(seconds);
    if (seconds == -1 || back.year != m.year || back.month != m.month || back.day != m.day)
        return false;
    out = m;
    return true;
}

bool given(const Options& options, const char* name) {
    return std::any_of(options.begin(), options.end(),
                       [name](const auto& o) { return o.first == name; });
}

// Text length in characters (UTF-8).
size_t characters(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

// The options applied to the pages, in the order a user would work through them. Returns an
// empty text, or the usage problem.
std::string applyOptions(const Options& options, const DeviceParameterBlock& block,
                         WizardEntries& e) {
    // Choosing record-synchronous refresh lifts the page's kept interval to 10 s; a typed
    // --interval is never lifted, whichever option comes first: the page 2 check judges it.
    const bool intervalTyped = given(options, "interval");
    for (const auto& [name, value] : options) {
        if (name == "user-name" || name == "title") {
            if (characters(value) > kTextFieldCharacters)
                return "--" + name + " takes at most 15 characters";
            (name == "title" ? e.page1.title : e.page1.userName) = value;
        } else if (name == "refresh") {
            if (value != "fast" && value != "sync")
                return "--refresh takes fast or sync";
            e.page2.refresh =
                value == "sync" ? RefreshEntry::RecordSynchronous : RefreshEntry::Fast;
            if (!intervalTyped)
                e.page2.interval = intervalAfterRefreshChoice(e.page2.refresh, e.page2.interval);
        } else if (name == "interval") {
            if (!parseTimeOfDay(value, e.page2.interval))
                return "--interval takes hh:mm:ss from 00:00:00 to 23:59:59";
        } else if (name == "mode") {
            if (value != "manual" && value != "auto")
                return "--mode takes manual or auto";
            e.page3.recordMode =
                value == "auto" ? RecordModeEntry::Automatic : RecordModeEntry::Manual;
        } else if (name == "start") {
            if (value == "now") {
                e.page3.start = StartEntry::Immediate;
            } else if (parseMoment(value, e.page3.startMoment)) {
                e.page3.start = StartEntry::Timed;
            } else {
                return "--start takes now or \"YYYY-MM-DD hh:mm:ss\" (years 2000 to 2255)";
            }
        } else if (name == "stop") {
            if (value == "full") {
                e.page3.stop = StopEntry::MemoryFull;
            } else if (value == "fifo") {
                e.page3.stop = StopEntry::FirstInFirstOut;
            } else if (value.rfind("count:", 0) == 0) {
                e.page3.stop = StopEntry::ByCount;
                e.page3.countText = value.substr(6);
            } else if (parseMoment(value, e.page3.stopMoment)) {
                e.page3.stop = StopEntry::Timed;
            } else {
                return "--stop takes full, fifo, count:N or \"YYYY-MM-DD hh:mm:ss\"";
            }
        } else if (name == "alarm") {
            // CH:LOWER:UPPER:on|off; the limits go into the boxes as typed, for the checks.
            const size_t a = value.find(':');
            const size_t b = a == std::string::npos ? a : value.find(':', a + 1);
            const size_t c = b == std::string::npos ? b : value.find(':', b + 1);
            int channel = 0;
            const std::string sw = c == std::string::npos ? "" : value.substr(c + 1);
            if (c == std::string::npos || !parseOptionNumber(value.substr(0, a), 1, 8, channel) ||
                (sw != "on" && sw != "off"))
                return "--alarm takes CH:LOWER:UPPER:on|off with CH from 1 to 8";
            if ((block.enabledChannels & (1u << (channel - 1))) == 0)
                return "--alarm: channel " + std::to_string(channel) + " is not on";
            AlarmRowEntries& row = e.page4.rows[static_cast<size_t>(channel - 1)];
            row.lowerText = value.substr(a + 1, b - a - 1);
            row.upperText = value.substr(b + 1, c - b - 1);
            row.alarmOn = sw == "on";
        }
    }
    const bool timesGiven = e.page3.recordMode != RecordModeEntry::Automatic &&
                            (given(options, "start") || given(options, "stop"));
    if (timesGiven)
        return "--start and --stop apply in automatic mode (--mode auto)";
    return {};
}

}  // namespace

int runConfigure(const CliCommand& self, const Arguments& arguments) {
    Options options;
    std::string error;
    if (!parseOptions(arguments,
                      {{"port", true},
                       {"device", true},
                       {"config", true},
                       {"user-name", true},
                       {"title", true},
                       {"refresh", true},
                       {"interval", true},
                       {"mode", true},
                       {"start", true},
                       {"stop", true},
                       {"alarm", true}},
                      options, error))
        return usageError(self, error);
    const int chosen = chosenPort(options, error);
    if (chosen == 0)
        return usageError(self, error);
    // What no logger can make right is refused before connecting: the options applied to pages
    // of a logger with every channel on, in automatic mode unless --mode manual says otherwise.
    DeviceParameterBlock probe{};
    probe.enabledChannels = 0xFF;
    WizardEntries probeEntries = wizardEntriesFrom(probe, calendarMomentOf(currentTime()));
    probeEntries.page3.recordMode = RecordModeEntry::Automatic;
    const std::string refused = applyOptions(options, probe, probeEntries);
    if (!refused.empty())
        return usageError(self, refused);
    // With both refresh and interval given, page 2's check owes nothing to the logger.
    if (given(options, "refresh") && given(options, "interval")) {
        WizardPlan probePlan;
        const CheckResult page2 = checkPage2(probe, probeEntries.page2, probePlan);
        if (!page2.passed) {
            std::fprintf(stderr, "%s\n", page2.message.c_str());
            return kExitUsage;
        }
    }

    CliDevice device;
    if (device.connect(chosen, options) != kExitOk)
        return kExitFailure;
    ProgramSettings& s = settings();
    DeviceParameterBlock configCopy = device.deviceParams();
    WizardEntries entries = wizardEntriesFrom(configCopy, calendarMomentOf(currentTime()));
    const std::string problem = applyOptions(options, configCopy, entries);
    if (!problem.empty())
        return usageError(self, problem);
    WizardPlan plan;
    const CheckResult check = checkWizard(configCopy, entries, plan);
    if (!check.passed) {
        std::fprintf(stderr, "%s\n", check.message.c_str());
        return kExitUsage;
    }

    const int result =
        device.run<WizardWriteResult>([&](JobContext& job) {
                   return wizardWriteJob(job, configCopy, plan, s.temperatureType);
               }).code;
    if (result != ConfigResult::Ok) {
        const std::string_view message = configResultMessage(result);
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        device.printFailureReason();
        return kExitFailure;
    }
    // As the start-recording action: a failed apply is told, and the logger is read again.
    int status = kExitOk;
    if (!device.run<bool>([](JobContext& job) { return applySettings(job.transactor()); })) {
        std::fprintf(stderr, "%s\n", kApplySettingsFailed);
        device.printFailureReason();
        status = kExitFailure;
    }
    if (device.reconnect() != kExitOk)
        return kExitFailure;
    printDeviceProperties(device.deviceParams());
    return status;
}

}  // namespace durarodi
