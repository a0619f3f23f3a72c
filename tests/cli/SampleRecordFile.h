// A record file for the command line's report and print tests: three channels of known rows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "history/HistoryFixtures.h"
#include "history/RecordFile.h"
#include "platform/LocalTime.h"

namespace durarodi::testing_support {

// The time of row r: 2024-03-05 07:00:00 local time plus r minutes.
inline int64_t sampleRowTime(int r) {
    return makeLocalTime(2024, 3, 5, 7, 0, 0) + 60 * r;
}

// Channels 通道1, 通道3 and 通道4; row r reads r/10, 50 - r/10 (ERR in row 1) and 20.
inline void writeSampleRecordFile(const std::string& path, int rows) {
    const DeviceParameterBlock params = testing::makeParams({0, 2, 3}, 60, rows);
    HistoryStore store;
    store.loadChannels(params);
    ASSERT_TRUE(store.prepareRows(rows));
    for (int r = 0; r < rows; ++r) {
        const double values[3] = {r / 10.0, r == 1 ? kErrValue : 50 - r / 10.0, 20};
        store.appendRow(sampleRowTime(r), values, 3);
    }
    store.finishStatistics();
    ASSERT_EQ(saveRecordFile(path, store, params), SaveStatus::Saved);
}

}  // namespace durarodi::testing_support
