// An emulated logger on a pty and a device session over the program's serial port to it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "device/Clock.h"
#include "device/SerialPort.h"
#include "emulator/FaultPlan.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerState.h"
#include "platform/PortMap.h"
#include "session/DeviceSession.h"

namespace durarodi::testing_support {

using SteadyClock = std::chrono::steady_clock;

inline int64_t millisecondsBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

class SessionFixture : public testing::Test {
protected:
    // Serves `state` (with `options`) and starts a session on its pty, the protocol's own
    // pacing (no fast link).
    void serve(const LoggerState& state, EmulatorOptions options = {}) {
        emulator = std::make_unique<LoggerEmulator>(state, options);
        ASSERT_TRUE(emulator->start());
        portNumber = portMap().pinForThisRun(emulator->devicePath());
        ASSERT_GT(portNumber, 0);
        session = std::make_unique<DeviceSession>(port, steadyClock(), [this] {
            LineSettings line;
            line.portNumber = portNumber;
            line.fastLink = fastLink;
            return line;
        });
    }

    void addFault(const char* rule) { emulator->addFault(*parseFaultRule(rule)); }

    std::vector<uint8_t> requestCodes() const {
        std::vector<uint8_t> codes;
        for (const LoggedRequest& r : emulator->requestLog())
            codes.push_back(r.code());
        return codes;
    }

    void TearDown() override {
        session.reset();  // before the port it uses
        emulator.reset();
    }

    std::unique_ptr<LoggerEmulator> emulator;
    int portNumber = 0;
    bool fastLink = false;  // set before serve()
    SerialPort port;
    std::unique_ptr<DeviceSession> session;
};

}  // namespace durarodi::testing_support
