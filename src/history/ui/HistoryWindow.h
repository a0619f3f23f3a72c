// The history window: the one record set, its download worker, and its chart, tables and data
// list; opening and saving record files.
#pragma once

#include <QWidget>
#include <atomic>
#include <memory>

#include "device/DeviceParameterBlock.h"
#include "history/ChannelTexts.h"
#include "history/HistoryDownload.h"
#include "history/HistoryStore.h"
#include "session/DeviceSession.h"
#include "session/DownloadJob.h"

class QTabBar;
class QTableView;

namespace durarodi {

class ChannelTableWidget;
class ChartPanel;
class DownloadProgressDialog;
class ExcursionWindow;
class DataListModel;
class HistoryChartWidget;
class SummaryTableWidget;
class SessionClient;

// Threads: everything here runs on the UI thread except the download job, which runs on the
// device session's thread (at most one at a time, started and stopped only by the UI thread).
// The job touches the store under its lock and widgets only through queued calls: posted ones
// for the block total and a failure, and for each block's progress one the job waits for (so
// the progress dialog is current before the next block). Its result runs the end-of-download
// steps on the UI thread. stopWorker and the long file work wait while the UI thread keeps
// processing events, so those calls are still delivered.
//
// Reading and writing record files and exports runs on a thread of its own while the window waits
// the same way (BusyWait: busy cursor, the user's input swallowed, so nothing can change the
// store meanwhile).
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSummaryTable = 1042;
    static constexpr int kTabControl = 1043;
    static constexpr int kDataList = 1045;
    static constexpr int kChannelTable = 1046;

    explicit HistoryWindow(QWidget* parent = nullptr);
    ~HistoryWindow() override;  // stops the worker and frees the record set

    // Asks the download to stop (downloadRunning = 0), cancels its transaction in flight, and
    // waits for its result while still processing events. A download stopped this way reports
    // "数据下载失败" (unless the program is closing).
    void stopWorker();
    // The download start for the logger's block `params`: listPending and dataReady 0,
    // stopWorker, a new record set of that block (store emptied, channels loaded), the data
    // list's columns and the channel table for the new channels, startWorker.
    void startDownload(const DeviceParameterBlock& params);
    // The open-file question for a record file; empty when cancelled, or while a busy wait runs
    // (nothing may open then).
    QString chooseRecordFile();
    // Reads the record file at `path` and shows it; false when no file was opened (wrong
    // extension, unreadable or damaged file, too large for the memory, or a busy wait running:
    // the record set on show stays). A failure is told in "打开"'s message box.
    bool openRecordFile(const QString& path);
    // True while the window waits for its worker, or a record file is being opened: events are
    // processed meanwhile, and another open must wait until this one is over.
    bool waiting() const { return waitDepth_ > 0; }
    // Command 1013: the "保存文本" dialog, then a text, CSV or record file. Nothing while
    // dataReady is 0.
    void saveRecordSet();
    // Command 1014: the "保存图片" dialog, then the PDF report of the view window. Nothing while
    // dataReady is 0.
    void savePdfReport();
    // "打印": the print options, the system print dialog, then the pages.
    void printRecords();
    // "查询": TimeQueryDialog, then the query.
    void runTimeQuery();
    // The query for a range the dialog accepted: view window, statistics, limits, data list
    // worker, redraw.
    void applyTimeQuery(int64_t start, int64_t end);
    // "超限统计" (the window's context menu): the excursion window for the view window, which
    // then follows every change of the view window. Nothing while dataReady is 0.
    void showExcursions();
    ExcursionWindow* excursionWindow() const { return excursions_; }

    // 1 until the program starts closing; a failed download shows its message only while it is
    // 1. Any thread may read it.
    static std::atomic<int> downloadMessagesAllowed;

    // The progress dialog the worker reports to (none: the download runs without one).
    void setProgressDialog(DownloadProgressDialog* dialog) { progress_ = dialog; }
    DownloadProgressDialog* progressDialog() const;

    // Window state.
    HistoryStore& store() { return store_; }
    // The parameter block of the record set on show (downloaded or opened).
    const DeviceParameterBlock& recordSetParams() const { return store_.params; }
    int downloadRunning() const { return flags_.downloadRunning.load(); }
    int userCancelled() const { return flags_.userCancelled.load(); }
    int listPending() const { return listPending_.load(); }
    int dataReady() const { return dataReady_.load(); }
    int blockCount() const { return blockCount_.load(); }
    // A worker thread exists and has not finished its work yet.
    bool workerBusy() const { return !workerFinished_.load(); }
    // The session the download goes to (the program's own unless a test sets another).
    void setSession(SessionClient* session) { session_ = session; }

    // Controls.
    ChartPanel* chartPanel() const { return panel_; }
    HistoryChartWidget* chart() const;
    SummaryTableWidget* summaryTable() const { return summary_; }
    ChannelTableWidget* channelTable() const { return channels_; }
    QTabBar* tabBar() const { return tabs_; }
    QTableView* dataListView() const { return list_; }
    DataListModel* dataList() const { return listModel_; }
    int currentPage() const;

public slots:
    // The download failed: "数据下载失败" unless the user cancelled or the program is closing.
    void downloadFailed();
    // The user cancelled: userCancelled = 1, downloadRunning = 0 and the transaction in flight
    // is aborted.
    void cancelDownload();
    // Tab page 0 ("曲线图") or 1 ("数据列表").
    void showPage(int page);

signals:
    // A download has ended (succeeded, failed or cancelled): the command bar may download again.
    void downloadEnded();
    // A record file has been opened and its parameter block is the record set's.
    void recordFileOpened();
    // The save menu's choice ("保存数据" or "保存图片"), for the program's command handling.
    void saveCommandChosen(int command);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class WorkerReports;

    void startWorker();
    void onDownloadEnded(const DownloadOutcome& outcome);
    SessionClient& session() const;
    void finishDownload();
    void fillDataList();

    void buildDataListColumns();
    void fillChannelTable();
    void refreshStatisticsColumns();
    void fillSummaryTable(DataSource source);
    void recomputeWindowStatistics();
    void redrawChart();
    void refreshExcursions();  // when the excursion window is open

    void onCursorCells(int row, const QStringList& values, const QString& time);
    void onVisibilityToggled(int row, bool visible);
    void onChannelDoubleClicked(int row);
    void onSaveClicked();
    // Nothing while the record set is not ready; "无有效数据保存" and false without channels or
    // rows; true when there is something to save.
    bool readyToSave();
    void dispatchSaveCommand(int command);

    HistoryStore store_;
    DownloadFlags flags_;  // downloadRunning, userCancelled
    std::atomic<int> listPending_{0};
    std::atomic<int> dataReady_{0};
    std::atomic<int> blockCount_{0};
    std::atomic<bool> workerFinished_{true};
    int waitDepth_ = 0;                     // stopWorker and openRecordFile in progress (UI thread)
    DeviceSession::JobId downloadJob_ = 0;  // the download job while it runs
    SessionClient* session_ = nullptr;      // the program's own unless a test sets another
    std::unique_ptr<WorkerReports> reports_;

    DownloadProgressDialog* progress_ = nullptr;
    SummaryTableWidget* summary_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QTableView* list_ = nullptr;
    DataListModel* listModel_ = nullptr;
    ChannelTableWidget* channels_ = nullptr;
    ChartPanel* panel_ = nullptr;
    ExcursionWindow* excursions_ = nullptr;
};

}  // namespace durarodi
