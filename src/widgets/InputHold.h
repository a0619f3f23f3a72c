// Holding the user's input while the UI thread waits in an event loop (for a device job or for
// file work on a worker).
#pragma once

#include <QObject>

namespace durarodi {

// While it lives: the busy cursor, and the user's mouse and keyboard input swallowed everywhere
// but in a modal box that opens meanwhile (a failure message), so nothing the user does can start
// a second action on the data the waited-for work uses. Painting, timers and queued calls go on.
class InputHold : public QObject {
    Q_OBJECT
public:
    InputHold();
    ~InputHold() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace durarodi
