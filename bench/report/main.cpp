// Report and curve print figures for a million rows of eight channels: seconds and bytes of the
// reduced curves beside the every-row way, and how many pixels of the pages rasterised at
// 300 dpi differ between the two.
//
// Usage: bench_report [rows] [repetitions]   (default 1000000 rows, 3 repetitions; medians)
#include <unistd.h>
#include <QGuiApplication>
#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "history/ChannelTexts.h"
#include "history/PdfReport.h"
#include "history/ui/PdfReportRenderer.h"
#include "views/PrintLayout.h"
#include "views/ui/CommandLinePrinter.h"

using namespace durarodi;
namespace fs = std::filesystem;

namespace {

// Eight channels, each filled with its own wave.
constexpr int kChannels = 8;

double medianSeconds(int runs, const std::function<void()>& work) {
    // Each run is timed separately and the middle one after sorting is kept: with 3 runs, the
    // second fastest. For an even count, the upper of the two middle values is kept. At least one
    // run is needed.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Slow waves with noise in tenths, an ERR reading in 20000 and a gap every ~50000 rows: a
// logger's day-long temperatures and humidities, many rows to a column of the output.
void fillStore(HistoryStore& store, DeviceParameterBlock& params, int rows) {
    // Fixed seeds, so both variants of the report and of the print are drawn from the same rows in
    // every run.
    std::mt19937 rng(2024);
    std::normal_distribution<double> noise(0.0, 0.6);
    std::uniform_int_distribution<int> chance(0, 19999);
    store.channels.assign(kChannels, ChannelRecord{});
    store.channelCount = kChannels;
    store.sampleTimes.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        store.sampleTimes[static_cast<size_t>(r)] = 1700000000 + 60LL * r + (r / 50000) * 3600;
    for (int r = 50000; r < rows; r += 50000)
        store.breakpoints.push_back(r);
    for (int j = 0; j < kChannels; ++j) {
        ChannelRecord& c = store.channels[static_cast<size_t>(j)];
        c.channelNumber = j;
        c.unitCode = 1;
        c.rangeLower = c.displayLower = -40;
        c.rangeUpper = c.displayUpper = 85;
        c.alarmLower = -10;
        c.alarmUpper = 60;
        c.samples.resize(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            // A period of 1440 rows is one day at 60 s a row; each channel gets its own phase j
            // and an offset of 3 j, so with the noise channel 0 swings roughly between 5 and 35.
            const double wave = 20 + 15 * std::sin(r * 2 * M_PI / 1440.0 + j) + 3 * j;
            const double v = std::round((wave + noise(rng)) * 10) / 10;
            // chance yields 0 to 19999, so one reading in 20000 becomes ERR.
            c.samples[static_cast<size_t>(r)] = chance(rng) == 0 ? kErrValue : v;
        }
        c.validCount = rows;
    }
    store.sampleCount = rows;
    // The view covers every row.
    store.viewFirst = 0;
    store.viewLast = rows - 1;
    params = DeviceParameterBlock{};
    std::memcpy(params.serialNumber, "BENCH001", 8);
}

// Every channel gets the same type, unit and alarm texts; the other columns stay empty strings.
std::vector<ChannelRowTexts> tableTexts(const HistoryStore& store) {
    std::vector<ChannelRowTexts> texts;
    for (const ChannelRecord& c : store.channels) {
        ChannelRowTexts t{};
        t[kColumnChannel] = channelNameText(c.channelNumber);
        t[kColumnType] = "温度";
        t[kColumnUnit] = "℃";
        t[kColumnAlarmUpper] = "60.0";
        t[kColumnAlarmLower] = "-10.0";
        texts.push_back(t);
    }
    return texts;
}

uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    // The error_code overload turns a missing file into size 0 instead of an exception.
    const uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// Rasterises every page at 300 dpi in grey (pdftoppm) and compares the two documents pixel by
// pixel. Returns the share of differing pixels, or a negative value when they cannot be read.
std::vector<unsigned char> readPgm(const std::string& path, int& w, int& h) {
    // Reads a binary PGM of one byte per pixel: the header "P5 width height maxval", then the
    // single whitespace byte consumed by get(). Gives an empty vector when the magic is not P5 or
    // the pixel data is short.
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> w >> h >> maxValue;
    in.get();
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return magic == "P5" && in ? pixels : std::vector<unsigned char>{};
}

// share -1 marks a comparison that could not be made; printRow then shows -100 %.
struct Difference {
    double share = -1;
    long long pixels = 0, differing = 0;
};

Difference compareRasters(const std::string& a, const std::string& b, const std::string& dir) {
    Difference d;
    // The two PDFs go to pages prefixed "a" and "b" in dir; the paths are single-quoted for the
    // shell, and a nonzero exit of pdftoppm leaves share at -1.
    for (const auto& [pdf, prefix] : {std::pair{a, dir + "/a"}, std::pair{b, dir + "/b"}}) {
        const std::string command = "pdftoppm -r 300 -gray '" + pdf + "' '" + prefix + "'";
        if (std::system(command.c_str()) != 0)
            return d;
    }
    // Pages are counted up from 1 until neither naming finds a file.
    for (int page = 1;; ++page) {
        const std::string suffix = "-" + std::to_string(page) + ".pgm";
        std::string pa = dir + "/a" + suffix, pb = dir + "/b" + suffix;
        if (!fs::exists(pa)) {
            // pdftoppm pads the page number when there are ten pages or more.
            pa = dir + "/a-0" + std::to_string(page) + ".pgm";
            pb = dir + "/b-0" + std::to_string(page) + ".pgm";
            if (!fs::exists(pa))
                break;
        }
        int wa = 0, ha = 0, wb = 0, hb = 0;
        const std::vector<unsigned char> x = readPgm(pa, wa, ha);
        const std::vector<unsigned char> y = readPgm(pb, wb, hb);
        // Unreadable pages or pages of different sizes abandon the whole comparison with share -1,
        // even after earlier pages were counted.
        if (x.empty() || wa != wb || ha != hb)
            return d;
        d.pixels += static_cast<long long>(x.size());
        for (size_t i = 0; i < x.size(); ++i)
            d.differing += x[i] != y[i];
    }
    // The share is taken over all pages together; with no page read it stays -1.
    d.share = d.pixels > 0 ? static_cast<double>(d.differing) / static_cast<double>(d.pixels) : -1;
    return d;
}

// The speed-up is every-row time over reduced time; the size ratio divides by at least 1, since
// sizeOf gives 0 for a missing file.
void printRow(const char* what, double reducedSeconds, uintmax_t reducedBytes, double everySeconds,
              uintmax_t everyBytes, const Difference& d) {
    std::printf(
        "%-12s reduced %8.3f s %12ju bytes | every row %8.3f s %12ju bytes | %.2fx "
        "faster, %.1fx smaller | raster 300 dpi: %lld of %lld pixels differ (%.4f %%)\n",
        what, reducedSeconds, reducedBytes, everySeconds, everyBytes, everySeconds / reducedSeconds,
        static_cast<double>(everyBytes) / static_cast<double>(std::max<uintmax_t>(reducedBytes, 1)),
        d.differing, d.pixels, d.share * 100);
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    // Qt gets its own arguments forcing the offscreen platform, so no display is needed; qtArgc
    // and qtArgv must outlive the application object, which keeps references to them.
    int qtArgc = 3;
    char name[] = "bench_report", option[] = "-platform", platform[] = "offscreen";
    char* qtArgv[] = {name, option, platform, nullptr};
    QGuiApplication application(qtArgc, qtArgv);

    // The process id in the name keeps simultaneous runs from sharing a directory.
    const fs::path dir = fs::temp_directory_path() / ("bench-report-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    HistoryStore store;
    DeviceParameterBlock params{};
    fillStore(store, params, rows);
    const std::vector<ChannelRowTexts> texts = tableTexts(store);
    std::printf("%d rows x %d channels, median of %d runs each\n", rows, kChannels, runs);

    // The report: operations built, rendered by QPdfWriter and saved atomically.
    PdfReportRenderer renderer;
    // A fixed save time, so the two PDFs differ only in how many rows the curves draw.
    const ReportSource source{store, params, texts, 1700000000};
    const std::string reducedPdf = (dir / "report-reduced.pdf").string();
    const std::string everyPdf = (dir / "report-every.pdf").string();
    const double reducedReport = medianSeconds(
        runs, [&] { savePdfReport(reducedPdf, source, renderer, ReportCurveRows::Reduced); });
    const double everyReport = medianSeconds(
        runs, [&] { savePdfReport(everyPdf, source, renderer, ReportCurveRows::EveryRow); });
    // Separate subdirectories keep the page images of the report and of the print apart; they are
    // removed with the rest of dir.
    fs::create_directories(dir / "r");
    printRow("report", reducedReport, sizeOf(reducedPdf), everyReport, sizeOf(everyPdf),
             compareRasters(reducedPdf, everyPdf, (dir / "r").string()));

    // The curve print (one chart per channel, four pages) into a PDF printer at 1200 dpi.
    PrintRows printed{0, rows - 1};
    // Statistics for the printed range are computed before the content that refers to it is built.
    computePrintStatistics(store, printed.first, printed.last);
    const PrintContent content{store, params, texts, printed, 1700000000};
    const std::string reducedPrint = (dir / "print-reduced.pdf").string();
    const std::string everyPrint = (dir / "print-every.pdf").string();
    const double reducedSeconds = medianSeconds(runs, [&] {
        // The two print calls differ only in the output path and in PrintCurveRows.
        printWithoutDialog({"", reducedPrint}, content, PrintJobKind::Curve, true, 0, 0,
                           PrintCurveRows::Reduced);
    });
    const double everySeconds = medianSeconds(runs, [&] {
        printWithoutDialog({"", everyPrint}, content, PrintJobKind::Curve, true, 0, 0,
                           PrintCurveRows::EveryRow);
    });
    fs::create_directories(dir / "p");
    printRow("curve print", reducedSeconds, sizeOf(reducedPrint), everySeconds, sizeOf(everyPrint),
             compareRasters(reducedPrint, everyPrint, (dir / "p").string()));
    // With BENCH_REPORT_KEEP set, the PDFs and page images stay for inspection.
    if (std::getenv("BENCH_REPORT_KEEP") == nullptr)
        fs::remove_all(dir);
    else
        std::printf("pages kept in %s\n", dir.c_str());
    return 0;
}
