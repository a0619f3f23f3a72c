// One panel's skin file: an INI file read once, with the skin's value forms.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "skin/BoundedFile.h"
#include "skin/SkinValues.h"

namespace durarodi {

class IniFile;

// Names compare as the INI file compares them (ASCII case-insensitively, first key of the first
// matching section wins). A missing file, section or key reads as the empty text, which gives an
// empty size or rectangle, colour 0 and flag off.
class SkinFile {
public:
    // Skin files are small; anything bigger is not one.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    SkinFile();
    ~SkinFile();
    SkinFile(SkinFile&&) noexcept;
    SkinFile& operator=(SkinFile&&) noexcept;

    // Reads the file when it is a regular file of at most kMaxFileBytes; otherwise the skin reads
    // as empty and the reason is returned.
    FileCheck load(const std::string& path);
    const std::string& path() const { return path_; }

    std::string text(const std::string& section, const std::string& key) const;
    SkinSize size(const std::string& section, const std::string& key) const;
    SkinRect rect(const std::string& section, const std::string& key) const;
    SkinColour colour(const std::string& section, const std::string& key) const;
    bool flag(const std::string& section, const std::string& key) const;

private:
    using Section = std::map<std::string, std::string>;  // lower-case key -> value
    const Section& section(const std::string& name) const;

    std::string path_;
    std::unique_ptr<IniFile> ini_;
    // Each section is read from the file once, on first use (an element reads a dozen keys).
    mutable std::map<std::string, Section> sections_;
};

}  // namespace durarodi
