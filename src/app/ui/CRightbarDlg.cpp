// The right edge bar paints the frame colour.
#include "app/ui/CRightbarDlg.h"

#include <QPainter>

#include "app/ui/PanelTheme.h"

namespace durarodi {

CRightbarDlg::CRightbarDlg(QWidget* parent) : QWidget(parent) {
    setObjectName("CRightbarDlg");
}

void CRightbarDlg::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), PanelTheme::frame());
}

}  // namespace durarodi
