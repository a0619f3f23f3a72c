// The emulated logger's live readings: a drift around the newest stored value, now and then no
// value, fixed readings left alone, and the same sequence from the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "device/Frame.h"
#include "e2e/SmallLogger.h"
#include "emulator/DemoLoggerState.h"
#include "emulator/LoggerResponder.h"
#include "emulator/LoggerState.h"

namespace durarodi {
namespace {

using testing_support::kSmallLoggerNow;
using testing_support::smallLogger;

// `count` answers' readings of channel k, in tenths.
std::vector<uint16_t> liveSeries(LoggerState& s, int k, int count) {
    std::vector<uint16_t> out;
    for (int i = 0; i < count; ++i) {
        s.advanceLiveDrift();
        out.push_back(s.takeLiveReading(k, kSmallLoggerNow + i));
    }
    return out;
}

TEST(LiveReadings, EachChannelWandersAroundItsNewestValueWithAFewGaps) {
    LoggerState s = demoLoggerState(kSmallLoggerNow);
    s.accumulate = false;
    for (int k : s.channelsOn()) {
        const uint16_t newest = s.history.back().raw[static_cast<size_t>(k)];
        ASSERT_NE(newest, kErrReading);
        const double anchor = static_cast<int16_t>(newest) / 10.0;
        const EmulatedChannel& c = s.channels[static_cast<size_t>(k)];
        const double step = std::max({c.curve.noise, 0.05 * c.curve.amplitude,
                                      0.002 * (c.rangeUpper - c.rangeLower) / 10.0});
        LoggerState run = s;
        const std::vector<uint16_t> series = liveSeries(run, k, 600);
        int gaps = 0, changes = 0;
        double sum = 0;
        int valid = 0;
        uint16_t previous = series.front();
        for (uint16_t raw : series) {
            if (raw == kErrReading) {
                ++gaps;
                continue;
            }
            const double v = static_cast<int16_t>(raw) / 10.0;
            // The drift is a sum of steps each 0.9 times the one before: never beyond 10 steps.
            EXPECT_LE(std::abs(v - anchor), 10 * step + 0.1) << "channel " << k;
            sum += v;
            ++valid;
            changes += raw != previous;
            previous = raw;
        }
        EXPECT_GE(gaps, 1) << "channel " << k;
        EXPECT_LE(gaps, 30) << "channel " << k;
        EXPECT_GT(changes, 100) << "channel " << k << " hardly moves";
        EXPECT_LT(std::abs(sum / valid - anchor), 3 * step) << "channel " << k;
    }
}

TEST(LiveReadings, FixedReadingsStayAndTheSameSeedGivesTheSameSequence) {
    LoggerState fixed = smallLogger();
    EXPECT_EQ(liveSeries(fixed, 0, 50), std::vector<uint16_t>(50, 0x00D7));
    EXPECT_EQ(liveSeries(fixed, 2, 50), std::vector<uint16_t>(50, kErrReading));

    LoggerState a = demoLoggerState(kSmallLoggerNow), b = a;
    EXPECT_EQ(liveSeries(a, 1, 100), liveSeries(b, 1, 100));
    LoggerState c = demoLoggerState(kSmallLoggerNow);
    c.noiseSeed += 1;
    EXPECT_NE(liveSeries(c, 1, 100), liveSeries(b, 1, 100));
}

TEST(LiveReadings, WithoutAStoredValueTheCurveIsTheAnchorAndEveryAnswerMovesOn) {
    LoggerState s = smallLogger();
    s.channels[0].liveReading.reset();
    s.channels[0].curve = {-18.0, 0.0, 14.0, 0.2};
    s.history.back().raw[0] = kErrReading;
    for (uint16_t raw : liveSeries(s, 0, 200)) {
        if (raw != kErrReading) {
            EXPECT_NEAR(static_cast<int16_t>(raw) / 10.0, -18.0, 2.6);
        }
    }

    // Over the wire: two answers in the same second differ once the drift has moved.
    const std::vector<uint8_t> request = buildRequest(0x05, std::vector<uint8_t>{0});
    std::vector<std::vector<uint8_t>> answers;
    for (int i = 0; i < 5; ++i)
        answers.push_back(*respondToRequest(s, request, kSmallLoggerNow));
    int differing = 0;
    for (size_t i = 1; i < answers.size(); ++i)
        differing += answers[i] != answers[i - 1];
    EXPECT_GE(differing, 2);
}

}  // namespace
}  // namespace durarodi
