// The obvious way to write a text or CSV export: the C library formats every line and value
// with its own fprintf. Kept as the yardstick of the fast export (benchmark) and as its oracle
// (tests): both must produce the same bytes.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

#include "history/ChannelTexts.h"
#include "history/TextExport.h"
#include "platform/LocalTime.h"
#include "platform/TextCodec.h"

namespace durarodi::reference {

// Converts to GBK and writes the bytes with no line end; callers add "\r\n" where a line ends.
inline void putGbk(std::FILE* f, const std::string& utf8) {
    const std::string gbk = utf8ToGbk(utf8);
    std::fwrite(gbk.data(), 1, gbk.size(), f);
}

inline void putTime(std::FILE* f, const char* format, int64_t seconds) {
    std::tm t{};
    // When splitLocalTime fails, year and month print as 0 instead of tm_year + 1900 and tm_mon +
    // 1.
    const bool ok = splitLocalTime(seconds, t);
    std::fprintf(f, format, ok ? t.tm_year + 1900 : 0, ok ? t.tm_mon + 1 : 0, t.tm_mday, t.tm_hour,
                 t.tm_min, t.tm_sec);
}

// Writes the export of `source` to `path`; false when the file cannot be created.
inline bool writeExport(const char* path, ExportFormat format, const ExportSource& source) {
    // Binary mode keeps the explicit "\r\n" as written on every platform.
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        return false;
    const bool csv = format == ExportFormat::Csv;
    const HistoryStore& s = source.store;
    // Same pattern as the header lines but without the line end, for a time followed by more
    // fields.
    const char* dateTime = "%d-%02d-%02d %02d:%02d:%02d";

    // CSV adds a comma after each label so its value lands in the next cell; text keeps label and
    // value together and separates fields with tabs.
    putGbk(f, csv ? "文件保存时间：," : "文件保存时间：");
    putTime(f, "%d-%02d-%02d %02d:%02d:%02d\r\n", source.savedAt);

    putGbk(f, (csv ? "设备号：," : "设备号：") + deviceNumberText(source.params));
    putGbk(f, csv ? ",数据条数：," : "\t数据条数：");
    // Rows in the view, both ends included: viewFirst 0 and viewLast 999 give 1000.
    std::fprintf(f, "%d", s.viewLast - s.viewFirst + 1);
    putGbk(f, csv ? ",数据开始时间：," : "\t数据开始时间：");
    putTime(f, dateTime, s.sampleTimes[static_cast<size_t>(s.viewFirst)]);
    putGbk(f, csv ? ",数据结束时间：," : "\t数据结束时间：");
    putTime(f, "%d-%02d-%02d %02d:%02d:%02d\r\n", s.sampleTimes[static_cast<size_t>(s.viewLast)]);

    // One line per channel: the name from column 0, then seven label/value pairs taken from
    // columns 1, 3, 5, 6, 7, 8 and 9 of the channel texts.
    for (const ChannelRowTexts& c : source.channelTexts) {
        const char* sep[] = {"，类型：",   "，单位：",     "，最大值：",  "，最小值：",
                             "，平均值：", "，报警上限：", "，报警下限："};
        const char* csvSep[] = {",类型：,",   ",单位：,",     ",最大值：,",  ",最小值：,",
                                ",平均值：,", ",报警上限：,", ",报警下限：,"};
        const int columns[] = {1, 3, 5, 6, 7, 8, 9};
        putGbk(f, c[0]);
        for (int i = 0; i < 7; ++i)
            putGbk(f, std::string(csv ? csvSep[i] : sep[i]) + c[static_cast<size_t>(columns[i])]);
        std::fputs("\r\n", f);
    }

    putGbk(f, csv ? "序号,时间" : "序号\t\t时间\t");
    for (const ChannelRowTexts& c : source.channelTexts)
        putGbk(f, (csv ? "," : "\t") + c[0] + "(" + c[3] + ")");
    std::fputs("\r\n", f);

    for (int r = s.viewFirst; r <= s.viewLast; ++r) {
        std::tm t{};
        const bool ok = splitLocalTime(s.sampleTimes[static_cast<size_t>(r)], t);
        std::fprintf(f, csv ? "%d,%d-%02d-%02d %02d:%02d:%02d" : "%d\t%d-%02d-%02d %02d:%02d:%02d",
                     r, ok ? t.tm_year + 1900 : 0, ok ? t.tm_mon + 1 : 0, t.tm_mday, t.tm_hour,
                     t.tm_min, t.tm_sec);
        for (size_t j = 0; j < s.channels.size(); ++j) {
            // In text, the first value follows a single tab and the rest follow two tabs; CSV uses
            // one comma each.
            const char* separator = csv ? "," : (j == 0 ? "\t" : "\t\t");
            const double v = s.channels[j].samples[static_cast<size_t>(r)];
            // Only an exact match with kErrValue prints ERR; every other value prints with one
            // decimal.
            if (v == kErrValue)
                std::fprintf(f, "%sERR", separator);
            else
                std::fprintf(f, "%s%.1f", separator, v);
        }
        std::fputs("\r\n", f);
    }
    // The result is fclose's, which also covers the flush of the last buffered bytes.
    return std::fclose(f) == 0;
}

}  // namespace durarodi::reference
