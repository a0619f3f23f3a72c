// Record file: byte layout, round trip, extension rules, damaged files, atomic saves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HistoryFixtures.h"
#include "history/RecordFile.h"
#include "platform/MachineMemory.h"

namespace durarodi {
namespace {

namespace fs = std::filesystem;
using testing::blockFrame;
using testing::decode;
using testing::makeParams;
using testing::prepareStore;
using testing::record;
using testing::TimeZoneGuard;

// Reads the whole file; a missing file gives an empty vector.
std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// trunc makes a shorter image fully replace a longer one.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Overwrites sizeof(T) bytes at `offset` in place, so the vector must already reach offset +
// sizeof(T).
template <typename T>
void patch(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);  // the host is little-endian
}

class RecordFileTest : public ::testing::Test {
protected:
    // Two channels, numbered 1 and 5, with a 60-second interval and three records: the first two a
    // minute apart, the third almost two hours later. The raw values include the 16-bit extremes
    // 0x7FFF and -32768 and an ERR count.
    RecordFileTest() {
        char pattern[] = "/tmp/durarodi-record-XXXXXX";
        dir = ::mkdtemp(pattern);
        params = makeParams({1, 5}, 60, 100, "QD000042");
        prepareStore(store, params, 100);
        decode(store,
               blockFrame({record(2024, 3, 5, 7, 8, 9, {255, -100}),
                           record(2024, 3, 5, 7, 9, 9, {0x7FFF, testing::kErrCount}),
                           record(2024, 3, 5, 9, 0, 0, {-32768, 12})}),
               100);
        // Statistics are finished before the edits below, so the edited values differ from the
        // computed ones and the file must carry them as edited.
        store.finishStatistics();
        // What the user did afterwards: moved the chart limits, ran a window statistics pass.
        store.channels[0].displayUpper = 77.25;
        store.channels[0].displayLower = -3.5;
        store.channels[1].maxValue = 1.2;
        store.channels[1].validCount = 1;
        // visible is 0 here, yet the set reopens with every channel visible.
        store.channels[1].visible = 0;
    }
    ~RecordFileTest() override { fs::remove_all(dir); }

    // A store and block that must stay exactly as they are when an open fails.
    static void fillSentinel(HistoryStore& s, DeviceParameterBlock& p) {
        // Differs from the fixture throughout: one channel numbered 7, a record in 2030, and a
        // single sample.
        p = makeParams({7}, 5, 9, "SENTINEL");
        prepareStore(s, p, 9);
        s.params = p;
        decode(s, blockFrame({record(2030, 1, 2, 3, 4, 5, {42})}), 9);
        s.viewFirst = 0;
        s.viewLast = 0;
    }
    // Rebuilds the sentinel and compares the parameter blocks byte for byte, so a partial write by
    // a failed open would show.
    static void expectSentinel(const HistoryStore& s, const DeviceParameterBlock& p) {
        DeviceParameterBlock expected;
        HistoryStore unused;
        fillSentinel(unused, expected);
        EXPECT_EQ(std::memcmp(&p, &expected, sizeof p), 0);
        EXPECT_EQ(std::memcmp(&s.params, &expected, sizeof p), 0);
        ASSERT_EQ(s.sampleCount, 1);
        ASSERT_EQ(s.channels.size(), 1u);
        EXPECT_EQ(s.channels[0].channelNumber, 7);
        // The raw value 42 reads as 4.2 under these parameters.
        EXPECT_EQ(s.channels[0].samples, std::vector<double>{4.2});
        EXPECT_EQ(s.sampleTimes, unused.sampleTimes);
    }

    // Builds the file image in memory for the tests that check, cut or patch bytes.
    std::vector<uint8_t> image() {
        StringSink sink;
        EXPECT_TRUE(writeRecordFile(sink, store, params));
        return std::vector<uint8_t>(sink.bytes.begin(), sink.bytes.end());
    }

    // Pins the local zone, so 2024-03-05 07:08:09 converts to the 1709593689 the layout test
    // checks.
    TimeZoneGuard zone{"Asia/Shanghai"};
    fs::path dir;
    DeviceParameterBlock params{};
    HistoryStore store;
};

// The layout is: the 228-byte parameter block, the int32 row count N, N int64 times, then for each
// channel a 44-byte header and N doubles, then the int32 breakpoint count and the int32
// breakpoints.
TEST_F(RecordFileTest, SmallFileHasTheDocumentedLayout) {
    store.breakpoints = {2};
    const std::vector<uint8_t> bytes = image();
    // 2 channels, 3 rows, 1 breakpoint.
    ASSERT_EQ(bytes.size(), 228u + 4 + 24 + 2 * (44 + 24) + 4 + 4);
    // The file starts with the parameter block copied byte for byte.
    EXPECT_EQ(std::memcmp(bytes.data(), &params, 228), 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 228, bytes.begin() + 232),
              (std::vector<uint8_t>{3, 0, 0, 0}));
    // First time 1709593689 = 0x65E6_5459, little-endian signed 64-bit.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 232, bytes.begin() + 240),
              (std::vector<uint8_t>{0x59, 0x54, 0xE6, 0x65, 0, 0, 0, 0}));
    // Channel 0 starts right after the times, at 232 + 3 * 8 = 256. Its header holds displayUpper
    // at offset 24 and validCount at 40, and its samples start at 44.
    const size_t channel0 = 232 + 24;
    // maxValue of channel 0 is 3276.7; its first sample 25.5 = 0x4039800000000000.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + channel0 + 44, bytes.begin() + channel0 + 52),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0x80, 0x39, 0x40}));
    // displayUpper 77.25 = 0x4053500000000000, validCount 3.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + channel0 + 24, bytes.begin() + channel0 + 32),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0x50, 0x53, 0x40}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + channel0 + 40, bytes.begin() + channel0 + 44),
              (std::vector<uint8_t>{3, 0, 0, 0}));
    // Channel 1's second sample is ERR: -1000.0 = 0xC08F400000000000.
    const size_t channel1 = channel0 + 68;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + channel1 + 52, bytes.begin() + channel1 + 60),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0x40, 0x8F, 0xC0}));
    // The last eight bytes are the breakpoint count, 1, then the breakpoint, 2.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()),
              (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0}));
}

// For example, 3 rows, 2 channels and 5 breakpoints give 228 + 4 + 24 + 2 * 68 + 4 + 20 = 416
// bytes. The all-zero case is 236 bytes.
TEST(RecordFileSizeTest, FollowsTheFormula) {
    const std::vector<std::array<int64_t, 3>> cases{
        {0, 0, 0}, {3, 2, 0}, {3, 2, 5}, {1, 8, 1}, {1'000'000, 8, 12}};
    for (const auto& [n, c, b] : cases)
        EXPECT_EQ(recordFileSize(n, c, b),
                  uint64_t(228 + 4 + 8 * n + c * (44 + 8 * n) + 4 + 4 * b));
}

// Saving must not sort the breakpoints: they come back as {2, 1}, and isBreakpoint still finds
// both.
TEST_F(RecordFileTest, SaveThenOpenGivesTheSameRecordSet) {
    store.breakpoints = {2, 1};  // out of order, kept as written
    store.breakpointsAscending = false;
    const fs::path path = dir / "set.qd";
    ASSERT_EQ(saveRecordFile(path, store, params), SaveStatus::Saved);
    EXPECT_EQ(fs::file_size(path), recordFileSize(3, 2, 2));

    HistoryStore opened;
    DeviceParameterBlock openedParams{};
    // Opening into the sentinel shows that each compared field is replaced.
    fillSentinel(opened, openedParams);
    // chartBackground is not in the file, so the target's value survives the open.
    opened.chartBackground = 0x00AA00;
    ASSERT_EQ(openRecordFile(path, opened, openedParams), OpenStatus::Opened);
    EXPECT_EQ(std::memcmp(&openedParams, &params, sizeof params), 0);
    // The block comes with the record set, so the store carries it too.
    EXPECT_EQ(std::memcmp(&opened.params, &params, sizeof params), 0);
    EXPECT_EQ(opened.channelCount, 2);
    EXPECT_EQ(opened.sampleCount, 3);
    EXPECT_EQ(opened.sampleTimes, store.sampleTimes);
    EXPECT_EQ(opened.recordInterval, 60);
    // After opening, the view covers the full range 0..N-1.
    EXPECT_EQ(opened.viewFirst, 0);
    EXPECT_EQ(opened.viewLast, 2);
    EXPECT_EQ(opened.breakpoints, (std::vector<int>{2, 1}));
    EXPECT_TRUE(opened.isBreakpoint(1));
    EXPECT_TRUE(opened.isBreakpoint(2));
    EXPECT_EQ(opened.chartBackground, 0x00AA00u);
    ASSERT_EQ(opened.channels.size(), 2u);
    for (size_t j = 0; j < 2; ++j) {
        SCOPED_TRACE(j);
        const ChannelRecord& a = store.channels[j];
        const ChannelRecord& b = opened.channels[j];
        EXPECT_EQ(b.channelNumber, a.channelNumber);
        EXPECT_EQ(b.typeCode, a.typeCode);
        EXPECT_EQ(b.unitCode, a.unitCode);
        EXPECT_EQ(b.alarmUpper, a.alarmUpper);
        EXPECT_EQ(b.rangeLower, a.rangeLower);
        EXPECT_EQ(b.colour, a.colour);
        EXPECT_EQ(b.maxValue, a.maxValue);
        EXPECT_EQ(b.minValue, a.minValue);
        EXPECT_EQ(b.avgValue, a.avgValue);
        EXPECT_EQ(b.displayUpper, a.displayUpper);
        EXPECT_EQ(b.displayLower, a.displayLower);
        EXPECT_EQ(b.validCount, a.validCount);
        EXPECT_EQ(b.samples, a.samples);
        EXPECT_EQ(b.visible, 1);  // not stored: every channel is visible after opening
    }
    EXPECT_EQ(opened.channels[0].displayUpper, 77.25);
    EXPECT_EQ(opened.channels[1].maxValue, 1.2);

    // Saving the opened set again gives the same bytes.
    const fs::path again = dir / "again.qd";
    ASSERT_EQ(saveRecordFile(again, opened, openedParams), SaveStatus::Saved);
    EXPECT_EQ(readBytes(again), readBytes(path));
}

TEST_F(RecordFileTest, NoRowsOpensAsTheChannelsAlone) {
    // A store with channels but no rows saves as 228 + 4 + 2 * 44 + 4 = 324 bytes: no times, no
    // samples and a zero breakpoint count.
    HistoryStore empty;
    prepareStore(empty, params, 10);
    const fs::path path = dir / "empty.qd";
    ASSERT_EQ(saveRecordFile(path, empty, params), SaveStatus::Saved);
    EXPECT_EQ(fs::file_size(path), 228u + 4 + 2 * 44 + 4);
    HistoryStore opened;
    DeviceParameterBlock openedParams{};
    ASSERT_EQ(openRecordFile(path, opened, openedParams), OpenStatus::Opened);
    EXPECT_EQ(opened.sampleCount, 0);
    EXPECT_EQ(opened.channels.size(), 2u);
    EXPECT_EQ(opened.channels[1].channelNumber, 5);
    // With no rows, viewLast stays 0 rather than becoming -1.
    EXPECT_EQ(opened.viewLast, 0);
}

// Opening needs exactly ".qd" at the end of the last path component. Saving appends ".qd" to
// anything else, even after a trailing dot ("abc." becomes "abc..qd") or a different case.
TEST(RecordFileNameTest, OpenAndSaveRulesCompareTheExtensionExactly) {
    struct Case {
        const char* path;
        bool opens;
        const char* savedAs;
    };
    const std::vector<Case> cases{{"abc", false, "abc.qd"},
                                  {"abc.qd", true, "abc.qd"},
                                  {"abc.QD", false, "abc.QD.qd"},
                                  {"abc.Qd", false, "abc.Qd.qd"},
                                  {"abc.qd.txt", false, "abc.qd.txt.qd"},
                                  {"abc.", false, "abc..qd"},
                                  {"/data/v1.qd/abc", false, "/data/v1.qd/abc.qd"},
                                  {"/data/v1.2/abc.qd", true, "/data/v1.2/abc.qd"},
                                  {"abc.qdx", false, "abc.qdx.qd"}};
    for (const Case& c : cases) {
        EXPECT_EQ(hasRecordFileExtension(c.path), c.opens) << c.path;
        EXPECT_EQ(recordFileSavePath(c.path), c.savedAs) << c.path;
    }
    EXPECT_STREQ(openStatusText(OpenStatus::WrongExtension), "请选择扩展名为qd的文件");
    EXPECT_STREQ(kWrongExtensionCaption, "提示");
    EXPECT_STREQ(saveStatusText(SaveStatus::CreateFailed), "创建文件失败");
}

// The extension is checked before the file is read, and a directory named with the extension fails
// as an open. None of the three calls changes the target.
TEST_F(RecordFileTest, WrongExtensionOrMissingFileChangesNothing) {
    const fs::path path = dir / "set.QD";
    ASSERT_EQ(saveRecordFile(path, store, params), SaveStatus::Saved);
    HistoryStore target;
    DeviceParameterBlock targetParams{};
    fillSentinel(target, targetParams);
    EXPECT_EQ(openRecordFile(path, target, targetParams), OpenStatus::WrongExtension);
    EXPECT_EQ(openRecordFile(dir / "missing.qd", target, targetParams), OpenStatus::OpenFailed);
    fs::create_directory(dir / "folder.qd");
    EXPECT_EQ(openRecordFile(dir / "folder.qd", target, targetParams), OpenStatus::OpenFailed);
    expectSentinel(target, targetParams);
}

// A sparse file laid out exactly for 2^31 - 1 rows of eight channels: its arrays (about 154 GB)
// can never fit, and it is refused at once instead of read until the allocation fails.
TEST_F(RecordFileTest, AFileLargerThanTheMachinesMemoryIsRefusedBeforeItIsRead) {
    constexpr int64_t kRows = INT32_MAX;
    // Nine arrays of 8-byte entries, each kRows long (the times plus eight channels of samples),
    // make 72 * (2^31 - 1) bytes.
    const uint64_t need = 8ull * kRows * 9;
    // Skipped when the memory size is unknown (0) or large enough to hold the arrays, since a
    // refusal cannot be expected then.
    if (machineMemoryBytes() == 0 || machineMemoryBytes() >= need)
        GTEST_SKIP() << "this machine could hold " << need << " bytes";
    DeviceParameterBlock huge = makeParams({0, 1, 2, 3, 4, 5, 6, 7}, 60, 100);
    const fs::path path = dir / "sparse.qd";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&huge), sizeof huge);
        const int32_t rows = kRows;
        out.write(reinterpret_cast<const char*>(&rows), 4);
    }
    // resize_file extends the file with zeros without writing them, so it costs little disk space.
    fs::resize_file(path, recordFileSize(kRows, 8, 0));  // the breakpoint count reads as 0
    HistoryStore target;
    DeviceParameterBlock targetParams{};
    fillSentinel(target, targetParams);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(openRecordFile(path, target, targetParams), OpenStatus::NoMemory);
    // The five-second bound shows the refusal comes from the header counts, not from reading the
    // data.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    expectSentinel(target, targetParams);
}

// Every proper prefix of a file, and files whose counts do not fit, are refused without
// touching the caller's record set.
TEST_F(RecordFileTest, DamagedFilesAreRefusedAndTheStoreIsUntouched) {
    store.breakpoints = {1, 2};
    const std::vector<uint8_t> good = image();
    HistoryStore target;
    DeviceParameterBlock targetParams{};
    fillSentinel(target, targetParams);

    // Each length from 0 up to one byte short of the whole image must be Damaged.
    for (size_t length = 0; length < good.size(); ++length) {
        ASSERT_EQ(readRecordBytes(good.data(), length, target, targetParams), OpenStatus::Damaged)
            << "cut at " << length;
    }
    expectSentinel(target, targetParams);

    // With two breakpoints the file ends in the int32 count and two int32 values, so the count
    // sits 12 bytes from the end.
    const size_t breakpointCount = good.size() - 12;
    struct Variant {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Each variant breaks one rule: N or B no longer matching the file's length, N or B negative
    // or too large for the file, a channel count of 1 against a body laid out for 2, counts of 9
    // and 255, a channel index of 8, or one extra byte at the end.
    const std::vector<Variant> variants{
        {"huge N", [](auto& b) { patch<int32_t>(b, 228, 0x7FFFFFFF); }},
        {"negative N", [](auto& b) { patch<int32_t>(b, 228, -3); }},
        {"N one too many", [](auto& b) { patch<int32_t>(b, 228, 4); }},
        {"N one too few", [](auto& b) { patch<int32_t>(b, 228, 2); }},
        {"negative B", [&](auto& b) { patch<int32_t>(b, breakpointCount, -1); }},
        {"huge B", [&](auto& b) { patch<int32_t>(b, breakpointCount, 0x40000000); }},
        {"B one too few", [&](auto& b) { patch<int32_t>(b, breakpointCount, 1); }},
        {"channel count 9", [](auto& b) { b[offsetof(DeviceParameterBlock, channelCount)] = 9; }},
        {"channel count 255",
         [](auto& b) { b[offsetof(DeviceParameterBlock, channelCount)] = 255; }},
        {"channel count 1", [](auto& b) { b[offsetof(DeviceParameterBlock, channelCount)] = 1; }},
        {"channel index 8",
         [](auto& b) { b[offsetof(DeviceParameterBlock, channelList) + 1] = 8; }},
        {"trailing byte", [](auto& b) { b.push_back(0); }},
    };
    for (const Variant& v : variants) {
        std::vector<uint8_t> bytes = good;
        v.damage(bytes);
        EXPECT_EQ(readRecordBytes(bytes.data(), bytes.size(), target, targetParams),
                  OpenStatus::Damaged)
            << v.what;
        // The same bytes are written to disk, so openRecordFile must refuse them through its file
        // path as well.
        const fs::path path = dir / "damaged.qd";
        writeBytes(path, bytes);
        EXPECT_EQ(openRecordFile(path, target, targetParams), OpenStatus::Damaged) << v.what;
    }
    expectSentinel(target, targetParams);
    EXPECT_STREQ(openStatusText(OpenStatus::Damaged), "文件已损坏或格式不正确");

    // The undamaged image still opens.
    EXPECT_EQ(readRecordBytes(good.data(), good.size(), target, targetParams), OpenStatus::Opened);
    EXPECT_EQ(target.sampleCount, 3);
}

TEST_F(RecordFileTest, SaveReplacesAnExistingFileAndKeepsItsMode) {
    const fs::path path = dir / "set.qd";
    // The old file is 5000 bytes of 0xEE with mode 0640, larger than the new image, so the
    // replacement must shrink it.
    writeBytes(path, std::vector<uint8_t>(5000, 0xEE));
    ::chmod(path.c_str(), 0640);
    ASSERT_EQ(saveRecordFile(path, store, params), SaveStatus::Saved);
    EXPECT_EQ(fs::file_size(path), recordFileSize(3, 2, 1));  // one gap above the interval
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // One entry in the directory means no temporary file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A save that cannot finish (here: the file size limit stops the writes) leaves the old file
// byte-identical and no temporary behind.
TEST_F(RecordFileTest, InterruptedSaveLeavesTheOldFile) {
    const fs::path path = dir / "set.qd";
    ASSERT_EQ(saveRecordFile(path, store, params), SaveStatus::Saved);
    const std::vector<uint8_t> before = readBytes(path);

    HistoryStore big;
    // Four channels at a 1-second interval: 200000 rows make a file of about 228 + 4 + 200000 * 40
    // bytes, far above the 64 KiB limit set below.
    DeviceParameterBlock bigParams = makeParams({0, 1, 2, 3}, 1, 200000);
    prepareStore(big, bigParams, 200000);
    const double values[] = {1, 2, 3, 4};
    for (int r = 0; r < 200000; ++r)
        big.appendRow(1709593689 + r, values, 4);

    // Without this, SIGXFSZ would end the process when the limit is reached; while it is ignored,
    // the write fails with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const SaveStatus status = saveRecordFile(path, big, bigParams);
    // The limit and handler are restored before any check, so a failing expectation leaves the
    // process as it was.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(status, SaveStatus::WriteFailed);
    EXPECT_STREQ(saveStatusText(status), "写入文件失败");
    // The old bytes remain, and the directory holds only set.qd.
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(RecordFileTest, FilesThatCannotBeCreatedSayCreateFailed) {
    // Both a missing directory and a name already taken by a directory fail to create. The
    // directory is left in place and nothing else appears.
    EXPECT_EQ(saveRecordFile(dir / "no-such-dir" / "set.qd", store, params),
              SaveStatus::CreateFailed);
    fs::create_directory(dir / "taken.qd");
    EXPECT_EQ(saveRecordFile(dir / "taken.qd", store, params), SaveStatus::CreateFailed);
    EXPECT_TRUE(fs::is_directory(dir / "taken.qd"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(RecordFileTest, InconsistentRecordSetIsNotWritten) {
    DeviceParameterBlock other = makeParams({0, 1, 2}, 60, 100);  // three channels, store has two
    const fs::path path = dir / "bad.qd";
    // recordSetWritable is checked before any file is created: on a mismatch the save reports
    // WriteFailed and bad.qd never exists.
    EXPECT_FALSE(recordSetWritable(store, other));
    EXPECT_EQ(saveRecordFile(path, store, other), SaveStatus::WriteFailed);
    EXPECT_FALSE(fs::exists(path));
    // A channel with fewer samples than rows is also refused.
    store.channels[1].samples.pop_back();  // fewer samples than rows
    EXPECT_FALSE(recordSetWritable(store, params));
}

}  // namespace
}  // namespace durarodi
