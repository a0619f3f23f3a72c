// Record files asked for from outside the window: the command line and later starts.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace durarodi {

class HandOffServer;
class MainWindow;

// Opens each requested file through the open button's own path (DeviceActions::openRecordFile:
// the same checks, messages and memory rules, a download or the real-time window giving way as
// they do there), as soon as the window is free: shown and not closing, no modal dialog or popup
// menu open, no busy wait, the history window not waiting for its worker or another open. Until
// then the request waits; a newer one replaces it, since the window holds one record set.
// UI thread only.
class RecordFileRequests : public QObject {
    Q_OBJECT
public:
    static constexpr int kRetryMs = 100;  // how often a waiting request looks again

    explicit RecordFileRequests(MainWindow* window);

    // Every path the server receives brings the window to the front and is requested.
    void takeFrom(HandOffServer* server);
    // Asks for the file at `path` (absolute).
    void request(const QString& path);
    // The path still waiting (empty when none).
    const QString& pending() const { return pending_; }
    // The shown window un-minimised, raised and activated (a hidden one is left alone).
    void raiseWindow();
    // Whether a file can be opened now (see the class comment).
    bool windowFree() const;

private:
    void tryOpen();

    MainWindow* window_;
    bool closed_ = false;  // the window has closed: nothing is raised or opened any more
    QString pending_;
    QTimer retry_;
};

}  // namespace durarodi
