// The emulated logger's recording as time passes, and the demo logger it starts as.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "e2e/SmallLogger.h"
#include "emulator/DemoLoggerState.h"
#include "emulator/LoggerState.h"
#include "platform/TextCodec.h"

namespace durarodi {
namespace {

using testing_support::kSmallLoggerNow;
using testing_support::smallLogger;

LoggerState recordingLogger() {
    LoggerState s = smallLogger();
    s.accumulate = true;
    return s;
}

// The small logger's last record is at 07:59:00 and now is 08:00:00, so advancing 125 s to
// 08:02:05 makes 08:00, 08:01 and 08:02 due: 3 stored plus 3 new gives 6, and the newest is at now
// + 120.
TEST(LoggerStateAdvance, RecordingAppendsARecordPerIntervalFromTheCurves) {
    LoggerState s = recordingLogger();
    s.channels[0].curve = ChannelCurve{3.0, 0.0, 14.0, 0.0};
    s.advance(kSmallLoggerNow + 125);  // last record 07:59:00; due 08:00, 08:01, 08:02
    ASSERT_EQ(s.history.size(), 6u);
    EXPECT_EQ(recordCountOf(s.params), 6);
    EXPECT_EQ(loggerTimeToTime(s.history.back().time), kSmallLoggerNow + 120);
    EXPECT_EQ(s.history.back().raw[0], 30);
    // Advancing again to the same moment must find no record due after the newest one, so the
    // history stays at 6.
    s.advance(kSmallLoggerNow + 125);
    EXPECT_EQ(s.history.size(), 6u) << "the same moment adds nothing";
}

TEST(LoggerStateAdvance, StopModesEndOrRollTheRecording) {
    // Each case starts from three stored records with capacity 5 and advances 600 s, so more
    // records fall due than fit. Memory full and manual stop at 5 records and stop working. By
    // count with a count of 4 stops at 4 records. First in first out keeps working at 5 records.
    struct Case {
        std::string name;
        uint8_t stopMode;
        int stopCount;
        size_t records;
        uint8_t workState;
        uint8_t stopReason;
    };
    // Capacity 5, three records stored, ten intervals pass.
    const Case cases[] = {
        {"memory full", StopMode::MemoryFull, 0, 5, 0, 2},
        {"first in first out", StopMode::FirstInFirstOut, 0, 5, 1, 0},
        {"by count", StopMode::ByCount, 4, 4, 0, 6},
        {"manual stop fills the memory", StopMode::Manual, 0, 5, 0, 2},
    };
    for (const Case& c : cases) {
        LoggerState s = recordingLogger();
        // Capacity and stop count are big-endian fields in the parameter block, so they are
        // written through putBe32 and putBe16.
        putBe32(s.params.capacity, 5);
        s.params.stopMode = c.stopMode;
        putBe16(s.params.stopCount, static_cast<uint16_t>(c.stopCount));
        s.advance(kSmallLoggerNow + 600);
        EXPECT_EQ(s.history.size(), c.records) << c.name;
        EXPECT_EQ(s.params.workState, c.workState) << c.name;
        EXPECT_EQ(s.params.stopReason, c.stopReason) << c.name;
        // The record count kept in the parameter block must follow the history after rolling or
        // stopping, not only after appending.
        EXPECT_EQ(recordCountOf(s.params), static_cast<int32_t>(c.records)) << c.name;
    }
}

TEST(LoggerStateAdvance, FirstInFirstOutDropsTheOldestRecords) {
    LoggerState s = recordingLogger();
    putBe32(s.params.capacity, 3);
    s.params.stopMode = StopMode::FirstInFirstOut;
    // With capacity 3 and three records stored, the two new records at 08:00 and 08:01 push out
    // 07:57 and 07:58. The oldest left is 07:59 = now − 60.
    s.advance(kSmallLoggerNow + 60);  // 08:00 and 08:01 push out 07:57 and 07:58
    ASSERT_EQ(s.history.size(), 3u);
    EXPECT_EQ(loggerTimeToTime(s.history.front().time), kSmallLoggerNow - 60);
}

TEST(LoggerStateAdvance, TimedStopAndTimedStartHappenAtTheirMoments) {
    LoggerState s = recordingLogger();
    s.params.stopMode = StopMode::Timed;
    // The stop moment is 08:01:30, so 08:00 and 08:01 are recorded but 08:02 is not: 3 + 2 = 5
    // records.
    s.params.timedStopTime = LoggerTime{24, 5, 1, 8, 1, 30};
    s.advance(kSmallLoggerNow + 3600);
    EXPECT_EQ(s.history.size(), 5u);  // 08:00 and 08:01
    EXPECT_EQ(s.params.workState, 0);
    EXPECT_EQ(s.params.stopReason, 3);

    // Stopped with an empty history, with a timed start at 08:10:00 = now + 600.
    LoggerState t = recordingLogger();
    t.history.clear();
    t.params.workState = 0;
    t.params.startMode = StartMode::Timed;
    t.params.stopReason = 5;
    t.params.timedStartTime = LoggerTime{24, 5, 1, 8, 10, 0};
    // One second before the start moment nothing changes. At the start moment the logger starts
    // working, and its first record carries exactly that time.
    t.advance(kSmallLoggerNow + 599);
    EXPECT_EQ(t.params.workState, 0);
    t.advance(kSmallLoggerNow + 600);
    EXPECT_EQ(t.params.workState, 1);
    ASSERT_EQ(t.history.size(), 1u);
    EXPECT_EQ(loggerTimeToTime(t.history.front().time), kSmallLoggerNow + 600);
}

TEST(LoggerStateAdvance, NothingHappensWithoutAccumulationOrWhileStopped) {
    // smallLogger leaves accumulate false, so even a whole day adds no record. A recording logger
    // with workState 0 adds none either.
    LoggerState s = smallLogger();
    s.advance(kSmallLoggerNow + 86400);
    EXPECT_EQ(s.history.size(), 3u);
    LoggerState stopped = recordingLogger();
    stopped.params.workState = 0;
    stopped.advance(kSmallLoggerNow + 86400);
    EXPECT_EQ(stopped.history.size(), 3u);
}

TEST(LoggerStateAdvance, ALargeClockJumpIsBoundedByTheCapacity) {
    LoggerState s = recordingLogger();
    s.params.stopMode = StopMode::FirstInFirstOut;
    putBe32(s.params.capacity, 50);
    // At one record a minute, ten years is millions of intervals. With first in first out, the
    // history must still end at exactly the capacity of 50.
    s.advance(kSmallLoggerNow + 10LL * 365 * 86400);
    EXPECT_EQ(s.history.size(), 50u);
}

TEST(DemoLoggerState, IsABelievableRecordingLogger) {
    const int64_t now = kSmallLoggerNow + 1234;
    // now is 08:20:34, so the newest record must fall in the last minute: later than now − 60 and
    // not after now.
    LoggerState s = demoLoggerState(now);
    const DeviceParameterBlock& p = s.params;
    // The user name and title are stored as GBK and compared after conversion to UTF-8.
    EXPECT_EQ(gbkToUtf8(p.userName, sizeof p.userName), "冷链仓库一号");
    EXPECT_EQ(gbkToUtf8(p.title, sizeof p.title), "温湿度监测");
    EXPECT_EQ(p.workState, 1);
    EXPECT_EQ(recordIntervalOf(p), 60u);
    EXPECT_EQ(capacityOf(p), 16000);
    EXPECT_NE(p.smsAlarmAvailable, 0);
    EXPECT_EQ(s.smsCount, 1);

    const std::vector<int> on = s.channelsOn();
    ASSERT_GE(on.size(), 4u);
    ASSERT_LE(on.size(), 6u);
    std::set<int> units;
    for (int k : on) {
        const EmulatedChannel& c = s.channels[static_cast<size_t>(k)];
        units.insert(c.unit);
        // Per channel, the range must hold the alarm band: rangeLower ≤ alarmLower < alarmUpper ≤
        // rangeUpper.
        EXPECT_LT(c.rangeLower, c.rangeUpper) << k;
        EXPECT_LE(c.rangeLower, c.alarmLower) << k;
        EXPECT_LT(c.alarmLower, c.alarmUpper) << k;
        EXPECT_LE(c.alarmUpper, c.rangeUpper) << k;
    }
    EXPECT_EQ(units.size(), on.size()) << "every channel has its own unit";

    ASSERT_GE(s.history.size(), 2000u);
    EXPECT_EQ(recordCountOf(p), static_cast<int32_t>(s.history.size()));
    const int64_t last = loggerTimeToTime(s.history.back().time);
    EXPECT_LE(last, now);
    EXPECT_GT(last, now - 60);
    EXPECT_GT(last - loggerTimeToTime(s.history.front().time), 2 * 86400);

    // Neighbouring records more than or less than 60 s apart count as gaps. The demo history must
    // hold exactly one gap and between 2 and 10 ERR readings.
    int gaps = 0, errs = 0, outOfRange = 0;
    for (size_t i = 0; i < s.history.size(); ++i) {
        if (i > 0 &&
            loggerTimeToTime(s.history[i].time) - loggerTimeToTime(s.history[i - 1].time) != 60)
            ++gaps;
        for (int k : on) {
            uint16_t raw = s.history[i].raw[static_cast<size_t>(k)];
            const EmulatedChannel& c = s.channels[static_cast<size_t>(k)];
            if (raw == kErrReading)
                ++errs;
            else if (static_cast<int16_t>(raw) < c.rangeLower ||
                     static_cast<int16_t>(raw) > c.rangeUpper)
                ++outOfRange;
        }
    }
    EXPECT_EQ(gaps, 1);
    EXPECT_GE(errs, 2);
    EXPECT_LE(errs, 10);
    EXPECT_EQ(outOfRange, 0);
}

TEST(DemoLoggerState, LiveReadingsFollowTheSameCurvesAsTheHistory) {
    const int64_t now = kSmallLoggerNow;
    LoggerState s = demoLoggerState(now);
    const HistoryRecord& last = s.history.back();
    for (int k : s.channelsOn()) {
        // Only non-ERR values are compared against the curve-driven live reading at the record's
        // own time.
        if (last.raw[static_cast<size_t>(k)] == kErrReading)
            continue;
        EXPECT_EQ(s.liveReading(k, loggerTimeToTime(last.time)), last.raw[static_cast<size_t>(k)]);
    }
    // Two demo loggers built for the same now must end in identical readings.
    EXPECT_EQ(demoLoggerState(now).history.back().raw, last.raw) << "deterministic";
}

}  // namespace
}  // namespace durarodi
