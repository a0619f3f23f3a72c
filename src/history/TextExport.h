// The history window's "保存文本" save: tab-separated text, CSV, or a record file.
//
// Text and CSV files hold the rows viewFirst..viewLast, are encoded in GBK without a byte-order
// mark (or, when asked for, UTF-8 with one) and end every line with CR LF. The per-channel texts
// are the channel table's cells as the window shows them (ChannelTexts). The files are built in a
// large buffer and written in big chunks through an atomic replace; the result is byte-identical to
// formatting every value with its own fprintf.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/DeviceParameterBlock.h"
#include "history/AtomicFileWriter.h"
#include "history/ByteSink.h"
#include "history/ChannelTexts.h"
#include "history/HistoryStore.h"

namespace durarodi {

// The save dialog's file types; the value is the dialog's 1-based filter index.
enum class ExportFormat { Text = 1, Csv = 2, RecordFile = 3 };

inline constexpr const char* kSaveTextTitle = "保存文本";
inline constexpr const char* kSavePictureTitle = "保存图片";
inline constexpr int kSaveTextCommand = 1013;
inline constexpr int kSavePictureCommand = 1014;
inline constexpr const char* kSaveFilter =
    "文本文件(*.txt)|*.txt|Excel文件(*.csv)|*.csv|数据记录文件(*.qd)|*.qd||";

// The save button's rule: something to save needs at least one channel and one row.
bool hasDataToSave(const HistoryStore& store);

// The path actually written for a typed path and a filter index: ".txt", ".csv" or ".qd" is
// appended unless the extension is exactly that (data.CSV -> data.CSV.csv). An index outside
// 1..3 is taken as the text file.
std::string exportSavePath(const std::string& typedPath, int filterIndex);
ExportFormat exportFormatOf(int filterIndex);

// The character encoding of text and CSV exports. GBK (code page 936, no byte-order mark) is the
// program's; UTF-8 with a byte-order mark is for spreadsheets outside a Chinese locale. The rows
// are ASCII, so only the header lines differ.
enum class TextEncoding { Gbk, Utf8WithBom };

// What an export reads. savedAt is the local "file saved" time of line 1 (currentTime() in the
// program, a fixed time in tests).
struct ExportSource {
    const HistoryStore& store;
    const DeviceParameterBlock& params;
    const std::vector<ChannelRowTexts>& channelTexts;  // the channel table, one row per channel
    int64_t savedAt;
    TextEncoding encoding = TextEncoding::Gbk;
};

// Writes a text (Text) or CSV (Csv) export to a sink. False when there is nothing to save, the
// format is RecordFile, or the sink failed. The caller keeps writers of the store away.
bool writeTextExport(ByteSink& sink, ExportFormat format, const ExportSource& source);

struct SaveOutcome {
    SaveStatus status;
    std::string path;         // the file written (or that would have been)
    std::string reason = {};  // the system's reason for a failed create or write, else ""
};

// The whole save of the "保存文本" dialog: picks the format and path from the filter index and
// writes the text, CSV or record file atomically (an existing file is replaced only on success,
// and nothing is left beside it on failure). `stop` (optional) abandons the save when set.
SaveOutcome saveHistory(const std::string& typedPath, int filterIndex, const ExportSource& source,
                        const std::atomic<bool>* stop = nullptr);

}  // namespace durarodi
