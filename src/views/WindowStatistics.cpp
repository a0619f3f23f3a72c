// Window statistics over viewFirst..viewLast, read through the block index where there is one.
#include "views/WindowStatistics.h"

#include <algorithm>

#include "views/ChartFrame.h"

namespace durarodi {

std::vector<StatisticsTexts> recomputeWindowStatistics(HistoryStore& store,
                                                       const MinMaxIndex* index) {
    // The channel count is limited by channelCount, the channel vector and kMaxChannels, whichever
    // is smallest.
    const int channels =
        std::min({store.channelCount, static_cast<int>(store.channels.size()), kMaxChannels});
    const MinMaxIndex plain;  // never current: reads the rows
    const MinMaxIndex& reader = index != nullptr ? *index : plain;
    for (int j = 0; j < channels; ++j) {
        ChannelRecord& c = store.channels[static_cast<size_t>(j)];
        // The window's end is limited by each channel's own sample count, so channels with fewer
        // samples are summarised over fewer rows.
        const int rows = std::min(store.sampleCount, static_cast<int>(c.samples.size()));
        const int first = std::max(store.viewFirst, 0);
        const int last = std::min(store.viewLast, rows - 1);
        const SampleSummary s = reader.summarise(store, j, first, last);
        c.validCount = static_cast<int>(s.validCount);
        if (s.validCount > 0) {
            c.maxValue = s.validMax;
            c.minValue = s.validMin;
            // The mean is the sum over the valid count. For example, sum 15 over 3 valid samples
            // gives 5.
            c.avgValue = s.validSum / static_cast<double>(s.validCount);
        } else {
            c.maxValue = c.minValue = c.avgValue = 0;
        }
    }
    return windowStatisticsTexts(store);
}

std::vector<StatisticsTexts> windowStatisticsTexts(const HistoryStore& store) {
    const int channels = std::min<int>(store.channelCount, static_cast<int>(store.channels.size()));
    // One entry is made per channel, and a negative count gives an empty vector. Channels with no
    // valid sample keep their three empty texts.
    std::vector<StatisticsTexts> texts(static_cast<size_t>(std::max(channels, 0)));
    for (int j = 0; j < channels; ++j) {
        const ChannelRecord& c = store.channels[static_cast<size_t>(j)];
        if (c.validCount >= 1)
            texts[static_cast<size_t>(j)] = {formatValue(c.maxValue), formatValue(c.minValue),
                                             formatValue(c.avgValue)};
    }
    return texts;
}

}  // namespace durarodi
