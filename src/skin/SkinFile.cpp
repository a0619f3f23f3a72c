// Reading a skin file through the program's INI reader.
#include "skin/SkinFile.h"

#include "settings/IniFile.h"

namespace durarodi {

namespace {

// ASCII-only lower-casing: other bytes are left as they are, and the result does not depend on the
// locale.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

// Defaulted here, where IniFile is a complete type, so the unique_ptr can destroy it.
SkinFile::SkinFile() = default;
SkinFile::~SkinFile() = default;
SkinFile::SkinFile(SkinFile&&) noexcept = default;
SkinFile& SkinFile::operator=(SkinFile&&) noexcept = default;

FileCheck SkinFile::load(const std::string& path) {
    // State is reset before the check, so a failed load leaves a skin that reads every key as
    // empty under the new path.
    path_ = path;
    ini_.reset();
    sections_.clear();
    const FileCheck check = checkBoundedFile(path, kMaxFileBytes);
    if (check != FileCheck::Ok)
        return check;
    auto ini = std::make_unique<IniFile>(path);
    if (!ini->load())
        return FileCheck::Unreadable;
    // ini_ is set only after a successful load.
    ini_ = std::move(ini);
    return FileCheck::Ok;
}

// Sections are cached by lower-case name, so "mainsettings" and "MainSettings" share one entry. A
// section absent from the file is cached empty too.
const SkinFile::Section& SkinFile::section(const std::string& name) const {
    const std::string id = lower(name);
    auto found = sections_.find(id);
    if (found != sections_.end())
        return found->second;
    // The entry is created before it is filled, so an absent ini_ still caches an empty section.
    // The returned reference stays valid because std::map does not move nodes when others are
    // inserted.
    Section& entries = sections_[id];
    if (ini_) {
        for (auto& [key, value] : ini_->sectionEntries(name))
            entries.emplace(lower(key), std::move(value));  // the first of a repeated key wins
    }
    return entries;
}

std::string SkinFile::text(const std::string& sectionName, const std::string& key) const {
    const Section& entries = section(sectionName);
    // The key is lowered to match the lower-cased keys stored in the section.
    auto found = entries.find(lower(key));
    return found == entries.end() ? std::string() : found->second;
}

SkinSize SkinFile::size(const std::string& s, const std::string& key) const {
    return SkinValues::parseSize(text(s, key));
}

SkinRect SkinFile::rect(const std::string& s, const std::string& key) const {
    return SkinValues::parseRect(text(s, key));
}

SkinColour SkinFile::colour(const std::string& s, const std::string& key) const {
    return SkinValues::parseColour(text(s, key));
}

bool SkinFile::flag(const std::string& s, const std::string& key) const {
    return SkinValues::parseFlag(text(s, key));
}

}  // namespace durarodi
