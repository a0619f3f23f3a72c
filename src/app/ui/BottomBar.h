// The status bar at the bottom of the main window: the port number and the local time.
#pragma once

#include "skin/ui/SkinLabel.h"
#include "skin/ui/SkinnedBottomBar.h"

class QLabel;
class QTimer;

namespace durarodi {

class BottomBar : public SkinnedBottomBar {
    Q_OBJECT
public:
    explicit BottomBar(QWidget* parent);

    // "串口号:%d" with the settings' port number (at start and after the port settings change).
    void refreshPortText();
    // The local time as the C library's asctime writes it; runs every second.
    void refreshTime();
    // Places the time text for the width (anchored right while maximised), at its skin
    // rectangle when the bar has a skin.
    void placeElements(int clientWidth, bool maximised);

    QLabel* portLabel() const { return sysInfo_; }
    QLabel* timeLabel() const { return timeInfo_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SkinLabel* sysInfo_;
    SkinLabel* timeInfo_;
    QTimer* clock_;
};

}  // namespace durarodi
