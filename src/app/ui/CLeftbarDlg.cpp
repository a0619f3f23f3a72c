// The left edge bar paints the frame colour.
#include "app/ui/CLeftbarDlg.h"

#include <QPainter>

#include "app/ui/PanelTheme.h"

namespace durarodi {

CLeftbarDlg::CLeftbarDlg(QWidget* parent) : QWidget(parent) {
    setObjectName("CLeftbarDlg");
}

void CLeftbarDlg::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), PanelTheme::frame());
}

}  // namespace durarodi
