// The property panel's title strip: a caption and the close button 1248.
#pragma once

#include "skin/ui/SkinnedButton.h"
#include "skin/ui/SkinnedPropertyTitle.h"

namespace durarodi {

class PropertyTitleStrip : public SkinnedPropertyTitle {
    Q_OBJECT
public:
    // The strip's size without a skin.
    static constexpr int kDesignWidth = 260;
    static constexpr int kDesignHeight = 26;

    explicit PropertyTitleStrip(QWidget* parent);

    QToolButton* closeButton() const { return close_; }

signals:
    // Command 1248: the close button was pressed.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SkinnedButton* close_;
};

}  // namespace durarodi
