// Runs the PDF tools the tests check documents with: qpdf, pdffonts, pdftotext, pdfinfo.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace durarodi::testing {

struct ToolResult {
    int exitCode = -1;
    std::string out;  // stdout and stderr together
};

// Runs a shell command line and collects what it prints.
inline ToolResult runTool(const std::string& command) {
    ToolResult result;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string quoted(const std::string& path) {
    std::string out = "'";
    for (char c : path)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The text of a PDF (pdftotext, layout kept); pages separated by form feeds.
inline std::string pdfText(const std::string& path, const std::string& pages = "") {
    return runTool("pdftotext -layout " + pages + " " + quoted(path) + " -").out;
}

inline int pdfPageCount(const std::string& path) {
    const std::string info = runTool("pdfinfo " + quoted(path)).out;
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// True when pdffonts lists at least one font and every font is embedded.
inline bool allFontsEmbedded(const std::string& path, std::string* listing = nullptr) {
    const ToolResult fonts = runTool("pdffonts " + quoted(path));
    if (listing)
        *listing = fonts.out;
    if (fonts.exitCode != 0)
        return false;
    // After the two heading lines, each line is a font; the "emb" column is the third from the
    // right ("yes"/"no" for emb, sub, uni).
    size_t lineStart = 0;
    int line = 0, fontsSeen = 0;
    while (lineStart < fonts.out.size()) {
        size_t end = fonts.out.find('\n', lineStart);
        if (end == std::string::npos)
            end = fonts.out.size();
        const std::string text = fonts.out.substr(lineStart, end - lineStart);
        lineStart = end + 1;
        if (line++ < 2 || text.empty())
            continue;
        ++fontsSeen;
        // Columns from the right: object id (two numbers), uni, sub, emb.
        size_t pos = text.size();
        std::string words[5];
        for (int w = 0; w < 5; ++w) {
            while (pos > 0 && text[pos - 1] == ' ')
                --pos;
            const size_t wordEnd = pos;
            while (pos > 0 && text[pos - 1] != ' ')
                --pos;
            words[w] = text.substr(pos, wordEnd - pos);
        }
        if (words[4] != "yes")
            return false;
    }
    return fontsSeen > 0;
}

}  // namespace durarodi::testing
