// The settings dialogs' rules: the port list, the port stored, the system settings' confirmation.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "config/SettingsRules.h"
#include "device/FakeLink.h"
#include "device/Frame.h"
#include "device/Transaction.h"
#include "settings/IniFile.h"
#include "settings/ProgramSettings.h"

namespace durarodi {
namespace {

using testing::FakeClock;
using testing::FakeLink;
using testing::PollScript;
using Bytes = std::vector<uint8_t>;

TEST(SettingsRules, PortListIsTheDetectedPortsOrSixteenFixedEntries) {
    // With no detected ports, the list is ports 1 to 16.
    const std::vector<int> sixteen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(portListNumbers({}), sixteen);
    EXPECT_EQ(portListNumbers({7, 3, 12}), (std::vector<int>{7, 3, 12})) << "kept in its order";
    // An index into the detected list gives that port, and an index outside it (-1 or 2) gives 0.
    // With no detected ports, the index maps to index + 1, so 4 gives 5 and 15 gives 16.
    const struct {
        std::vector<int> found;
        int index, stored;
    } choices[] = {{{3, 7}, 1, 7}, {{3, 7}, 0, 3}, {{3, 7}, -1, 0},
                   {{3, 7}, 2, 0}, {{}, 4, 5},     {{}, 15, 16}};
    for (const auto& c : choices)
        EXPECT_EQ(chosenPortNumber(c.found, c.index), c.stored) << c.index;
}

// A logger that acknowledges set temperature type and apply settings unless told to stay silent;
// settings over a configuration file in a temporary directory.
class SystemSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the file after the current test gives each test its own file, which starts with
        // interval 60 and type 17.
        path = ::testing::TempDir() + "settings-rules-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
        std::ofstream(path) << "[Real_time]\nReal_Interval=60\n[Config]\nTemperature_Type=17\n";
        s.readConfiguration(path);
        // request[2] is the command code. A silent code gets no reply, so the transactor retries
        // up to attemptLimit and then fails. The 0x23 reply echoes byte 5 of the request, which
        // holds the single payload byte carrying the type.
        link.responder = [this](const Bytes& request) -> PollScript {
            sentCodes.push_back(request[2]);
            if (silent.count(request[2]))
                return {};
            const Bytes payload = request[2] == 0x23 ? Bytes{request[5]} : Bytes{};
            return {buildResponse(request[2], payload)};
        };
    }
    void TearDown() override { std::remove(path.c_str()); }
    std::string key(const char* section, const char* name) {
        IniFile file(path);
        file.load();
        return file.readString(section, name, "missing");
    }
    // The distinct commands sent, in order (retries collapse).
    std::vector<int> commands() const {
        // Collapses only consecutive repeats, so three retries of one command count once, but a
        // command sent again later still shows.
        std::vector<int> out;
        for (int c : sentCodes)
            if (out.empty() || out.back() != c)
                out.push_back(c);
        return out;
    }

    std::string path;
    ProgramSettings s;
    FakeLink link;
    FakeClock clock;
    Transactor transactor{link, clock, [] { return LineSettings{.attemptLimit = 3}; }};
    std::vector<int> sentCodes;
    std::set<int> silent;
};

TEST_F(SystemSettings, AnUnchangedTypeSendsNothingAndTheIntervalIsSaved) {
    // 17 matches the type read from the file, so no command is sent. The interval 90 is still
    // stored in memory and in the file.
    EXPECT_EQ(applySystemSettings(transactor, s, 90, 17).result, SystemSettingsResult::Saved);
    EXPECT_TRUE(sentCodes.empty());
    EXPECT_EQ(s.realTimeInterval, 90);
    EXPECT_EQ(key("Real_time", "Real_Interval"), "90");
    EXPECT_EQ(key("Config", "Temperature_Type"), "17");
}

TEST_F(SystemSettings, AZeroIntervalIsRefusedAndNothingChanges) {
    // A zero interval is refused before any command is sent or any value changes.
    EXPECT_EQ(applySystemSettings(transactor, s, 0, 170).result,
              SystemSettingsResult::IntervalZero);
    EXPECT_TRUE(sentCodes.empty());
    EXPECT_EQ(s.realTimeInterval, 60);
    EXPECT_EQ(s.temperatureType, 17);
}

TEST_F(SystemSettings, AChangedTypeIsSentThenAppliedThenSaved) {
    // The new type goes out first with 0x23, then 0x1E applies it, and only then are both values
    // saved.
    EXPECT_EQ(applySystemSettings(transactor, s, 5, 170).result,
              SystemSettingsResult::SavedTypeChanged);
    EXPECT_EQ(commands(), (std::vector<int>{0x23, 0x1E}));
    EXPECT_EQ(link.requests.front(), buildRequest(0x23, Bytes{170}));
    EXPECT_EQ(s.temperatureType, 170);
    EXPECT_EQ(key("Config", "Temperature_Type"), "170");
    EXPECT_EQ(key("Real_time", "Real_Interval"), "5");
}

TEST_F(SystemSettings, FailuresKeepTheFileAndTellWhereTheTypeStands) {
    silent = {0x23};
    // When 0x23 gets no answer, nothing else is sent and neither value in memory changes.
    EXPECT_EQ(applySystemSettings(transactor, s, 5, 170).result, SystemSettingsResult::TypeNotSent);
    EXPECT_EQ(commands(), (std::vector<int>{0x23}));
    EXPECT_EQ(s.temperatureType, 17) << "a failed 0x23 keeps 17";
    EXPECT_EQ(s.realTimeInterval, 60);

    sentCodes.clear();
    // When 0x1E fails after 0x23 succeeded, the type stays 170 in memory because the logger took
    // it. The interval and the file are left as they were.
    silent = {0x1E};
    EXPECT_EQ(applySystemSettings(transactor, s, 5, 170).result,
              SystemSettingsResult::TypeNotApplied);
    EXPECT_EQ(commands(), (std::vector<int>{0x23, 0x1E}));
    EXPECT_EQ(s.temperatureType, 170) << "sent, so kept in memory";
    EXPECT_EQ(s.realTimeInterval, 60);
    EXPECT_EQ(key("Config", "Temperature_Type"), "17");
    EXPECT_EQ(key("Real_time", "Real_Interval"), "60");
}

TEST_F(SystemSettings, SuccessfulSavesReportNoProblem) {
    // A successful save reports an empty problem text, whether or not the type changed.
    EXPECT_EQ(applySystemSettings(transactor, s, 90, 17).saveProblem, "");
    EXPECT_EQ(applySystemSettings(transactor, s, 90, 170).saveProblem, "");
    EXPECT_EQ(key("Config", "Temperature_Type"), "170");
}

// The configuration directory is a regular file, so nothing can be saved, even by root: the
// settings take effect for this run, the logger keeps the type it took, and the outcome says why
// the file was not written.
TEST_F(SystemSettings, AFileThatCannotBeSavedIsReported) {
    // A regular file used as the directory of the configuration path makes the save fail with the
    // system text Not a directory.
    const std::string blocker = path + ".blocker";
    std::ofstream(blocker) << "x";
    s.configPath = blocker + "/" + kConfigFileName;
    struct Case {
        int type;
        SystemSettingsResult result;
        std::vector<int> sent;
    };
    const Case cases[] = {
        {17, SystemSettingsResult::Saved, {}},
        {170, SystemSettingsResult::SavedTypeChanged, {0x23, 0x1E}},
    };
    for (const Case& c : cases) {
        sentCodes.clear();
        const SystemSettingsOutcome outcome = applySystemSettings(transactor, s, 45, c.type);
        EXPECT_EQ(outcome.result, c.result) << c.type;
        EXPECT_EQ(outcome.saveProblem, "Not a directory") << c.type;
        EXPECT_EQ(commands(), c.sent) << c.type;
        EXPECT_EQ(s.realTimeInterval, 45);
        EXPECT_EQ(s.temperatureType, c.type);
    }
    // Neither case writes to the original file.
    EXPECT_EQ(key("Real_time", "Real_Interval"), "60") << "the file read at the start is untouched";
    std::remove(blocker.c_str());
}

TEST(SettingsRules, SaveFailureTextNamesTheFileThenTheReason) {
    // The failure text is the label and the file path, then a newline, then the system's reason.
    EXPECT_EQ(configSaveFailedText("/home/u/.config/DURarodi/a.ini", "Read-only file system"),
              "配置文件保存失败：/home/u/.config/DURarodi/a.ini\nRead-only file system");
}

}  // namespace
}  // namespace durarodi
