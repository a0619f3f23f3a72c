// The entry point on Windows: the UTF-16 command line becomes UTF-8 arguments.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/ProgramEntry.h"

// Each UTF-16 argument is converted to a UTF-8 std::string, and programMain gets a char* array
// pointing into those strings, ending in a null entry like a C argv.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        // With a null buffer and -1 as the length, the call returns the byte count needed
        // including the terminating null, so the string is sized one less; a failed conversion (0)
        // leaves an empty argument.
        const int length = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<size_t>(length > 0 ? length - 1 : 0), '\0');
        if (length > 1)
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, text.data(), length, nullptr, nullptr);
        arguments.push_back(std::move(text));
    }
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    durarodi::prepareConsoleOutput();
    // The pointers refer into `arguments`, which stays alive until programMain returns.
    const int status = durarodi::programMain(argc, pointers.data());
    durarodi::flushConsoleOutput();
    return status;
}
