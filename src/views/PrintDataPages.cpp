// Data page drawing: the header row and 50 clipped rows a page.
#include "views/PrintDataPages.h"

#include <algorithm>

#include "history/DateTimeText.h"
#include "history/NumberText.h"

namespace durarodi {
namespace {

// Every header and data cell on these pages is drawn with this one style.
const TextStyle kBlackText{0x000000, 0xFFFFFF, false};

}  // namespace

bool printDataPages(PrintTarget& target, const PrintContent& content, int fromPage, int toPage,
                    bool startWithNewPage) {
    const HistoryStore& store = content.store;
    const PageMetrics m = target.metrics();
    const int W = m.width, V = m.height;
    // The page height is split into 51 equal rows: the header plus up to kRowsPerDataPage data
    // rows. For example, V = 5100 gives 100-pixel rows, and data row i starts at (i + 1) * 100.
    // Integer division can leave up to 50 pixels unused at the bottom.
    const int rowHeight = V / 51;
    const int numberLeft = W / 12;
    // For example, W = 4800 gives numberLeft 400, numberRight 400 + 400 * 3 / 5 = 640 and
    // timeRight 640 + 80 + 800 = 1520. The first channel then has its header cell at 1520..1920
    // and its value cell at 1600..1920.
    const int numberRight = numberLeft + (W / 12) * 3 / 5;
    const int timeRight = numberRight + W / 60 + W / 6;
    // A negative channelCount counts as 0, and the count never exceeds store.channels, so
    // store.channels[j] below stays in range.
    const size_t channels =
        std::min(static_cast<size_t>(std::max(store.channelCount, 0)), store.channels.size());
    // The range is also limited to the store's last row, so a range reaching past sampleCount
    // prints only the rows that exist.
    const int last = std::min(content.rows.last, store.sampleCount - 1);
    DateTimeText times;
    char text[kOneDecimalBufferSize];
    for (int page = fromPage; page <= toPage; ++page) {
        // The first page goes on the page the target already shows unless something was printed
        // before. If newPage fails, the later pages are left undrawn.
        if ((page > fromPage || startWithNewPage) && !target.newPage())
            return false;
        // The canvas is fetched after newPage for each page.
        Canvas& canvas = target.canvas();
        canvas.drawTextClipped({numberLeft, 0, numberRight - numberLeft, rowHeight}, "序号",
                               kBlackText);
        canvas.drawTextClipped({numberRight, 0, timeRight - numberRight, rowHeight}, "时间",
                               kBlackText);
        int edge = timeRight;
        for (size_t j = 0; j < channels; ++j) {
            // A channel with no table row gets an empty title, but its W/12 header cell is still
            // used so the headers stay above their value columns.
            const ChannelRowTexts* t =
                j < content.channelTexts.size() ? &content.channelTexts[j] : nullptr;
            const std::string title = t ? (*t)[kColumnChannel] + (*t)[kColumnUnit] : "";
            canvas.drawTextClipped({edge, 0, W / 12, rowHeight}, title, kBlackText);
            edge += W / 12;
        }
        // Page p starts kRowsPerDataPage * (p - 1) rows after rows.first. For example, first = 120
        // and page 3 cover rows 220..269.
        const int firstRow = content.rows.first + kRowsPerDataPage * (page - 1);
        for (int i = 0; i < kRowsPerDataPage && firstRow + i <= last; ++i) {
            const int r = firstRow + i;
            // A negative row is skipped but still uses its slot i, so the rows after it keep their
            // vertical positions.
            if (r < 0)
                continue;
            const int top = (i + 1) * rowHeight;
            canvas.drawTextClipped({numberLeft, top, numberRight - numberLeft, rowHeight},
                                   std::to_string(r + 1), kBlackText);
            const size_t length = times.format(store.sampleTimes[static_cast<size_t>(r)], text);
            canvas.drawTextClipped({numberRight, top, timeRight - numberRight, rowHeight},
                                   std::string_view(text, length), kBlackText);
            int right = timeRight;
            for (size_t j = 0; j < channels; ++j) {
                const std::vector<double>& samples = store.channels[j].samples;
                const CanvasRect cell{right + W / 60, top, W / 12 - W / 60, rowHeight};
                // The edge advances before the size check, so a channel with fewer samples leaves
                // a blank cell and the columns after it stay aligned.
                right += W / 12;
                if (static_cast<size_t>(r) >= samples.size())
                    continue;
                canvas.drawTextClipped(cell, sampleValueText(samples[static_cast<size_t>(r)]),
                                       kBlackText);
            }
        }
    }
    return true;
}

}  // namespace durarodi
