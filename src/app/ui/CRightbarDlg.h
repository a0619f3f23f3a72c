// The main window's right edge bar.
#pragma once

#include "skin/ui/CLoadBmp.h"

namespace durarodi {

class CRightbarDlg : public CLoadBmp {
    Q_OBJECT
public:
    explicit CRightbarDlg(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace durarodi
