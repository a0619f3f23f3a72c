// The emulator's request framing: valid frames come out whole, junk and damage are skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/Frame.h"
#include "emulator/RequestFramer.h"

namespace durarodi {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Bytes kReadBlock = buildRequest(0x01);              // 3C 00 01 00 02 3F 3E
const Bytes kChannel3 = buildRequest(0x02, Bytes{0x03});  // 3C 00 02 00 03 03 44 3E
const Bytes kStop = {0x3C, 0x00, 0x1D, 0x00, 0x02, 0x5B, 0x3E};

TEST(RequestFramer, KnownRequestsMatchTheirWireBytes) {
    EXPECT_EQ(kReadBlock, (Bytes{0x3C, 0x00, 0x01, 0x00, 0x02, 0x3F, 0x3E}));
    EXPECT_EQ(kChannel3, (Bytes{0x3C, 0x00, 0x02, 0x00, 0x03, 0x03, 0x44, 0x3E}));
}

struct FramingCase {
    std::string name;
    Bytes input;
    std::vector<Bytes> expected;
    size_t discarded;
};

void PrintTo(const FramingCase& c, std::ostream* os) {
    *os << c.name;
}

class RequestFramerCases : public testing::TestWithParam<FramingCase> {};

TEST_P(RequestFramerCases, FindsExactlyTheValidRequests) {
    const FramingCase& c = GetParam();
    RequestFramer framer;
    EXPECT_EQ(framer.feed(c.input), c.expected);
    EXPECT_EQ(framer.discardedBytes(), c.discarded);
}

Bytes badChecksum(Bytes frame) {
    frame[frame.size() - 2] ^= 0x01;
    return frame;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RequestFramerCases,
    testing::Values(
        FramingCase{"one", kStop, {kStop}, 0},
        FramingCase{"two_back_to_back", join({kReadBlock, kChannel3}), {kReadBlock, kChannel3}, 0},
        FramingCase{"junk_before", join({{0x00, 0xFF, 0x3E, 0x29}, kStop}), {kStop}, 4},
        // A stray start byte whose byte 1 is not 0x00 must not eat the real request.
        FramingCase{"stray_start_byte", join({{0x3C, 0x3C}, kStop}), {kStop}, 2},
        // A damaged frame is skipped; the valid one right after it is still found.
        FramingCase{"bad_checksum_then_good", join({badChecksum(kChannel3), kStop}), {kStop}, 8},
        // A length beyond the longest request is junk, not a reason to wait for 4 KiB.
        FramingCase{"oversized_length", join({{0x3C, 0x00, 0x01, 0x10, 0x00}, kStop}), {kStop}, 5},
        FramingCase{"length_below_two", join({{0x3C, 0x00, 0x01, 0x00, 0x01}, kStop}), {kStop}, 5},
        FramingCase{"wrong_end_byte",
                    join({{0x3C, 0x00, 0x1D, 0x00, 0x02, 0x5B, 0x29}, kStop}),
                    {kStop},
                    7}),
    [](const testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

TEST(RequestFramer, AssemblesARequestFedByteByByte) {
    RequestFramer framer;
    std::vector<Bytes> found;
    for (uint8_t byte : kChannel3) {
        auto frames = framer.feed(Bytes{byte});
        found.insert(found.end(), frames.begin(), frames.end());
        if (found.empty()) {
            EXPECT_TRUE(framer.hasPartial());
        }
    }
    EXPECT_EQ(found, std::vector<Bytes>{kChannel3});
    EXPECT_FALSE(framer.hasPartial());
}

TEST(RequestFramer, ExpiringACutOffFrameRecoversTheRequestBehindIt) {
    // The head of a write-text-fields request (67 bytes announced) whose body never came: the
    // request after it is taken for part of that body until the partial frame expires.
    RequestFramer framer;
    Bytes cut = {0x3C, 0x00, 0x11, 0x00, 0x3E};
    EXPECT_TRUE(framer.feed(join({cut, kStop})).empty());
    EXPECT_TRUE(framer.hasPartial());
    EXPECT_EQ(framer.expirePartial(), std::vector<Bytes>{kStop});
    EXPECT_FALSE(framer.hasPartial());
    EXPECT_EQ(framer.discardedBytes(), cut.size());
}

}  // namespace
}  // namespace durarodi
