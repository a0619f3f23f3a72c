// Stop requests from the console's control handler: Ctrl+C, Ctrl+Break, closing, log-off.
#include "platform/StopRequests.h"

#include <windows.h>

#include <atomic>
#include <mutex>

namespace durarodi {

namespace {

std::atomic<int> gPending{0};
HANDLE gArrived = nullptr;  // manual-reset; set while a request waits to be taken

int requestNumber(DWORD type) {
    switch (type) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            return kStopInterrupt;
        case CTRL_CLOSE_EVENT:
            return kStopHangUp;
        default:
            return kStopTerminate;  // log-off, shut-down
    }
}

// Runs on a thread the system starts. The request is only recorded; the program's own wait
// takes it. For closing, log-off and shut-down the process ends when the handler returns, so
// the handler gives the program a few seconds to finish first.
BOOL WINAPI onControl(DWORD type) {
    int expected = 0;
    gPending.compare_exchange_strong(expected, requestNumber(type));
    SetEvent(gArrived);
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT)
        Sleep(4000);
    return TRUE;
}

}  // namespace

void holdStopRequests() {
    static std::once_flag once;
    std::call_once(once, [] {
        gArrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        SetConsoleCtrlHandler(onControl, TRUE);
    });
}

int waitForStopRequest(int milliseconds) {
    if (gArrived == nullptr) {
        Sleep(milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds));
        return 0;
    }
    const DWORD waited =
        WaitForSingleObject(gArrived, milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds));
    if (waited != WAIT_OBJECT_0)
        return 0;
    ResetEvent(gArrived);
    const int number = gPending.exchange(0);
    if (number == 0)
        return waitForStopRequest(0);  // reset raced with a second request: look once more
    return number;
}

}  // namespace durarodi
