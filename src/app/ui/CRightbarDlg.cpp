// The right edge bar paints the frame colour.
#include "app/ui/CRightbarDlg.h"

#include <QPainter>

#include "app/ui/PanelTheme.h"
#include "skin/SkinCatalogue.h"

namespace durarodi {

CRightbarDlg::CRightbarDlg(QWidget* parent) : CLoadBmp(parent) {
    setObjectName("CRightbarDlg");
    load(settingsSkinDirectory(), SkinCatalogue::kRightBarFile);
}

void CRightbarDlg::paintEvent(QPaintEvent* event) {
    if (skinned())
        return CLoadBmp::paintEvent(event);
    QPainter(this).fillRect(rect(), PanelTheme::frame());
}

}  // namespace durarodi
