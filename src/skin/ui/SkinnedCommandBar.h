// The command bar's skin: its background and the fourteen buttons of section "MainButtons".
#pragma once

#include <QRect>
#include <string>

#include "skin/ui/SkinnedPanel.h"

namespace durarodi {

// Loads "TitleBar_config.ini" of the settings' skin directory when created, with every button's
// state pictures (one file per state); any picture that cannot be loaded leaves the whole bar
// unskinned after the message.
class SkinnedCommandBar : public SkinnedPanel {
    Q_OBJECT
public:
    explicit SkinnedCommandBar(QWidget* parent);
    // The same for another skin directory (tests).
    SkinnedCommandBar(QWidget* parent, const std::string& skinDirectory);

    // Gives each SkinnedButton child whose objectName is a button's identifier its pictures,
    // place, caption and tooltip. Nothing happens without a skin.
    void skinButtons();

    // A button's place in the skin (cut to the bar), or `unskinned` without a skin.
    QRect buttonRect(int id, const QRect& unskinned) const;
    // The bar's design width, or `unskinned` without a skin.
    int designWidth(int unskinned) const;

private:
    void loadSkin(const std::string& skinDirectory);
};

}  // namespace durarodi
