// What the program is doing right now, in one place: connected, recording, real-time, download,
// SMS, the record file on show and the property panel's source, with a signal for each change.
#pragma once

#include <QObject>

namespace durarodi {

// The command bar's enable rules, the recording and real-time button pairs and the property
// panel follow these values; the main window wires them. A setter that changes nothing emits
// nothing. UI thread only: a setter called from another thread is queued to the UI thread.
class ApplicationState : public QObject {
    Q_OBJECT
public:
    explicit ApplicationState(QObject* parent = nullptr) : QObject(parent) {}

    // The last connect sequence succeeded.
    bool connected() const { return connected_; }
    // The connected logger can send alarm SMS.
    bool smsAvailable() const { return smsAvailable_; }
    // The logger records, as the block on show or the last start or stop says: the command bar
    // offers "停止记录" instead of "开始记录".
    bool loggerRecording() const { return loggerRecording_; }
    // Real-time polling runs.
    bool realTimeRunning() const { return realTimeRunning_; }
    // A history download runs.
    bool downloading() const { return downloading_; }
    // The history window shows a record file rather than a download.
    bool recordFileShown() const { return recordFileShown_; }
    // The property panel's source: 0 headings, 1 the logger's block, 2 the record set's.
    int panelSource() const { return panelSource_; }

    void setConnection(bool connected, bool smsAvailable);
    void setLoggerRecording(bool recording);
    void setRealTimeRunning(bool running);
    void setDownloading(bool downloading);
    void setRecordFileShown(bool shown);
    void setPanelSource(int source);

signals:
    // After any of the values below changed.
    void changed();
    void connectionChanged(bool connected, bool smsAvailable);
    void loggerRecordingChanged(bool recording);
    void realTimeRunningChanged(bool running);
    void downloadingChanged(bool downloading);
    void recordFileShownChanged(bool shown);
    void panelSourceChanged(int source);

private:
    // True when called on the UI thread; otherwise queues `call` there and returns false.
    template <typename F>
    bool onOwnThread(F call);

    bool connected_ = false;
    bool smsAvailable_ = false;
    bool loggerRecording_ = false;
    bool realTimeRunning_ = false;
    bool downloading_ = false;
    bool recordFileShown_ = false;
    int panelSource_ = 0;
};

}  // namespace durarodi
