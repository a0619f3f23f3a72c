// Alarm SMS payloads and commands.
#include "config/AlarmSms.h"

#include <algorithm>

#include "device/Commands.h"

namespace durarodi {

namespace {

// A read response is the 34-byte payload plus 7 more bytes; readAlarmSmsNumbers takes the payload
// from byte 5 on, so 5 + 34 = 39 of the 41 bytes are payload and 2 trail it.
constexpr size_t kSmsNumbersResponseLength = kSmsNumbersPayloadSize + 7;  // 41
// The interval response has the same 7 extra bytes around a 4-byte payload, which
// readAlarmSmsInterval takes from bytes 5..8.
constexpr size_t kSmsIntervalResponseLength = 4 + 7;                      // 11

}  // namespace

// An empty string fails the size test first, so front() is never reached on it; digits-only is
// checked separately by checkSmsEntries.
bool isValidPhoneNumber(std::string_view number) {
    return number.size() == kSmsNumberLength && number.front() == '1';
}

std::vector<uint8_t> smsNumbersPayload(const SmsNumbers& numbers) {
    std::vector<uint8_t> payload(kSmsNumbersPayloadSize, 0);
    // Counts only the non-empty numbers, so the numbers are packed: {"", "1...", ""} puts the one
    // number at bytes 1..11 and writes count 1.
    size_t count = 0;
    for (const std::string& number : numbers) {
        if (number.empty())
            continue;
        const size_t at = 1 + count * kSmsNumberLength;
        // Longer texts are cut at 11 bytes; shorter ones leave the rest of their field at the
        // zeros the vector was filled with.
        const size_t length = std::min(number.size(), kSmsNumberLength);
        for (size_t i = 0; i < length; ++i)
            payload[at + i] = static_cast<uint8_t>(number[i]);
        ++count;
    }
    // The count byte is written last because it is known only after the loop.
    payload[0] = static_cast<uint8_t>(count);
    return payload;
}

SmsNumbers smsNumbersFromPayload(std::span<const uint8_t> payload) {
    SmsNumbers numbers;
    if (payload.size() < kSmsNumbersPayloadSize)
        return numbers;
    // Clamping to 3 keeps a count byte such as 200 from reading fields beyond the 34 bytes checked
    // above.
    const size_t count = std::min<size_t>(payload[0], kSmsNumberSlots);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* field = payload.data() + 1 + i * kSmsNumberLength;
        // A field with no zero byte is read in full, all 11 bytes.
        const uint8_t* end = std::find(field, field + kSmsNumberLength, 0);
        numbers[i].assign(field, end);
    }
    return numbers;
}

uint32_t smsIntervalSecondsFromMinutes(int minutes) {
    if (minutes < 0)
        return 0;
    // For non-negative minutes this equals minutes x 60: 90 gives 1 x 3600 + 30 x 60 = 5400.
    return static_cast<uint32_t>(minutes / 60) * 3600u + static_cast<uint32_t>(minutes % 60) * 60u;
}

std::vector<uint8_t> smsIntervalPayload(uint32_t seconds) {
    // Most significant byte first: 5400 (0x1518) becomes 00 00 15 18.
    return {static_cast<uint8_t>(seconds >> 24), static_cast<uint8_t>(seconds >> 16),
            static_cast<uint8_t>(seconds >> 8), static_cast<uint8_t>(seconds)};
}

uint32_t smsIntervalFromPayload(std::span<const uint8_t> payload) {
    if (payload.size() < 4)
        return 0;
    return static_cast<uint32_t>(payload[0]) << 24 | static_cast<uint32_t>(payload[1]) << 16 |
           static_cast<uint32_t>(payload[2]) << 8 | payload[3];
}

bool readAlarmSmsNumbers(Transactor& transactor, SmsNumbers& numbers) {
    std::array<uint8_t, kSmsNumbersResponseLength> response{};
    // The zero-initialized buffer is parsed only when the command succeeds, so on failure
    // `numbers` keeps its old value.
    if (!sendCommand(transactor, Command::ReadAlarmSmsNumbers, {}, response))
        return false;
    // Bytes 5..40 are 36 bytes, at least the 34 smsNumbersFromPayload needs, so the three fields
    // are always parsed.
    numbers = smsNumbersFromPayload(std::span<const uint8_t>(response).subspan(5));
    return true;
}

bool readAlarmSmsInterval(Transactor& transactor, uint32_t& seconds) {
    std::array<uint8_t, kSmsIntervalResponseLength> response{};
    if (!sendCommand(transactor, Command::ReadAlarmSmsInterval, {}, response))
        return false;
    seconds = smsIntervalFromPayload(std::span<const uint8_t>(response).subspan(5, 4));
    return true;
}

bool writeAlarmSmsNumbers(Transactor& transactor, const SmsNumbers& numbers) {
    // The payload is always 34 bytes with empty boxes dropped, whatever gaps the array holds.
    return sendWrite(transactor, Command::WriteAlarmSmsNumbers, smsNumbersPayload(numbers));
}

bool writeAlarmSmsInterval(Transactor& transactor, uint32_t seconds) {
    return sendWrite(transactor, Command::WriteAlarmSmsInterval, smsIntervalPayload(seconds));
}

}  // namespace durarodi
