// The entry point on POSIX systems: arguments are UTF-8 already.
#include "platform/Console.h"
#include "platform/ProgramEntry.h"

int main(int argc, char** argv) {
    durarodi::prepareConsoleOutput();
    const int status = durarodi::programMain(argc, argv);
    durarodi::flushConsoleOutput();
    return status;
}
