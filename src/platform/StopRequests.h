// The console's requests to stop (Ctrl+C, termination, hang-up), taken in one place.
#pragma once

namespace durarodi {

// Numbers of the stop requests, as the exit status 128 + number reports them.
inline constexpr int kStopInterrupt = 2;   // Ctrl+C (SIGINT); Ctrl+Break on Windows
inline constexpr int kStopHangUp = 1;      // SIGHUP; the console window closed on Windows
inline constexpr int kStopTerminate = 15;  // SIGTERM; log-off or shut-down on Windows

// Starts taking stop requests instead of letting them end the process. POSIX: blocks SIGINT,
// SIGTERM and SIGHUP in the calling thread, so threads started afterwards inherit the mask and
// call this first, before any thread. Windows: installs a console control handler.
void holdStopRequests();

// Waits up to `milliseconds` for a stop request held since holdStopRequests(); returns its
// number (kStopInterrupt, ...) or 0 when none came in time. A negative time waits without end.
int waitForStopRequest(int milliseconds);

}  // namespace durarodi
