// The output file of `download` and `export`.
#include "cli/RecordSetOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/CliSupport.h"
#include "history/AtomicFileWriter.h"
#include "history/RecordFile.h"
#include "platform/LocalTime.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

Arguments withLongOutputOption(const Arguments& arguments) {
    Arguments result = arguments;
    for (std::string& argument : result) {
        if (argument == "-o")
            argument = "--output";
    }
    return result;
}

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
    encoding = TextEncoding::Gbk;
    std::string name;
    if (!lastOption(options, "encoding", name))
        return true;
    for (char& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (name == "utf-8" || name == "utf8") {
        encoding = TextEncoding::Utf8WithBom;
    } else if (name != "gbk") {
        error = "--encoding takes gbk or utf-8";
        return false;
    }
    if (format == ExportFormat::RecordFile && encoding != TextEncoding::Gbk) {
        error = "--encoding utf-8 applies to .csv and .txt output only";
        return false;
    }
    return true;
}

std::string outputDirectoryProblem(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string directory =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    if (::access(directory.c_str(), W_OK | X_OK) != 0)
        return "cannot create files in " + directory + ": " + std::strerror(errno);
    return {};
}

int writeRecordSetFile(const std::string& path, ExportFormat format, const HistoryStore& store,
                       const DeviceParameterBlock& params, StatisticsFill fill,
                       TextEncoding encoding) {
    SaveStatus status;
    if (format == ExportFormat::RecordFile) {
        // The record file can hold an empty record set, which the history window's save menu
        // refuses: a download of a logger without records still leaves its file.
        status = saveRecordFile(path, store, params);
    } else {
        const std::vector<ChannelRowTexts> texts = channelTableTexts(store, settings().units, fill);
        const ExportSource source{store, params, texts, currentTime(), encoding};
        status = saveHistory(path, static_cast<int>(format), source).status;
    }
    if (status == SaveStatus::Saved)
        return kExitOk;
    std::string reason = outputDirectoryProblem(path);
    if (reason.empty())
        reason = "cannot write " + path;
    if (status == SaveStatus::NothingToSave)
        reason = path + " not written: no channel or no row to export";
    std::fprintf(stderr, "%s\n%s\n", saveStatusText(status), reason.c_str());
    return kExitFailure;
}

}  // namespace durarodi
