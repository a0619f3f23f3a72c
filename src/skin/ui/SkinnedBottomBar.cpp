// The status bar's skin.
#include "skin/ui/SkinnedBottomBar.h"

#include "skin/SkinCatalogue.h"
#include "skin/ui/SkinLabel.h"

namespace durarodi {

// Delegates to the directory constructor, using the skin directory named by the program settings.
SkinnedBottomBar::SkinnedBottomBar(QWidget* parent)
    : SkinnedBottomBar(parent, settingsSkinDirectory()) {}

SkinnedBottomBar::SkinnedBottomBar(QWidget* parent, const std::string& skinDirectory)
    : SkinnedPanel(parent) {
    // The result of load is not kept here; the other methods check skinned() instead.
    load(skinDirectory, SkinCatalogue::kBottomBarFile);
}

void SkinnedBottomBar::skinFields(SkinLabel* sysInfo, SkinLabel* timeInfo) {
    // Without a skin, both fields keep their own place and colours.
    if (!skinned())
        return;
    skinTextField(sysInfo, SkinCatalogue::kInfoBox, SkinCatalogue::kSysInfo);
    skinTextField(timeInfo, SkinCatalogue::kInfoBox, SkinCatalogue::kTimeInfo);
}

QRect SkinnedBottomBar::timeInfoRect(const QRect& unskinned) const {
    if (!skinned())
        return unskinned;
    // Reads the "TimeInfo" field of "InfoBox" from the skin file on every call, then cuts it to
    // the design area.
    return elementRect(
        SkinElements::readTextField(skinFile(), SkinCatalogue::kInfoBox, SkinCatalogue::kTimeInfo)
            .position);
}

QRect SkinnedBottomBar::expandPointRect() const {
    // There is no caller-supplied fallback here, so an empty rectangle means there is no expand
    // point.
    if (!skinned())
        return {};
    return elementRect(
        skinFile().rect(SkinCatalogue::kExpandPoint, SkinCatalogue::kExpandPointKey));
}

int SkinnedBottomBar::designWidth(int unskinned) const {
    return skinned() ? designSize().width() : unskinned;
}

}  // namespace durarodi
