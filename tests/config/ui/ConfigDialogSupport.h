// An emulated logger on a pty with the program's serial port and a transactor over it, for the
// configuration dialogs' tests; the protocol's waits are cut to a tenth so failing steps stay
// quick (the emulator answers within a millisecond).
#pragma once

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "device/Clock.h"
#include "device/SerialPort.h"
#include "device/Transaction.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerState.h"
#include "platform/PortMap.h"

namespace durarodi::testing {

class TenthClock : public Clock {
public:
    void sleepMs(int milliseconds) override { steadyClock().sleepMs(milliseconds / 10 + 1); }
};

class EmulatedLoggerLink {
public:
    explicit EmulatedLoggerLink(const LoggerState& state) : emulator(state) {
        started = emulator.start();
        if (started)
            portNumber = portMap().pinForThisRun(emulator.devicePath());
    }
    ~EmulatedLoggerLink() { portMap().clearRunPins(); }

    // The command codes received, a repeated request (the transaction's retries) counted once.
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const LoggedRequest& r : emulator.requestLog()) {
            if (out.empty() || out.back() != r.code())
                out.push_back(r.code());
        }
        return out;
    }

    // Refuses every request with this code (answers with the error bit, changes nothing).
    void refuse(uint8_t code) {
        FaultRule rule;
        rule.kind = FaultKind::ErrorBit;
        rule.command = code;
        emulator.addFault(rule);
    }

    LoggerEmulator emulator;
    bool started = false;
    int portNumber = 0;
    TenthClock clock;
    SerialPort port;
    Transactor transactor{port, clock, [this] {
                              LineSettings line;
                              line.portNumber = portNumber;
                              return line;
                          }};
};

// Processes events until `done` holds or the time is up.
inline bool processUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace durarodi::testing
