// The download progress dialog: for now only the surface the main window creates and hides.
#pragma once

#include <QWidget>

namespace durarodi {

class CProcessDlg : public QWidget {
    Q_OBJECT
public:
    explicit CProcessDlg(QWidget* parent = nullptr);
};

}  // namespace durarodi
