// Console output on Windows: UTF-8 written to a console window is shown through WriteConsoleW.
#include "platform/Console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <mutex>
#include <string>
#include <thread>

#include "platform/Utf8Sequence.h"
#include "platform/win32/Win32Text.h"

namespace durarodi {

namespace {

// One standard stream whose descriptor was redirected into a pipe; a thread reads the pipe and
// hands whole UTF-8 characters to the console as UTF-16.
struct ConsoleStream {
    std::FILE* stream = nullptr;
    int descriptor = -1;
    HANDLE console = nullptr;
    std::thread pump;
};

ConsoleStream gStreams[2];
std::once_flag gPrepared;
std::once_flag gFlushed;

// Length of the complete UTF-8 characters at the start of `text` (a cut-off last character is
// kept for the next piece; a malformed byte passes as one).
size_t completeLength(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
        const size_t left = text.size() - i;
        size_t length = utf8SequenceLength(p, left);
        if (length == 0) {
            // Malformed, or a character that is still arriving: wait for at most 3 more bytes.
            const size_t expected = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC0 ? 2 : 1;
            if (left < expected && expected > 1)
                break;
            length = 1;
        }
        i += length;
    }
    return i;
}

void pumpToConsole(int readEnd, HANDLE console) {
    std::string pending;
    char buffer[4096];
    for (;;) {
        const int got = _read(readEnd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(got));
        const size_t complete = completeLength(pending);
        const std::wstring text = widen(std::string_view(pending).substr(0, complete));
        DWORD written = 0;
        if (!text.empty())
            WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        pending.erase(0, complete);
    }
    if (!pending.empty()) {
        const std::wstring text = widen(pending);
        DWORD written = 0;
        WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    _close(readEnd);
}

void routeToConsole(ConsoleStream& entry, std::FILE* stream, DWORD which) {
    entry.stream = stream;
    const HANDLE console = GetStdHandle(which);
    DWORD mode = 0;
    if (console == nullptr || console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode))
        return;  // redirected: the UTF-8 bytes go out as they are
    int ends[2];
    if (_pipe(ends, 65536, _O_BINARY) != 0)
        return;
    std::fflush(stream);
    const int descriptor = _fileno(stream);
    if (_dup2(ends[1], descriptor) != 0) {
        _close(ends[0]);
        _close(ends[1]);
        return;
    }
    _close(ends[1]);
    _setmode(descriptor, _O_BINARY);
    entry.descriptor = descriptor;
    entry.console = console;
    entry.pump = std::thread(pumpToConsole, ends[0], console);
}

void flushAtExit() {
    flushConsoleOutput();
}

}  // namespace

bool isTerminal(std::FILE* stream) {
    for (const ConsoleStream& entry : gStreams) {
        if (entry.stream == stream && entry.console != nullptr)
            return true;
    }
    if (stream == nullptr)
        return false;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

void prepareConsoleOutput() {
    std::call_once(gPrepared, [] {
        routeToConsole(gStreams[0], stdout, STD_OUTPUT_HANDLE);
        routeToConsole(gStreams[1], stderr, STD_ERROR_HANDLE);
        std::atexit(flushAtExit);
    });
}

void flushConsoleOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::call_once(gFlushed, [] {
        for (ConsoleStream& entry : gStreams) {
            if (!entry.pump.joinable())
                continue;
            // Closing the write end ends the pump once it has shown everything.
            _close(entry.descriptor);
            entry.pump.join();
        }
    });
}

}  // namespace durarodi
