// The durarodi-cli binary: usage errors, ports, and info against `emulate` running beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"

namespace durarodi {
namespace {

using namespace std::chrono_literals;
using testing_support::CliChild;
using testing_support::CliResult;
using testing_support::runCli;

// The first line a failed connection prints on stderr, before the line that gives the reason.
constexpr const char* kConnectFailed = "设备联机失败，请检查通信情况";

// gtest's temporary directory, so the files the tests make stay out of the source and build trees.
std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "/" + name;
}

std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = tempPath(name);
    std::ofstream(path) << text;
    return path;
}

// A configuration file that does not exist: the defaults, whatever lies beside the binary.
std::string noConfig() {
    // The file is never written, so the command reads no configuration and uses its defaults,
    // whatever lies beside the binary.
    return tempPath("cli-test-no-config.ini");
}

// `emulate` in the background; stopped with `stopSignal` at the end, which must end it cleanly.
class Emulator {
public:
    // "emulate" is put before the extra arguments inside the initialiser, and child_ starts there;
    // the first stdout line is the device path the emulator serves, "" if none came within five
    // seconds.
    explicit Emulator(std::vector<std::string> extra, int stopSignal = SIGINT)
        : stopSignal_(stopSignal), child_([&] {
              extra.insert(extra.begin(), "emulate");
              return extra;
          }()) {
        path_ = child_.firstLine(5000ms);
    }
    // The emulator must end cleanly on the stop signal: a non-zero exit fails the test that owns
    // this object, with the emulator's stderr shown.
    ~Emulator() {
        child_.signal(stopSignal_);
        CliResult result = child_.finish();
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }
    const std::string& path() const { return path_; }

private:
    int stopSignal_;
    CliChild child_;
    std::string path_;
};

TEST(Cli, HelpListsEverySubcommandAndExplainsOne) {
    CliResult all = runCli({"help"});
    EXPECT_EQ(all.exitCode, 0);
    for (const char* name : {"help", "ports", "info", "emulate"})
        EXPECT_NE(all.out.find("\n  " + std::string(name) + " "), std::string::npos) << name;
    CliResult info = runCli({"help", "info"});
    EXPECT_EQ(info.exitCode, 0);
    // rfind at position 0 equal to 0 means the output starts with this usage line.
    EXPECT_EQ(
        info.out.rfind("usage: durarodi-cli info (--port N | --device PATH) [--config FILE]\n", 0),
        0u)
        << info.out;
}

TEST(Cli, BadArgumentsGiveUsageAndExit64) {
    // Every case must exit with 64, print the usage on stderr and nothing on stdout: for example
    // port 0 and port 257 fall outside the accepted range, and port and device together are
    // refused.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"help", "info", "ports"},
        {"help", "nosuch"},
        {"ports", "extra"},
        {"info"},
        {"info", "--port"},
        {"info", "--port", "0"},
        {"info", "--port", "257"},
        {"info", "--port", "3x"},
        {"info", "--port", "3", "--device", "/dev/null"},
        {"info", "--bogus", "1"},
        {"info", "--device="},
        {"emulate", "--fault", "bogus"},
        {"emulate", "--fault", "pieces:0x1A:0"},
        {"emulate", "--paced=yes"},
        {"emulate", "--state"},
    };
    for (const auto& arguments : cases) {
        std::string shown;
        for (const std::string& a : arguments)
            shown += " " + a;
        CliResult result = runCli(arguments);
        EXPECT_EQ(result.exitCode, 64) << shown;
        EXPECT_NE(result.err.find("usage: durarodi-cli"), std::string::npos) << shown;
        EXPECT_TRUE(result.out.empty()) << shown;
    }
}

TEST(Cli, PortsListsConfigurationPinsAsComTabPath) {
    // An empty file serves as the pinned device; the configuration maps COM77 to it under
    // Com_Devices.
    const std::string pinned = writeFile("cli-test-pinned-device", "");
    const std::string config =
        writeFile("cli-test-ports.ini", "[Com_Devices]\nCOM77=" + pinned + "\n");
    CliResult result = runCli({"ports", "--config", config});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("COM77\t" + pinned + "\n"), std::string::npos) << result.out;
    // Every output line must begin with COM and hold a tab; when no newline is left, end is npos,
    // the last piece runs to the end and at = npos ends the loop.
    for (size_t at = 0; at < result.out.size();) {
        const size_t end = result.out.find('\n', at);
        const std::string line = result.out.substr(at, end - at);
        EXPECT_EQ(line.rfind("COM", 0), 0u) << line;
        EXPECT_NE(line.find('\t'), std::string::npos) << line;
        at = end == std::string::npos ? end : end + 1;
    }
}

// A FIFO or a link to /dev/zero at the configuration path once held `ports` forever (or until
// memory ran out): now each is refused at once with a warning, and the defaults apply.
TEST(Cli, AConfigurationThatIsNoRegularFileIsRefusedAtOnce) {
    // Both paths are removed first, so leftovers from an earlier run cannot make mkfifo or symlink
    // fail.
    const std::string fifo = tempPath("cli-test-fifo.ini");
    const std::string zero = tempPath("cli-test-zero.ini");
    std::remove(fifo.c_str());
    std::remove(zero.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string& config : {fifo, zero}) {
        CliChild child({"ports", "--config", config});
        const auto started = std::chrono::steady_clock::now();
        child.firstLine(10s);  // ends at the first port listed or when the output ends
        // A read that took the whole ten seconds counts as hung; the child is then killed so
        // finish does not block.
        const bool hung = std::chrono::steady_clock::now() - started >= 10s;
        if (hung)
            child.signal(SIGKILL);
        CliResult result = child.finish();
        EXPECT_FALSE(hung) << config;
        EXPECT_EQ(result.exitCode, 0) << config;
        EXPECT_EQ(result.err, "durarodi-cli: configuration not read, the defaults apply: " +
                                  config + ": not a regular file\n");
    }
    std::remove(fifo.c_str());
    std::remove(zero.c_str());
}

// The state the emulator starts from; its values produce kExpectedInfo through the program's own
// formatting.
constexpr const char* kStateFile = R"([logger]
base = blank
user_name = 仓库二号
title = 冷藏
record_mode = 1
work_state = 1
start_mode = 2
timed_start_time = 2024-05-01 08:00:00
stop_mode = 4
stop_count = 1440
display_refresh = 0x80
record_interval = 3725
channel_mask = 0x05
start_time = 2024-05-01 08:00:00
capacity = 1000
model = TH-2CH-01
serial_number = A1234567
firmware_version = 12
accumulate = off

[channel1]
type = 1
unit = 1
range = -40, 85
alarm = on
alarm_limits = -12.5, 8

[channel3]
type = 2
unit = 4
range = 0, 100
alarm = off
alarm_limits = 20, 90

[history]
generate = 10
end = 2024-05-01 18:00:00
)";

// Worked values: a record interval of 3725 s gives 01:02:05; channel_mask 0x05 sets bits 0 and 2,
// so channels 1 and 3; firmware 12 prints as 1.2; (1000 − 10) × 3725 = 3,687,750 s gives 42 days
// 16 h 22 min 30 s.
constexpr const char* kExpectedInfo = R"(工作属性
  启动时间：2024-05-01 08:00:00
  用 户 名：仓库二号
  标    题：冷藏
  存储容量：1000
  工作状态：正在记录
  启动方式：定时启动
    定时启动时间：2024-05-01 08:00:00
  停止方式：按记录次数停止
    停止次数：1440
  显示刷新：记录同步
  记录间隔：01:02:05
  记录模式：自动模式
  记录次数：10
  剩余时间：42天16时22分30秒
  停机原因：未停止
通道属性
  启动通道：1，3
  通道1类型：温度
  通道1单位：℃
  通道1报警使能：开启
  通道1报警上限：8.0
  通道1报警下限：-12.5
  通道1量程上限：85.0
  通道1量程下限：-40.0
  通道3类型：湿度
  通道3单位：%RH
  通道3报警使能：关闭
  通道3报警上限：90.0
  通道3报警下限：20.0
  通道3量程上限：100.0
  通道3量程下限：0.0
设备型号：TH-2CH-01
序 列 号：A1234567
存储容量：1000
固件版本：1.2
)";

TEST(Cli, InfoPrintsThePropertiesAndDeviceInformationOfTheEmulatedLogger) {
    const std::string state = writeFile("cli-test-state.ini", kStateFile);
    // SIGTERM here, SIGINT in the other tests, so both stop signals are checked to end the
    // emulator with exit code 0.
    Emulator emulator({"--state", state}, SIGTERM);
    // The emulator serves the logger on a pseudo-terminal, so its path lies under /dev/pts/.
    ASSERT_EQ(emulator.path().rfind("/dev/pts/", 0), 0u) << emulator.path();
    CliResult result = runCli({"info", "--device", emulator.path(), "--config", noConfig()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, kExpectedInfo);
}

TEST(Cli, InfoOnTheDemoLoggerNamesItsOwner) {
    Emulator emulator({});
    CliResult result = runCli({"info", "--device=" + emulator.path(), "--config", noConfig()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The emulator started with no state file runs the demo logger, whose owner name this line
    // checks.
    EXPECT_NE(result.out.find("\n  用 户 名：冷链仓库一号\n"), std::string::npos) << result.out;
}

TEST(Cli, InfoOnAMissingDeviceFailsWithTheConnectMessageAndTheReason) {
    const std::string missing = tempPath("no-such-serial-device");
    CliResult result = runCli({"info", "--device", missing});
    // Exit code 2 marks a failed device or state action, apart from 64 for bad usage.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err,
              std::string(kConnectFailed) + "\ncannot open " + missing + ": no such device\n");
    EXPECT_TRUE(result.out.empty());
}

TEST(Cli, InfoTellsASilentLoggerFromABadAnswer) {
    struct Case {
        const char* fault;
        std::string reason;
    };
    // Each fault hits a different request, and the reason on stderr must name the request that
    // failed and the device path.
    const Case cases[] = {
        {"no-answer", "no answer to read parameter block"},
        {"wrong-checksum:0x06", "bad answer to read device information"},
    };
    for (const Case& c : cases) {
        Emulator emulator({"--fault", c.fault});
        CliResult result = runCli({"info", "--device", emulator.path(), "--config", noConfig()});
        EXPECT_EQ(result.exitCode, 2) << c.fault;
        EXPECT_EQ(result.err,
                  std::string(kConnectFailed) + "\n" + c.reason + " (" + emulator.path() + ")\n");
        EXPECT_TRUE(result.out.empty()) << c.fault;
    }
}

TEST(Cli, EmulateRefusesAStateFileItCannotUse) {
    // A state file that does not exist and one with a value that cannot be read must both be
    // refused before any device path is printed.
    const std::string broken =
        writeFile("cli-test-broken-state.ini", "[logger]\ncapacity = lots\n");
    for (const std::string& path : {tempPath("no-such-state.ini"), broken}) {
        CliResult result = runCli({"emulate", "--state", path});
        EXPECT_EQ(result.exitCode, 2) << path;
        // The error must begin with the program name and the state path; the rest of the message
        // is not checked.
        EXPECT_EQ(result.err.rfind("durarodi-cli: " + path + ": ", 0), 0u) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

}  // namespace
}  // namespace durarodi
