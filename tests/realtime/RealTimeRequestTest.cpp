// The live-values answer decoded: values by the length byte, the no-value pair, the record count.
#include <gtest/gtest.h>

#include <vector>

#include "device/Frame.h"
#include "realtime/RealTimeRequest.h"

namespace durarodi {
namespace {

using Bytes = std::vector<uint8_t>;

// An answer frame for `channels` channels whose length field announces `announced` (low byte),
// carrying the given raw pairs and a record count of 0x00012345 right after them.
Bytes answer(int channels, uint8_t announced, const std::vector<uint16_t>& pairs) {
    Bytes payload{0x00};
    for (uint16_t p : pairs) {
        payload.push_back(static_cast<uint8_t>(p >> 8));
        payload.push_back(static_cast<uint8_t>(p));
    }
    payload.insert(payload.end(), {0x00, 0x01, 0x23, 0x45});
    Bytes frame = buildResponse(0x05, payload);
    frame.resize(static_cast<size_t>(realTimeResponseLength(channels)), 0);
    frame[4] = announced;
    return frame;
}

TEST(RealTimeRequest, TheRequestIsTheReadRealTimeValuesFrame) {
    const Bytes built = buildRequest(0x05, Bytes{0x00});
    EXPECT_EQ(Bytes(kRealTimeRequest.begin(), kRealTimeRequest.end()), built);
    EXPECT_EQ(realTimeResponseLength(3), 18);
    EXPECT_EQ(realTimeResponseLength(8), 28);
}

TEST(RealTimeRequest, DecodingFollowsTheLengthByteAndTheChannelCount) {
    const struct {
        const char* name;
        int channels;
        uint8_t announced;
        std::vector<uint16_t> pairs;
        std::vector<double> values;  // per channel; the rest stay without value
    } cases[] = {
        {"three values", 3, 13, {0x00D7, 0x8001, 0xFF38}, {21.5, kNoValue, -20.0}},
        {"the extremes", 2, 11, {0x7FFF, 0x8000}, {3276.7, -3276.8}},
        {"fewer values announced than channels", 3, 9, {0x0064}, {10.0, kNoValue, kNoValue}},
        {"more announced than channels", 2, 23, {0x0001, 0x0002}, {0.1, 0.2}},
        {"more than eight claimed",
         8,
         0xFF,
         {1, 2, 3, 4, 5, 6, 7, 8},
         {.1, .2, .3, .4, .5, .6, .7, .8}},
        {"no values announced", 2, 7, {}, {kNoValue, kNoValue}},
    };
    for (const auto& c : cases) {
        RealTimeReading reading;
        ASSERT_TRUE(
            decodeRealTimeResponse(answer(c.channels, c.announced, c.pairs), c.channels, reading))
            << c.name;
        for (size_t k = 0; k < kMaxChannels; ++k) {
            const double expected = k < c.values.size() ? c.values[k] : kNoValue;
            EXPECT_DOUBLE_EQ(reading.values[k], expected) << c.name << ", channel " << k;
        }
        EXPECT_EQ(reading.recordCountValue(), 0x00012345u) << c.name;
    }
}

TEST(RealTimeRequest, AFrameTooShortForItsPairsIsRefused) {
    // A frame of 9 bytes for a claimed 8 channels: no pair and no record count fit.
    RealTimeReading reading;
    Bytes shortFrame = buildResponse(0x05, Bytes{0x00, 0x00});
    shortFrame[4] = 0xFF;
    EXPECT_FALSE(decodeRealTimeResponse(shortFrame, 8, reading));
    EXPECT_EQ(reading.values[0], kNoValue);
    EXPECT_EQ(reading.recordCountValue(), 0u);
}

TEST(RealTimeRequest, TicksThatPassDuringAReadingAreSkipped) {
    const struct {
        int64_t now, next;
    } cases[] = {{0, 1000}, {200, 1000}, {999, 1000}, {1000, 2000}, {1500, 2000}, {3700, 4000}};
    for (const auto& c : cases)
        EXPECT_EQ(nextTickAfter(0, 1000, c.now), c.next) << c.now;
    EXPECT_EQ(nextTickAfter(5000, 1000, 4000), 6000);
}

}  // namespace
}  // namespace durarodi
