// SerialPort against a real pseudo-terminal: port range, queued reads, writes, purge, sharing.
#include "device/SerialPort.h"
#include "platform/posix/LineState.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "device/PortObject.h"
#include "platform/PortMap.h"
#include "platform/PtyFixture.h"

namespace durarodi {
namespace {

using testing::eventually;
using testing::PtyPair;

// Each test gets a fresh pseudo-terminal pair. Its slave path is pinned to a port number in the
// port map for this run, so SerialPort opens it by number like any port.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(logger_.ok());
        // A pin must yield a positive number, since open refuses 0.
        number_ = portMap().pinForThisRun(logger_.slavePath());
        ASSERT_GT(number_, 0);
    }
    // Pins are per run and would leak into later tests if not cleared.
    void TearDown() override { portMap().clearRunPins(); }

    // 115200 baud, no parity, 8 data bits, 1 stop bit.
    bool openDefault(SerialPort& port) const { return port.open(number_, 115200, 'n', 8, 1); }

    PtyPair logger_;
    int number_ = 0;
};

// Out-of-range numbers fail with EINVAL before any path is looked up, so devicePath stays empty.
// 256 is still in range: another test shows it failing with ENOENT instead.
TEST_F(SerialPortTest, PortNumbersOutsideTheRangeTouchNoDevice) {
    SerialPort port;
    for (const int number : {0, 257, -1, 1000}) {
        // Comparing descriptor counts before and after shows that no device was opened, even
        // briefly.
        const int descriptors = testing::openDescriptorCount();
        EXPECT_FALSE(port.open(number, 115200, 'n', 8, 1)) << number;
        EXPECT_EQ(port.lastError(), EINVAL);
        EXPECT_EQ(port.devicePath(), "");
        EXPECT_EQ(testing::openDescriptorCount(), descriptors);
    }
}

// On a port that was never opened, all three calls return 0 rather than an error.
TEST_F(SerialPortTest, ClosedPortReadsNothing) {
    SerialPort port;
    uint8_t buffer[16] = {};
    EXPECT_EQ(port.bytesAvailable(), 0);
    EXPECT_EQ(port.read(16, buffer), 0);
    EXPECT_EQ(port.write(buffer, 4), 0);

    // Also after a session: bytes still queued on the line are not reported once closed.
    ASSERT_TRUE(openDefault(port));
    logger_.send({1, 2, 3});
    // Pty delivery is asynchronous, so the count is polled until the bytes show up.
    ASSERT_TRUE(eventually([&] { return port.bytesAvailable() == 3; }));
    port.close();
    EXPECT_EQ(port.bytesAvailable(), 0);
    EXPECT_EQ(port.read(16, buffer), 0);
}

// read is non-blocking: it returns what is queued at the moment, up to the asked count, and 0 when
// nothing is.
TEST_F(SerialPortTest, ReadReturnsOnlyTheQueuedBytesAtOnce) {
    SerialPort port;
    ASSERT_TRUE(openDefault(port));
    EXPECT_EQ(port.devicePath(), logger_.slavePath());
    uint8_t buffer[600] = {};
    EXPECT_EQ(port.read(600, buffer), 0);  // nothing queued: 0 without waiting

    const std::vector<uint8_t> answer = {0x28, 0x00, 0x1D, 0x00, 0x02, 0x4F, 0x29};
    logger_.send(answer);
    ASSERT_TRUE(eventually([&] { return port.bytesAvailable() == 7; }));
    EXPECT_EQ(port.read(600, buffer), 7);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 7), answer);
    EXPECT_EQ(port.bytesAvailable(), 0);
    EXPECT_EQ(port.read(600, buffer), 0);

    logger_.send({1, 2, 3, 4, 5});
    ASSERT_TRUE(eventually([&] { return port.bytesAvailable() == 5; }));
    // Asking for 2 of 5 queued bytes leaves the other 3 queued for the next read.
    EXPECT_EQ(port.read(2, buffer), 2);  // never more than asked
    EXPECT_EQ(port.bytesAvailable(), 3);
}

TEST_F(SerialPortTest, WriteReachesTheLine) {
    SerialPort port;
    ASSERT_TRUE(openDefault(port));
    const std::vector<uint8_t> request = {0x3C, 0x00, 0x1D, 0x00, 0x02, 0x5B, 0x3E};
    // write returns the number of bytes written.
    EXPECT_EQ(port.write(request.data(), static_cast<int>(request.size())), 7);
    EXPECT_EQ(logger_.receive(7), request);
}

// open purges input that arrived before it, so a new session never reads an old answer.
TEST_F(SerialPortTest, OpenDropsStaleInput) {
    logger_.send({0xEE, 0xEE, 0xEE, 0xEE});
    // Waiting until the slave side really holds the four bytes makes a zero count afterwards prove
    // a purge, not a late delivery.
    ASSERT_TRUE(eventually([&] { return logger_.slaveQueued() == 4; }));
    SerialPort port;
    ASSERT_TRUE(openDefault(port));
    EXPECT_EQ(port.bytesAvailable(), 0);
}

// 9600 baud, even parity, 7 data bits and 2 stop bits must map to PARENB without PARODD or CMSPAR,
// CSTOPB, and CS7.
TEST_F(SerialPortTest, OpenAppliesTheLineSettings) {
    SerialPort port;
    ASSERT_TRUE(port.open(number_, 9600, 'E', 7, 2));
    // The settings SerialPort handed to the device are checked through the recorded line state.
    // The pty itself is checked only for rate, raw mode and CLOCAL.
    const termios applied = lastAppliedLineState();
    EXPECT_EQ(cfgetospeed(&applied), static_cast<speed_t>(B9600));
    EXPECT_EQ(applied.c_cflag & (PARENB | PARODD | CMSPAR | CSTOPB | CSIZE),
              static_cast<tcflag_t>(PARENB | CSTOPB | CS7));
    // What a pty can carry shows on the line itself: raw mode at the given rate.
    termios onLine{};
    ASSERT_EQ(tcgetattr(logger_.slave(), &onLine), 0);
    EXPECT_EQ(cfgetospeed(&onLine), static_cast<speed_t>(B9600));
    EXPECT_EQ(onLine.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(onLine.c_cflag & CLOCAL, 0u);
}

// A second open of a held device fails with EBUSY.
TEST_F(SerialPortTest, PortIsNotSharedAndFreedByCloseOrReopen) {
    SerialPort first;
    SerialPort second;
    ASSERT_TRUE(openDefault(first));
    EXPECT_FALSE(openDefault(second));
    EXPECT_EQ(second.lastError(), EBUSY);
    ASSERT_TRUE(openDefault(first));  // reopening closes the earlier handle first
    first.close();
    EXPECT_TRUE(openDefault(second));
}

// Both bad opens must release the device: after them another SerialPort opens it.
TEST_F(SerialPortTest, FailedOpenNeverKeepsTheDeviceHeld) {
    SerialPort port;
    // open refuses 12345 with EINVAL, and the next line refuses 9 data bits.
    EXPECT_FALSE(port.open(number_, 12345, 'n', 8, 1));  // no such standard rate
    EXPECT_EQ(port.lastError(), EINVAL);
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.open(number_, 115200, 'n', 9, 1));
    EXPECT_FALSE(port.isOpen());
    SerialPort other;
    EXPECT_TRUE(openDefault(other));
}

// Each failure keeps its errno: ENOENT for an unmapped number or a missing path, ENOTTY for a
// device that is not a terminal. devicePath still reports the path that was tried.
TEST(SerialPortPaths, DeviceFailuresCarryTheirReason) {
    SerialPort port;
    EXPECT_FALSE(port.open(256, 115200, 'n', 8, 1));  // assume nothing has number 256
    EXPECT_EQ(port.lastError(), ENOENT);

    const int missing = portMap().pinForThisRun("/nonexistent/serial/by-id/usb-x");
    EXPECT_FALSE(port.open(missing, 115200, 'n', 8, 1));
    EXPECT_EQ(port.lastError(), ENOENT);
    EXPECT_EQ(port.devicePath(), "/nonexistent/serial/by-id/usb-x");

    const int notTty = portMap().pinForThisRun("/dev/null");
    EXPECT_FALSE(port.open(notTty, 115200, 'n', 8, 1));
    EXPECT_EQ(port.lastError(), ENOTTY);
    EXPECT_FALSE(port.isOpen());
    // This test has no fixture, so it clears its own pins.
    portMap().clearRunPins();
}

// portObject returns the same object until destroyPortObject. A new object starts with
// transferEnabled at 1 even if the old one was cleared.
TEST(PortObject, OneObjectUntilDestroyed) {
    SerialPort& first = portObject();
    EXPECT_EQ(&first, &portObject());
    EXPECT_EQ(first.transferEnabled.load(), 1);
    first.transferEnabled = 0;
    destroyPortObject();
    EXPECT_EQ(portObject().transferEnabled.load(), 1);  // a new object
    destroyPortObject();
}

}  // namespace
}  // namespace durarodi
