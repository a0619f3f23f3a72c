// What `download` and `export` share: the output option, the format chosen by the output file's
// extension, and writing a record set to that file.
#pragma once

#include <optional>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "config/DeviceParameterBlock.h"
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

// Why no file could be created at `path` ("" when its directory exists and is writable). Checked
// before a download, which may take minutes, so an unusable path is found at once.
std::string outputDirectoryProblem(const std::string& path);

// Writes the record set to `path` in `format`. A record file holds the whole record set (also one
// without rows or channels); the text and CSV exports hold the view window with the channel
// table's texts made with `fill`, and need a channel and a row. The file appears only complete
// (written beside it and renamed). On failure the save message and the path go to stderr.
// Returns kExitOk or kExitFailure.
int writeRecordSetFile(const std::string& path, ExportFormat format, const HistoryStore& store,
                       const DeviceParameterBlock& params, StatisticsFill fill,
                       TextEncoding encoding = TextEncoding::Gbk);

}  // namespace durarodi
