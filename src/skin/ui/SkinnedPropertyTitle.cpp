// The property panel title strip's skin.
#include "skin/ui/SkinnedPropertyTitle.h"

#include "skin/SkinCatalogue.h"

namespace durarodi {

// Delegates to the directory constructor, using the skin directory named by the program settings.
SkinnedPropertyTitle::SkinnedPropertyTitle(QWidget* parent)
    : SkinnedPropertyTitle(parent, settingsSkinDirectory()) {}

SkinnedPropertyTitle::SkinnedPropertyTitle(QWidget* parent, const std::string& skinDirectory)
    : SkinnedPanel(parent) {
    // The result of load is not kept here; the other methods check skinned() instead.
    load(skinDirectory, SkinCatalogue::kPropertyTitleFile);
}

void SkinnedPropertyTitle::skinCloseButton(SkinnedButton* button) {
    // Passes fromFiles false, so the pictures are cut from the strip or from the full-panel
    // pictures. The return value is ignored.
    if (skinned())
        skinButton(button, SkinCatalogue::kMainButtons, SkinCatalogue::kPropertyClose.name, false);
}

QRect SkinnedPropertyTitle::closeRect(const QRect& unskinned) const {
    // Reads the close button's position from the skin file on each call and cuts it to the design
    // area.
    if (!skinned())
        return unskinned;
    return elementRect(SkinElements::readButton(skinFile(), SkinCatalogue::kMainButtons,
                                                SkinCatalogue::kPropertyClose.name)
                           .position);
}

}  // namespace durarodi
