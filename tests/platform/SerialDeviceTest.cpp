// The termios line-state builder, and SerialDevice against a real pseudo-terminal.
#include "platform/SerialDevice.h"
#include "platform/posix/LineState.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/PtyFixture.h"

namespace durarodi {
namespace {

using testing::PtyPair;

// A cooked terminal state as a driver might report it, with flow control and echo on.
termios cookedBase() {
    // Every flag the raw state must clear is set here, together with HUPCL, which must be kept, so
    // each check can tell a cleared bit from one left alone.
    termios base{};
    base.c_iflag = ICRNL | IXON | IXOFF | IGNBRK | INPCK | ISTRIP;
    base.c_oflag = OPOST | ONLCR;
    base.c_cflag = CS7 | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL;
    base.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    base.c_cc[VMIN] = 1;
    base.c_cc[VTIME] = 5;
    // The base runs at 9600, so the speed checks show the requested rate replacing it.
    cfsetispeed(&base, B9600);
    cfsetospeed(&base, B9600);
    return base;
}

// One row per parity letter, giving the expected bits among PARENB, PARODD and CMSPAR and whether
// input parity checking is on.
struct ParityCase {
    char letter;
    tcflag_t parityBits;  // PARENB | PARODD | CMSPAR as expected
    bool checking;        // INPCK
};

class LineStateParity : public ::testing::TestWithParam<ParityCase> {};

TEST_P(LineStateParity, LetterGivesParityBitsAndChecking) {
    // Letters are case-insensitive: E is even, O odd, M mark (PARODD with CMSPAR), S space (CMSPAR
    // alone); N, an unknown letter and NUL all give no parity and no checking rather than a
    // failure.
    const ParityCase& c = GetParam();
    termios state{};
    ASSERT_TRUE(makeLineState(cookedBase(), 115200, c.letter, 8, 1, state));
    EXPECT_EQ(state.c_cflag & (PARENB | PARODD | CMSPAR), c.parityBits) << c.letter;
    EXPECT_EQ((state.c_iflag & INPCK) != 0, c.checking) << c.letter;
}

INSTANTIATE_TEST_SUITE_P(Letters, LineStateParity,
                         ::testing::Values(ParityCase{'E', PARENB, true},
                                           ParityCase{'e', PARENB, true},
                                           ParityCase{'O', PARENB | PARODD, true},
                                           ParityCase{'o', PARENB | PARODD, true},
                                           ParityCase{'M', PARENB | PARODD | CMSPAR, true},
                                           ParityCase{'m', PARENB | PARODD | CMSPAR, true},
                                           ParityCase{'S', PARENB | CMSPAR, true},
                                           ParityCase{'s', PARENB | CMSPAR, true},
                                           ParityCase{'n', 0, false}, ParityCase{'N', 0, false},
                                           ParityCase{'x', 0, false}, ParityCase{'\0', 0, false}));

TEST(LineState, OnlyTwoStopBitsSetsCstopb) {
    // Only exactly 2 sets CSTOPB; 0, 3 and -1 are accepted as one stop bit, not rejected.
    for (const int stopBits : {0, 1, 2, 3, -1}) {
        termios state{};
        ASSERT_TRUE(makeLineState(cookedBase(), 115200, 'n', 8, stopBits, state));
        EXPECT_EQ((state.c_cflag & CSTOPB) != 0, stopBits == 2) << stopBits;
    }
}

TEST(LineState, DataBitsPickCharacterSize) {
    // Data bits 5 to 8 map to CS5 to CS8 in the CSIZE field; the base has CS7, so the 8-bit case
    // shows the old size is replaced.
    const std::pair<int, tcflag_t> sizes[] = {{5, CS5}, {6, CS6}, {7, CS7}, {8, CS8}};
    for (const auto& [bits, size] : sizes) {
        termios state{};
        ASSERT_TRUE(makeLineState(cookedBase(), 115200, 'e', bits, 1, state));
        EXPECT_EQ(state.c_cflag & CSIZE, size) << bits;
    }
}

TEST(LineState, UnsupportedBaudOrDataBitsFailAndLeaveOutputAlone) {
    // Rates with no termios constant (12345, 0, negative) and data bits outside 5..8 are rejected;
    // the 0xABCD sentinel shows the output is not written on failure.
    const std::tuple<int, int> bad[] = {{12345, 8},  {0, 8},      {-9600, 8},
                                        {115200, 4}, {115200, 9}, {115200, 0}};
    for (const auto& [baud, bits] : bad) {
        termios state{};
        state.c_cflag = 0xABCD;
        EXPECT_FALSE(makeLineState(cookedBase(), baud, 'n', bits, 1, state)) << baud << "/" << bits;
        EXPECT_EQ(state.c_cflag, 0xABCDu);
    }
}

TEST(LineState, RawNonBlockingWithoutFlowControlAtTheGivenRate) {
    const std::pair<int, speed_t> rates[] = {
        {115200, B115200}, {9600, B9600}, {57600, B57600}, {1200, B1200}, {230400, B230400}};
    // Each rate is set on both input and output, and baudConstant gives the same Bxxx constant the
    // state holds.
    for (const auto& [baud, constant] : rates) {
        termios state{};
        ASSERT_TRUE(makeLineState(cookedBase(), baud, 'n', 8, 1, state));
        EXPECT_EQ(cfgetispeed(&state), constant) << baud;
        EXPECT_EQ(cfgetospeed(&state), constant) << baud;
        EXPECT_EQ(baudConstant(baud), constant);
    }
    termios state{};
    ASSERT_TRUE(makeLineState(cookedBase(), 115200, 'n', 8, 1, state));
    EXPECT_EQ(state.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(state.c_oflag & OPOST, 0u);
    EXPECT_EQ(state.c_iflag & (ICRNL | IXON | IXOFF | ISTRIP), 0u);
    EXPECT_EQ(state.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(state.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    // With VMIN and VTIME both zero, a non-canonical read returns at once with whatever is queued,
    // possibly nothing; CLOCAL ignores the modem lines and CREAD enables the receiver.
    EXPECT_EQ(state.c_cc[VMIN], 0);
    EXPECT_EQ(state.c_cc[VTIME], 0);
    // Bits the settings do not speak about stay as the driver had them.
    EXPECT_NE(state.c_cflag & HUPCL, 0u);
}

TEST(SerialErrorText, NamesTheCausesUsersHit) {
    // Permission and busy errors carry hints a user can act on: the dialout group and a busy line.
    EXPECT_NE(serialErrorText(EACCES).find("dialout"), std::string::npos);
    EXPECT_NE(serialErrorText(EBUSY).find("busy"), std::string::npos);
    EXPECT_EQ(serialErrorText(ENOENT), "no such device");
    EXPECT_EQ(serialErrorText(ENOTTY), "not a serial device");
}

TEST(SerialDevice, OpenFailuresKeepTheReason) {
    SerialDevice device;
    EXPECT_FALSE(device.open("/nonexistent/ttyUSB9"));
    // lastError keeps the errno of the failed open, so the cause can be reported after the call.
    EXPECT_EQ(device.lastError(), ENOENT);
    EXPECT_FALSE(device.isOpen());

    const int before = testing::openDescriptorCount();
    char file[] = "/tmp/serial-device-test-XXXXXX";
    const int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // A plain file is refused with ENOTTY, and the descriptor count shows the failed attempt
    // leaves nothing open.
    EXPECT_FALSE(device.open(file));  // a plain file is no terminal
    EXPECT_EQ(device.lastError(), ENOTTY);
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(testing::openDescriptorCount(), before);
    std::remove(file);
}

TEST(SerialDevice, HeldExclusivelyAndReleasedOnClose) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialDevice first;
    ASSERT_TRUE(first.open(pty.slavePath()));
    SerialDevice second;
    EXPECT_FALSE(second.open(pty.slavePath()));
    // The first holder marks the terminal exclusive, so a second open fails with EBUSY; the flag
    // is then read through the fixture's own slave descriptor.
    EXPECT_EQ(second.lastError(), EBUSY);
    // The refused opener leaves the holder's exclusive mark alone.
    int exclusive = -1;
    ASSERT_EQ(ioctl(pty.slave(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);

    first.close();
    // The exclusive flag must not outlive the holder: the emulator keeps the slave open, so the
    // terminal itself is never freed between two transaction attempts.
    ASSERT_EQ(ioctl(pty.slave(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    EXPECT_TRUE(second.open(pty.slavePath()));
}

TEST(SerialDevice, DeviceAnotherProgramKeepsExclusiveIsBusy) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // The exclusive mark is set from outside through the fixture's slave descriptor; the open is
    // refused with EBUSY, the mark is left in place, and once TIOCNXCL clears it the open
    // succeeds.
    ASSERT_EQ(ioctl(pty.slave(), TIOCEXCL), 0);  // a terminal program holding the line
    SerialDevice device;
    EXPECT_FALSE(device.open(pty.slavePath()));
    EXPECT_EQ(device.lastError(), EBUSY);
    int exclusive = -1;
    ASSERT_EQ(ioctl(pty.slave(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    ASSERT_EQ(ioctl(pty.slave(), TIOCNXCL), 0);
    EXPECT_TRUE(device.open(pty.slavePath()));
}

TEST(SerialDevice, ReadsOnlyWhatIsQueuedWithoutWaiting) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialDevice device;
    ASSERT_TRUE(device.open(pty.slavePath()));
    uint8_t buffer[64] = {};
    // With nothing queued, read returns 0 at once instead of waiting.
    EXPECT_EQ(device.read(buffer, sizeof buffer), 0);

    pty.send({1, 2, 3, 4, 5, 6});
    // A pty hands bytes over asynchronously, so the test waits until all six are queued; read then
    // takes at most what was asked, 4, and the other 2 stay queued for the next call.
    ASSERT_TRUE(testing::eventually([&] { return device.bytesQueued() == 6; }));
    EXPECT_EQ(device.read(buffer, 4), 4);
    EXPECT_EQ(device.bytesQueued(), 2);
    EXPECT_EQ(device.read(buffer, sizeof buffer), 2);
    EXPECT_EQ(buffer[0], 5);
    EXPECT_EQ(buffer[1], 6);
}

TEST(SerialDevice, PurgeDropsWaitingInput) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialDevice device;
    ASSERT_TRUE(device.open(pty.slavePath()));
    pty.send({9, 9, 9});
    ASSERT_TRUE(testing::eventually([&] { return device.bytesQueued() == 3; }));
    // purge drops input that has arrived but has not yet been read.
    EXPECT_TRUE(device.purge());
    EXPECT_EQ(device.bytesQueued(), 0);
}

TEST(SerialDevice, WriteGivesUpWhenTheLineNeverDrains) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialDevice device;
    ASSERT_TRUE(device.open(pty.slavePath()));
    // Nobody reads the master side, so the queues fill and stay full.
    const std::vector<uint8_t> flood(4 << 20, 0x55);
    // 4 << 20 is 4194304 bytes, written with a 200 limit; the write stops short, returns the count
    // it managed and records ETIMEDOUT.
    const int written = device.write(flood.data(), static_cast<int>(flood.size()), 200);
    EXPECT_GT(written, 0);
    EXPECT_LT(written, static_cast<int>(flood.size()));
    EXPECT_EQ(device.lastError(), ETIMEDOUT);
}

TEST(SerialDevice, ClosedDeviceAnswersZero) {
    SerialDevice device;
    uint8_t byte = 0;
    // A device never opened answers 0 to every query, read and write, and closing it is allowed.
    EXPECT_EQ(device.bytesQueued(), 0);
    EXPECT_EQ(device.read(&byte, 1), 0);
    EXPECT_EQ(device.write(&byte, 1, 10), 0);
    device.close();
    EXPECT_FALSE(device.isOpen());
}

}  // namespace
}  // namespace durarodi
