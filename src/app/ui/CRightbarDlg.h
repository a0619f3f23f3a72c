// The main window's right edge bar.
#pragma once

#include <QWidget>

namespace durarodi {

class CRightbarDlg : public QWidget {
    Q_OBJECT
public:
    explicit CRightbarDlg(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace durarodi
