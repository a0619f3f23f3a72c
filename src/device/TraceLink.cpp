// The tracing link.
#include "device/TraceLink.h"

namespace durarodi {

bool TraceLink::open(int portNumber, int baudRate, char parity, int dataBits, int stopBits) {
    const bool ok = inner_.open(portNumber, baudRate, parity, dataBits, stopBits);
    log_.opened(portNumber, ok);
    return ok;
}

int TraceLink::read(int maxCount, uint8_t* destination) {
    const int count = inner_.read(maxCount, destination);
    // Only reads that delivered bytes are traced, so empty polls add no lines.
    if (count > 0)
        log_.received({destination, static_cast<size_t>(count)});
    return count;
}

int TraceLink::write(const uint8_t* bytes, int length) {
    const int written = inner_.write(bytes, length);
    // The requested bytes are logged with the accepted count so a short write shows in the trace;
    // zero-length writes leave no line.
    if (length > 0)
        log_.sent({bytes, static_cast<size_t>(length)}, written);
    return written;
}

void TraceLink::close() {
    inner_.close();
    log_.closed();
}

}  // namespace durarodi
