// The output file of `download` and `export`.
#include "cli/RecordSetOutput.h"


#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/CliSupport.h"
#include "history/AtomicFileWriter.h"
#include "platform/FileSystem.h"
#include "history/RecordFile.h"
#include "platform/LocalTime.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

// Works on a copy. Only an argument that is exactly "-o" changes, so a joined form such as
// "-ofile" stays as typed. The rewrite has to happen before the record file is taken out, so that
// the file name after "-o" is read as the option's value.
Arguments withLongOutputOption(const Arguments& arguments) {
    Arguments result = arguments;
    for (std::string& argument : result) {
        if (argument == "-o")
            argument = "--output";
    }
    return result;
}

// The extension is compared as typed: "a.csv" gives Csv, while "a.CSV" or "a" give nothing.
std::optional<ExportFormat> outputFormatOf(const std::string& path) {
    const std::string extension = fileExtension(path);
    if (extension == kRecordFileExtension)
        return ExportFormat::RecordFile;
    if (extension == "csv")
        return ExportFormat::Csv;
    if (extension == "txt")
        return ExportFormat::Text;
    return std::nullopt;
}

bool outputOption(const Options& options, std::string& path, ExportFormat& format,
                  TextEncoding& encoding, std::string& error) {
    // The output is required. Its extension decides the format before any encoding is looked at.
    if (!lastOption(options, "output", path)) {
        error = "give the output file with -o FILE";
        return false;
    }
    const std::optional<ExportFormat> chosen = outputFormatOf(path);
    if (!chosen) {
        error = "the output file must end in .qd, .csv or .txt";
        return false;
    }
    format = *chosen;
    // The default is set before --encoding is read, so a caller that gives no encoding always gets
    // GBK back with true.
    encoding = TextEncoding::Gbk;
    std::string name;
    if (!lastOption(options, "encoding", name))
        return true;
    // Only ASCII letters are folded and no locale is involved, so "UTF-8", "Utf8" and "GBK" all
    // match.
    for (char& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (name == "utf-8" || name == "utf8") {
        encoding = TextEncoding::Utf8WithBom;
    } else if (name != "gbk") {
        error = "--encoding takes gbk or utf-8";
        return false;
    }
    // This is checked after the name is known, so "--encoding gbk" with a .qd output passes; only
    // utf-8 is refused there.
    if (format == ExportFormat::RecordFile && encoding != TextEncoding::Gbk) {
        error = "--encoding utf-8 applies to .csv and .txt output only";
        return false;
    }
    return true;
}

bool openOutputFile(AtomicFileWriter& writer) {
    if (writer.open())
        return true;
    // The directory of the path is named because creating the temporary is what failed.
    std::fprintf(stderr, "%s\ncannot create files in %s: %s\n", kCreateFileFailedText,
                 directoryOf(writer.path()).c_str(), writer.reason().c_str());
    return false;
}

int writeRecordSetFile(AtomicFileWriter& writer, ExportFormat format, const HistoryStore& store,
                       const DeviceParameterBlock& params, StatisticsFill fill,
                       TextEncoding encoding) {
    bool written;
    if (format == ExportFormat::RecordFile) {
        // The record file can hold an empty record set, which the history window's save menu
        // refuses: a download of a logger without records still leaves its file.
        written = writeRecordFile(writer, store, params);
    } else {
        // Text and CSV exports need a channel and a row, and return before anything is formatted
        // or committed.
        if (!hasDataToSave(store)) {
            std::fprintf(stderr, "%s\n%s not written: no channel or no row to export\n",
                         kNothingToSaveText, writer.path().c_str());
            return kExitFailure;
        }
        // The statistics texts follow `fill`, the caller's choice between empty and zero
        // statistics for a channel with no valid value.
        const std::vector<ChannelRowTexts> texts = channelTableTexts(store, settings().units, fill);
        const ExportSource source{store, params, texts, savedAtTime(), encoding};
        written = writeTextExport(writer, format, source);
    }
    // Commit happens only when the content was fully written. A failed write is reported as
    // WriteFailed without committing.
    const SaveStatus status = written ? writer.commit() : SaveStatus::WriteFailed;
    if (status == SaveStatus::Saved)
        return kExitOk;
    // A stock reason is used when the writer recorded none.
    const std::string reason =
        writer.reason().empty() ? "the record set cannot be written" : writer.reason();
    // The verb is "create" only for CreateFailed; every other failing status says "write".
    std::fprintf(stderr, "%s\ncannot %s %s: %s\n", saveStatusText(status),
                 status == SaveStatus::CreateFailed ? "create" : "write", writer.path().c_str(),
                 reason.c_str());
    return kExitFailure;
}

}  // namespace durarodi
