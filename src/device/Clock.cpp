// The real clock of the protocol's waits.
#include "device/Clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace durarodi {

namespace {

// Waits for real; now() stays the default steady clock.
class SteadyClock : public Clock {
public:
    void sleepMs(int milliseconds) override {
        // A zero or negative time returns at once without sleeping.
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    bool waitMs(int milliseconds, const TransferFlag& flag) override {
        return flag.waitWhileSet(milliseconds);
    }

    bool waitReadable(LineHandle line, int milliseconds, const TransferFlag& flag) override {
        // Woken means the flag was cleared, so the result is false. When the line cannot be
        // watched, a flag wait of at most kReadableTickMs stands in. Otherwise the result reports
        // whether the flag is still set.
        switch (flag.waitReadableWhileSet(line, milliseconds)) {
            case ReadableWait::Woken:
                return false;
            case ReadableWait::Unusable:
                return flag.waitWhileSet(std::min(milliseconds, kReadableTickMs));
            case ReadableWait::Readable:
            case ReadableWait::TimedOut:
                break;
        }
        return flag.load() != 0;
    }
};

}  // namespace

Clock& steadyClock() {
    // A function-local static, built once on first call, shared by every caller.
    static SteadyClock clock;
    return clock;
}

}  // namespace durarodi
