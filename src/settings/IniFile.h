// An INI file with private-profile semantics, kept as its lines so a write changes only one key.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace durarodi {

// Reading rules (as the private-profile functions have them):
//  - section and key names compare ASCII case-insensitively, surrounding blanks ignored;
//  - the first matching section and, inside it, the first matching key count;
//  - a value has its surrounding blanks removed, and one pair of matching enclosing quotes
//    ('...' or "...");
//  - lines starting with ';' or '#' are comments; a line without '=' outside a header is ignored;
//  - a UTF-8 byte-order mark at the start is skipped (and kept on writing).
// The file is UTF-8 on disk. Line ends may be LF or CR LF; a written line uses the file's own.
class IniFile {
public:
    // The private-profile text buffer: 2048 characters including the terminator.
    static constexpr size_t kTextLimit = 2048;

    explicit IniFile(std::string path);

    // The largest file read: configuration and skin files are a few KiB.
    static constexpr size_t kSizeLimit = size_t{1} << 20;

    // Reads the file, if it is a regular file of at most kSizeLimit bytes; the open does not
    // block, so a FIFO or device at the path cannot hold the caller. A missing, unreadable or
    // refused file reads as empty and false is returned; problem() then tells why a file that
    // exists was not read ("not a regular file", "larger than 1 MiB", the system's
    // reason), and is "" for a missing one.
    bool load();
    const std::string& problem() const { return problem_; }
    const std::string& path() const { return path_; }

    // The value, or `defaultValue` when the section or key is missing. At most limit - 1
    // characters (code points) are returned, as a buffer of `limit` characters holds.
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue, size_t limit = kTextLimit) const;
    // Like GetPrivateProfileInt: missing key or empty value -> defaultValue; otherwise optional
    // blanks, an optional sign and the leading decimal digits (none -> 0), wrapping as a 32-bit
    // integer would.
    int readInt(const std::string& section, const std::string& key, int defaultValue) const;
    // Every key = value of a section in file order (names as written, values as readString).
    std::vector<std::pair<std::string, std::string>> sectionEntries(
        const std::string& section) const;

    // Sets one key and saves the file: the key's line is rewritten in place as "key=value"; a
    // missing key is added after the last key of its section; a missing section is appended at
    // the end. A file that load() refuses is left alone (false). Every other byte of the file stays
    // as it was. The file is re-read first, so changes made by others since load() survive. Saving
    // goes through a temporary file in the same directory (written, flushed to disk, renamed over
    // the original), so a failure leaves the old file whole. Missing parent directories are
    // created. False on any failure; writeProblem() then tells why.
    bool writeString(const std::string& section, const std::string& key, const std::string& value);
    // Why the last writeString failed: the system's reason for the step that failed ("Read-only
    // file system", "No space left on device"), the reason load() refused the file ("not a regular
    // file"), or "not a valid key or value" for a name or value that cannot stand in a line. ""
    // before any write and after one that succeeded.
    const std::string& writeProblem() const { return writeProblem_; }

    // The text of the file as it would be saved (tests, debugging).
    std::string text() const;

private:
    struct Line {
        std::string content;  // without the line end
        std::string ending;   // "\n", "\r\n" or "" for a last line without one
    };
    int findSection(const std::string& section) const;  // line index of the header, or -1
    int findKey(int sectionLine, const std::string& key) const;
    void parse(const std::string& data);
    // writeString's work: "" when the key was saved, else why not (see writeProblem()).
    std::string writeKey(const std::string& section, const std::string& key,
                         const std::string& value);
    // Saves text() to the file; "" on success, else the system's reason for the failed step.
    std::string save() const;

    std::string path_;
    std::string problem_;
    std::string writeProblem_;
    std::string bom_;
    std::vector<Line> lines_;
};

}  // namespace durarodi
