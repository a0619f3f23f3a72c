// Private-profile INI reading and in-place single-key writing with atomic saves.
#include "settings/IniFile.h"


#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"

namespace durarodi {

namespace {

// '\n' is left out because parse() has already split lines on it; a '\r' left inside a line counts
// as a blank.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Only ASCII A–Z are folded, so names holding UTF-8 bytes must match the other bytes exactly:
// "Com_Port" matches "COM_PORT", but an accented letter matches only itself.
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

enum class LineKind { Other, Section, Entry };

struct Parsed {
    LineKind kind = LineKind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // entry value, trimmed, one pair of enclosing quotes removed
};

// Each line is classified afresh on every lookup, since lines_ keeps only raw text. A comment, a
// blank line, a line without '=' and a line with an empty name before '=' are all Other, so
// lookups skip them.
Parsed parseLine(const std::string& content) {
    Parsed parsed;
    const std::string text = trim(content);
    if (text.empty() || text[0] == ';' || text[0] == '#') {
        return parsed;
    }
    if (text[0] == '[') {
        const size_t close = text.find(']');
        parsed.kind = LineKind::Section;
        parsed.name =
            trim(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return parsed;
    }
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        return parsed;
    }
    parsed.name = trim(text.substr(0, equals));
    if (parsed.name.empty()) {
        return parsed;
    }
    parsed.kind = LineKind::Entry;
    std::string value = trim(text.substr(equals + 1));
    // Only a matching pair is removed: "\"abc\"" becomes abc, while "\"abc'" and a lone quote stay
    // as written.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    parsed.value = std::move(value);
    return parsed;
}

// At most maxChars code points of a UTF-8 text, never cutting a character in two.
std::string firstCharacters(const std::string& text, size_t maxChars) {
    // Each lead byte counts one character, and the continuation bytes (10xxxxxx) after it are
    // skipped with it. For "aéb" with maxChars 2, the two bytes of é make the cut fall at byte 3,
    // which gives "aé". A maxChars of 0 gives "".
    size_t chars = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (chars == maxChars) {
            return text.substr(0, i);
        }
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
            ++i;
        }
        ++chars;
    }
    return text;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

// The BOM and each line's ending are kept apart from the content, so text() rebuilds the loaded
// bytes exactly. A final "\n" adds no empty last line, because the loop stops when pos reaches the
// end.
void IniFile::parse(const std::string& data) {
    bom_.clear();
    lines_.clear();
    size_t pos = 0;
    // Data shorter than three bytes compares unequal here, so it is read as having no BOM.
    if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bom_ = data.substr(0, 3);
        pos = 3;
    }
    while (pos < data.size()) {
        const size_t newline = data.find('\n', pos);
        Line line;
        if (newline == std::string::npos) {
            line.content = data.substr(pos);
            pos = data.size();
        } else {
            line.content = data.substr(pos, newline - pos);
            line.ending = "\n";
            pos = newline + 1;
            if (!line.content.empty() && line.content.back() == '\r') {
                line.content.pop_back();
                line.ending = "\r\n";
            }
        }
        lines_.push_back(std::move(line));
    }
}

namespace {

constexpr const char* kTooLargeText = "larger than 1 MiB";
static_assert(IniFile::kSizeLimit == 1024 * 1024);

}  // namespace

bool IniFile::load() {
    problem_.clear();
    // Non-blocking, so a FIFO at the path cannot hold the open; a terminal never becomes ours.
    InputFile file;
    if (const int error = file.open(path_); error != 0) {
        // A missing file or a missing directory on the way leaves problem_ "", which is how
        // writeKey tells "create it" from "refused".
        if (error != ENOENT && error != ENOTDIR) {
            problem_ = systemErrorText(error);
        }
        // Parsing nothing clears the lines of any earlier load, so a failed reload never answers
        // from stale content.
        parse({});
        return false;
    }
    std::string data;
    PathInfo info;
    if (const int error = file.inspect(info); error != 0) {
        problem_ = systemErrorText(error);
    } else if (info.kind != PathKind::Regular) {
        problem_ = "not a regular file";
    } else if (info.size > kSizeLimit) {
        problem_ = kTooLargeText;
    } else {
        // Read at most one byte past the limit: a file that grew meanwhile is refused too.
        data.resize(static_cast<size_t>(info.size) + 1);
        size_t got = 0;
        // The loop ends at end of file (a read of 0), at a read error, or once limit + 1 bytes are
        // in. For example, info.size 10 gives an 11-byte buffer that the second read finds already
        // at end of file. If 11 bytes arrive, the buffer doubles to 22, and so on, but never past
        // kSizeLimit + 1.
        while (problem_.empty() && got < kSizeLimit + 1) {
            if (got == data.size()) {
                data.resize(std::min<size_t>(data.size() * 2, kSizeLimit + 1));
            }
            const int64_t n = file.read(data.data() + got, data.size() - got);
            if (n < 0) {
                problem_ = systemErrorText(file.error());
            }
            if (n <= 0) {
                break;
            }
            got += static_cast<size_t>(n);
        }
        // Holding more than kSizeLimit bytes can only mean the file grew past the limit after
        // inspect().
        if (got > kSizeLimit) {
            problem_ = kTooLargeText;
        }
        data.resize(got);
    }
    file.close();
    if (!problem_.empty()) {
        parse({});
        return false;
    }
    parse(data);
    return true;
}

// This is a linear scan that returns the first matching header, so a repeated section's later
// copies are never read or written.
int IniFile::findSection(const std::string& section) const {
    const std::string wanted = trim(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Parsed parsed = parseLine(lines_[i].content);
        if (parsed.kind == LineKind::Section && sameName(parsed.name, wanted)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const std::string& key) const {
    const std::string wanted = trim(key);
    // The scan stops at the next header, so a key that lies only in a later duplicate of the
    // section counts as missing.
    for (size_t i = static_cast<size_t>(sectionLine) + 1; i < lines_.size(); ++i) {
        const Parsed parsed = parseLine(lines_[i].content);
        if (parsed.kind == LineKind::Section) {
            break;
        }
        if (parsed.kind == LineKind::Entry && sameName(parsed.name, wanted)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue, size_t limit) const {
    // With limit 0, limit - 1 below would wrap to the largest size_t, so even the default is cut
    // to "".
    if (limit == 0) {
        return {};
    }
    const int sectionLine = findSection(section);
    const int keyLine = sectionLine < 0 ? -1 : findKey(sectionLine, key);
    const std::string value =
        keyLine < 0 ? defaultValue : parseLine(lines_[static_cast<size_t>(keyLine)].content).value;
    // The default is cut to the same length as a value read from the file.
    return firstCharacters(value, limit - 1);
}

int IniFile::readInt(const std::string& section, const std::string& key, int defaultValue) const {
    // Reading with an empty default makes a missing key and an empty value both land on
    // defaultValue.
    const std::string text = readString(section, key, "");
    if (text.empty()) {
        return defaultValue;
    }
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    uint32_t value = 0;  // unsigned, so an overlong number wraps instead of overflowing
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
        ++i;
    }
    if (negative) {
        // Negation is done in unsigned arithmetic: "-5" gives 5, then 0u - 5, which casts back to
        // -5. "12x" gives 12, and "abc" gives 0.
        value = 0u - value;
    }
    return static_cast<int>(value);
}

std::vector<std::pair<std::string, std::string>> IniFile::sectionEntries(
    const std::string& section) const {
    std::vector<std::pair<std::string, std::string>> entries;
    const int sectionLine = findSection(section);
    if (sectionLine < 0) {
        return entries;
    }
    // Every entry up to the next header is returned, duplicates included, with each value cut as
    // readString would cut it.
    for (size_t i = static_cast<size_t>(sectionLine) + 1; i < lines_.size(); ++i) {
        Parsed parsed = parseLine(lines_[i].content);
        if (parsed.kind == LineKind::Section) {
            break;
        }
        if (parsed.kind == LineKind::Entry) {
            entries.emplace_back(std::move(parsed.name),
                                 firstCharacters(parsed.value, kTextLimit - 1));
        }
    }
    return entries;
}

namespace {

constexpr const char* kInvalidKeyText = "not a valid key or value";

}  // namespace

std::string IniFile::text() const {
    std::string data = bom_;
    for (const Line& line : lines_) {
        data += line.content;
        data += line.ending;
    }
    return data;
}

bool IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
    // The reason is stored on every call, so a write that succeeds clears the reason left by an
    // earlier failure.
    writeProblem_ = writeKey(section, key, value);
    return writeProblem_.empty();
}

std::string IniFile::writeKey(const std::string& section, const std::string& key,
                              const std::string& value) {
    // A line break inside a name or value would split the line and corrupt the file.
    for (const std::string* part : {&section, &key, &value}) {
        if (part->find_first_of("\r\n") != std::string::npos) {
            return kInvalidKeyText;
        }
    }
    // A ']' in a section name would end the header early, and an '=' in a key would split it on
    // reading. A blank name could never be found again.
    if (trim(key).empty() || trim(section).empty() || section.find(']') != std::string::npos ||
        key.find('=') != std::string::npos) {
        return kInvalidKeyText;
    }
    // A file that exists but was refused (not a regular file, too large, unreadable) is never
    // replaced by what little this would write.
    if (!load() && !problem_.empty()) {
        return problem_;
    }

    // The ending is the first one found in the file, or "\n" for an empty file or one made of a
    // single unterminated line.
    std::string ending = "\n";
    for (const Line& line : lines_) {
        if (!line.ending.empty()) {
            ending = line.ending;
            break;
        }
    }
    // When the line before the insertion point is the file's unterminated last line, it first gets
    // an ending. For example, "a=1" with no newline plus a new section saves as "a=1\n[S]\nk=v\n".
    const auto terminateLast = [&](size_t before) {
        if (before > 0 && lines_[before - 1].ending.empty()) {
            lines_[before - 1].ending = ending;
        }
    };

    const int sectionLine = findSection(section);
    if (sectionLine < 0) {
        terminateLast(lines_.size());
        lines_.push_back({"[" + trim(section) + "]", ending});
        lines_.push_back({trim(key) + "=" + value, ending});
        return save();
    }
    const int keyLine = findKey(sectionLine, key);
    if (keyLine >= 0) {
        Line& line = lines_[static_cast<size_t>(keyLine)];
        // The name keeps its spelling as found, trimmed, while blanks and quotes around the old
        // value are dropped. A value written with matching outer quotes reads back without them.
        line.content = parseLine(line.content).name + "=" + value;
        return save();
    }
    // After the last entry of the section, or right after its header when it has none.
    size_t insertAt = static_cast<size_t>(sectionLine) + 1;
    // Only entries move the insertion point, so blank lines and comments after the last key stay
    // below the new one. For example, header 2, keys 3 and 4, blank 5 and next header 6 give an
    // insertAt of 5.
    for (size_t i = insertAt; i < lines_.size(); ++i) {
        const LineKind kind = parseLine(lines_[i].content).kind;
        if (kind == LineKind::Section) {
            break;
        }
        if (kind == LineKind::Entry) {
            insertAt = i + 1;
        }
    }
    terminateLast(insertAt);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  Line{trim(key) + "=" + value, ending});
    return save();
}

std::string IniFile::save() const {
    // Write through a link to the file it names, so a linked configuration stays linked.
    const std::string target = resolvedPath(path_);
    if (const int error = makeDirectories(directoryOf(target)); error != 0) {
        return systemErrorText(error);
    }
    // The file is replaced whole, so a crash never leaves half a configuration.
    AtomicFile file(target);
    const std::string data = text();
    int error = file.open();
    if (error == 0) {
        error = file.write(data.data(), data.size());
    }
    // A commit that fails without a system error is reported as EIO, so the caller still gets a
    // reason.
    if (error == 0 && file.commit() != AtomicFile::Failure::None) {
        error = file.error() != 0 ? file.error() : EIO;
    }
    if (error != 0) {
        // Discarding drops the temporary file, and the original is left as it was.
        file.discard();
        return systemErrorText(error);
    }
    return {};
}

}  // namespace durarodi
