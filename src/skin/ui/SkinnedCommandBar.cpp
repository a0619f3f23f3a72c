// The command bar's skin.
#include "skin/ui/SkinnedCommandBar.h"

#include <vector>

#include "skin/SkinCatalogue.h"
#include "skin/ui/SkinnedButton.h"

namespace durarodi {

namespace {

// Linear search of the button table. An unknown identifier gives nullptr, which buttonRect treats
// like "no skin".
const char* nameOf(int id) {
    for (const auto& button : SkinCatalogue::kTitleBarButtons)
        if (button.id == id)
            return button.name;
    return nullptr;
}

}  // namespace

SkinnedCommandBar::SkinnedCommandBar(QWidget* parent) : SkinnedPanel(parent) {
    // Both constructors share loadSkin, so skin and button pictures are loaded the same way.
    loadSkin(settingsSkinDirectory());
}

SkinnedCommandBar::SkinnedCommandBar(QWidget* parent, const std::string& skinDirectory)
    : SkinnedPanel(parent) {
    loadSkin(skinDirectory);
}

void SkinnedCommandBar::loadSkin(const std::string& skinDirectory) {
    // When the panel file does not load, no button pictures are read.
    if (!load(skinDirectory, SkinCatalogue::kTitleBarFile))
        return;
    std::vector<std::string> names;
    for (const auto& button : SkinCatalogue::kTitleBarButtons)
        names.emplace_back(button.name);
    // If any button file fails, preloadButtonPictures unloads the whole panel. Later calls then
    // see skinned() false and keep the plain look.
    preloadButtonPictures(SkinCatalogue::kMainButtons, names);
}

void SkinnedCommandBar::skinButtons() {
    if (!skinned())
        return;
    for (const auto& named : SkinCatalogue::kTitleBarButtons) {
        // Buttons are matched by objectName holding the decimal identifier. Only direct children
        // count, and a missing child is skipped.
        auto* button =
            findChild<SkinnedButton*>(QString::number(named.id), Qt::FindDirectChildrenOnly);
        if (button)
            skinButton(button, SkinCatalogue::kMainButtons, named.name, true);
    }
}

QRect SkinnedCommandBar::buttonRect(int id, const QRect& unskinned) const {
    const char* name = nameOf(id);
    // The same fallback applies both without a skin and for an identifier that is not in the
    // table.
    if (!skinned() || !name)
        return unskinned;
    return elementRect(
        SkinElements::readButton(skinFile(), SkinCatalogue::kMainButtons, name).position);
}

int SkinnedCommandBar::designWidth(int unskinned) const {
    return skinned() ? designSize().width() : unskinned;
}

}  // namespace durarodi
