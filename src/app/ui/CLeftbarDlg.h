// The main window's left edge bar.
#pragma once

#include "skin/ui/CLoadBmp.h"

namespace durarodi {

class CLeftbarDlg : public CLoadBmp {
    Q_OBJECT
public:
    explicit CLeftbarDlg(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace durarodi
