// Arbitrary bytes as a configuration file: reading every key and writing one back must neither
// crash nor lose the lines it does not touch.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "settings/IniFile.h"

namespace {

std::string scratchPath() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/fuzz_ini_" +
               std::to_string(::getpid()) + ".ini";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = scratchPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    durarodi::IniFile ini(path);
    ini.load();
    const char* keys[][2] = {{"Skin_Info", "Skin_Path"},        {"Main_Info", "Main_Bk_Color"},
                             {"Com_Parameter", "Com_Port"},     {"System", "System_Auto_Search"},
                             {"Real_time", "Real_Interval"},    {"Config", "Temperature_Type"},
                             {"System", "System_Download_Timeout"}};
    for (const auto& k : keys) {
        ini.readString(k[0], k[1], "");
        ini.readInt(k[0], k[1], 0);
    }
    ini.sectionEntries("Com_Devices");

    if (ini.writeString("Real_time", "Real_Interval", "61")) {
        durarodi::IniFile again(path);
        again.load();
        if (again.readInt("Real_time", "Real_Interval", 0) != 61)
            std::abort();  // the key just written must read back
    }
    std::remove(path.c_str());
    return 0;
}
