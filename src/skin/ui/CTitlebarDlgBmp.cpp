// The command bar's skin.
#include "skin/ui/CTitlebarDlgBmp.h"

#include <vector>

#include "skin/SkinCatalogue.h"
#include "skin/ui/CxSkinButton.h"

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

CTitlebarDlgBmp::CTitlebarDlgBmp(QWidget* parent) : CLoadBmp(parent) {
    // Both constructors share loadSkin, so skin and button pictures are loaded the same way.
    loadSkin(settingsSkinDirectory());
}

CTitlebarDlgBmp::CTitlebarDlgBmp(QWidget* parent, const std::string& skinDirectory)
    : CLoadBmp(parent) {
    loadSkin(skinDirectory);
}

void CTitlebarDlgBmp::loadSkin(const std::string& skinDirectory) {
    // When the panel file does not load, no button pictures are read.
    if (!load(skinDirectory, SkinCatalogue::kTitleBarFile))
        return;
    std::vector<std::string> names;
    for (const auto& button : SkinCatalogue::kTitleBarButtons)
        names.emplace_back(button.name);
    // Preloads every button's per-state files up front, so a missing picture shows up before
    // skinButtons runs.
    preloadButtonPictures(SkinCatalogue::kMainButtons, names);
}

void CTitlebarDlgBmp::skinButtons() {
    if (!skinned())
        return;
    for (const auto& named : SkinCatalogue::kTitleBarButtons) {
        // Buttons are matched by objectName holding the decimal identifier. Only direct children
        // count, and a missing child is skipped.
        auto* button =
            findChild<CxSkinButton*>(QString::number(named.id), Qt::FindDirectChildrenOnly);
        if (button)
            skinButton(button, SkinCatalogue::kMainButtons, named.name, true);
    }
}

QRect CTitlebarDlgBmp::buttonRect(int id, const QRect& unskinned) const {
    const char* name = nameOf(id);
    // The same fallback applies both without a skin and for an identifier that is not in the
    // table.
    if (!skinned() || !name)
        return unskinned;
    return elementRect(
        SkinElements::readButton(skinFile(), SkinCatalogue::kMainButtons, name).position);
}

int CTitlebarDlgBmp::designWidth(int unskinned) const {
    return skinned() ? designSize().width() : unskinned;
}

}  // namespace durarodi
