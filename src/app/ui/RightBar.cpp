// The right edge bar paints the frame colour.
#include "app/ui/RightBar.h"

#include <QPainter>

#include "skin/SkinCatalogue.h"
#include "widgets/PanelTheme.h"

namespace durarodi {

RightBar::RightBar(QWidget* parent) : SkinnedPanel(parent) {
    setObjectName("RightBar");
    load(settingsSkinDirectory(), SkinCatalogue::kRightBarFile);
}

void RightBar::paintEvent(QPaintEvent* event) {
    if (skinned())
        return SkinnedPanel::paintEvent(event);
    QPainter(this).fillRect(rect(), PanelTheme::frame());
}

}  // namespace durarodi
