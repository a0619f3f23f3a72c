// GBK <-> UTF-8 through code page 936, one character at a time, "?" for what cannot be converted.
#include "platform/TextCodec.h"

#include <windows.h>

#include <cstring>

#include "platform/Utf8Sequence.h"

namespace durarodi {

namespace {

constexpr UINT kGbk = 936;

// The UTF-16 units of one well-formed UTF-8 sequence of `length` bytes; 0 units on failure.
int utf16Of(const char* bytes, size_t length, wchar_t (&units)[2]) {
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(length),
                               units, 2);
}

}  // namespace

std::string gbkToUtf8(const char* bytes, size_t maxBytes) {
    std::string result;
    if (bytes == nullptr || maxBytes == 0) {
        return result;
    }
    const size_t length = strnlen(bytes, maxBytes);
    result.reserve(length * 3 / 2 + 1);
    for (size_t i = 0; i < length;) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            result.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        // A two-byte character: lead 0x81..0xFE, trail 0x40..0x7E or 0x80..0xFE.
        wchar_t unit[2];
        int units = 0;
        size_t width = 2;
        if (lead == 0x80) {
            width = 1;  // the single-byte euro sign of code page 936
            units = MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, bytes + i, 1, unit, 2);
        } else if (lead >= 0x81 && lead <= 0xFE && i + 1 < length) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
                units = MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, bytes + i, 2, unit, 2);
            }
        }
        char utf8[8];
        const int written = units > 0 ? WideCharToMultiByte(CP_UTF8, 0, unit, units, utf8,
                                                            sizeof utf8, nullptr, nullptr)
                                      : 0;
        if (written > 0) {
            result.append(utf8, static_cast<size_t>(written));
            i += width;
        } else {
            result.push_back('?');  // not GBK, or a lead byte cut off by the limit
            ++i;
        }
    }
    return result;
}

std::string utf8ToGbk(std::string_view text, size_t maxBytes) {
    std::string result;
    if (text.empty() || maxBytes == 0) {
        return result;
    }
    result.reserve(text.size() < maxBytes ? text.size() : maxBytes);
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size() && result.size() < maxBytes;) {
        const size_t length = utf8SequenceLength(begin + i, text.size() - i);
        if (length == 1) {
            result.push_back(text[i]);
            ++i;
            continue;
        }
        if (length == 0) {
            result.push_back('?');  // malformed UTF-8: one byte, one "?"
            ++i;
            continue;
        }
        wchar_t units[2];
        const int unitCount = utf16Of(text.data() + i, length, units);
        char encoded[4];
        BOOL defaulted = FALSE;
        const int size = unitCount > 0
                             ? WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, units, unitCount,
                                                   encoded, sizeof encoded, nullptr, &defaulted)
                             : 0;
        if (size <= 0 || defaulted) {
            result.push_back('?');  // a character GBK lacks
        } else if (result.size() + static_cast<size_t>(size) > maxBytes) {
            break;  // the character does not fit into the field: stop before it
        } else {
            result.append(encoded, static_cast<size_t>(size));
        }
        i += length;
    }
    return result;
}

}  // namespace durarodi
