// The property panel title strip's skin: its background and the close button 1248, whose state
// pictures are cut from the "ButtonImage" strip or from the four full-panel pictures.
#pragma once

#include <QRect>
#include <string>

#include "skin/ui/SkinnedPanel.h"

namespace durarodi {

class SkinnedButton;

class SkinnedPropertyTitle : public SkinnedPanel {
    Q_OBJECT
public:
    // Loads "Property_TitleBar_config.ini" of the settings' skin directory.
    explicit SkinnedPropertyTitle(QWidget* parent);
    SkinnedPropertyTitle(QWidget* parent, const std::string& skinDirectory);

    // Gives the close button its cut pictures, place, caption and tooltip (nothing unskinned).
    void skinCloseButton(SkinnedButton* button);
    // The close button's place in the skin, or `unskinned` without a skin.
    QRect closeRect(const QRect& unskinned) const;
};

}  // namespace durarodi
