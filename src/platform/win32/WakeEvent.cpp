// A manual-reset event that wakes a wait for a COM port's bytes (WaitCommEvent, overlapped).
#include "platform/WakeEvent.h"

#include <windows.h>

namespace durarodi {

namespace {

inline HANDLE handleOf(LineHandle line) {
    return reinterpret_cast<HANDLE>(line);
}

// ClearCommError also clears any pending line error; the result is true only when the call
// succeeds and at least one byte waits.
bool hasQueuedBytes(HANDLE line) {
    DWORD errors = 0;
    COMSTAT status{};
    return ClearCommError(line, &errors, &status) && status.cbInQue > 0;
}

}  // namespace

// Manual-reset, so a signal stays set across waits until reset() clears it; if creation fails,
// event_ is left unset.
WakeEvent::WakeEvent() {
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event != nullptr)
        event_ = reinterpret_cast<LineHandle>(event);
}

WakeEvent::~WakeEvent() {
    if (usable())
        CloseHandle(handleOf(event_));
}

void WakeEvent::signal() {
    if (usable())
        SetEvent(handleOf(event_));
}

void WakeEvent::reset() {
    if (usable())
        ResetEvent(handleOf(event_));
}

ReadableWait WakeEvent::waitReadable(LineHandle lineHandle, int timeoutMs) const {
    if (!usable() || lineHandle == kNoLine)
        return ReadableWait::Unusable;
    const HANDLE wake = handleOf(event_);
    // A pending wake is checked without blocking and wins over queued bytes; it is not consumed
    // here.
    if (WaitForSingleObject(wake, 0) == WAIT_OBJECT_0)
        return ReadableWait::Woken;
    const HANDLE line = handleOf(lineHandle);
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (overlapped.hEvent == nullptr)
        return ReadableWait::Unusable;
    // The wait for a character is started before the queue is looked at, so a byte that
    // arrives in between still ends it.
    DWORD mask = 0;
    ReadableWait result = ReadableWait::TimedOut;
    // Immediate success means a character event had already fired.
    if (WaitCommEvent(line, &mask, &overlapped)) {
        result = ReadableWait::Readable;
    } else if (GetLastError() != ERROR_IO_PENDING) {
        result = ReadableWait::Unusable;
    } else {
        bool pending = true;
        // Bytes queued before the wait was armed raise no new EV_RXCHAR, so the queue is checked
        // only after arming.
        if (hasQueuedBytes(line)) {
            result = ReadableWait::Readable;
        } else {
            const HANDLE waited[2] = {wake, overlapped.hEvent};
            // The wake event has index 0, so when both events are set Woken is reported; a
            // negative timeout makes this a single poll.
            const DWORD which = WaitForMultipleObjects(
                2, waited, FALSE, static_cast<DWORD>(timeoutMs < 0 ? 0 : timeoutMs));
            if (which == WAIT_OBJECT_0) {
                result = ReadableWait::Woken;
            } else if (which == WAIT_OBJECT_0 + 1) {
                DWORD ignored = 0;
                result = GetOverlappedResult(line, &overlapped, &ignored, FALSE)
                             ? ReadableWait::Readable
                             : ReadableWait::Unusable;
                pending = false;
            } else if (which != WAIT_TIMEOUT) {
                result = ReadableWait::Unusable;
            }
        }
        // The outstanding WaitCommEvent writes into mask and overlapped, which are locals, so it
        // is cancelled and awaited before returning.
        if (pending) {
            CancelIoEx(line, &overlapped);
            DWORD ignored = 0;
            GetOverlappedResult(line, &overlapped, &ignored, TRUE);
        }
    }
    CloseHandle(overlapped.hEvent);
    return result;
}

}  // namespace durarodi
