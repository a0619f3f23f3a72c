// The download progress dialog (its texts and progress come with the history download).
#include "history/ui/CProcessDlg.h"

namespace durarodi {

CProcessDlg::CProcessDlg(QWidget* parent) : QWidget(parent) {
    setObjectName("CProcessDlg");
}

}  // namespace durarodi
