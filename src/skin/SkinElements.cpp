// Reading panels and elements from a skin file.
#include "skin/SkinElements.h"

#include <algorithm>

namespace durarodi::SkinElements {

namespace {

// Backslashes become '/', so "skins\blue" reads as "skins/blue".
std::string forwardSlashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

}  // namespace

// For example, elementKey("Close", "UpPosition") gives "Close_UpPosition".
std::string elementKey(const std::string& name, const char* suffix) {
    return name + "_" + suffix;
}

// Missing keys give an empty size and empty picture names.
SkinMainSettings readMainSettings(const SkinFile& file) {
    using namespace SkinCatalogue;
    SkinMainSettings main;
    main.size = file.size(kMainSettings, kSizeKey);
    // Index i follows kFullPictureKeys, so it is state i: Up, Over, Down, Disable.
    for (size_t i = 0; i < kFullPictureKeys.size(); ++i)
        main.fullPictures[i] = file.text(kMainSettings, kFullPictureKeys[i]);
    main.background = file.text(kMainSettings, kBackgroundKey);
    main.buttonImage = file.text(kMainSettings, kButtonImageKey);
    return main;
}

SkinButton readButton(const SkinFile& file, const std::string& section, const std::string& name) {
    SkinButton button;
    // An invisible button keeps the empty position but still reads its strip positions, pictures,
    // text and tip.
    button.visible = file.flag(section, elementKey(name, "IsVisible"));
    if (button.visible)
        button.position = file.rect(section, elementKey(name, "Position"));
    for (size_t i = 0; i < SkinCatalogue::kStateWords.size(); ++i) {
        const char* word = SkinCatalogue::kStateWords[i];
        // "%s_%sPosition": the name, then the state word.
        button.stripPositions[i] =
            file.rect(section, elementKey(name, (std::string(word) + "Position").c_str()));
        button.pictures[i] = file.text(section, elementKey(name, word));
    }
    button.text = file.text(section, elementKey(name, "Text"));
    // textColour stays unset when the key is missing or empty. In readTextField, by contrast, a
    // missing colour reads as 0.
    const std::string colour = file.text(section, elementKey(name, "TextColor"));
    if (!colour.empty())
        button.textColour = SkinValues::parseColour(colour);
    button.tipText = file.text(section, elementKey(name, "TipText"));
    return button;
}

SkinTextField readTextField(const SkinFile& file, const std::string& section,
                            const std::string& name) {
    SkinTextField field;
    field.visible = file.flag(section, elementKey(name, "IsVisible"));
    if (field.visible)
        field.position = file.rect(section, elementKey(name, "Position"));
    field.backColour = file.colour(section, elementKey(name, "BackColor"));
    field.textColour = file.colour(section, elementKey(name, "TextColor"));
    field.backValid = file.flag(section, elementKey(name, "BackValide"));
    return field;
}

// Declared (0, 0) with an 800x60 picture gives 800x60, and declared 1024x60 gives 1024x60. A
// declared size with one side zero falls back wholly to the picture.
std::optional<SkinSize> designSize(SkinSize declared, SkinSize background) {
    const SkinSize size = declared.width > 0 && declared.height > 0 ? declared : background;
    // The picture's sides must be positive even when the declared size is used.
    if (size.width <= 0 || size.height <= 0 || size.width > kMaxDesignSide ||
        size.height > kMaxDesignSide || background.width <= 0 || background.height <= 0)
        return std::nullopt;
    return size;
}

std::string skinDirectory(const std::string& programDirectory, const std::string& skinPath) {
    if (skinPath.empty())
        return {};
    std::string path = forwardSlashes(skinPath);
    // path is non-empty here. A leading '/' (also from a leading backslash) makes it absolute, and
    // it is returned without the program directory.
    if (path.front() == '/')
        return path;
    if (programDirectory.empty())
        return {};
    std::string dir = forwardSlashes(programDirectory);
    // For example, "C:\prog" and "skins" give "C:/prog/skins".
    if (dir.back() != '/')
        dir += '/';
    return dir + path;
}

// Trailing slashes of the directory and leading slashes of the name are dropped, so one '/' joins
// them: "d/" and "\a.ini" give "d/a.ini".
std::string skinFilePath(const std::string& directory, const std::string& name) {
    std::string dir = directory;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    std::string file = forwardSlashes(name);
    while (!file.empty() && file.front() == '/')
        file.erase(file.begin());
    return dir + "/" + file;
}

}  // namespace durarodi::SkinElements
