// The sleeps of the protocol, behind an interface so tests can count them instead of waiting.
#pragma once

namespace durarodi {

class Clock {
public:
    virtual ~Clock() = default;
    virtual void sleepMs(int milliseconds) = 0;
};

// The real clock: std::this_thread::sleep_for.
Clock& steadyClock();

}  // namespace durarodi
