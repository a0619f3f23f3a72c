// GBK <-> UTF-8 through iconv, with "?" for what cannot be converted.
#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/Utf8Sequence.h"

namespace durarodi {

namespace {

// One iconv descriptor per thread and direction: iconv_t keeps shift state and must not be
// shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }
    size_t convert(char** in, size_t* inLeft, char** out, size_t* outLeft) {
        return iconv(cd_, in, inLeft, out, outLeft);
    }

private:
    iconv_t cd_;
};

Converter& toGbk() {
    thread_local Converter converter("GBK", "UTF-8");
    return converter;
}

Converter& fromGbk() {
    thread_local Converter converter("UTF-8", "GBK");
    return converter;
}

}  // namespace

std::string gbkToUtf8(const char* bytes, size_t maxBytes) {
    std::string result;
    if (bytes == nullptr || maxBytes == 0) {
        return result;
    }
    size_t inLeft = strnlen(bytes, maxBytes);
    Converter& converter = fromGbk();
    if (!converter.valid()) {
        // No GBK converter installed: keep the ASCII part readable.
        for (size_t i = 0; i < inLeft; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            result.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        return result;
    }
    converter.reset();
    result.reserve(inLeft * 3 / 2 + 1);
    char* in = const_cast<char*>(bytes);  // iconv's signature; the input is not written
    char chunk[1024];
    while (inLeft > 0) {
        char* out = chunk;
        size_t outLeft = sizeof chunk;
        const size_t rc = converter.convert(&in, &inLeft, &out, &outLeft);
        result.append(chunk, static_cast<size_t>(out - chunk));
        if (rc != static_cast<size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ (not GBK) or EINVAL (a lead byte cut off): one byte becomes "?".
        result.push_back('?');
        ++in;
        --inLeft;
        converter.reset();
    }
    return result;
}

std::string utf8ToGbk(std::string_view text, size_t maxBytes) {
    std::string result;
    if (text.empty() || maxBytes == 0) {
        return result;
    }
    Converter& converter = toGbk();
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    if (!converter.valid()) {
        for (size_t i = 0; i < text.size() && result.size() < maxBytes;) {
            const size_t length = utf8SequenceLength(begin + i, text.size() - i);
            result.push_back(length == 1 ? static_cast<char>(begin[i]) : '?');
            i += length == 0 ? 1 : length;
        }
        return result;
    }
    converter.reset();
    result.reserve(text.size() < maxBytes ? text.size() : maxBytes);
    char* in = const_cast<char*>(text.data());  // iconv's signature; the input is not written
    size_t inLeft = text.size();
    char chunk[1024];
    while (inLeft > 0 && result.size() < maxBytes) {
        const size_t room = maxBytes - result.size();
        const size_t chunkSize = room < sizeof chunk ? room : sizeof chunk;
        char* out = chunk;
        size_t outLeft = chunkSize;
        const size_t rc = converter.convert(&in, &inLeft, &out, &outLeft);
        result.append(chunk, static_cast<size_t>(out - chunk));
        if (rc != static_cast<size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            if (chunkSize == room) {
                break;  // the next character does not fit into the field: stop before it
            }
            continue;
        }
        // EILSEQ or EINVAL: a character GBK lacks (skip all its bytes) or malformed UTF-8 (skip
        // one byte); either way one "?".
        if (result.size() >= maxBytes) {
            break;
        }
        const size_t length =
            utf8SequenceLength(reinterpret_cast<const unsigned char*>(in), inLeft);
        const size_t skip = length == 0 ? 1 : length;
        result.push_back('?');
        in += skip;
        inLeft -= skip;
        converter.reset();
    }
    return result;
}

}  // namespace durarodi
