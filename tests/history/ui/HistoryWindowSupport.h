// Helpers of the history window tests: a record set saved as a record file, a shown history
// window with a progress dialog, the user's answers set per test.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/ui/UiTestSupport.h"
#include "history/HistoryFixtures.h"
#include "history/RecordFile.h"
#include "history/ui/DownloadProgressDialog.h"
#include "history/ui/HistoryWindow.h"
#include "platform/LocalTime.h"
#include "settings/ProgramSettings.h"
#include "views/ui/UserChoices.h"
#include "widgets/MessageBox.h"

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace durarodi::testing {

// 2024-03-05 07:00:00 local time: the first row of every record set here.
inline int64_t firstRowTime() {
    return makeLocalTime(2024, 3, 5, 7, 0, 0);
}

// Channels 1 and 3 (indices 0 and 2) unless told, one row a minute from firstRowTime(). The
// first channel climbs 0.0, 0.1, ..., every other falls 50.0, 49.9, ... with ERR in row 1.
inline void makeRecordSet(HistoryStore& store, DeviceParameterBlock& params, int rows,
                          std::initializer_list<int> channelsOn = {0, 2}) {
    params = makeParams(channelsOn, 60, rows);
    store.clearStore(true);
    store.loadChannels(params);
    ASSERT_TRUE(store.prepareRows(rows));
    std::lock_guard guard(store.storeLock);
    std::vector<double> values(static_cast<size_t>(store.channelCount));
    for (int r = 0; r < rows; ++r) {
        for (size_t j = 0; j < values.size(); ++j)
            values[j] = j == 0 ? r / 10.0 : (r == 1 ? kErrValue : 50.0 - r / 10.0);
        store.appendRow(firstRowTime() + 60 * r, values.data(), store.channelCount);
    }
    store.finishStatistics();
}

// The record set of makeRecordSet saved as `name` in `dir`; returns the path.
inline std::string saveRecordSetFile(const QTemporaryDir& dir, const char* name, int rows,
                                     std::initializer_list<int> channelsOn = {0, 2}) {
    HistoryStore store;
    DeviceParameterBlock params{};
    makeRecordSet(store, params, rows, channelsOn);
    const std::string path = QDir(dir.path()).filePath(name).toStdString();
    EXPECT_EQ(saveRecordFile(path, store, params), SaveStatus::Saved);
    return path;
}

// A shown history window (1000 x 700) with its own progress dialog. The user's answers are
// reset before and after each test; messages are captured.
class HistoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUserChoices();
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<HistoryWindow>();
        progress = std::make_unique<DownloadProgressDialog>();
        window->setProgressDialog(progress.get());
        window->resize(1000, 700);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    }
    void TearDown() override {
        window.reset();
        progress.reset();
        resetUserChoices();
    }

    // Opens `path` through the open-file question.
    bool open(const std::string& path) {
        userChoices().openRecordFile = [path](QWidget*) { return QString::fromStdString(path); };
        const QString chosen = window->chooseRecordFile();
        const bool opened = !chosen.isEmpty() && window->openRecordFile(chosen);
        EXPECT_TRUE(waitIdle());
        return opened;
    }
    bool openRows(int rows, const char* name = "set.qd") {
        return open(saveRecordSetFile(dir, name, rows));
    }
    // Waits until no worker is at work.
    bool waitIdle() {
        return waitUntil([&] { return !window->workerBusy(); }, 20000);
    }

    QTemporaryDir dir;
    MessageCapture messages;
    std::unique_ptr<HistoryWindow> window;
    std::unique_ptr<DownloadProgressDialog> progress;
};

}  // namespace durarodi::testing
