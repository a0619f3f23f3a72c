// Text and CSV export: GBK header lines, then the rows formatted by hand into a large buffer.
#include "history/TextExport.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "history/DateTimeText.h"
#include "history/NumberText.h"
#include "history/RecordFile.h"
#include "platform/LocalTime.h"
#include "platform/TextCodec.h"

namespace durarodi {
namespace {

// Writes the view window of a history store as tab-separated text or CSV. headerText builds the
// four header lines from the store, the parameter block and the channel-table texts; they are
// converted with utf8ToGbk. writeRows formats each row by hand into a one-megabyte buffer and
// hands it to the sink whenever it nears full. A Layout supplies each format's labels and
// separators. saveHistory picks the format and path from the dialog's filter index, passes record
// files to saveRecordFile, and writes the others through AtomicFileWriter.
constexpr size_t kRowBufferSize = size_t{1} << 20;
// Longest row: index, time, and per channel a separator and the longest "%.1f".
constexpr size_t kMaxRowBytes =
    16 + kDateTimeBufferSize + kMaxChannels * (2 + kOneDecimalBufferSize) + 2;

// The separators of the two formats.
struct Layout {
    const char* savedAt;  // line 1 label
    const char* device;   // line 2 labels
    const char* rowCount;
    const char* startTime;
    const char* endTime;
    const char* type;  // line 3 labels
    const char* unit;
    const char* maximum;
    const char* minimum;
    const char* average;
    const char* alarmUpper;
    const char* alarmLower;
    const char* header;      // line 4 start
    const char* headerCell;  // before each channel title
    const char* firstValue;  // before the first value of a row
    const char* nextValue;   // before each further value
    const char* field;       // between index and time
};

constexpr Layout kTextLayout{"文件保存时间：",
                             "设备号：",
                             "\t数据条数：",
                             "\t数据开始时间：",
                             "\t数据结束时间：",
                             "，类型：",
                             "，单位：",
                             "，最大值：",
                             "，最小值：",
                             "，平均值：",
                             "，报警上限：",
                             "，报警下限：",
                             "序号\t\t时间\t",
                             "\t",
                             "\t",
                             "\t\t",
                             "\t"};

constexpr Layout kCsvLayout{"文件保存时间：,",
                            "设备号：,",
                            ",数据条数：,",
                            ",数据开始时间：,",
                            ",数据结束时间：,",
                            ",类型：,",
                            ",单位：,",
                            ",最大值：,",
                            ",最小值：,",
                            ",平均值：,",
                            ",报警上限：,",
                            ",报警下限：,",
                            "序号,时间",
                            ",",
                            ",",
                            ",",
                            ","};

constexpr const char* kLineEnd = "\r\n";

// Lines 1 to 4, in UTF-8.
std::string headerText(const Layout& l, const ExportSource& source) {
    const HistoryStore& store = source.store;
    // row() clamps a view end into 0..sampleCount-1, so the time lookups stay inside the array;
    // the callers ensure sampleCount is at least 1 first.
    const int last = store.sampleCount - 1;
    const auto row = [&](int r) { return static_cast<size_t>(std::clamp(r, 0, last)); };
    std::string text;
    text += l.savedAt + formatDateTime(source.savedAt) + kLineEnd;
    text += l.device + deviceNumberText(source.params);
    // The count is taken from the view bounds as they stand: a view of rows 10..19 gives 10.
    text += l.rowCount + std::to_string(store.viewLast - store.viewFirst + 1);
    text += l.startTime + formatDateTime(store.sampleTimes[row(store.viewFirst)]);
    text += l.endTime + formatDateTime(store.sampleTimes[row(store.viewLast)]) + kLineEnd;
    // One line per channel-table row, taking its cells in table order.
    for (const ChannelRowTexts& c : source.channelTexts) {
        text += c[kColumnChannel] + l.type + c[kColumnType] + l.unit + c[kColumnUnit] + l.maximum +
                c[kColumnMaximum] + l.minimum + c[kColumnMinimum] + l.average + c[kColumnAverage] +
                l.alarmUpper + c[kColumnAlarmUpper] + l.alarmLower + c[kColumnAlarmLower] +
                kLineEnd;
    }
    text += l.header;
    for (const ChannelRowTexts& c : source.channelTexts)
        text += l.headerCell + channelColumnTitle(c[kColumnChannel], c[kColumnUnit]);
    text += kLineEnd;
    return text;
}

// Copies without the terminator and returns the new end; the caller's buffer margin guarantees
// room.
char* append(char* p, const char* text) {
    const size_t n = std::strlen(text);
    std::memcpy(p, text, n);
    return p + n;
}

// Line 5 for every row of the view window.
bool writeRows(ByteSink& sink, const Layout& l, const HistoryStore& store) {
    const int first = std::max(store.viewFirst, 0);
    // The window is clipped to existing rows; when first ends up beyond last, no row is written
    // and the function returns true.
    const int last = std::min(store.viewLast, store.sampleCount - 1);
    // At most kMaxChannels columns, matching the fixed pointer array below.
    const size_t channelCount = std::min<size_t>(store.channels.size(), kMaxChannels);
    const double* samples[kMaxChannels] = {};
    for (size_t j = 0; j < channelCount; ++j)
        samples[j] = store.channels[j].samples.data();

    std::vector<char> buffer(kRowBufferSize);
    char* const begin = buffer.data();
    // p is below flushAt when a row starts, so at least kMaxRowBytes remain and even the longest
    // row fits before the check flushes.
    char* const flushAt = begin + kRowBufferSize - kMaxRowBytes;
    char* p = begin;
    DateTimeText times;
    for (int r = first; r <= last; ++r) {
        // 16 bytes bound the index; an int never needs more than 11 characters.
        p = std::to_chars(p, p + 16, r).ptr;
        p = append(p, l.field);
        p += times.format(store.sampleTimes[static_cast<size_t>(r)], p);
        for (size_t j = 0; j < channelCount; ++j) {
            p = append(p, j == 0 ? l.firstValue : l.nextValue);
            const double value = samples[j][r];
            // The sample is compared exactly with kErrValue, and such a sample prints as ERR
            // instead of a number.
            if (value == kErrValue) {
                std::memcpy(p, "ERR", 3);
                p += 3;
            } else {
                p += formatOneDecimal(value, p);
            }
        }
        *p++ = '\r';
        *p++ = '\n';
        if (p >= flushAt) {
            if (!sink.write(begin, static_cast<size_t>(p - begin)))
                return false;
            p = begin;
        }
    }
    // The last partial buffer is written; an empty buffer skips the sink.
    return p == begin || sink.write(begin, static_cast<size_t>(p - begin));
}

// Every channel's samples and the times must cover sampleCount, so any clamped row index is valid
// in headerText and writeRows.
bool rowsPresent(const HistoryStore& store) {
    if (store.sampleCount < 1 || store.sampleTimes.size() < static_cast<size_t>(store.sampleCount))
        return false;
    return std::all_of(store.channels.begin(), store.channels.end(), [&](const ChannelRecord& c) {
        return c.samples.size() >= static_cast<size_t>(store.sampleCount);
    });
}

}  // namespace

bool hasDataToSave(const HistoryStore& store) {
    return store.channelCount >= 1 && store.sampleCount >= 1;
}

// Any index other than 2 or 3, such as 0 or 4, means Text.
ExportFormat exportFormatOf(int filterIndex) {
    switch (filterIndex) {
        case 2:
            return ExportFormat::Csv;
        case 3:
            return ExportFormat::RecordFile;
        default:
            return ExportFormat::Text;
    }
}

std::string exportSavePath(const std::string& typedPath, int filterIndex) {
    const char* extension = "txt";
    switch (exportFormatOf(filterIndex)) {
        case ExportFormat::Text:
            extension = "txt";
            break;
        case ExportFormat::Csv:
            extension = "csv";
            break;
        case ExportFormat::RecordFile:
            extension = kRecordFileExtension;
            break;
    }
    // Example with filter index 2: "data.csv" is kept, and "data" becomes "data.csv".
    if (fileExtension(typedPath) == extension)
        return typedPath;
    return typedPath + "." + extension;
}

bool writeTextExport(ByteSink& sink, ExportFormat format, const ExportSource& source) {
    // Record files have their own writer, and this function produces only text or CSV.
    if (format == ExportFormat::RecordFile || !hasDataToSave(source.store) ||
        !rowsPresent(source.store)) {
        return false;
    }
    const Layout& layout = format == ExportFormat::Csv ? kCsvLayout : kTextLayout;
    // Only the header passes through utf8ToGbk; the row bytes go out as formatted.
    const std::string header = utf8ToGbk(headerText(layout, source));
    return sink.write(header.data(), header.size()) && writeRows(sink, layout, source.store);
}

SaveOutcome saveHistory(const std::string& typedPath, int filterIndex, const ExportSource& source,
                        const std::atomic<bool>* stop) {
    const ExportFormat format = exportFormatOf(filterIndex);
    // The path is computed first so that every outcome, including NothingToSave, reports it.
    SaveOutcome outcome{SaveStatus::Saved, exportSavePath(typedPath, filterIndex)};
    if (!hasDataToSave(source.store)) {
        outcome.status = SaveStatus::NothingToSave;
        return outcome;
    }
    if (format == ExportFormat::RecordFile) {
        // The stop flag is forwarded, and the record writer's reason comes back through control.
        SaveControl control{stop, {}};
        outcome.status = saveRecordFile(outcome.path, source.store, source.params, &control);
        outcome.reason = control.reason;
        return outcome;
    }
    // Incomplete arrays give WriteFailed before any file is created.
    if (!rowsPresent(source.store)) {
        outcome.status = SaveStatus::WriteFailed;
        return outcome;
    }
    AtomicFileWriter writer(outcome.path);
    writer.setStopFlag(stop);
    if (!writer.open())
        outcome.status = SaveStatus::CreateFailed;
    else
        outcome.status =
            writeTextExport(writer, format, source) ? writer.commit() : SaveStatus::WriteFailed;
    // The writer's reason is copied whatever the status.
    outcome.reason = writer.reason();
    return outcome;
}

}  // namespace durarodi
