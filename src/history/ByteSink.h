// Where the record file writer and the exports put their bytes: a file or, in tests, memory.
#pragma once

#include <cstddef>
#include <string>

namespace durarodi {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Appends size bytes; false once anything could not be written (later calls stay false).
    virtual bool write(const void* data, size_t size) = 0;
};

// Collects the bytes in a string.
class StringSink : public ByteSink {
public:
    bool write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), size);
        return true;
    }
    std::string bytes;
};

}  // namespace durarodi
