// The left edge bar paints the frame colour.
#include "app/ui/LeftBar.h"

#include <QPainter>

#include "skin/SkinCatalogue.h"
#include "widgets/PanelTheme.h"

namespace durarodi {

LeftBar::LeftBar(QWidget* parent) : SkinnedPanel(parent) {
    setObjectName("LeftBar");
    load(settingsSkinDirectory(), SkinCatalogue::kLeftBarFile);
}

void LeftBar::paintEvent(QPaintEvent* event) {
    if (skinned())
        return SkinnedPanel::paintEvent(event);
    QPainter(this).fillRect(rect(), PanelTheme::frame());
}

}  // namespace durarodi
