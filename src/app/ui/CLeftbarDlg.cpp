// The left edge bar paints the frame colour.
#include "app/ui/CLeftbarDlg.h"

#include <QPainter>

#include "app/ui/PanelTheme.h"
#include "skin/SkinCatalogue.h"

namespace durarodi {

CLeftbarDlg::CLeftbarDlg(QWidget* parent) : CLoadBmp(parent) {
    setObjectName("CLeftbarDlg");
    load(settingsSkinDirectory(), SkinCatalogue::kLeftBarFile);
}

void CLeftbarDlg::paintEvent(QPaintEvent* event) {
    if (skinned())
        return CLoadBmp::paintEvent(event);
    QPainter(this).fillRect(rect(), PanelTheme::frame());
}

}  // namespace durarodi
