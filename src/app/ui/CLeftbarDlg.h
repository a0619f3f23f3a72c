// The main window's left edge bar.
#pragma once

#include <QWidget>

namespace durarodi {

class CLeftbarDlg : public QWidget {
    Q_OBJECT
public:
    explicit CLeftbarDlg(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace durarodi
