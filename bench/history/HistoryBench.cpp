// Figures for the history core: saving and opening a large record file (seconds, peak memory)
// and the text and CSV exports against the fprintf-per-value way, checked byte-identical.
//
//   bench_history [ROWS [DIRECTORY]]      default 1000000 rows of 8 channels under /tmp
//   bench_history download                only the download of 100 blocks (DownloadBench.cpp)
//
// Every measurement runs in a child process of its own, so its peak resident memory (VmHWM) is
// its own and not that of an earlier step.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DownloadBench.h"
#include "ReferenceExport.h"
#include "device/DeviceParameterBlock.h"
#include "history/AtomicFileWriter.h"
#include "history/ChannelTexts.h"
#include "history/HistoryStore.h"
#include "history/RecordFile.h"
#include "history/TextExport.h"
#include "platform/LocalTime.h"
#include "settings/UnitTable.h"

namespace {

using namespace durarodi;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Eight channels throughout: the 0xFF channel mask in benchParams has one bit per channel, and
// fillStore sizes its row buffer with this count.
constexpr int kChannels = 8;

// A steady clock, so a change of the wall clock during a step cannot bend the figure.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Peak resident memory of this process in MB.
double peakMemoryMb() {
    // VmHWM is the process's peak resident set, given in kB, hence the division by 1024; the
    // prefix test rfind(..., 0) == 0 matches only a line that starts with the key. The result is
    // -1 when the file or the line is missing.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return -1;
}

// Decimal megabytes for file sizes and rates, while peakMemoryMb divides kB by 1024.
double megabytes(uint64_t bytes) {
    return static_cast<double>(bytes) / 1e6;
}

// Runs a step in a child process; false when it failed.
bool inChild(const char* name, const std::function<bool()>& step) {
    // Flushed before fork so text still buffered in the parent is not copied into the child and
    // printed twice.
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool ok = step();
        std::fflush(stdout);
        // The exit code is the only way the child's result reaches the parent; _Exit skips static
        // destructors and atexit handlers, and the flush above keeps the child's own output.
        std::_Exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Only a normal exit with status 0 counts: a child killed by a signal, an uncaught exception
    // included, is reported as FAILED.
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok)
        std::printf("%-28s FAILED\n", name);
    return ok;
}

// Record parameters for `rows` samples of all eight channels: type and unit codes 1 to 8, range
// -200 to 1000, record interval 1 and a capacity equal to the row count.
DeviceParameterBlock benchParams(int rows) {
    DeviceParameterBlock b{};
    b.enabledChannels = 0xFF;
    deriveChannelList(b);
    for (int c = 0; c < kChannels; ++c) {
        b.channelType[c] = static_cast<uint8_t>(c + 1);
        b.channelUnit[c] = static_cast<uint8_t>(c + 1);
        putLe16s(b.rangeUpper[c], 1000);
        putLe16s(b.rangeLower[c], -200);
    }
    putBe32(b.recordInterval, 1);
    putBe32(b.capacity, static_cast<uint32_t>(rows));
    // Exactly eight bytes are copied, so no terminator is stored in serialNumber.
    std::memcpy(b.serialNumber, "BENCH001", 8);
    return b;
}

// Rows one second apart with a gap now and then; values wander over the whole int16 range of
// tenths and one in fifty is ERR.
void fillStore(HistoryStore& store, const DeviceParameterBlock& params, int rows) {
    // Channels are loaded and rows reserved before storeLock is taken; every appendRow and the
    // closing finishStatistics run under it.
    store.loadChannels(params);
    store.prepareRows(rows);
    std::lock_guard guard(store.storeLock);
    // A fixed seed gives the same rows in every run, so figures from different runs describe the
    // same data.
    uint32_t state = 12345;
    int64_t t = makeLocalTime(2024, 3, 5, 7, 8, 9);
    double values[kChannels];
    for (int r = 0; r < rows; ++r) {
        // Every 5000th row jumps an hour instead of a second: rows 0 to 4998 are one second apart,
        // and row 4999 lies 3600 s after row 4998.
        t += (r % 5000 == 4999) ? 3600 : 1;
        for (double& v : values) {
            state = state * 1664525u + 1013904223u;
            // The upper 16 bits minus 32768 span -32768 to 32767, so values run from -3276.8 to
            // 3276.7; e.g. a top half of 40000 gives 7232, stored as 723.2.
            const int count = static_cast<int>(state >> 16) - 32768;
            // Other bits of the same state choose ERR when they are a multiple of 50, about one
            // value in fifty.
            v = (state >> 8) % 50 == 0 ? kErrValue : count / 10.0;
        }
        store.appendRow(t, values, kChannels);
    }
    store.finishStatistics();
}

bool sameFiles(const fs::path& a, const fs::path& b) {
    // Different sizes end the comparison at once; with equal sizes both streams reach their end in
    // the same 1 MiB chunk, which ends the loop.
    if (fs::file_size(a) != fs::file_size(b))
        return false;
    std::ifstream fa(a, std::ios::binary);
    std::ifstream fb(b, std::ios::binary);
    std::vector<char> ba(1 << 20), bb(1 << 20);
    while (fa && fb) {
        fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
        fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
        // gcount is compared as well, so a short read on one side only counts as a difference.
        if (fa.gcount() != fb.gcount() ||
            std::memcmp(ba.data(), bb.data(), static_cast<size_t>(fa.gcount())) != 0)
            return false;
    }
    return true;
}

// A plain file sink without the atomic replace: the like-for-like opponent of fprintf.
class PlainFileSink : public ByteSink {
public:
    // When fopen fails, file_ stays null and every write and close returns false.
    explicit PlainFileSink(const fs::path& path) : file_(std::fopen(path.c_str(), "wb")) {}
    ~PlainFileSink() override { close(); }
    bool write(const void* data, size_t size) override {
        return file_ != nullptr && std::fwrite(data, 1, size, file_) == size;
    }
    bool close() {
        // close nulls file_, so the destructor's call after an explicit close does not fclose the
        // same stream twice.
        const bool ok = file_ != nullptr && std::fclose(file_) == 0;
        file_ = nullptr;
        return ok;
    }

private:
    std::FILE* file_;
};

bool benchSave(const fs::path& file, int rows) {
    // The baseline is read before the store exists, so the printed peak can be set against what
    // the process held before.
    const double baseline = peakMemoryMb();
    HistoryStore store;
    const DeviceParameterBlock params = benchParams(rows);
    auto start = Clock::now();
    // Building the store is timed apart from the save, which alone makes up the MB/s figure.
    fillStore(store, params, rows);
    const double build = secondsSince(start);
    start = Clock::now();
    const SaveStatus status = saveRecordFile(file, store, params);
    const double seconds = secondsSince(start);
    // file_size throws when the save left no file; the uncaught exception ends the child
    // abnormally, and inChild reports FAILED.
    const uint64_t size = fs::file_size(file);
    std::printf(
        "%-28s %8.3f s  %8.1f MB  %8.1f MB/s  peak %6.1f MB (baseline %.1f MB; store "
        "built in %.3f s)\n",
        "save record file (fsync)", seconds, megabytes(size), megabytes(size) / seconds,
        peakMemoryMb(), baseline, build);
    return status == SaveStatus::Saved;
}

bool benchOpen(const fs::path& file, int rows) {
    const double baseline = peakMemoryMb();
    HistoryStore store;
    DeviceParameterBlock params{};
    const auto start = Clock::now();
    // Only openRecordFile is timed; params is filled from the file.
    const OpenStatus status = openRecordFile(file, store, params);
    const double seconds = secondsSince(start);
    const uint64_t size = fs::file_size(file);
    std::printf(
        "%-28s %8.3f s  %8.1f MB  %8.1f MB/s  peak %6.1f MB (baseline %.1f MB; data "
        "%.1f MB)\n",
        "open record file", seconds, megabytes(size), megabytes(size) / seconds, peakMemoryMb(),
        baseline, rows * (kChannels + 1) * 8 / 1e6);
    // Success also requires the file to bring back exactly the number of rows benchSave wrote.
    return status == OpenStatus::Opened && store.sampleCount == rows;
}

// Writes the same export three ways: through the fast writer into a plain file, through the
// fprintf-per-value reference, and through saveHistory with its atomic replace. Success means all
// three are written and all produce identical bytes.
bool benchExport(const fs::path& file, const fs::path& dir, ExportFormat format) {
    const char* name = format == ExportFormat::Csv ? "csv" : "txt";
    HistoryStore store;
    DeviceParameterBlock params{};
    if (openRecordFile(file, store, params) != OpenStatus::Opened)
        return false;
    UnitTable units;
    const std::vector<ChannelRowTexts> texts =
        channelTableTexts(store, units, StatisticsFill::ZeroWhenNoValid);
    // currentTime is taken once and shared, so all three files carry the same save time; otherwise
    // the byte comparison could differ in the header line.
    const ExportSource source{store, params, texts, currentTime()};

    const fs::path fastPath = dir / (std::string("fast.") + name);
    auto start = Clock::now();
    PlainFileSink sink(fastPath);
    // close is inside the timing so the final flush counts. When writeTextExport fails, close is
    // skipped here and left to the destructor.
    const bool written = writeTextExport(sink, format, source) && sink.close();
    const double fast = secondsSince(start);

    const fs::path referencePath = dir / (std::string("reference.") + name);
    start = Clock::now();
    const bool referenceWritten = reference::writeExport(referencePath.c_str(), format, source);
    const double slow = secondsSince(start);

    const fs::path savedPath = dir / (std::string("saved.") + name);
    start = Clock::now();
    const SaveOutcome saved =
        saveHistory(savedPath.string(), format == ExportFormat::Csv ? 2 : 1, source);
    const double atomic = secondsSince(start);

    const bool identical = written && referenceWritten && sameFiles(fastPath, referencePath) &&
                           saved.status == SaveStatus::Saved && sameFiles(savedPath, fastPath);
    // The fast file's size is used for all three rates, since identical files have the same size.
    const double size = megabytes(fs::file_size(fastPath));
    std::printf("%s export %-19s%8.3f s  %8.1f MB  %8.1f MB/s\n", name, "(fast)", fast, size,
                size / fast);
    std::printf("%s export %-19s%8.3f s  %8.1f MB  %8.1f MB/s\n", name, "(fprintf per value)", slow,
                size, size / slow);
    std::printf("%s export %-19s%8.3f s  %8.1f MB  %8.1f MB/s\n", name, "(saved, fsync)", atomic,
                size, size / atomic);
    std::printf("%s export speed-up %.2fx, byte-identical: %s, peak %.1f MB\n", name, slow / fast,
                identical ? "yes" : "NO", peakMemoryMb());
    // Only the export files are removed; the record file stays for the next step.
    fs::remove(fastPath);
    fs::remove(referencePath);
    fs::remove(savedPath);
    return identical;
}

}  // namespace

int main(int argc, char** argv) {
    // "bench_history download": only the download from the paced emulator (DownloadBench.cpp).
    if (argc > 1 && std::strcmp(argv[1], "download") == 0)
        return durarodi::benchHistoryDownload() ? 0 : 1;
    // A non-numeric argument gives 0 from atoi and so exit code 64 below.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    fs::path dir;
    if (argc > 2) {
        dir = argv[2];
    } else {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/durarodi-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            return 2;
        dir = pattern;
    }
    // The row count is checked only after the directory is chosen or created.
    if (rows < 1)
        return 64;
    // TZ is printed because local-time conversion shapes the exported times.
    std::printf("history core: %d rows x %d channels, time zone %s, files in %s\n", rows, kChannels,
                std::getenv("TZ") ? std::getenv("TZ") : "(system)", dir.c_str());
    const fs::path file = dir / "bench.qd";
    // Each step runs in its own child and the && skips later steps after a failure; open and both
    // exports read the file that save wrote.
    bool ok = inChild("save", [&] { return benchSave(file, rows); });
    ok = ok && inChild("open", [&] { return benchOpen(file, rows); });
    ok = ok && inChild("txt", [&] { return benchExport(file, dir, ExportFormat::Text); });
    ok = ok && inChild("csv", [&] { return benchExport(file, dir, ExportFormat::Csv); });
    // The download is called before the && with ok, so it runs even when an earlier step failed.
    ok = durarodi::benchHistoryDownload() && ok;
    fs::remove(file);
    // The directory is removed only when this run created it with mkdtemp.
    if (argc <= 2)
        fs::remove(dir);
    return ok ? 0 : 1;
}
