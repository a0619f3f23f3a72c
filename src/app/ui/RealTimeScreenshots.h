// Pictures of the real-time window and the settings dialogs for the --screenshot run.
#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

namespace durarodi {

class MainWindow;

// Starts real-time recording on the connected demo logger, fills the ring with 520 readings of
// the demo logger's own live generator one second apart (a real run takes eight and a half
// minutes to wrap the ring), hides the third channel, moves the pointer over the chart and
// saves "realtime.png"; stops recording; then saves "comm-settings.png",
// "system-settings.png" and "curve-settings.png". `save` writes one picture under a name.
void shootRealTimeAndSettings(MainWindow* mainWindow,
                              const std::function<bool(const QPixmap&, const QString&)>& save);

}  // namespace durarodi
