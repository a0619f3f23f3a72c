// `realtime`: connects to a logger and takes live readings as the real-time window does, one CSV
// line per reading on stdout.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliDevice.h"
#include "cli/CliSupport.h"
#include "history/ChannelTexts.h"
#include "platform/LocalTime.h"
#include "platform/StopRequests.h"
#include "realtime/RealTimeRequest.h"
#include "realtime/RealTimeRing.h"
#include "session/JobContext.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

namespace {

// The whole text must be a number from 1 to maximum; "1.5" stops at the dot and is refused.
bool parsePositive(const std::string& text, int maximum, int& value) {
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size() && value >= 1 &&
           value <= maximum;
}

// The steady clock is used so wall clock changes cannot shift the reading schedule.
int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits until the steady clock reaches `dueMs` or a stop request comes; true for a request.
bool waitOrStop(int64_t dueMs) {
    // Loops because a wait can end with no request before the due time; the remaining time is
    // recomputed each turn.
    for (;;) {
        const int64_t left = dueMs - steadyMs();
        // A due time already past clamps to 0, so an overdue reading only checks for a pending
        // request; long waits are capped at 1,000,000 ms per turn.
        if (waitForStopRequest(static_cast<int>(std::clamp<int64_t>(left, 0, 1'000'000))) > 0)
            return true;
        if (steadyMs() >= dueMs)
            return false;
    }
}

// The header has the time column, one column per channel titled with its name and unit text, and a
// final record count column.
std::string headerLine(const RealTimeRing& ring, UnitTable& units) {
    std::string line = "时间";
    for (const RealTimeChannel& c : ring.channels)
        line +=
            "," + channelColumnTitle(channelNameText(c.channelNumber), units.unitText(c.unitCode));
    return line + ",记录条数";
}

// Values follow the ring's channel order; a failed reading still prints its values but leaves the
// count column empty.
std::string readingLine(const RealTimeRing& ring, const RealTimeReading& reading) {
    std::string line = formatDateTime(reading.time);
    for (size_t k = 0; k < ring.channels.size(); ++k)
        line += "," + realValueText(reading.values[k]);
    line += ",";
    if (reading.ok)
        line += std::to_string(reading.recordCountValue());
    return line;
}

}  // namespace

// Validates options, connects, prints the header, then takes readings on a fixed schedule until
// the count is reached or a stop request arrives.
int runRealtime(const CliCommand& self, const Arguments& arguments) {
    Options options;
    std::string error;
    if (!parseOptions(arguments,
                      {{"port", true},
                       {"device", true},
                       {"interval", true},
                       {"count", true},
                       {"config", true}},
                      options, error))
        return usageError(self, error);
    const int port = chosenPort(options, error);
    if (port == 0)
        return usageError(self, error);
    std::string text;
    int interval = 0;
    // An --interval given here overrides the setting; when it is absent, interval stays 0 and the
    // program setting is used below.
    if (lastOption(options, "interval", text) && !parsePositive(text, kMaxRealInterval, interval))
        return usageError(
            self, "--interval takes whole seconds from 1 to " + std::to_string(kMaxRealInterval));
    int count = 0;  // 0: until stopped
    // --count is bounded at 1,000,000,000; when it is absent, count stays 0 and the loop runs
    // until stopped.
    if (lastOption(options, "count", text) && !parsePositive(text, 1'000'000'000, count))
        return usageError(self, "--count takes a number of readings from 1");

    CliDevice device;
    if (device.open(port, options) != kExitOk)
        return kExitFailure;
    ProgramSettings& s = settings();
    if (interval == 0)
        interval = effectiveRealInterval(s.realTimeInterval);

    // Blocked before any waiting: a stop signal during a reading is taken after it.
    holdStopRequests();
    // The connection is made after stop requests are held, so a signal during it is also taken at
    // the loop's wait.
    if (device.reconnect() != kExitOk)
        return kExitFailure;

    RealTimeRing ring;
    // The channel list comes from the device's parameters, and its size is the channel count every
    // reading asks for.
    ring.loadChannels(device.deviceParams());
    const int channels = static_cast<int>(ring.channels.size());
    std::printf("%s\n", headerLine(ring, s.units).c_str());
    std::fflush(stdout);

    // An interval of 5 seconds gives 5000 ms between due times.
    const int64_t intervalMs = static_cast<int64_t>(interval) * 1000;
    const int64_t startMs = steadyMs();
    // The first reading is due at once.
    int64_t dueMs = startMs;
    for (int taken = 0; count == 0 || taken < count; ++taken) {
        if (waitOrStop(dueMs))
            break;
        const RealTimeReading reading = device.run<RealTimeReading>([channels](JobContext& job) {
            return readRealTimeValues(job.transactor(), channels, currentTime());
        });
        std::printf("%s\n", readingLine(ring, reading).c_str());
        std::fflush(stdout);
        // A failed reading still prints its line, and the loop goes on to the next one.
        if (!reading.ok)
            device.printFailureReason();
        // The next due time is derived from the start time, the interval and the current time.
        dueMs = nextTickAfter(startMs, intervalMs, steadyMs());
    }
    return kExitOk;
}

}  // namespace durarodi
