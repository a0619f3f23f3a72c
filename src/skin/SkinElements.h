// What a skin file says about a panel and its elements, read into plain records.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "skin/SkinCatalogue.h"
#include "skin/SkinFile.h"
#include "skin/SkinValues.h"

namespace durarodi {

// Section "MainSettings". Picture names are as written (relative to the skin directory).
struct SkinMainSettings {
    SkinSize size;                            // "MainWindow_Size" as written
    std::array<std::string, 4> fullPictures;  // "BackImage_Up" .. "BackImage_Disable"
    std::string background;                   // "Background", may be empty
    std::string buttonImage;                  // "ButtonImage", may be empty
};

// A button's keys. `position` is empty unless "%s_IsVisible" is non-zero.
struct SkinButton {
    bool visible = false;
    SkinRect position;
    std::array<SkinRect, 4> stripPositions;  // "%s_UpPosition" .. in the "ButtonImage" strip
    std::array<std::string, 4> pictures;     // "%s_Up" .. "%s_Disable": one file per state
    std::string text;                        // "%s_Text"
    std::optional<SkinColour> textColour;    // "%s_TextColor", when the key has a value
    std::string tipText;                     // "%s_TipText"
};

// A text field's keys. `position` is empty unless "%s_IsVisible" is non-zero.
struct SkinTextField {
    bool visible = false;
    SkinRect position;
    SkinColour backColour = 0;  // "%s_BackColor"
    SkinColour textColour = 0;  // "%s_TextColor"
    bool backValid = false;     // "%s_BackValide": paint the back colour
};

namespace SkinElements {

// The largest design size a panel may have; a skin asking for more is refused.
inline constexpr int kMaxDesignSide = 8192;

SkinMainSettings readMainSettings(const SkinFile& file);
SkinButton readButton(const SkinFile& file, const std::string& section, const std::string& name);
SkinTextField readTextField(const SkinFile& file, const std::string& section,
                            const std::string& name);

// The design size a panel is drawn at: the declared size when both sides are positive, else the
// background picture's own size. Nothing when the result is larger than kMaxDesignSide or there
// is no picture. A size larger than the picture stands: its drawing is cut to the picture.
std::optional<SkinSize> designSize(SkinSize declared, SkinSize background);

// The key of an element in a format: elementKey("Close", "IsVisible") is "Close_IsVisible".
std::string elementKey(const std::string& name, const char* suffix);

// The skin directory: the skin path relative to the program directory, backslashes read as
// path separators; empty (no skin) when either is empty. An absolute skin path stands alone.
std::string skinDirectory(const std::string& programDirectory, const std::string& skinPath);
// A file of the skin directory: directory, a separator and the name (backslashes as '/').
std::string skinFilePath(const std::string& directory, const std::string& name);

}  // namespace SkinElements
}  // namespace durarodi
