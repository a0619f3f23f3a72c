// The program's standard streams: terminals, and Chinese text that reads right on a console.
#pragma once

#include <cstdio>

namespace durarodi {

// True when the stream is a terminal (a console window on Windows).
bool isTerminal(std::FILE* stream);

// Makes UTF-8 text written to stdout and stderr read correctly. POSIX: nothing to do. Windows:
// a stream that is a console gets its text through WriteConsoleW; a redirected one keeps the
// UTF-8 bytes as they are. Call once at start, before anything is written; flushConsoleOutput()
// at the end delivers what is still on its way.
void prepareConsoleOutput();
void flushConsoleOutput();

}  // namespace durarodi
