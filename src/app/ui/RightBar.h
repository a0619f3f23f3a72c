// The main window's right edge bar.
#pragma once

#include "skin/ui/SkinnedPanel.h"

namespace durarodi {

class RightBar : public SkinnedPanel {
    Q_OBJECT
public:
    explicit RightBar(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace durarodi
