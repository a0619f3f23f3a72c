// Panel metrics from the skins.
#include "app/ui/SkinMetrics.h"

#include "skin/ui/SkinnedPanel.h"

namespace durarodi {

PanelMetrics panelMetricsFromSkins(const SkinnedPanel& title, const SkinnedPanel& left,
                                   const SkinnedPanel& right, const SkinnedPanel& bottom,
                                   const SkinnedPanel& propertyTitle) {
    PanelMetrics m;
    // take copies a skinned panel's design width, and its height when a pointer is given, into the
    // metric fields. An unskinned panel leaves whatever value PanelMetrics starts with.
    const auto take = [](const SkinnedPanel& panel, int& width, int* height) {
        if (!panel.skinned())
            return;
        width = panel.designSize().width();
        if (height)
            *height = panel.designSize().height();
    };
    take(title, m.titleWidth, &m.titleHeight);
    take(left, m.leftWidth, &m.leftHeight);
    take(right, m.rightWidth, &m.rightHeight);
    take(bottom, m.bottomWidth, &m.bottomHeight);
    // Only the property title's width is taken; with nullptr, its height changes nothing.
    take(propertyTitle, m.propertyWidth, nullptr);
    return m;
}

}  // namespace durarodi
