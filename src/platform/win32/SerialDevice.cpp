// One COM port through the Win32 communications API, with overlapped transfers.
#include "platform/SerialDevice.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/win32/Win32Text.h"

namespace durarodi {

namespace {

// The driver's queue sizes: a whole history block (up to 600 bytes) and any burst the logger
// sends fit while the program sleeps between polls; the longest request is 67 bytes.
constexpr DWORD kInputQueue = 32768;
// Requests are at most 67 bytes, so 500 bytes of output queue holds several of them.
constexpr DWORD kOutputQueue = 500;

inline HANDLE handleOf(LineHandle line) {
    return reinterpret_cast<HANDLE>(line);
}

// One overlapped transfer's record with an event of its own.
struct Transfer {
    // A manual-reset, initially unsignalled event per transfer; it lives until the transfer's
    // scope ends, which comes after the waits on it.
    Transfer() { overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~Transfer() {
        if (overlapped.hEvent != nullptr)
            CloseHandle(overlapped.hEvent);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    OVERLAPPED overlapped{};
};

}  // namespace

// Maps errno values to text; EACCES and EBUSY share one text because open reports a held port as
// EBUSY. Unlisted values, such as ENOSPC, fall back to strerror.
std::string serialErrorText(int errorNumber) {
    switch (errorNumber) {
        case 0:
            return "no error";
        case EACCES:
        case EBUSY:
            return "port busy (another program holds it) or access denied";
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return "no such port";
        case ENOTTY:
            return "not a serial port";
        case EINVAL:
            return "invalid port number or line setting";
        case ETIMEDOUT:
            return "write timed out";
        case EIO:
            return "input/output error (device unplugged?)";
        default:
            return std::strerror(errorNumber);
    }
}

SerialDevice::~SerialDevice() {
    close();
}

// Records the current Windows error as errno and yields false, so `call() || fail()` returns true
// or records why not.
bool SerialDevice::fail() {
    lastError_ = lastErrno();
    return false;
}

// Closing first means a reopen never leaks the previous handle.
bool SerialDevice::open(const std::string& path) {
    close();
    // Share mode 0 asks for exclusive access, so a port already held by another program fails here
    // with access denied.
    const HANDLE handle = CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A COM port that another program holds answers "access denied".
        lastError_ = error == ERROR_ACCESS_DENIED ? EBUSY : errnoFromWindows(error);
        return false;
    }
    // GetCommState fails on a device that is not a communications port; that case is reported as
    // ENOTTY rather than the raw error.
    DCB probe{};
    probe.DCBlength = sizeof probe;
    if (!GetCommState(handle, &probe)) {
        lastError_ = ENOTTY;
        CloseHandle(handle);
        return false;
    }
    // Reads return at once with what is queued; writes are bounded by the caller's deadline.
    COMMTIMEOUTS timeouts{};
    // With ReadIntervalTimeout at MAXDWORD and both total read timeouts at zero, ReadFile
    // completes at once with whatever is queued, possibly nothing. Write timeouts stay zero, so
    // the deadline comes from the wait in write.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    // EV_RXCHAR is the event that WakeEvent::waitReadable waits for with WaitCommEvent. The chain
    // short-circuits, so lastErrno reflects the call that failed.
    if (!SetupComm(handle, kInputQueue, kOutputQueue) || !SetCommTimeouts(handle, &timeouts) ||
        !SetCommMask(handle, EV_RXCHAR)) {
        lastError_ = lastErrno();
        CloseHandle(handle);
        return false;
    }
    handle_ = reinterpret_cast<LineHandle>(handle);
    lastError_ = 0;
    return true;
}

// Starts from the driver's current DCB, so fields not set below keep their present values. The
// port must be open and dataBits must lie in 5..8.
bool SerialDevice::configure(int baudRate, char parity, int dataBits, int stopBits) {
    if (!isOpen()) {
        lastError_ = EBADF;
        return false;
    }
    if (baudRate <= 0 || dataBits < 5 || dataBits > 8) {
        lastError_ = EINVAL;
        return false;
    }
    DCB state{};
    state.DCBlength = sizeof state;
    if (!GetCommState(handleOf(handle_), &state)) {
        return fail();
    }
    state.BaudRate = static_cast<DWORD>(baudRate);
    state.fBinary = TRUE;
    // RTS is held on and every hardware and software flow control is off, so neither the handshake
    // lines nor XON/XOFF bytes can stall or alter the binary stream.
    state.fRtsControl = RTS_CONTROL_ENABLE;
    state.fOutxCtsFlow = FALSE;
    state.fOutxDsrFlow = FALSE;
    state.fDsrSensitivity = FALSE;
    state.fOutX = FALSE;
    state.fInX = FALSE;
    state.fNull = FALSE;
    state.fAbortOnError = FALSE;
    // Any letter not listed, including 'N', gives no parity.
    switch (parity) {
        case 'E':
        case 'e':
            state.Parity = EVENPARITY;
            break;
        case 'O':
        case 'o':
            state.Parity = ODDPARITY;
            break;
        case 'M':
        case 'm':
            state.Parity = MARKPARITY;
            break;
        case 'S':
        case 's':
            state.Parity = SPACEPARITY;
            break;
        default:
            state.Parity = NOPARITY;
            break;
    }
    state.fParity = state.Parity != NOPARITY;
    state.ByteSize = static_cast<BYTE>(dataBits);
    // Any stopBits other than 2 selects one stop bit.
    state.StopBits = stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    if (!SetCommState(handleOf(handle_), &state)) {
        const DWORD error = GetLastError();
        // A setting the driver rejects is reported as EINVAL, "invalid port number or line
        // setting".
        lastError_ = error == ERROR_INVALID_PARAMETER ? EINVAL : errnoFromWindows(error);
        return false;
    }
    return true;
}

bool SerialDevice::raiseRts() {
    if (!isOpen()) {
        lastError_ = EBADF;
        return false;
    }
    return EscapeCommFunction(handleOf(handle_), SETRTS) || fail();
}

bool SerialDevice::purge() {
    if (!isOpen()) {
        lastError_ = EBADF;
        return false;
    }
    // Aborts pending transfers and discards both queues.
    return PurgeComm(handleOf(handle_), PURGE_RXABORT | PURGE_TXABORT | PURGE_RXCLEAR |
                                            PURGE_TXCLEAR) ||
           fail();
}

// Returns 0 both when nothing waits and on failure; only a failure sets lastError_.
int SerialDevice::bytesQueued() {
    if (!isOpen()) {
        return 0;
    }
    // Also clears a pending line error (framing, parity, overrun); the frame checks catch
    // what it damaged.
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handleOf(handle_), &errors, &status)) {
        fail();
        return 0;
    }
    return static_cast<int>(status.cbInQue);
}

// Reads only what is already queued: with 10 bytes queued and maxCount 4, 4 are read; with none
// queued, no read is issued.
int SerialDevice::read(uint8_t* destination, int maxCount) {
    if (!isOpen() || destination == nullptr || maxCount <= 0) {
        return 0;
    }
    const int queued = bytesQueued();
    const int wanted = queued < maxCount ? queued : maxCount;
    if (wanted <= 0) {
        return 0;
    }
    Transfer transfer;
    DWORD got = 0;
    if (!ReadFile(handleOf(handle_), destination, static_cast<DWORD>(wanted), &got,
                  &transfer.overlapped)) {
        // ERROR_IO_PENDING only means the read started; waiting with TRUE blocks until it
        // completes, which is brief because the bytes are already queued.
        if (GetLastError() != ERROR_IO_PENDING ||
            !GetOverlappedResult(handleOf(handle_), &transfer.overlapped, &got, TRUE)) {
            fail();
            return 0;
        }
    }
    return static_cast<int>(got);
}

// Returns how many bytes went out, which may be fewer than length after a timeout; a negative
// timeout only checks for immediate completion.
int SerialDevice::write(const uint8_t* bytes, int length, int timeoutMs) {
    if (!isOpen() || bytes == nullptr || length <= 0) {
        return 0;
    }
    const HANDLE handle = handleOf(handle_);
    Transfer transfer;
    DWORD put = 0;
    if (WriteFile(handle, bytes, static_cast<DWORD>(length), &put, &transfer.overlapped)) {
        return static_cast<int>(put);
    }
    if (GetLastError() != ERROR_IO_PENDING) {
        fail();
        return 0;
    }
    const DWORD waited = WaitForSingleObject(transfer.overlapped.hEvent,
                                             static_cast<DWORD>(timeoutMs < 0 ? 0 : timeoutMs));
    // On timeout the transfer is cancelled, and ETIMEDOUT is kept as the error.
    if (waited != WAIT_OBJECT_0) {
        CancelIoEx(handle, &transfer.overlapped);
        lastError_ = ETIMEDOUT;
    }
    // After a cancel this collects what went out before it.
    if (!GetOverlappedResult(handle, &transfer.overlapped, &put, TRUE) && waited == WAIT_OBJECT_0)
        fail();
    // GetOverlappedResult waits even after a cancel, so the driver is done with the OVERLAPPED and
    // its event before the Transfer is destroyed. Its expected failure after a cancel is not
    // recorded, so ETIMEDOUT is kept.
    return static_cast<int>(put);
}

// Resetting to kNoLine makes a second close, and the destructor's close, do nothing.
void SerialDevice::close() {
    if (isOpen()) {
        CloseHandle(handleOf(handle_));
        handle_ = kNoLine;
    }
}

}  // namespace durarodi
