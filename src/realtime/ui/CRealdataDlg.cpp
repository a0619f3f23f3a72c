// The real-time window (its readings, chart and table come with the real-time subsystem).
#include "realtime/ui/CRealdataDlg.h"

namespace durarodi {

CRealdataDlg::CRealdataDlg(QWidget* parent) : QWidget(parent) {
    setObjectName("CRealdataDlg");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void CRealdataDlg::startRealTime() {}

void CRealdataDlg::stopRealTime() {}

}  // namespace durarodi
