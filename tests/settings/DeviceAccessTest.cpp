// The process-wide transactor: built over the port object, line settings read per transaction.
#include "settings/DeviceAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "settings/ProgramSettings.h"
#include "device/Frame.h"
#include "device/PortObject.h"
#include "platform/PortMap.h"
#include "platform/PtyFixture.h"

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

TEST_F(DeviceAccessTest, DestroyedAccessIsRebuiltOnNextUse) {
    deviceTransactor();
    destroyDeviceAccess();
    Transactor& again = deviceTransactor();
    EXPECT_EQ(&again.link(), static_cast<SerialLink*>(&portObject()));
}

}  // namespace
}  // namespace durarodi
