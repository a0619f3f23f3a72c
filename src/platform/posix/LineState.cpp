// termios line states: the rate constants and the raw-mode builder.
#include "platform/posix/LineState.h"

namespace durarodi {

namespace {

// Pairs a numeric rate with the termios constant that stands for it.
struct BaudEntry {
    int rate;
    speed_t constant;
};

// Rates above 230400 appear only where the C library defines their constant, so the accepted set
// differs between systems.
constexpr BaudEntry kBaudRates[] = {
    {50, B50},           {75, B75},         {110, B110},       {134, B134},     {150, B150},
    {200, B200},         {300, B300},       {600, B600},       {1200, B1200},   {1800, B1800},
    {2400, B2400},       {4800, B4800},     {9600, B9600},     {19200, B19200}, {38400, B38400},
    {57600, B57600},     {115200, B115200}, {230400, B230400},
#ifdef B460800
    {460800, B460800},
#endif
#ifdef B500000
    {500000, B500000},
#endif
#ifdef B576000
    {576000, B576000},
#endif
#ifdef B921600
    {921600, B921600},
#endif
#ifdef B1000000
    {1000000, B1000000},
#endif
#ifdef B1152000
    {1152000, B1152000},
#endif
#ifdef B1500000
    {1500000, B1500000},
#endif
#ifdef B2000000
    {2000000, B2000000},
#endif
#ifdef B2500000
    {2500000, B2500000},
#endif
#ifdef B3000000
    {3000000, B3000000},
#endif
#ifdef B3500000
    {3500000, B3500000},
#endif
#ifdef B4000000
    {4000000, B4000000},
#endif
};

}  // namespace

// Linear search; rate 0 and any rate not listed both give B0, which makeLineState treats as
// unsupported.
speed_t baudConstant(int baudRate) {
    for (const BaudEntry& entry : kBaudRates) {
        if (entry.rate == baudRate) {
            return entry.constant;
        }
    }
    return B0;
}

bool makeLineState(const termios& base, int baudRate, char parity, int dataBits, int stopBits,
                   termios& out) {
    // Both validations come before `out` is touched, so a rejected request leaves it as it was.
    const speed_t speed = baudConstant(baudRate);
    if (speed == B0) {
        return false;
    }
    tcflag_t size = 0;
    switch (dataBits) {
        case 5:
            size = CS5;
            break;
        case 6:
            size = CS6;
            break;
        case 7:
            size = CS7;
            break;
        case 8:
            size = CS8;
            break;
        default:
            return false;
    }

    termios state = base;
    // cfmakeraw turns off echo, line editing and character translation; the flags cleared next
    // undo whatever flow control, size, parity and stop bits `base` still carried.
    cfmakeraw(&state);
    state.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    // Clearing every size, parity and stop bit first means only the requested ones remain: a base
    // in 7E2 asked for 8N1 ends up CS8 with PARENB and CSTOPB off.
    state.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    state.c_cflag |= CLOCAL | CREAD | size;

    // Example ('O', 7 bits, 1 stop): c_cflag gets CS7 | PARENB | PARODD, c_iflag gets INPCK,
    // CSTOPB stays clear.
    tcflag_t parityFlags = 0;
    switch (parity) {
        case 'E':
        case 'e':
            parityFlags = PARENB;
            break;
        case 'O':
        case 'o':
            parityFlags = PARENB | PARODD;
            break;
        case 'M':
        case 'm':
            parityFlags = PARENB | CMSPAR | PARODD;
            break;  // stick parity 1
        case 'S':
        case 's':
            parityFlags = PARENB | CMSPAR;
            break;  // stick parity 0
        default:
            break;
    }
    state.c_cflag |= parityFlags;
    if (parityFlags != 0) {
        state.c_iflag |= INPCK;
    }
    if (stopBits == 2) {
        state.c_cflag |= CSTOPB;
    }
    // Reads return at once with whatever is queued.
    state.c_cc[VMIN] = 0;
    state.c_cc[VTIME] = 0;
    // Input and output use the same speed.
    cfsetispeed(&state, speed);
    cfsetospeed(&state, speed);
    out = state;
    return true;
}

}  // namespace durarodi
