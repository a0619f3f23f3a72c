// The property panel title strip's skin.
#include "skin/ui/CPropertyTitleBmp.h"

#include "skin/SkinCatalogue.h"

namespace durarodi {

// Delegates to the directory constructor, using the skin directory named by the program settings.
CPropertyTitleBmp::CPropertyTitleBmp(QWidget* parent)
    : CPropertyTitleBmp(parent, settingsSkinDirectory()) {}

CPropertyTitleBmp::CPropertyTitleBmp(QWidget* parent, const std::string& skinDirectory)
    : CLoadBmp(parent) {
    load(skinDirectory, SkinCatalogue::kPropertyTitleFile);
}

void CPropertyTitleBmp::skinCloseButton(CxSkinButton* button) {
    // Passes fromFiles false, so the close button's state pictures are cut from already loaded
    // pictures and no extra files are read.
    if (skinned())
        skinButton(button, SkinCatalogue::kMainButtons, SkinCatalogue::kPropertyClose.name, false);
}

QRect CPropertyTitleBmp::closeRect(const QRect& unskinned) const {
    // Reads the close button's position from the skin file on each call.
    if (!skinned())
        return unskinned;
    return elementRect(SkinElements::readButton(skinFile(), SkinCatalogue::kMainButtons,
                                                SkinCatalogue::kPropertyClose.name)
                           .position);
}

}  // namespace durarodi
