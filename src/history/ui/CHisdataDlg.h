// The history window: for now only the surface the main window and the command bar call.
#pragma once

#include <QWidget>

namespace durarodi {

class CHisdataDlg : public QWidget {
    Q_OBJECT
public:
    explicit CHisdataDlg(QWidget* parent = nullptr);

    // Asks the history worker to stop and waits for it while still processing events.
    void stopWorker();
    // Stops any worker, empties the record set and its views and starts downloading from the
    // connected logger (historyParams has been filled by the caller).
    void startDownload();
    // Lets the user pick a record file and shows it; false when no file was opened.
    bool openRecordFile();
};

}  // namespace durarodi
