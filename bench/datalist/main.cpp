// Data list figures: the history window's list showing a window of a million rows (8 channels):
// time from publishing the window to the first painted list, scrolling, and memory beside the
// store's own. Then the same record set as a record file opened into the window, and how long
// the UI thread went without handling its events meanwhile.
//   bench_datalist [rows]   (default 1000000; runs on the offscreen platform unless told)
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "history/RecordFile.h"
#include "history/ui/HistoryWindow.h"
#include "views/ui/DataListModel.h"
#include "views/ui/UserChoices.h"

using namespace durarodi;

namespace {

constexpr int kChannels = 8;

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Resident set size of this process in bytes (VmRSS of /proc/self/status).
long long residentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atoll(line.c_str() + 6) * 1024;
    return 0;
}

double mib(long long bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Rows ten seconds apart; values in tenths, an ERR reading every 997 rows.
void fillStore(HistoryStore& store, int rows) {
    std::lock_guard guard(store.storeLock);
    store.channels.assign(kChannels, ChannelRecord{});
    store.channelCount = kChannels;
    store.sampleTimes.resize(static_cast<size_t>(rows));
    for (int j = 0; j < kChannels; ++j) {
        store.channels[static_cast<size_t>(j)].channelNumber = j;
        store.channels[static_cast<size_t>(j)].unitCode = 1;
        store.channels[static_cast<size_t>(j)].samples.resize(static_cast<size_t>(rows));
    }
    for (int r = 0; r < rows; ++r) {
        const auto i = static_cast<size_t>(r);
        store.sampleTimes[i] = 1700000000LL + 10LL * r;
        for (int j = 0; j < kChannels; ++j)
            store.channels[static_cast<size_t>(j)].samples[i] =
                (r + j) % 997 == 0 ? kErrValue : ((r * 7 + j * 13) % 2000) / 10.0;
    }
    store.sampleCount = rows;
    store.viewFirst = 0;
    store.viewLast = rows - 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;

    HistoryWindow window;
    window.resize(1200, 800);
    window.show();
    window.showPage(1);
    QApplication::processEvents();
    QTableView* view = window.dataListView();
    DataListModel* model = window.dataList();

    const long long beforeStore = residentBytes();
    fillStore(window.store(), rows);
    const long long afterStore = residentBytes();
    model->buildColumns();

    // The worker's publishing step (a model reset on the UI thread) and the paint that follows.
    const double firstPaint = millisecondsOf([&] {
        model->showWindow(0, rows - 1);
        view->viewport()->repaint();
    });
    // A window of more than DataListModel::kPublishStep rows arrives in steps, one per turn of
    // the event loop: the longest step is what the user feels.
    double longestStep = 0;
    const double wholeWindow = millisecondsOf([&] {
        while (model->publishing())
            longestStep = std::max(longestStep, millisecondsOf([] {
                                       QApplication::processEvents(QEventLoop::AllEvents);
                                   }));
    });
    const long long afterList = residentBytes();

    double bestRepublish = 1e300;
    for (int i = 0; i < 5; ++i) {
        model->clearRows();
        view->viewport()->repaint();
        bestRepublish = std::min(bestRepublish, millisecondsOf([&] {
                                     model->showWindow(0, rows - 1);
                                     view->viewport()->repaint();
                                 }));
        while (model->publishing())
            QApplication::processEvents(QEventLoop::AllEvents);
    }
    const double scrollEnd = millisecondsOf([&] {
        view->scrollToBottom();
        view->viewport()->repaint();
    });
    const double scrollMiddle = millisecondsOf([&] {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        view->viewport()->repaint();
    });
    const long long afterScroll = residentBytes();

    const long long storeOwn =
        static_cast<long long>(rows) * static_cast<long long>(sizeof(int64_t) + kChannels * 8);
    std::printf("data list: %d rows x %d channels, view %d x %d, %d rows visible\n", rows,
                kChannels, view->viewport()->width(), view->viewport()->height(),
                view->viewport()->height() / view->verticalHeader()->defaultSectionSize());
    std::printf("  publish window + first paint   %8.2f ms (target < 50 ms)\n", firstPaint);
    std::printf("  rest of the window in steps    %8.2f ms, longest step %.2f ms\n", wholeWindow,
                longestStep);
    std::printf("  same, best of 5 again          %8.2f ms\n", bestRepublish);
    std::printf("  scroll to the last row + paint %8.2f ms\n", scrollEnd);
    std::printf("  scroll to the middle + paint   %8.2f ms\n", scrollMiddle);
    std::printf("  store's own arrays             %8.1f MiB (resident growth %.1f MiB)\n",
                mib(storeOwn), mib(afterStore - beforeStore));
    std::printf(
        "  list on top of the store       %8.1f MiB after the first paint, %.1f MiB after "
        "scrolling (%.1f%% of the store)\n",
        mib(afterList - afterStore), mib(afterScroll - afterStore),
        100.0 * static_cast<double>(afterScroll - afterStore) / static_cast<double>(storeOwn));
    std::printf("  last row shown: %s | %s\n", model->cellText(rows - 1, 0).toStdString().c_str(),
                model->cellText(rows - 1, 1).toStdString().c_str());

    // Opening the record file: the file is read on a thread of its own; a 5 ms timer on the UI
    // thread shows the longest time the window went without handling events.
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("million.qd").toStdString();
    DeviceParameterBlock params{};
    params.channelMask = 0xFF;
    params.enabledChannels = 0xFF;
    deriveChannelList(params);
    putBe32(params.recordInterval, 10);
    window.showPage(0);
    const double saveMs = millisecondsOf([&] {
        if (saveRecordFile(path, window.store(), params) != SaveStatus::Saved)
            std::printf("  saving the record file failed\n");
    });
    userChoices().openRecordFile = [&](QWidget*) { return QString::fromStdString(path); };
    // Each open replaces the record set shown before (the same rows): the old one is freed too.
    constexpr int kOpens = 5;
    std::vector<double> gaps, opens;
    bool opened = true;
    for (int round = 0; round < kOpens; ++round) {
        double longestGap = 0;
        int ticks = 0;
        auto lastTick = std::chrono::steady_clock::now();
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const auto now = std::chrono::steady_clock::now();
            longestGap = std::max(
                longestGap, std::chrono::duration<double, std::milli>(now - lastTick).count());
            lastTick = now;
            ++ticks;
        });
        double openMs = 0;
        QTimer::singleShot(0, [&] {
            lastTick = std::chrono::steady_clock::now();
            ticker.start();
            openMs = millisecondsOf(
                [&] { opened = window.openRecordFile(window.chooseRecordFile()) && opened; });
            // Until the data list is whole and one more tick, so the steps after the read count.
            while (model->publishing())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const int seen = ticks;
            while (ticks == seen)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            ticker.stop();
            QApplication::quit();
        });
        QApplication::exec();
        gaps.push_back(longestGap);
        opens.push_back(openMs);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("record file of the same rows: %.1f MiB\n",
                mib(static_cast<long long>(recordFileSize(rows, kChannels, 0))));
    std::printf("  saved through the store's writer %8.1f ms\n", saveMs);
    std::printf(
        "  opened into the window           %8.1f ms (%s), read on a worker; median of %d\n",
        median(opens), opened ? "shown" : "refused", kOpens);
    std::printf(
        "  longest UI thread gap meanwhile  %8.1f ms median, %.1f ms worst (target < 50 ms;\n"
        "                                   read, chart index, tables, first chart draw, list)\n",
        median(gaps), *std::max_element(gaps.begin(), gaps.end()));

    return 0;
}
