// Named faults the emulator can inject into its answers, each limited to a command and/or a range
// of requests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace durarodi {

enum class FaultKind {
    NoAnswer,         // "no answer": the request is ignored and changes nothing
    WrongChecksum,    // "wrong checksum": the checksum byte is off by one
    ErrorBit,         // "error bit": bit 7 of the echoed code is set (checksum still right);
                      // the logger refused the request, so it changes nothing
    WrongEcho,        // "wrong echo": another command code is echoed (checksum still right)
    Pieces,           // "pieces": the answer goes out in several pieces with pauses between
    ExtraBytes,       // "extra bytes": junk follows the frame
    OversizedLength,  // "oversized length": the header announces a frame longer than 600 bytes
};

struct FaultKindName {
    FaultKind kind;
    std::string_view name;
};

inline constexpr FaultKindName kFaultNames[] = {
    {FaultKind::NoAnswer, "no answer"},
    {FaultKind::WrongChecksum, "wrong checksum"},
    {FaultKind::ErrorBit, "error bit"},
    {FaultKind::WrongEcho, "wrong echo"},
    {FaultKind::Pieces, "pieces"},
    {FaultKind::ExtraBytes, "extra bytes"},
    {FaultKind::OversizedLength, "oversized length"},
};

std::string_view faultName(FaultKind kind);
// A fault by name; '-' and '_' may stand for the space ("no-answer"), case is ignored.
std::optional<FaultKind> faultFromName(std::string_view name);

// One fault and where it strikes. Requests are counted per rule: only the requests the rule
// matches (its command, or every request without one) advance its count, starting at 1.
struct FaultRule {
    FaultKind kind = FaultKind::NoAnswer;
    std::optional<uint8_t> command;  // only requests with this code
    int first = 0;                   // first matching request hit, 1-based; 0 = every request
    int last = 0;                    // last one hit (inclusive); 0 = no end

    bool operator==(const FaultRule&) const = default;
};

// Parses NAME[:CODE[:N]] where CODE is a command code (decimal or 0x hex, empty = any command)
// and N is "3" (exactly the third matching request), "3-5" (third to fifth) or "3+" (third and
// every later one). Nothing for a malformed text.
std::optional<FaultRule> parseFaultRule(std::string_view text);
// The text form parseFaultRule reads back.
std::string formatFaultRule(const FaultRule& rule);

// The rules in force. Not thread-safe by itself: the emulator holds its state lock around it.
class FaultPlan {
public:
    void add(const FaultRule& rule);
    void clear();
    const std::vector<FaultRule>& rules() const { return rules_; }

    // Counts one request with this code against every rule and returns the faults that hit it.
    std::vector<FaultKind> strike(uint8_t code);

    // Applies the byte-level faults to a response frame. Returns false when nothing is to be
    // sent (no answer). Pieces is a way of sending and leaves the bytes alone.
    static bool corrupt(std::vector<uint8_t>& response, const std::vector<FaultKind>& faults);

private:
    std::vector<FaultRule> rules_;
    std::vector<int> seen_;  // matching requests counted so far, per rule
};

// The junk the "extra bytes" fault appends: it looks like the start of another response.
inline constexpr uint8_t kExtraJunk[] = {0x28, 0x00, 0xFF, 0x29, 0x55};
// A frame length announced by the "oversized length" fault (more than any history block).
inline constexpr int kOversizedFrameLength = 700;

}  // namespace durarodi
