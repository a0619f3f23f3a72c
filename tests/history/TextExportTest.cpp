// Text and CSV export: golden files, the fprintf oracle, number and time texts, file naming.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "../../bench/history/ReferenceExport.h"
#include "HistoryFixtures.h"
#include "history/DateTimeText.h"
#include "history/NumberText.h"
#include "history/RecordFile.h"
#include "history/TextExport.h"
#include "platform/LocalTime.h"

namespace durarodi {
namespace {

namespace fs = std::filesystem;
using testing::blockFrame;
using testing::decode;
using testing::kErrCount;
using testing::makeParams;
using testing::prepareStore;
using testing::record;
using testing::TimeZoneGuard;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

fs::path golden(const char* name) {
    return fs::path(DURARODI_TEST_DATA_DIR) / "history" / name;
}

// Each test gets its own temporary directory, deleted in the destructor, and a store with four
// rows: row 0 {255, -100}, row 1 {32767, ERR}, row 2 {-32768, 12}, row 3 {26, -5}, the last after
// a gap of almost two hours.
class TextExportTest : public ::testing::Test {
protected:
    TextExportTest() {
        // The array must be writable because mkdtemp fills in the six X characters in place.
        char pattern[] = "/tmp/durarodi-export-XXXXXX";
        dir = ::mkdtemp(pattern);
        // Channels 1 and 4; four rows with extreme values, ERR and a gap.
        params = makeParams({0, 3}, 60, 100, "SN123456");
        prepareStore(store, params, 100);
        decode(store,
               blockFrame({record(2024, 3, 5, 7, 8, 9, {255, -100}),
                           record(2024, 3, 5, 7, 9, 9, {32767, kErrCount}),
                           record(2024, 3, 5, 7, 10, 9, {-32768, 12}),
                           record(2024, 3, 5, 9, 0, 0, {26, -5})}),
               100);
        // Statistics are finished once every row is decoded and before the view window and table
        // texts are set.
        store.finishStatistics();
        // The window 1..3 leaves out row 0, so the export covers the ERR row, the extreme counts
        // and the row after the gap.
        store.viewFirst = 1;
        store.viewLast = 3;
        // The texts are built after the view window is set, and this one vector feeds every export
        // the fixture makes.
        texts = channelTableTexts(store, units, StatisticsFill::ZeroWhenNoValid);
    }
    // Removes the directory with every file a test saved in it.
    ~TextExportTest() override { fs::remove_all(dir); }

    // A new ExportSource is built on each call from the fixture members as they stand at that
    // moment.
    ExportSource source() { return ExportSource{store, params, texts, savedAt}; }

    // The export goes to a sink in memory; EXPECT rather than ASSERT lets the bytes still be
    // returned and compared when the write reports failure.
    std::string exported(ExportFormat format) {
        StringSink sink;
        EXPECT_TRUE(writeTextExport(sink, format, source()));
        return sink.bytes;
    }

    // The bench writer always writes to the same file name, so each call overwrites the previous
    // reference before reading it back.
    std::string referenceBytes(ExportFormat format) {
        const fs::path path = dir / "reference";
        EXPECT_TRUE(reference::writeExport(path.c_str(), format, source()));
        return readFile(path);
    }

    // Members are initialised in declaration order, so the zone is set before savedAt is computed,
    // and it is destroyed last.
    TimeZoneGuard zone{"Asia/Shanghai"};
    fs::path dir;
    UnitTable units;
    DeviceParameterBlock params{};
    HistoryStore store;
    std::vector<ChannelRowTexts> texts;
    int64_t savedAt = makeLocalTime(2024, 6, 1, 12, 34, 56);
};

TEST_F(TextExportTest, TextAndCsvMatchTheGoldenFiles) {
    EXPECT_EQ(exported(ExportFormat::Text), readFile(golden("two_channels_rows_1_to_3.txt")));
    EXPECT_EQ(exported(ExportFormat::Csv), readFile(golden("two_channels_rows_1_to_3.csv")));
}

TEST_F(TextExportTest, SavedFilesMatchTheGoldenFilesUnderTheirExtension) {
    // Each case gives the typed name, the filter index, the name expected on disk and the golden
    // file to match; "data.CSV" shows that an extension in another case does not count.
    const std::vector<std::tuple<std::string, int, std::string, const char*>> cases{
        {"data", 1, "data.txt", "two_channels_rows_1_to_3.txt"},
        {"data", 2, "data.csv", "two_channels_rows_1_to_3.csv"},
        {"data.CSV", 2, "data.CSV.csv", "two_channels_rows_1_to_3.csv"},
        {"plain.txt", 1, "plain.txt", "two_channels_rows_1_to_3.txt"}};
    for (const auto& [typed, filter, written, goldenName] : cases) {
        const SaveOutcome outcome = saveHistory((dir / typed).string(), filter, source());
        EXPECT_EQ(outcome.status, SaveStatus::Saved) << typed;
        EXPECT_EQ(outcome.path, (dir / written).string());
        EXPECT_EQ(readFile(outcome.path), readFile(golden(goldenName))) << typed;
    }
    // Saving again replaces the file without a question.
    EXPECT_EQ(saveHistory((dir / "data").string(), 2, source()).status, SaveStatus::Saved);
    // Only four names are ever written: data.txt, data.csv, data.CSV.csv and plain.txt, so the
    // second save of data.csv replaced the file instead of adding one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
}

TEST_F(TextExportTest, TheThirdTypeWritesARecordFile) {
    const SaveOutcome outcome = saveHistory((dir / "set").string(), 3, source());
    ASSERT_EQ(outcome.status, SaveStatus::Saved);
    EXPECT_EQ(outcome.path, (dir / "set.qd").string());
    HistoryStore opened;
    DeviceParameterBlock openedParams{};
    // The record file is read back to show it is a complete store, not a text export with a .qd
    // name.
    ASSERT_EQ(openRecordFile(outcome.path, opened, openedParams), OpenStatus::Opened);
    EXPECT_EQ(opened.sampleCount, 4);  // all rows, not the view window
}

// The extension of the filter is appended unless the name already ends in exactly that lowercase
// extension; the last case shows that a ".csv" inside a directory part does not count.
TEST(ExportNameTest, TheFilterIndexDecidesFormatAndExtension) {
    const std::vector<std::tuple<const char*, int, const char*>> cases{
        {"data", 1, "data.txt"},         {"data.txt", 1, "data.txt"},
        {"data.TXT", 1, "data.TXT.txt"}, {"data.csv", 1, "data.csv.txt"},
        {"data", 2, "data.csv"},         {"data.CSV", 2, "data.CSV.csv"},
        {"data.csv", 2, "data.csv"},     {"abc", 3, "abc.qd"},
        {"abc.QD", 3, "abc.QD.qd"},      {"abc.qd", 3, "abc.qd"},
        {"/d.csv/x", 2, "/d.csv/x.csv"}};
    for (const auto& [typed, filter, written] : cases)
        EXPECT_EQ(exportSavePath(typed, filter), written) << typed << " " << filter;
    EXPECT_EQ(exportFormatOf(1), ExportFormat::Text);
    EXPECT_EQ(exportFormatOf(2), ExportFormat::Csv);
    EXPECT_EQ(exportFormatOf(3), ExportFormat::RecordFile);
    // The filter list holds three pairs in the same order as the indices 1, 2 and 3, and ends with
    // a double bar.
    EXPECT_STREQ(kSaveFilter,
                 "文本文件(*.txt)|*.txt|Excel文件(*.csv)|*.csv|数据记录文件(*.qd)|*.qd||");
}

// Two stores have nothing to save: one is prepared but never decoded, so it has no rows, and the
// other has one row but no channels.
TEST_F(TextExportTest, NothingToSaveWithoutChannelsOrRows) {
    HistoryStore noRows;
    prepareStore(noRows, params, 10);
    HistoryStore noChannels;
    const DeviceParameterBlock bare = makeParams({}, 60, 10);
    prepareStore(noChannels, bare, 10);
    decode(noChannels, blockFrame({record(2024, 1, 1, 0, 0, 0, {})}), 10);
    ASSERT_EQ(noChannels.sampleCount, 1);
    for (HistoryStore* s : {&noRows, &noChannels}) {
        EXPECT_FALSE(hasDataToSave(*s));
        const ExportSource src{*s, params, texts, savedAt};
        for (int filter : {1, 2, 3}) {
            const SaveOutcome outcome = saveHistory((dir / "empty").string(), filter, src);
            EXPECT_EQ(outcome.status, SaveStatus::NothingToSave);
            EXPECT_STREQ(saveStatusText(outcome.status), "无有效数据保存");
        }
    }
    EXPECT_TRUE(hasDataToSave(store));
    // No filter created a file for either empty store, so the directory is still empty.
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(TextExportTest, UncreatableFileSaysCreateFailed) {
    // The parent directory "missing" does not exist and is not created, so opening the file fails.
    const SaveOutcome outcome = saveHistory((dir / "missing" / "data").string(), 2, source());
    EXPECT_EQ(outcome.status, SaveStatus::CreateFailed);
    EXPECT_STREQ(saveStatusText(outcome.status), "创建文件失败");
}

// A window of rows 100..199: count 100, row numbers 100..199 (not renumbered), and the same
// bytes as the fprintf-per-value way.
TEST_F(TextExportTest, ViewWindowRowsKeepTheirStoreIndex) {
    HistoryStore big;
    // One channel, a one-second interval and room for 300 rows.
    const DeviceParameterBlock bigParams = makeParams({2}, 1, 300);
    prepareStore(big, bigParams, 300);
    for (int r = 0; r < 300; ++r) {
        const double v = r / 10.0;
        // Row r holds r / 10 at 1709593689 + r; for row 100 that is 10.0, and 07:08:09 + 100 s
        // gives the 07:09:49 expected below in the fixture's zone.
        big.appendRow(1709593689 + r, &v, 1);
    }
    big.viewFirst = 100;
    big.viewLast = 199;
    const std::vector<ChannelRowTexts> bigTexts =
        channelTableTexts(big, units, StatisticsFill::ZeroWhenNoValid);
    StringSink sink;
    ASSERT_TRUE(writeTextExport(sink, ExportFormat::Text, {big, bigParams, bigTexts, savedAt}));
    const std::string& text = sink.bytes;
    // The text export is GBK-encoded, so the count label is converted before it is searched for.
    EXPECT_NE(text.find(utf8ToGbk("\t数据条数：100\t")), std::string::npos);
    EXPECT_NE(text.find("\r\n100\t2024-03-05 07:09:49\t10.0\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n199\t"), std::string::npos);
    EXPECT_EQ(text.find("\r\n99\t"), std::string::npos);
    EXPECT_EQ(text.find("\r\n200\t"), std::string::npos);
    // Every line ends in CRLF; the 104 newlines are two head lines, one channel line, one title
    // line and 100 rows.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
              2 + 1 + 1 + 100);  // head, channel, titles
}

// Random record sets in zones with and without daylight saving: the fast export equals the
// fprintf-per-value one byte for byte.
TEST_F(TextExportTest, FastExportEqualsTheFprintfWay) {
    for (const char* zoneName :
         {"Asia/Shanghai", "America/New_York", "Europe/Berlin", "Asia/Kathmandu", "UTC"}) {
        SCOPED_TRACE(zoneName);
        TimeZoneGuard inner(zoneName);
        // The same seed in each zone gives every zone the same steps and values.
        std::mt19937 random(12345);
        HistoryStore s;
        const DeviceParameterBlock p = makeParams({0, 1, 2, 3, 4, 5, 6, 7}, 900, 3000);
        prepareStore(s, p, 3000);
        // Quarter hours across both 2024 daylight-saving changes of these zones, with some
        // steps back and some odd seconds.
        int64_t t = makeLocalTime(2024, 3, 9, 0, 0, 0);
        for (int r = 0; r < 3000; ++r) {
            // The second half starts late in October so that it runs through the autumn changes as
            // well as the spring ones.
            if (r == 1500)
                t = makeLocalTime(2024, 10, 26, 0, 0, 0);
            // About one step in 17 goes back 3601 s; the others go forward 900 to 902 s.
            t += random() % 17 == 0 ? -3601 : 900 + static_cast<int>(random() % 3);
            double values[8];
            for (double& v : values) {
                // A count anywhere in -32768..32767, the full 16-bit range.
                const int count = static_cast<int>(random() % 65536) - 32768;
                // The count equal to int16_t(0x8001), and about one in 23 of the others, become
                // kErrValue.
                v = count == static_cast<int16_t>(0x8001) || random() % 23 == 0 ? kErrValue
                                                                                : count / 10.0;
            }
            s.appendRow(t, values, 8);
        }
        s.finishStatistics();
        // The window trims rows at both ends so that the exported row numbers do not start at 0.
        s.viewFirst = 7;
        s.viewLast = 2990;
        const std::vector<ChannelRowTexts> t8 =
            channelTableTexts(s, units, StatisticsFill::EmptyWhenNoValid);
        const ExportSource src{s, p, t8, savedAt};
        for (ExportFormat format : {ExportFormat::Text, ExportFormat::Csv}) {
            StringSink sink;
            ASSERT_TRUE(writeTextExport(sink, format, src));
            // The reference file is overwritten for each format and zone before it is read.
            const fs::path path = dir / "reference";
            ASSERT_TRUE(reference::writeExport(path.c_str(), format, src));
            EXPECT_EQ(sink.bytes, readFile(path));
        }
    }
}

TEST_F(TextExportTest, GoldenSetEqualsTheFprintfWayToo) {
    EXPECT_EQ(exported(ExportFormat::Text), referenceBytes(ExportFormat::Text));
    EXPECT_EQ(exported(ExportFormat::Csv), referenceBytes(ExportFormat::Csv));
}

// Every count of tenths a logger can send prints exactly as printf prints it.
TEST(OneDecimalTest, EqualsPrintfForEverySixteenBitCount) {
    char fast[kOneDecimalBufferSize];
    char slow[kOneDecimalBufferSize];
    int mismatches = 0;
    for (int count = -32768; count <= 32767; ++count) {
        const double value = count / 10.0;
        // The returned length marks the text's end, so the fast buffer is compared through
        // std::string(fast, n) rather than as a C string.
        const size_t n = formatOneDecimal(value, fast);
        std::snprintf(slow, sizeof slow, "%.1f", value);
        // Every mismatch is counted, but only the first four are reported, to keep the output
        // short.
        if (std::string(fast, n) != slow && ++mismatches < 5)
            ADD_FAILURE() << count << ": " << std::string(fast, n) << " vs " << slow;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(OneDecimalTest, EqualsPrintfForOtherDoubles) {
    std::mt19937_64 random(7);
    // The set has decimal halves that doubles cannot hold exactly, negative zero (printed "-0.0"),
    // very large and subnormal values, both infinities and NaN.
    std::vector<double> values{0.05,
                               0.15,
                               0.25,
                               -0.05,
                               -0.04,
                               0.04,
                               -0.0,
                               0.0,
                               1e8,
                               -1e8,
                               9.95,
                               99999999.9,
                               123456789.12,
                               1e300,
                               -1e300,
                               5e-324,
                               2.675,
                               1000.05,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               kErrValue};
    for (int i = 0; i < 20000; ++i) {
        // Random tenths from -100000000.0 to 99999999.9.
        values.push_back(
            static_cast<double>(static_cast<int64_t>(random() % 2'000'000'000) - 1'000'000'000) /
            10.0);
        // Exact multiples of 1/1024 from -400 up to about 576.6, which include exact ties such as
        // k + 0.25 where the tie rule decides the last digit.
        values.push_back(std::ldexp(static_cast<double>(random() % 1'000'000), -10) - 400.0);
    }
    char fast[kOneDecimalBufferSize];
    char slow[kOneDecimalBufferSize];
    for (double value : values) {
        const size_t n = formatOneDecimal(value, fast);
        std::snprintf(slow, sizeof slow, "%.1f", value);
        // ASSERT stops at the first mismatch, since one wrong value would otherwise be reported
        // tens of thousands of times.
        ASSERT_EQ(std::string(fast, n), slow) << value;
    }
    EXPECT_EQ(sampleValueText(kErrValue), "ERR");
    // -1000.05 prints the same text as the no-reading mark but is not that value, so it comes out
    // as a number and not as "ERR".
    EXPECT_EQ(sampleValueText(-1000.05), "-1000.0");  // only -1000.0 itself is the no-reading mark
}

TEST(DateTimeTextTest, EqualsFormatDateTimeAcrossZonesAndOddTimes) {
    for (const char* zoneName : {"Asia/Shanghai", "America/New_York", "Australia/Lord_Howe",
                                 "Asia/Kathmandu", "Africa/Monrovia"}) {
        SCOPED_TRACE(zoneName);
        TimeZoneGuard zone(zoneName);
        // One cache serves every time in a zone, so it must stay right when times jump forward and
        // back.
        DateTimeText cache;
        // The list covers the epoch, just before it, very large values on either side and both
        // int64 extremes.
        std::vector<int64_t> times{0,
                                   -1,
                                   -86401,
                                   1709593689,
                                   253402300799,
                                   253402300800,
                                   -62135596801,
                                   int64_t{1} << 52,
                                   -(int64_t{1} << 52),
                                   INT64_MAX,
                                   INT64_MIN};
        // Every 7 minutes over two years (daylight-saving changes included), and back again.
        for (int64_t t = 1704067200; t < 1767225600; t += 420)
            times.push_back(t);
        // The step of 997 s keeps the seconds changing, and this block also takes the cache back
        // decades from the 2024–2025 run.
        for (int64_t t = 63000000; t < 65000000; t += 997)  // 1972, Monrovia's odd change
            times.push_back(t);
        times.push_back(1704067200);
        char text[kDateTimeBufferSize];
        for (int64_t t : times) {
            const size_t n = cache.format(t, text);
            // formatDateTime is the reference each cached text must equal; the trace names the
            // zone of any failing time.
            ASSERT_EQ(std::string(text, n), formatDateTime(t)) << t;
        }
    }
}

}  // namespace
}  // namespace durarodi
