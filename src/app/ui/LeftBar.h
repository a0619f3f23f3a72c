// The main window's left edge bar.
#pragma once

#include "skin/ui/SkinnedPanel.h"

namespace durarodi {

class LeftBar : public SkinnedPanel {
    Q_OBJECT
public:
    explicit LeftBar(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace durarodi
