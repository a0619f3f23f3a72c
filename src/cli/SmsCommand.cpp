// `sms`: reads the alarm SMS numbers and interval, or configures them, as the alarm number
// dialog's "读取" and "配置" do.
#include <cstdio>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliDevice.h"
#include "cli/CliSupport.h"
#include "config/AlarmSmsSettings.h"
#include "session/JobContext.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

namespace {

// "A,B,C": up to three entries, an empty one keeps its box empty.
bool splitNumbers(const std::string& text, SmsNumbers& numbers) {
    // Each comma closes a box. For three boxes, "A,,C" fills "A", "" and "C" and returns true.
    // "A,B,C,D" fills three boxes and fails when a fourth is needed. "" fills only the first box
    // with an empty text. A count of npos makes substr take the rest of the text.
    size_t box = 0, from = 0;
    while (true) {
        if (box == numbers.size())
            return false;
        const size_t comma = text.find(',', from);
        numbers[box++] = text.substr(from, comma == std::string::npos ? comma : comma - from);
        if (comma == std::string::npos)
            return true;
        from = comma + 1;
    }
}

int readNumbers(CliDevice& device) {
    const SmsReadResult read = device.run<SmsReadResult>(
        [](JobContext& job) { return readAlarmSmsSettings(job.transactor()); });
    // An empty message means both the numbers and the interval were read. Any other message names
    // what failed.
    const std::string_view message = smsReadMessage(read.numbersRead, read.intervalRead);
    if (!message.empty()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        device.printFailureReason();
        return kExitFailure;
    }
    for (size_t i = 0; i < read.numbers.size(); ++i)
        std::printf("手机号码%zu：%s\n", i + 1, read.numbers[i].c_str());
    std::printf("报警间隔：%d分钟\n", read.minutes);
    return kExitOk;
}

}  // namespace

int runSms(const CliCommand& self, const Arguments& arguments) {
    Options options;
    std::string error;
    if (!parseOptions(arguments,
                      {{"port", true},
                       {"device", true},
                       {"config", true},
                       {"numbers", true},
                       {"interval", true}},
                      options, error))
        return usageError(self, error);
    // chosenPort returns 0 when neither option names a usable logger, with the reason in `error`.
    const int chosen = chosenPort(options, error);
    if (chosen == 0)
        return usageError(self, error);
    std::string numbersText;
    const bool configure = lastOption(options, "numbers", numbersText);
    SmsEntries entries;
    // The interval text is kept unchecked here; checkSmsEntries judges it once the logger is
    // connected. An interval is written only together with numbers.
    if (lastOption(options, "interval", entries.minutesText)) {
        if (!configure)
            return usageError(self, "--interval is written together with --numbers");
        entries.intervalTicked = true;
    }
    // The list is split before connecting, so a list that is too long never opens the port.
    if (configure && !splitNumbers(numbersText, entries.numbers))
        return usageError(self, "--numbers takes at most three numbers separated by commas");

    CliDevice device;
    if (device.connect(chosen, options) != kExitOk)
        return kExitFailure;
    // The window offers the alarm number dialog only for a logger with the SMS alarm function.
    if (device.deviceParams().smsAlarmAvailable == 0) {
        std::fprintf(stderr, "durarodi-cli: this logger has no SMS alarm function\n");
        return kExitFailure;
    }
    // Without --numbers the command only reads; nothing is written to the logger.
    if (!configure)
        return readNumbers(device);

    // A failed check is a usage problem (kExitUsage) even though the logger was already opened.
    const SmsCheck check = checkSmsEntries(entries);
    if (!check.passed) {
        std::fprintf(stderr, "%s\n", check.message.c_str());
        return kExitUsage;
    }
    // The minutes come from the check, not from the raw text.
    const SmsConfigureResult result = device.run<SmsConfigureResult>([&](JobContext& job) {
        return configureAlarmSms(job.transactor(), entries, check.minutes);
    });
    const std::string_view message =
        smsConfigureMessage(result.numbersWritten, result.intervalWritten);
    // Success needs both writes. A partial write goes to stderr with the device's failure reason.
    const bool ok = result.numbersWritten && result.intervalWritten;
    std::fprintf(ok ? stdout : stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    if (!ok)
        device.printFailureReason();
    return ok ? kExitOk : kExitFailure;
}

}  // namespace durarodi
