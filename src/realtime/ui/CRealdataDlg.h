// The real-time window: for now only the surface the main window and the command bar call.
#pragma once

#include <QWidget>

namespace durarodi {

class CRealdataDlg : public QWidget {
    Q_OBJECT
public:
    explicit CRealdataDlg(QWidget* parent = nullptr);

    // Starts polling the connected logger for live readings (the window is already shown).
    void startRealTime();
    // Stops the reading timer; readings and display stay as they are.
    void stopRealTime();
};

}  // namespace durarodi
