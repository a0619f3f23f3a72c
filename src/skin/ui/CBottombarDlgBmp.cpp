// The status bar's skin.
#include "skin/ui/CBottombarDlgBmp.h"

#include "skin/SkinCatalogue.h"
#include "skin/ui/CStaticEx.h"

namespace durarodi {

// Delegates to the directory constructor, using the skin directory named by the program settings.
CBottombarDlgBmp::CBottombarDlgBmp(QWidget* parent)
    : CBottombarDlgBmp(parent, settingsSkinDirectory()) {}

CBottombarDlgBmp::CBottombarDlgBmp(QWidget* parent, const std::string& skinDirectory)
    : CLoadBmp(parent) {
    // The result of load is not kept here; the other methods check skinned() instead.
    load(skinDirectory, SkinCatalogue::kBottomBarFile);
}

void CBottombarDlgBmp::skinFields(CStaticEx* sysInfo, CStaticEx* timeInfo) {
    // Without a skin, both fields keep their own place and colours.
    if (!skinned())
        return;
    skinTextField(sysInfo, SkinCatalogue::kInfoBox, SkinCatalogue::kSysInfo);
    skinTextField(timeInfo, SkinCatalogue::kInfoBox, SkinCatalogue::kTimeInfo);
}

QRect CBottombarDlgBmp::timeInfoRect(const QRect& unskinned) const {
    if (!skinned())
        return unskinned;
    // Reads the "TimeInfo" field of "InfoBox" from the skin file on every call, then cuts it to
    // the design area.
    return elementRect(
        SkinElements::readTextField(skinFile(), SkinCatalogue::kInfoBox, SkinCatalogue::kTimeInfo)
            .position);
}

QRect CBottombarDlgBmp::expandPointRect() const {
    // There is no caller-supplied fallback here, so an empty rectangle means there is no expand
    // point.
    if (!skinned())
        return {};
    return elementRect(
        skinFile().rect(SkinCatalogue::kExpandPoint, SkinCatalogue::kExpandPointKey));
}

int CBottombarDlgBmp::designWidth(int unskinned) const {
    return skinned() ? designSize().width() : unskinned;
}

}  // namespace durarodi
