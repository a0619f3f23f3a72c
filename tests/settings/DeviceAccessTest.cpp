// The process-wide transactor: built over the port object, line settings read per transaction.
#include "settings/DeviceAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "device/Frame.h"
#include "device/PortObject.h"
#include "device/TraceLog.h"
#include "platform/PortMap.h"
#include "platform/PtyFixture.h"
#include "settings/ProgramSettings.h"

namespace durarodi {
namespace {

using testing::PtyPair;

class DeviceAccessTest : public ::testing::Test {
protected:
    void TearDown() override {
        destroyDeviceAccess();
        destroySettings();
        portMap().clearRunPins();
    }
};

TEST_F(DeviceAccessTest, OneTransactorOverThePortObject) {
    Transactor& first = deviceTransactor();
    EXPECT_EQ(&first, &deviceTransactor());
    EXPECT_EQ(&first.link(), static_cast<SerialLink*>(&portObject()));
}

TEST_F(DeviceAccessTest, EachTransactionReadsThePortNumberAfresh) {
    PtyPair logger;
    ASSERT_TRUE(logger.ok());
    const int pinned = portMap().pinForThisRun(logger.slavePath());
    ASSERT_GT(pinned, 0);
    settings().readConfiguration("/nonexistent/DURarodi_Conifg.ini");

    const std::vector<uint8_t> request = buildRequest(0x1D);
    std::vector<uint8_t> response(7);
    settings().portNumber = 0;  // no port: the open fails at once
    EXPECT_EQ(deviceTransactor().transaction(request, response), kPortFailed);

    // The same transactor, now told the pinned number: a logger on the pty answers.
    std::thread answer([&] {
        const std::vector<uint8_t> got = logger.receive(request.size(), 3000);
        if (got == request) {
            logger.send(buildResponse(0x1D));
        }
    });
    settings().portNumber = pinned;
    EXPECT_EQ(deviceTransactor().transaction(request, response), kTransactionOk);
    answer.join();
    EXPECT_EQ(response, buildResponse(0x1D));
    EXPECT_FALSE(portObject().isOpen());  // held only inside the attempt
}

TEST_F(DeviceAccessTest, TheProgramsTraceSeesEveryFrameAndOutcome) {
    const std::string path = ::testing::TempDir() + "/device-access-trace.log";
    {
        TraceLog trace;
        std::string error;
        ASSERT_TRUE(trace.open(path, error)) << error;
        traceDeviceLink(trace);
        settings().readConfiguration("/nonexistent/DURarodi_Conifg.ini");
        settings().portNumber = 0;
        std::vector<uint8_t> response(7);
        EXPECT_EQ(deviceTransactor().transaction(buildRequest(0x1D), response), kPortFailed);
        destroyDeviceAccess();  // the exit path, before the trace goes
    }
    std::ifstream in(path);
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);)
        events.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(events,
              (std::vector<std::string>{"open COM0 failed", "outcome 0x1D attempts 1 result -2"}));

    // After the exit path the next transactor is built over the port object alone.
    EXPECT_EQ(&deviceTransactor().link(), static_cast<SerialLink*>(&portObject()));
}

TEST_F(DeviceAccessTest, DestroyedAccessIsRebuiltOnNextUse) {
    deviceTransactor();
    destroyDeviceAccess();
    Transactor& again = deviceTransactor();
    EXPECT_EQ(&again.link(), static_cast<SerialLink*>(&portObject()));
}

}  // namespace
}  // namespace durarodi
