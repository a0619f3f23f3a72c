// `configure`, `clock` and `sms` against an emulated logger in this process: the wire bytes come
// from the emulator's request log, the printed texts and exit codes from the child process.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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
using Bytes = std::vector<uint8_t>;

// Request codes from this value up count as writes for anyWrite(); the connect reads 0x01, 0x02
// and 0x06 all lie below it.
constexpr uint8_t kFirstWrite = 0x11;

// Every call rewrites the same file, so each run() sees only the configuration text it passed.
std::string configFile(const std::string& text) {
    const std::string path = ::testing::TempDir() + "/cli-config-commands.ini";
    std::ofstream(path) << text;
    return path;
}

// The emulator is started in SetUp; if it fails to start, the ASSERT ends the test before any
// run().
class ConfigCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(emulator.start()); }

    // Puts the subcommand, the emulator's device and a fresh configuration file ahead of the
    // options. The default configuration is Celsius. The request log is cleared just before the
    // child starts, so codes(), payloadOf() and anyWrite() see only this run.
    CliResult run(const std::string& command, std::vector<std::string> options,
                  const std::string& config = "[Config]\nTemperature_Type=17\n") {
        options.insert(options.begin(), {command, "--device", emulator.devicePath(), "--config",
                                         configFile(config)});
        emulator.clearRequestLog();
        return runCli(options);
    }

    // The codes received in order; the transaction's repeats of a refused request count once.
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const LoggedRequest& r : emulator.requestLog()) {
            if (out.empty() || out.back() != r.code())
                out.push_back(r.code());
        }
        return out;
    }
    // Returns the payload of the first request with this code, or an empty payload when none was
    // sent.
    Bytes payloadOf(int code) const {
        for (const LoggedRequest& r : emulator.requestLog()) {
            if (r.code() == code)
                return r.payload();
        }
        return {};
    }
    // Only write codes are checked, so a refused command may still have read from the logger.
    bool anyWrite() const {
        const std::vector<int> c = codes();
        return std::any_of(c.begin(), c.end(), [](int code) { return code >= kFirstWrite; });
    }
    // Makes the emulator answer this code with its error bit. Rules add up until clearFaults(), so
    // a second refuse() leaves the first one in force.
    void refuse(uint8_t code) {
        FaultRule rule;
        rule.kind = FaultKind::ErrorBit;
        rule.command = code;
        emulator.addFault(rule);
    }

    LoggerEmulator emulator{smallLogger()};
};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(ConfigCommands, ConfigureWritesTheSixGroupsAppliesAndPrintsTheNewProperties) {
    const CliResult r =
        run("configure",
            {"--user-name", "三号库", "--title", "疫苗冷藏", "--refresh", "sync", "--interval",
             "00:10:00", "--mode", "auto", "--start", "2027-01-02 08:00:00", "--stop", "count:1440",
             "--alarm", "1:2:8.5:on", "--alarm", "3:-0.05:12.34:off"},
            "[Config]\nTemperature_Type=170\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The connect reads come first, then the write groups in their fixed order, then the same
    // three reads again to print the new properties.
    EXPECT_EQ(codes(), (std::vector<int>{0x01, 0x02, 0x06, 0x11, 0x20, 0x16, 0x21, 0x14, 0x15, 0x1F,
                                         0x13, 0x23, 0x1E, 0x01, 0x02, 0x06}));
    EXPECT_EQ(payloadOf(0x14), (Bytes{2, 27, 1, 2, 8, 0, 0}));
    // The last two bytes are 0x05A0 = 1440, the count given by --stop count:1440.
    EXPECT_EQ(payloadOf(0x15), (Bytes{4, 0x05, 0xA0}));
    // 0x0258 = 600 seconds, which is the --interval 00:10:00.
    EXPECT_EQ(payloadOf(0x16), (Bytes{0, 0, 0x02, 0x58}));
    // Alarm limits go out as 16-bit tenths: 2 becomes 20, 8.5 becomes 85, -0.05 becomes 0 and
    // 12.34 becomes 123.
    EXPECT_EQ(payloadOf(0x1F), (Bytes{1, 0, 20, 0, 85, 0, 0, 0, 0, 123}));
    // The configuration's Temperature_Type=170 is sent as the single byte 0xAA (170).
    EXPECT_EQ(payloadOf(0x23), Bytes{0xAA});
    for (const char* line :
         {"  用 户 名：三号库\n", "  标    题：疫苗冷藏\n", "  记录间隔：00:10:00\n",
          "    定时启动时间：2027-01-02 08:00:00\n", "    停止次数：1440\n",
          "  显示刷新：记录同步\n", "设备型号：TEST-0001\n"})
        EXPECT_TRUE(has(r.out, line)) << line << r.out;
}

TEST_F(ConfigCommands, ConfigureKeepsWhatNoOptionNames) {
    // Only the mode is named, yet every group is still written; the groups not named carry the
    // values read from the logger.
    const CliResult r = run("configure", {"--mode", "manual"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(payloadOf(0x21), Bytes{0});
    EXPECT_EQ(payloadOf(0x14), Bytes{3});
    EXPECT_EQ(payloadOf(0x15), Bytes{5});
    EXPECT_EQ(payloadOf(0x16), (Bytes{0, 0, 0, 60}));
    // Channel limits as the logger had them: 1 on, -12.5 .. 8.0; 3 off, 20.0 .. 90.0.
    EXPECT_EQ(payloadOf(0x1F), (Bytes{1, 0xFF, 0x83, 0, 80, 0, 0, 200, 0x03, 0x84}));
    EXPECT_TRUE(has(r.out, "  用 户 名：一号库\n")) << r.out;
}

TEST_F(ConfigCommands, ConfigureRefusalsWriteNothingAndExit64) {
    struct Case {
        std::vector<std::string> options;
        const char* shown;  // on stderr
    };
    // The cases run through the range checks: a sub-10 s interval with synced refresh, a count
    // over 16 bits, non-numbers, a low limit above the high one, a channel the logger lacks (it
    // has 1 and 3), channel 9, a 24-hour interval, a 16-character name, a start time in manual
    // mode, 30 February and an unknown refresh.
    const Case cases[] = {
        {{"--refresh", "sync", "--interval", "00:00:09"},
         "“显示刷新”为记录同步时记录间隔不能小于10秒"},
        {{"--mode", "auto", "--stop", "count:70000"}, "停止次数不能超过65535"},
        {{"--mode", "auto", "--stop", "count:1.5"}, "Please enter an integer."},
        {{"--alarm", "3:20:10:on"}, "通道3报警下限不能大于上限"},
        {{"--alarm", "1:low:10:on"}, "Please enter a number."},
        {{"--alarm", "2:0:10:on"}, "channel 2 is not on"},
        {{"--alarm", "9:0:10:on"}, "--alarm takes"},
        {{"--interval", "24:00:00"}, "--interval takes"},
        {{"--user-name", "0123456789abcdef"}, "at most 15 characters"},
        {{"--mode", "manual", "--start", "now"}, "automatic mode"},
        {{"--mode", "auto", "--start", "2027-02-30 08:00:00"}, "--start takes"},
        {{"--refresh", "slow"}, "--refresh takes"},
    };
    for (const Case& c : cases) {
        const CliResult r = run("configure", c.options);
        // 64 is the usage exit code; each of these refusals happens before any write is sent.
        EXPECT_EQ(r.exitCode, 64) << c.shown << r.err;
        EXPECT_TRUE(has(r.err, c.shown)) << c.shown << " / " << r.err;
        EXPECT_FALSE(anyWrite()) << c.shown;
        EXPECT_TRUE(r.out.empty()) << c.shown;
    }
}

TEST_F(ConfigCommands, ConfigureNamesTheGroupThatFailed) {
    // 0x13 is the eighth write group. Refusing it must keep 0x23 and 0x1E from being sent at all.
    refuse(0x13);
    const CliResult r = run("configure", {});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "时间校准失败");
    const std::vector<int> c = codes();
    EXPECT_EQ(c.back(), 0x13) << "nothing follows the refused clock";
    EXPECT_TRUE(r.out.empty());

    // Without this, the 0x13 rule would still refuse the clock and the second run would never
    // reach 0x1E.
    emulator.clearFaults();
    refuse(0x1E);
    const CliResult applied = run("configure", {});
    EXPECT_EQ(applied.exitCode, 2);
    EXPECT_TRUE(has(applied.err, "参数配置失败，请检查通信情况\n")) << applied.err;
    // A refused final 0x1E still leaves the logger read again and its properties printed, even
    // though the exit code is 2.
    EXPECT_TRUE(has(applied.out, "工作属性\n")) << "the logger is read again and shown";
}

TEST_F(ConfigCommands, ClockSetsAndAppliesTheLoggersClock) {
    // The logger's clock is put one day off, and the command must bring it back to within 2
    // seconds.
    emulator.modifyState([](LoggerState& s) { s.clockOffsetSeconds = 86400; });
    CliResult r = run("clock", {});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "时间校准成功\n");
    EXPECT_EQ(codes(), (std::vector<int>{0x01, 0x02, 0x06, 0x13, 0x1E}));
    EXPECT_LE(std::llabs(emulator.state().clockOffsetSeconds), 2);

    // Here only the final apply is refused; the message differs from the one for a refused clock
    // write.
    refuse(0x1E);
    r = run("clock", {});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "时间校准失败，请检查通信情况");
    // The 0x1E rule is still active, but 0x13 now fails first. That gives the other message and
    // stops the run there.
    refuse(0x13);
    r = run("clock", {});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "时钟校准失败，请检查通信状况");
    EXPECT_EQ(codes().back(), 0x13);
}

TEST_F(ConfigCommands, SmsReadsAndConfigures) {
    CliResult r = run("sms", {});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "手机号码1：13912345678\n手机号码2：\n手机号码3：\n报警间隔：90分钟\n");

    r = run("sms", {"--numbers", "13800138000,,15911112222", "--interval", "30"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "配置成功\n");
    // The expected 0x25 payload is a leading 2, then each 11-digit number in ASCII, with the empty
    // middle entry adding nothing. That makes 1 + 11 + 11 = 23 bytes, zero-padded to 34 (1 + 3 ×
    // 11).
    Bytes numbers{2};
    for (const char* n : {"13800138000", "15911112222"})
        numbers.insert(numbers.end(), n, n + 11);
    numbers.resize(34, 0);
    EXPECT_EQ(payloadOf(0x25), numbers);
    // 30 minutes is 1800 seconds, which is 0x0708.
    EXPECT_EQ(payloadOf(0x27), (Bytes{0, 0, 0x07, 0x08}));

    // A leading empty entry. The read below shows the number moved up to slot 1, and the interval
    // still at 30 minutes from the write before.
    r = run("sms", {"--numbers", ",13700000000"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(codes().back(), 0x25) << "no interval without --interval";
    r = run("sms", {});
    EXPECT_EQ(r.out, "手机号码1：13700000000\n手机号码2：\n手机号码3：\n报警间隔：30分钟\n");
}

TEST_F(ConfigCommands, SmsRefusalsAndFailures) {
    struct Case {
        std::vector<std::string> options;
        int exitCode;
        const char* shown;
    };
    // Every case here is refused with 64 before any write: no valid number, a 10-digit number, a
    // number not starting with 1, interval 0, four numbers, and --interval without --numbers.
    const Case cases[] = {
        {{"--numbers", ",,"}, 64, "请输入一个有效号码"},
        {{"--numbers", "1380013800"}, 64, "手机号码1无效"},
        {{"--numbers", "13800138000,23800138000"}, 64, "手机号码2无效"},
        {{"--numbers", "13800138000", "--interval", "0"},
         64,
         "Please enter an integer between 1 and 1439."},
        {{"--numbers", "1,2,3,4"}, 64, "at most three numbers"},
        {{"--interval", "10"}, 64, "together with --numbers"},
    };
    for (const Case& c : cases) {
        const CliResult r = run("sms", c.options);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.shown;
        EXPECT_TRUE(has(r.err, c.shown)) << c.shown << " / " << r.err;
        EXPECT_FALSE(anyWrite()) << c.shown;
    }
    // The numbers are written but the interval write is refused, so the failure names the
    // interval.
    refuse(0x27);
    CliResult r = run("sms", {"--numbers", "13800138000", "--interval", "10"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "报警间隔配置失败");
    // The 0x27 rule stays in place; a plain read now fails on 0x26 before it gets that far.
    refuse(0x26);
    r = run("sms", {});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "报警号码读取失败");

    // A logger reporting no SMS alarm makes even a plain read fail with exit 2.
    emulator.modifyState([](LoggerState& s) { s.params.smsAlarmAvailable = 0; });
    r = run("sms", {});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(has(r.err, "no SMS alarm function")) << r.err;
}

TEST_F(ConfigCommands, ALoggerThatCannotBeReachedFailsBeforeAnyWrite) {
    // Refusing the first connect read makes all three subcommands stop with the same connect
    // message, before any write.
    refuse(0x01);
    for (const char* command : {"configure", "clock", "sms"}) {
        const CliResult r = run(command, {});
        EXPECT_EQ(r.exitCode, 2) << command;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "设备联机失败，请检查通信情况") << command;
        EXPECT_FALSE(anyWrite()) << command;
    }
}

}  // namespace
}  // namespace durarodi
