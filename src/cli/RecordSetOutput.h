// What `download` and `export` share: the output option, the format chosen by the output file's
// extension, and writing a record set to that file.
#pragma once

#include <optional>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "device/DeviceParameterBlock.h"
#include "history/AtomicFileWriter.h"
#include "history/ChannelTexts.h"
#include "history/HistoryStore.h"
#include "history/TextExport.h"

namespace durarodi {

// The arguments with every "-o" rewritten as "--output", so parseOptions reads both forms.
Arguments withLongOutputOption(const Arguments& arguments);

// The format of an output path by its extension, exactly as typed: "qd" a record file, "csv" the
// CSV export, "txt" the text export; nothing for any other (upper case included, since the save
// rules compare extensions exactly).
std::optional<ExportFormat> outputFormatOf(const std::string& path);

// The output file given with -o FILE, its format and the encoding of a text or CSV export
// (--encoding gbk, the default, or utf-8, also written utf8, any case); false with the usage
// problem in `error` when the option is missing, the extension names no format, the encoding is
// unknown, or utf-8 is asked of a record file (whose texts are GBK by its format).
bool outputOption(const Options& options, std::string& path, ExportFormat& format,
                  TextEncoding& encoding, std::string& error);

// Creates the output's temporary (AtomicFileWriter::open) before the work that fills it, so an
// unusable path is found at once. On failure prints "创建文件失败" and the system's reason on
// stderr and returns false.
bool openOutputFile(AtomicFileWriter& writer);

// Writes the record set into an opened writer in `format` and commits it. A record file holds the
// whole record set (also one without rows or channels); the text and CSV exports hold the view
// window with the channel table's texts made with `fill`, and need a channel and a row. The file
// appears only complete; on failure nothing is left and the save message and the system's
// reason go to stderr. Returns kExitOk or kExitFailure.
int writeRecordSetFile(AtomicFileWriter& writer, ExportFormat format, const HistoryStore& store,
                       const DeviceParameterBlock& params, StatisticsFill fill,
                       TextEncoding encoding = TextEncoding::Gbk);

}  // namespace durarodi
