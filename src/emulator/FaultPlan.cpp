// Fault names, rule parsing and the byte-level damage done to answers.
#include "emulator/FaultPlan.h"

#include <cctype>
#include <charconv>

#include "device/Frame.h"

namespace durarodi {

namespace {

// The whole text must be consumed, so "12x" and "" fail. from_chars accepts a leading '-', so the
// callers check the range.
bool parseInt(std::string_view text, int base, int& out) {
    if (text.empty())
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return error == std::errc() && end == text.data() + text.size();
}

// The "0x" prefix needs at least one digit after it; a bare "0x" falls to the decimal parse and
// fails. Codes are limited to 0..0x7F, so "127" passes and "0x80" fails.
bool parseCode(std::string_view text, uint8_t& code) {
    int value = 0;
    bool ok = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')
                  ? parseInt(text.substr(2), 16, value)
                  : parseInt(text, 10, value);
    if (!ok || value < 0 || value > 0x7F)
        return false;
    code = static_cast<uint8_t>(value);
    return true;
}

// "3", "3-5" or "3+" into first/last.
bool parseRange(std::string_view text, int& first, int& last) {
    // "3+" gives first 3 and last 0, meaning no end; a bare "+" fails.
    if (!text.empty() && text.back() == '+') {
        last = 0;
        return parseInt(text.substr(0, text.size() - 1), 10, first) && first >= 1;
    }
    // "3-5" gives 3..5. "5-3" fails because last < first, and "-3" fails because the text before
    // the dash is empty.
    size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        if (!parseInt(text, 10, first) || first < 1)
            return false;
        last = first;
        return true;
    }
    return parseInt(text.substr(0, dash), 10, first) && parseInt(text.substr(dash + 1), 10, last) &&
           first >= 1 && last >= first;
}

// The checksum is the second-to-last byte and covers every byte before it; the last byte is left
// as it is.
void rewriteChecksum(std::vector<uint8_t>& frame) {
    frame[frame.size() - 2] = frameChecksum(std::span(frame).first(frame.size() - 2));
}

}  // namespace

// A kind missing from kFaultNames gives an empty view.
std::string_view faultName(FaultKind kind) {
    for (const FaultKindName& entry : kFaultNames) {
        if (entry.kind == kind)
            return entry.name;
    }
    return {};
}

// Lengths must match first; then each input character is lowered and '-' or '_' becomes a space,
// so "No_Answer" matches "no answer".
std::optional<FaultKind> faultFromName(std::string_view name) {
    for (const FaultKindName& entry : kFaultNames) {
        if (entry.name.size() != name.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
            if (c == '-' || c == '_')
                c = ' ';
            same = c == entry.name[i];
        }
        if (same)
            return entry.kind;
    }
    return std::nullopt;
}

// "pieces" gives every request; "pieces:0x21" limits it to one command; "pieces::3" means any
// command, third request; "pieces:" is rejected.
std::optional<FaultRule> parseFaultRule(std::string_view text) {
    FaultRule rule;
    size_t colon = text.find(':');
    std::optional<FaultKind> kind = faultFromName(text.substr(0, colon));
    if (!kind)
        return std::nullopt;
    rule.kind = *kind;
    if (colon == std::string_view::npos)
        return rule;
    std::string_view rest = text.substr(colon + 1);
    colon = rest.find(':');
    std::string_view code = rest.substr(0, colon);
    if (!code.empty()) {
        uint8_t value = 0;
        if (!parseCode(code, value))
            return std::nullopt;
        rule.command = value;
    }
    if (colon == std::string_view::npos)
        return code.empty() ? std::nullopt : std::optional(rule);
    if (!parseRange(rest.substr(colon + 1), rule.first, rule.last))
        return std::nullopt;
    return rule;
}

// Emits ":0x" plus two upper-case hex digits for a command, and an empty code ("NAME::3") when
// only a range is set. A range with last 0 is written "N+", and last == first is written as one
// number.
std::string formatFaultRule(const FaultRule& rule) {
    std::string text(faultName(rule.kind));
    if (!rule.command && rule.first == 0)
        return text;
    text += ':';
    if (rule.command) {
        static const char kHex[] = "0123456789ABCDEF";
        text += "0x";
        text += kHex[*rule.command >> 4];
        text += kHex[*rule.command & 0xF];
    }
    if (rule.first > 0) {
        text += ':' + std::to_string(rule.first);
        if (rule.last == 0)
            text += '+';
        else if (rule.last != rule.first)
            text += '-' + std::to_string(rule.last);
    }
    return text;
}

// seen_ stays parallel to rules_: seen_[i] counts the matches of rule i.
void FaultPlan::add(const FaultRule& rule) {
    rules_.push_back(rule);
    seen_.push_back(0);
}

void FaultPlan::clear() {
    rules_.clear();
    seen_.clear();
}

// Only rules whose command matches advance their count, and they advance even when first is 0. A
// rule with range 3-5 hits its third, fourth and fifth matching requests but not the sixth. Two
// rules of the same kind put that kind in the result twice.
std::vector<FaultKind> FaultPlan::strike(uint8_t code) {
    std::vector<FaultKind> hits;
    for (size_t i = 0; i < rules_.size(); ++i) {
        const FaultRule& rule = rules_[i];
        if (rule.command && *rule.command != code)
            continue;
        int position = ++seen_[i];
        if (rule.first == 0 ||
            (position >= rule.first && (rule.last == 0 || position <= rule.last)))
            hits.push_back(rule.kind);
    }
    return hits;
}

// A NoAnswer anywhere in the list wins over every other fault. A response shorter than a frame is
// sent unchanged.
bool FaultPlan::corrupt(std::vector<uint8_t>& response, const std::vector<FaultKind>& faults) {
    for (FaultKind kind : faults) {
        if (kind == FaultKind::NoAnswer)
            return false;
    }
    if (response.size() < kFrameOverhead)
        return true;
    // Damage that keeps a valid checksum first, then the checksum itself, then what follows the
    // frame, so "error bit" with "wrong checksum" really carries both faults.
    for (FaultKind kind : faults) {
        switch (kind) {
            case FaultKind::ErrorBit:
                // The checksum is recomputed, so the error bit is the only thing wrong.
                response[2] |= 0x80;
                rewriteChecksum(response);
                break;
            case FaultKind::WrongEcho:
                // Adds one to the low 7 bits and keeps bit 7: 0x21 becomes 0x22, and 0x7F wraps to
                // 0x00.
                response[2] =
                    static_cast<uint8_t>((response[2] & 0x80) | ((response[2] + 1) & 0x7F));
                rewriteChecksum(response);
                break;
            case FaultKind::OversizedLength:
                // Bytes 3..4 hold the frame length minus 5, big-endian: 700 - 5 = 695 is written
                // as 0x02, 0xB7.
                response[3] = static_cast<uint8_t>((kOversizedFrameLength - 5) >> 8);
                response[4] = static_cast<uint8_t>((kOversizedFrameLength - 5) & 0xFF);
                rewriteChecksum(response);
                break;
            default:
                break;
        }
    }
    for (FaultKind kind : faults) {
        // This runs after every recomputation so none of them undoes it; two WrongChecksum hits
        // add 2.
        if (kind == FaultKind::WrongChecksum)
            response[response.size() - 2] = static_cast<uint8_t>(response[response.size() - 2] + 1);
    }
    for (FaultKind kind : faults) {
        // The junk is appended after the checksum, so the frame stays whole; each hit appends 5
        // more bytes.
        if (kind == FaultKind::ExtraBytes)
            response.insert(response.end(), std::begin(kExtraJunk), std::end(kExtraJunk));
    }
    return true;
}

}  // namespace durarodi
