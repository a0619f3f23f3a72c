// The program's own main, which the system's entry point calls with UTF-8 arguments.
#pragma once

namespace durarodi {

// Defined by each program. argv holds UTF-8 texts on every system (on Windows converted from
// the UTF-16 command line, so Chinese file names arrive intact). Console output is prepared
// before it runs and flushed after it returns.
int programMain(int argc, char** argv);

}  // namespace durarodi
