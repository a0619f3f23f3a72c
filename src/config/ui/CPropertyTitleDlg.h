// The property panel's title strip: a caption and the close button 1248.
#pragma once

#include <QWidget>

class QToolButton;

namespace durarodi {

class CPropertyTitleDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 260;
    static constexpr int kDesignHeight = 26;

    explicit CPropertyTitleDlg(QWidget* parent);

    QToolButton* closeButton() const { return close_; }

signals:
    // Command 1248: the close button was pressed.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* close_;
};

}  // namespace durarodi
