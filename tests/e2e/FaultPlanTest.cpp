// Fault rules: their text form, which requests they strike, and what they do to an answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/Frame.h"
#include "emulator/FaultPlan.h"

namespace durarodi {
namespace {

using Bytes = std::vector<uint8_t>;

// A rule's text paired with the rule it should parse to, or nullopt when the text must be refused.
struct ParseCase {
    std::string text;
    std::optional<FaultRule> expected;
};

class FaultRuleParsing : public testing::TestWithParam<ParseCase> {};

// Compares the whole optional, so a wrong code, range start or range end fails just as a wrongly
// refused text would; streaming the text names the failing case.
TEST_P(FaultRuleParsing, ReadsTheTextForm) {
    EXPECT_EQ(parseFaultRule(GetParam().text), GetParam().expected) << GetParam().text;
}

// From these cases, case and the space, dash or underscore in the kind name do not matter. The
// code may be hex or decimal ("26" gives 0x1A), and an empty code field between colons leaves the
// code unset. "N" gives the range N to N, "N+" gives start N with end 0, and "A-B" gives both
// ends. Refused: empty or unknown kinds, a colon with nothing after it, the code 0x80, bad hex, a
// zero start, an inverted range, a non-numeric count and a fourth field.
INSTANTIATE_TEST_SUITE_P(
    Texts, FaultRuleParsing,
    testing::Values(
        ParseCase{"no answer", FaultRule{FaultKind::NoAnswer, std::nullopt, 0, 0}},
        ParseCase{"No-Answer", FaultRule{FaultKind::NoAnswer, std::nullopt, 0, 0}},
        ParseCase{"wrong_checksum:0x02", FaultRule{FaultKind::WrongChecksum, 0x02, 0, 0}},
        ParseCase{"error-bit:26", FaultRule{FaultKind::ErrorBit, 0x1A, 0, 0}},
        ParseCase{"pieces:0x1A:3", FaultRule{FaultKind::Pieces, 0x1A, 3, 3}},
        ParseCase{"wrong-echo:0x02:3+", FaultRule{FaultKind::WrongEcho, 0x02, 3, 0}},
        ParseCase{"extra-bytes::2-4", FaultRule{FaultKind::ExtraBytes, std::nullopt, 2, 4}},
        ParseCase{"oversized-length:0x1A", FaultRule{FaultKind::OversizedLength, 0x1A, 0, 0}},
        ParseCase{"", std::nullopt}, ParseCase{"no answers", std::nullopt},
        ParseCase{"pieces:", std::nullopt}, ParseCase{"pieces:0x80", std::nullopt},
        ParseCase{"pieces:0xZZ", std::nullopt}, ParseCase{"pieces:2:0", std::nullopt},
        ParseCase{"pieces:2:4-3", std::nullopt}, ParseCase{"pieces:2:x", std::nullopt},
        ParseCase{"pieces:2:3:4", std::nullopt}));

// Only these spellings (lower case, spaces between words, two-digit upper-case hex) are expected
// to come back from formatting unchanged; other accepted spellings need not.
TEST(FaultRuleParsing, FormatReadsBack) {
    for (const char* text : {"no answer", "pieces:0x1A", "wrong echo:0x02:3", "error bit::2+",
                             "extra bytes:0x05:2-4"}) {
        auto rule = parseFaultRule(text);
        ASSERT_TRUE(rule) << text;
        EXPECT_EQ(formatFaultRule(*rule), text);
    }
}

// Each rule counts only the requests it matches. The 0x02 rule sees its third match at the fifth
// request overall and strikes it and the sixth. The code-less "pieces::2" counts every request and
// strikes only the second.
TEST(FaultPlan, CountsOnlyTheRequestsARuleMatches) {
    // Fail the third channel command and the ones after it; other commands do not count.
    FaultPlan plan;
    plan.add(*parseFaultRule("no-answer:0x02:3+"));
    plan.add(*parseFaultRule("pieces::2"));
    std::vector<std::vector<FaultKind>> hits;
    for (uint8_t code : {0x01, 0x02, 0x02, 0x06, 0x02, 0x02})
        hits.push_back(plan.strike(code));
    using F = FaultKind;
    EXPECT_EQ(hits,
              (std::vector<std::vector<F>>{{}, {F::Pieces}, {}, {}, {F::NoAnswer}, {F::NoAnswer}}));
    // With every rule gone, even a code the first rule matched is struck by nothing.
    plan.clear();
    EXPECT_TRUE(plan.strike(0x02).empty());
}

// A closed range strikes the second and third matching requests and then never again, unlike an
// open "N+" range.
TEST(FaultPlan, RangeEndsAfterItsLastRequest) {
    FaultPlan plan;
    plan.add(*parseFaultRule("error-bit::2-3"));
    std::vector<size_t> struck;
    for (int i = 0; i < 5; ++i)
        struck.push_back(plan.strike(0x05).size());
    EXPECT_EQ(struck, (std::vector<size_t>{0, 1, 1, 0, 0}));
}

// The expected outcome of corrupting one fixed response with `faults`: whether anything is sent,
// whether its first original-size bytes still pass checkResponse, the final size and the announced
// length.
struct CorruptCase {
    std::string name;
    std::vector<FaultKind> faults;
    bool sent;
    bool passesChecks;
    size_t size;
    int announced;  // announcedFrameLength of the result
};

// Lets gtest print a failing case by its name rather than as raw struct bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultDamage : public testing::TestWithParam<CorruptCase> {};

TEST_P(FaultDamage, DamagesTheAnswerAsNamed) {
    const CorruptCase& c = GetParam();
    const Bytes original = buildResponse(0x19, Bytes{0x00, 0x07});
    Bytes answer = original;
    // A false return means the answer is not sent at all, so its bytes are not examined further.
    EXPECT_EQ(FaultPlan::corrupt(answer, c.faults), c.sent);
    if (!c.sent)
        return;
    EXPECT_EQ(answer.size(), c.size);
    // Only the original frame's length is checked, so bytes appended after it cannot affect this
    // result; the size check above covers them.
    EXPECT_EQ(checkResponse(std::span(answer).first(original.size()), 0x19), c.passesChecks);
    EXPECT_EQ(static_cast<int>(announcedFrameLength(answer)), c.announced);
}

using F = FaultKind;
// NoAnswer wins over any fault listed with it; Pieces leaves the bytes alone; ExtraBytes appends 5
// bytes (9 to 14) behind an intact frame; OversizedLength changes only the announced length, to
// 700, while the frame still passes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultDamage,
    testing::Values(CorruptCase{"none", {}, true, true, 9, 9},
                    CorruptCase{"no_answer", {F::NoAnswer, F::ExtraBytes}, false, false, 0, 0},
                    CorruptCase{"wrong_checksum", {F::WrongChecksum}, true, false, 9, 9},
                    CorruptCase{"error_bit", {F::ErrorBit}, true, false, 9, 9},
                    CorruptCase{"wrong_echo", {F::WrongEcho}, true, false, 9, 9},
                    CorruptCase{"pieces_only_changes_sending", {F::Pieces}, true, true, 9, 9},
                    CorruptCase{"extra_bytes", {F::ExtraBytes}, true, true, 14, 9},
                    CorruptCase{"oversized_length", {F::OversizedLength}, true, true, 9, 700}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

TEST(FaultDamage, ErrorBitAndWrongEchoKeepAValidChecksum) {
    // Each must fail on its own check only, not on the checksum.
    for (FaultKind kind : {F::ErrorBit, F::WrongEcho}) {
        Bytes answer = buildResponse(0x02, Bytes(19, 0x11));
        FaultPlan::corrupt(answer, {kind});
        // The checksum sits second from the end and covers every byte before it, so a stale
        // checksum would make either fault fail on the checksum first.
        EXPECT_EQ(answer[answer.size() - 2],
                  frameChecksum(std::span(answer).first(answer.size() - 2)));
        EXPECT_NE(answer[2], 0x02);
        // The error bit is the top bit of the echoed code; a wrong echo changes the code without
        // setting it.
        EXPECT_EQ((answer[2] & 0x80) != 0, kind == F::ErrorBit);
    }
}

}  // namespace
}  // namespace durarodi
