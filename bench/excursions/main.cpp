// Excursion statistics for a million rows of eight channels (four in ℃ with their alarms on,
// two in ℉, two in %RH) beside the cheapest pass that reads the same rows once (valid count,
// sum, minimum and maximum per channel) and beside opening the record file that holds them.
// All three are timed in the same run with the same repetitions; each figure is the median.
//
// Usage: bench_excursions [rows] [repetitions]   (default 1000000 rows, 11 repetitions)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "device/DeviceParameterBlock.h"
#include "history/ExcursionStatistics.h"
#include "history/HistoryStore.h"
#include "history/RecordFile.h"
#include "settings/UnitTable.h"

using namespace durarodi;
namespace fs = std::filesystem;

namespace {

constexpr int kChannels = 8;

double medianSeconds(int runs, const std::function<void()>& work) {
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

// Day-long waves in tenths with noise that cross the alarm limits now and then, an ERR reading
// in 20000 rows and a gap every 50000 rows.
void fillStore(HistoryStore& store, DeviceParameterBlock& params, int rows) {
    params = DeviceParameterBlock{};
    params.channelMask = params.enabledChannels = 0xFF;
    putBe32(params.recordInterval, 60);
    for (int c = 0; c < kChannels; ++c) {
        params.channelType[c] = c < 6 ? 1 : 2;
        params.channelUnit[c] = c < 4 ? 1 : c < 6 ? 32 : 4;
        params.alarmEnabled[c] = c < 6 ? 1 : 0;
        const bool fahrenheit = c == 4 || c == 5;
        putLe16s(params.alarmLower[c], fahrenheit ? 356 : 20);
        putLe16s(params.alarmUpper[c], fahrenheit ? 464 : 80);
        putLe16s(params.rangeLower[c], -400);
        putLe16s(params.rangeUpper[c], 1850);
    }
    deriveChannelList(params);
    putBe32(params.capacity, static_cast<uint32_t>(rows));

    std::mt19937 rng(2024);
    std::normal_distribution<double> noise(0.0, 0.4);
    std::uniform_int_distribution<int> chance(0, 19999);
    store.loadChannels(params);
    store.prepareRows(rows);
    std::vector<double> values(kChannels);
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < kChannels; ++j) {
            const double base = j < 4 ? 5.0 : j < 6 ? 41.0 : 60.0;
            const double swing = j < 4 ? 3.5 : j < 6 ? 6.0 : 15.0;
            const double wave = base + swing * std::sin(r * 2 * M_PI / 1440.0 + j);
            const double v = std::round((wave + noise(rng)) * 10) / 10;
            values[static_cast<size_t>(j)] = chance(rng) == 0 ? kErrValue : v;
        }
        store.appendRow(1700000000 + 60LL * r + (r / 50000) * 3600, values.data(), kChannels);
    }
    store.finishStatistics();
}

// Reads every row of every channel once: what any statistics pass has to pay at least.
double readRowsOnce(const HistoryStore& store) {
    double total = 0;
    for (const ChannelRecord& c : store.channels) {
        const double* v = c.samples.data();
        int valid = 0;
        double sum = 0, low = 0, high = 0;
        for (int r = store.viewFirst; r <= store.viewLast; ++r) {
            if (v[r] == kErrValue)
                continue;
            low = valid == 0 ? v[r] : std::min(low, v[r]);
            high = valid == 0 ? v[r] : std::max(high, v[r]);
            sum += v[r];
            ++valid;
        }
        total += sum + low + high + valid;
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 11;
    HistoryStore store;
    DeviceParameterBlock params{};
    fillStore(store, params, rows);
    UnitTable units;

    const fs::path file = fs::temp_directory_path() / "bench-excursions.qd";
    if (saveRecordFile(file.string(), store, params) != SaveStatus::Saved) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }

    volatile double sink = 0;
    const double readOnce = medianSeconds(runs, [&] { sink = sink + readRowsOnce(store); });
    int events = 0;
    const double statistics = medianSeconds(runs, [&] {
        const std::vector<ChannelExcursions> table =
            excursionStatistics(store, params, units, viewRowWindow(store));
        events = 0;
        for (const ChannelExcursions& c : table)
            events += c.events;
        sink = sink + table.front().meanKinetic.value_or(0);
    });
    const double open = medianSeconds(runs, [&] {
        HistoryStore opened;
        DeviceParameterBlock openedParams{};
        if (openRecordFile(file.string(), opened, openedParams) != OpenStatus::Opened)
            std::abort();
    });
    fs::remove(file);

    std::printf("rows %d, channels %d, repetitions %d (medians), excursion events %d\n", rows,
                kChannels, runs, events);
    std::printf("read the rows once     %8.2f ms\n", readOnce * 1e3);
    std::printf("excursion statistics   %8.2f ms  (%.2f x reading the rows once)\n",
                statistics * 1e3, statistics / readOnce);
    std::printf("open the record file   %8.2f ms\n", open * 1e3);
    return 0;
}
