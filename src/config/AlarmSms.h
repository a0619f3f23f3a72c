// Alarm SMS numbers and interval: payloads, the number rule and the four commands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace durarodi {

class Transactor;

inline constexpr size_t kSmsNumberLength = 11;  // digits of one number
inline constexpr size_t kSmsNumberSlots = 3;
// Count byte, then three 11-byte number fields: the write request's payload and the read
// response's payload share this form.
inline constexpr size_t kSmsNumbersPayloadSize = 1 + kSmsNumberSlots * kSmsNumberLength;  // 34
inline constexpr int kSmsMinutesMin = 1;
inline constexpr int kSmsMinutesMax = 1439;

using SmsNumbers = std::array<std::string, kSmsNumberSlots>;

// Exactly 11 characters, the first being the digit 1.
bool isValidPhoneNumber(std::string_view number);

// Count of the non-empty numbers, then those numbers in box order without gaps, each in an
// 11-byte field (its characters' low bytes; a longer text is cut at 11, a shorter one is followed
// by zeros); unused bytes zero. Always 34 bytes.
std::vector<uint8_t> smsNumbersPayload(const SmsNumbers& numbers);

// The numbers of a 34-byte payload: min(count, 3) fields, each read up to its first zero byte;
// the remaining entries are empty. A payload shorter than 34 bytes gives three empty numbers.
SmsNumbers smsNumbersFromPayload(std::span<const uint8_t> payload);

// Minutes entered in the dialog as seconds: (minutes / 60) x 3600 + (minutes mod 60) x 60.
uint32_t smsIntervalSecondsFromMinutes(int minutes);
// The 4-byte BE payload of an interval in seconds, and back (0 when shorter than 4 bytes).
std::vector<uint8_t> smsIntervalPayload(uint32_t seconds);
uint32_t smsIntervalFromPayload(std::span<const uint8_t> payload);

// Commands 0x26 / 0x28 (read) and 0x25 / 0x27 (write). False on any failure; the outputs are
// changed only on success.
bool readAlarmSmsNumbers(Transactor& transactor, SmsNumbers& numbers);
bool readAlarmSmsInterval(Transactor& transactor, uint32_t& seconds);
bool writeAlarmSmsNumbers(Transactor& transactor, const SmsNumbers& numbers);
bool writeAlarmSmsInterval(Transactor& transactor, uint32_t seconds);

}  // namespace durarodi
