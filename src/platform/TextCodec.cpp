// Fixed-size GBK fields; the conversions themselves are per system.
#include "platform/TextCodec.h"

#include <cstring>

namespace durarodi {

size_t writeGbkField(std::string_view text, char* field, size_t fieldSize) {
    if (field == nullptr || fieldSize == 0) {
        return 0;
    }
    const std::string encoded = utf8ToGbk(text, fieldSize);
    std::memcpy(field, encoded.data(), encoded.size());
    std::memset(field + encoded.size(), 0, fieldSize - encoded.size());
    return encoded.size();
}

}  // namespace durarodi
