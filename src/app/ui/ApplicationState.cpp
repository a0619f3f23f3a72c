// The application state's setters: each emits its own signal and `changed` when the value moved.
#include "app/ui/ApplicationState.h"

#include <QMetaObject>
#include <QThread>

namespace durarodi {

// The lambda carries the setter's arguments by value. When run through the event loop it calls the
// setter again on the owner thread, where this check then returns true.
template <typename F>
bool ApplicationState::onOwnThread(F call) {
    if (QThread::currentThread() == thread())
        return true;
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    return false;
}

void ApplicationState::setConnection(bool connected, bool smsAvailable) {
    // For a call from another thread, the comparison and the store happen only in the queued
    // repeat. No member is read or written off the owner thread.
    if (!onOwnThread([=, this] { setConnection(connected, smsAvailable); }))
        return;
    // Both values are compared together. If either one moved, both are stored and
    // connectionChanged carries both, followed by changed.
    if (connected_ == connected && smsAvailable_ == smsAvailable)
        return;
    connected_ = connected;
    smsAvailable_ = smsAvailable;
    emit connectionChanged(connected, smsAvailable);
    emit changed();
}

void ApplicationState::setLoggerRecording(bool recording) {
    // The || short-circuits, so a queued call never reads loggerRecording_ on the calling thread.
    // Equal values emit nothing.
    if (!onOwnThread([=, this] { setLoggerRecording(recording); }) || loggerRecording_ == recording)
        return;
    loggerRecording_ = recording;
    emit loggerRecordingChanged(recording);
    emit changed();
}

void ApplicationState::setRealTimeRunning(bool running) {
    if (!onOwnThread([=, this] { setRealTimeRunning(running); }) || realTimeRunning_ == running)
        return;
    realTimeRunning_ = running;
    emit realTimeRunningChanged(running);
    emit changed();
}

void ApplicationState::setDownloading(bool downloading) {
    if (!onOwnThread([=, this] { setDownloading(downloading); }) || downloading_ == downloading)
        return;
    downloading_ = downloading;
    emit downloadingChanged(downloading);
    emit changed();
}

void ApplicationState::setRecordFileShown(bool shown) {
    if (!onOwnThread([=, this] { setRecordFileShown(shown); }) || recordFileShown_ == shown)
        return;
    recordFileShown_ = shown;
    emit recordFileShownChanged(shown);
    emit changed();
}

void ApplicationState::setPanelSource(int source) {
    // Any int is stored as given. The header lists 0, 1 and 2 as the panel's meaningful sources.
    if (!onOwnThread([=, this] { setPanelSource(source); }) || panelSource_ == source)
        return;
    panelSource_ = source;
    emit panelSourceChanged(source);
    emit changed();
}

}  // namespace durarodi
