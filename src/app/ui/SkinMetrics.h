// The main window's panel metrics taken from the panels' skins.
#pragma once

#include "app/ui/MainLayout.h"

namespace durarodi {

class SkinnedPanel;

// Title, left, right and bottom bar sizes are their skins' design sizes and the property panel's
// width is its title strip's design width; a panel without a skin keeps the unskinned metric.
PanelMetrics panelMetricsFromSkins(const SkinnedPanel& title, const SkinnedPanel& left,
                                   const SkinnedPanel& right, const SkinnedPanel& bottom,
                                   const SkinnedPanel& propertyTitle);

}  // namespace durarodi
