// The real clock of the protocol's waits.
#include "device/Clock.h"

#include <chrono>
#include <thread>

namespace durarodi {

namespace {

class SteadyClock : public Clock {
public:
    void sleepMs(int milliseconds) override {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    bool waitMs(int milliseconds, const TransferFlag& flag) override {
        return flag.waitWhileSet(milliseconds);
    }
};

}  // namespace

Clock& steadyClock() {
    static SteadyClock clock;
    return clock;
}

}  // namespace durarodi
