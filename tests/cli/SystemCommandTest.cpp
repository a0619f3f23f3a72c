// `system` against an emulated logger in this process: the wire bytes come from the emulator's
// request log, the saved keys from the configuration file, the texts and exit codes from the
// child process.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "e2e/SmallLogger.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerState.h"

namespace durarodi {
namespace {

using testing_support::CliResult;
using testing_support::runCli;
using testing_support::smallLogger;
using Frames = std::vector<std::vector<uint8_t>>;

// The first stderr line of every failed temperature change, whether the logger refused or could
// not be reached.
constexpr const char* kFailed = "温度类型配置失败，请检查通信情况";
// Exact request frames, compared with the emulator's log. kApply is expected after either setting
// frame.
const std::vector<uint8_t> kSetFahrenheit{0x3C, 0x00, 0x23, 0x00, 0x03, 0xAA, 0x0C, 0x3E};
const std::vector<uint8_t> kSetCelsius{0x3C, 0x00, 0x23, 0x00, 0x03, 0x11, 0x73, 0x3E};
const std::vector<uint8_t> kApply{0x3C, 0x00, 0x1E, 0x00, 0x02, 0x5C, 0x3E};

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string firstLine(const std::string& text) {
    // npos as the length takes the rest, so text without a newline comes back whole.
    return text.substr(0, text.find('\n'));
}

class SystemCommand : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(emulator.start()); }

    // Runs `system` on the emulated logger (unless `options` name another) with a configuration
    // file holding `config`.
    CliResult run(std::vector<std::string> options, const std::string& config,
                  bool onEmulator = true) {
        // The file is rewritten before each run, so each case starts from its own text. The log is
        // cleared, so frames() sees only this run.
        std::ofstream(configPath) << config;
        options.insert(options.begin(), {"system", "--config", configPath});
        // Without it no --device is added: the command only shows settings, or the options bring
        // their own device.
        if (onEmulator)
            options.insert(options.end(), {"--device", emulator.devicePath()});
        emulator.clearRequestLog();
        return runCli(options);
    }

    // The frames received, a request repeated by the transaction counted once.
    Frames frames() const {
        // Only consecutive equal frames collapse. The same frame with another in between still
        // appears twice.
        Frames out;
        for (const LoggedRequest& r : emulator.requestLog()) {
            if (out.empty() || out.back() != r.frame)
                out.push_back(r.frame);
        }
        return out;
    }
    // The emulator answers the given command code with its error bit set, until clearFaults.
    void refuse(uint8_t code) {
        FaultRule rule;
        rule.kind = FaultKind::ErrorBit;
        rule.command = code;
        emulator.addFault(rule);
    }

    // One file per test: ctest runs the tests of this fixture side by side.
    const std::string configPath = ::testing::TempDir() + "/cli-system-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                   ".ini";
    // Each test gets its own emulator of the small logger, started in SetUp.
    LoggerEmulator emulator{smallLogger()};
};

TEST_F(SystemCommand, ShowsTheSettingsAsTheDialogOpensWithThem) {
    struct Case {
        const char* config;
        const char* shown;
    };
    // The interval is stored in seconds and shown as hh:mm:ss: 3725 s is 01:02:05, and 90000 s is
    // held at 23:59:59. Any stored type other than the Celsius one is shown as Fahrenheit, and an
    // empty file shows the defaults.
    const Case cases[] = {
        {"", "在线监测间隔：00:01:00\n设备温度类型：摄氏温度\n"},
        {"[Real_time]\nReal_Interval=3725\n[Config]\nTemperature_Type=170\n",
         "在线监测间隔：01:02:05\n设备温度类型：华氏温度\n"},
        // Beyond what the picker holds, and a type that is not Celsius.
        {"[Real_time]\nReal_Interval=90000\n[Config]\nTemperature_Type=5\n",
         "在线监测间隔：23:59:59\n设备温度类型：华氏温度\n"},
    };
    for (const Case& c : cases) {
        // Showing needs no logger, so no --device is given and the request log must stay empty.
        const CliResult r = run({}, c.config, false);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.shown);
        EXPECT_EQ(readAll(configPath), c.config) << "showing changes nothing";
    }
    EXPECT_TRUE(emulator.requestLog().empty());
}

TEST_F(SystemCommand, AChangedTypeIsSentAppliedAndSavedAfterTheInterval) {
    const CliResult r = run({"--temperature", "fahrenheit", "--interval", "00:00:30"},
                            "[Com_Parameter]\nCom_Port=0\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "温度类型配置成功，请重新进行设备联机\n");
    EXPECT_EQ(frames(), (Frames{kSetFahrenheit, kApply})) << "no connect, as the dialog";
    // The emulator's state confirms the logger took the change. 170 is also the value the file
    // must hold.
    EXPECT_EQ(emulator.state().temperatureType, 170);
    const std::string saved = readAll(configPath);
    const size_t interval = saved.find("Real_Interval=30");
    const size_t type = saved.find("Temperature_Type=170");
    ASSERT_NE(interval, std::string::npos) << saved;
    ASSERT_NE(type, std::string::npos) << saved;
    // Offsets within the saved text: Real_Interval must come before Temperature_Type.
    EXPECT_LT(interval, type) << "Real_Interval is saved first:\n" << saved;

    // The saved text is fed back as the starting file, so switching back must keep the 30-second
    // interval.
    const CliResult back = run({"--temperature", "celsius"}, saved);
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(frames(), (Frames{kSetCelsius, kApply}));
    // The newline in the pattern keeps "Temperature_Type=170" from matching.
    EXPECT_NE(readAll(configPath).find("Temperature_Type=17\n"), std::string::npos);
    EXPECT_NE(readAll(configPath).find("Real_Interval=30\n"), std::string::npos);
}

TEST_F(SystemCommand, AnUnchangedTypeSendsNothingAndTheIntervalIsSaved) {
    struct Case {
        std::vector<std::string> options;
        const char* config;
        const char* savedType;
    };
    // A named type equal to the stored one counts as unchanged, and so does no type. Nothing is
    // sent or printed. 00:02:00 is saved as 120 seconds.
    const Case cases[] = {
        {{"--temperature", "celsius", "--interval", "00:02:00"}, "", "Temperature_Type=17\n"},
        {{"--interval", "00:02:00"}, "[Config]\nTemperature_Type=170\n", "Temperature_Type=170\n"},
        // No type named: the stored one stays, even one the list has no entry for.
        {{"--interval", "00:02:00"}, "[Config]\nTemperature_Type=5\n", "Temperature_Type=5\n"},
    };
    for (const Case& c : cases) {
        const CliResult r = run(c.options, c.config);
        EXPECT_EQ(r.exitCode, 0) << c.config << r.err;
        EXPECT_EQ(r.out, "") << c.config;
        EXPECT_TRUE(emulator.requestLog().empty()) << c.config;
        const std::string saved = readAll(configPath);
        EXPECT_NE(saved.find("Real_Interval=120\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find(c.savedType), std::string::npos) << saved;
    }
}

TEST_F(SystemCommand, RefusalsAndFailuresSaveNothing) {
    struct Case {
        std::vector<std::string> options;
        uint8_t refused;  // 0: none
        int exitCode;
        const char* shown;  // first line on stderr
        Frames sent;
    };
    // A zero interval is a usage error (64) before any frame, even when a type is also named. A
    // refused setting frame stops before kApply, while a refused apply comes after the setting was
    // sent. Both exit 2.
    const Case cases[] = {
        {{"--interval", "00:00:00", "--temperature", "fahrenheit"}, 0, 64, "记录间隔应大于0", {}},
        {{"--interval", "00:00:00"}, 0, 64, "记录间隔应大于0", {}},
        {{"--temperature", "fahrenheit"}, 0x23, 2, kFailed, {kSetFahrenheit}},
        {{"--temperature", "fahrenheit", "--interval", "00:00:09"},
         0x1E,
         2,
         kFailed,
         {kSetFahrenheit, kApply}},
    };
    // The same text for every case, compared after each run to show nothing was saved.
    const std::string config = "[Real_time]\nReal_Interval=60\n[Config]\nTemperature_Type=17\n";
    for (const Case& c : cases) {
        // All cases share one emulator, so the previous case's fault is removed first.
        emulator.clearFaults();
        if (c.refused != 0)
            refuse(c.refused);
        const CliResult r = run(c.options, config);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.shown;
        EXPECT_EQ(firstLine(r.err), c.shown);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(frames(), c.sent) << c.shown;
        EXPECT_EQ(readAll(configPath), config) << c.shown;
    }
}

TEST_F(SystemCommand, NoLoggerAttachedKeepsTheStoredType) {
    const std::string config = "[Config]\nTemperature_Type=17\n";
    // The device does not exist: the usual failure line, then the path on stderr, and the file is
    // left as it was.
    const CliResult r =
        run({"--temperature", "fahrenheit", "--device", "/dev/no-such-logger"}, config, false);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(firstLine(r.err), kFailed);
    EXPECT_NE(r.err.find("/dev/no-such-logger"), std::string::npos) << r.err;
    EXPECT_EQ(readAll(configPath), config);
}

// A configuration file that cannot be saved: below a regular file (no write gets through, even as
// root), or a directory refused when the settings were read. The settings are not claimed as
// saved: the reason is on stderr and the exit code is 2; a type the logger took is still told.
TEST_F(SystemCommand, AConfigurationThatCannotBeSavedFailsWithTheReason) {
    // A regular file used as a directory: saving to a path below it fails with "Not a directory".
    const std::string blocker = configPath + ".blocker";
    std::ofstream(blocker) << "[Real_time]\nReal_Interval=60\n";
    const std::string below = blocker + "/" + "DURarodi_Conifg.ini";
    // A directory given as the configuration file: reading warns and defaults apply, then saving
    // fails for the same reason.
    const std::string folder = configPath + ".d";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    struct Case {
        std::vector<std::string> options;
        std::string config;
        const char* out;
        std::string err;
        Frames sent;
    };
    const Case cases[] = {
        {{"--interval", "00:02:00"},
         below,
         "",
         "配置文件保存失败：" + below + "\nNot a directory\n",
         {}},
        {{"--interval", "00:02:00"},
         folder,
         "",
         "durarodi-cli: configuration not read, the defaults apply: " + folder +
             ": not a regular file\n配置文件保存失败：" + folder + "\nnot a regular file\n",
         {}},
        {{"--temperature", "fahrenheit", "--device", emulator.devicePath()},
         below,
         "温度类型配置成功，请重新进行设备联机\n",
         "配置文件保存失败：" + below + "\nNot a directory\n",
         {kSetFahrenheit, kApply}},
    };
    for (const Case& c : cases) {
        // run() always writes to configPath, so each command here is built with the case's own
        // path.
        std::vector<std::string> options{"system", "--config", c.config};
        options.insert(options.end(), c.options.begin(), c.options.end());
        emulator.clearRequestLog();
        const CliResult r = runCli(options);
        EXPECT_EQ(r.exitCode, 2) << c.config;
        EXPECT_EQ(r.out, c.out) << c.config;
        EXPECT_EQ(r.err, c.err) << c.config;
        EXPECT_EQ(frames(), c.sent) << c.config;
    }
    // The blocker's unchanged text shows no write went through it.
    EXPECT_EQ(readAll(blocker), "[Real_time]\nReal_Interval=60\n");
    // These two paths sit outside the fixture's own file, so they are removed by hand.
    rmdir(folder.c_str());
    std::remove(blocker.c_str());
}

}  // namespace
}  // namespace durarodi
