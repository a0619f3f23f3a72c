// The status bar's skin: its background, the text fields "SysInfo" and "TimeInfo" of section
// "InfoBox", and the corner item "ExpandPoint_Pos".
#pragma once

#include <QRect>
#include <string>

#include "skin/ui/SkinnedPanel.h"

namespace durarodi {

class SkinLabel;

class SkinnedBottomBar : public SkinnedPanel {
    Q_OBJECT
public:
    // Loads "Bottom_config.ini" of the settings' skin directory.
    explicit SkinnedBottomBar(QWidget* parent);
    SkinnedBottomBar(QWidget* parent, const std::string& skinDirectory);

    // Places and colours the two text fields. Nothing happens without a skin.
    void skinFields(SkinLabel* sysInfo, SkinLabel* timeInfo);

    // "TimeInfo_Position" cut to the bar, or `unskinned` without a skin.
    QRect timeInfoRect(const QRect& unskinned) const;
    // "ExpandPoint_Pos" of section "ExpandPoint" cut to the bar (empty without a skin).
    QRect expandPointRect() const;
    int designWidth(int unskinned) const;
};

}  // namespace durarodi
