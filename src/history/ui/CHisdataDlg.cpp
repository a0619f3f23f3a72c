// The history window (its record set, download and views come with the history subsystem).
#include "history/ui/CHisdataDlg.h"

#include "app/ui/CDURarodiDlg.h"
#include "app/ui/CTitlebarDlg.h"

namespace durarodi {

CHisdataDlg::CHisdataDlg(QWidget* parent) : QWidget(parent) {
    setObjectName("CHisdataDlg");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void CHisdataDlg::stopWorker() {}

// No download worker yet: the download is over as soon as it starts.
void CHisdataDlg::startDownload() {
    if (CDURarodiDlg* main = CDURarodiDlg::instance())
        main->titleBar()->setNotDownloading(1);
}

bool CHisdataDlg::openRecordFile() {
    return false;
}

}  // namespace durarodi
