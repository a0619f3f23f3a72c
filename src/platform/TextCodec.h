// Text conversion between UTF-8 (everything in memory) and GBK (logger fields, text exports).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace durarodi {

// GBK bytes -> UTF-8. Decoding stops at the first zero byte or after maxBytes bytes, whichever
// comes first. A byte sequence that is not valid GBK (including a lead byte cut off by the limit)
// becomes "?" and decoding goes on after it. Thread-safe (each thread keeps its own converter).
std::string gbkToUtf8(const char* bytes, size_t maxBytes);

// UTF-8 -> GBK, at most maxBytes bytes. A character GBK cannot express, and every byte of
// malformed UTF-8, becomes "?". A character whose bytes would not all fit is left out together
// with everything after it: the result never ends in half a character. Thread-safe.
std::string utf8ToGbk(std::string_view text, size_t maxBytes = static_cast<size_t>(-1));

// Fills a fixed-size GBK field (e.g. a 30-byte name in the parameter block): the encoded text,
// then zero bytes up to fieldSize. A text that fills the field exactly has no terminator.
// Returns the number of text bytes written.
size_t writeGbkField(std::string_view text, char* field, size_t fieldSize);

}  // namespace durarodi
