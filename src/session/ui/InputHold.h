// Holding the user's input while the UI thread waits for a device job in an event loop.
#pragma once

#include <QObject>

namespace durarodi {

// While it lives: the busy cursor, and the user's mouse and keyboard input swallowed everywhere
// but in a modal box that opens meanwhile (a failure message), so nothing the user does can start
// a second action on the data the job works on. Painting, timers and queued calls go on.
class InputHold : public QObject {
    Q_OBJECT
public:
    InputHold();
    ~InputHold() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace durarodi
