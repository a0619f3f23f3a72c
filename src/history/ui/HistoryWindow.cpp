// The history window: state, worker, download start and end, file open, and the views.
#include "history/ui/HistoryWindow.h"

#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <mutex>

#include "config/PropertyLines.h"
#include "history/RecordFile.h"
#include "history/ui/DownloadProgressDialog.h"
#include "platform/LocalTime.h"
#include "session/ui/SessionAccess.h"
#include "session/ui/SessionClient.h"
#include "settings/ProgramSettings.h"
#include "views/ChartLayout.h"
#include "views/MinMaxIndex.h"
#include "views/WindowStatistics.h"
#include "views/ui/ChannelTableWidget.h"
#include "views/ui/ChartPanel.h"
#include "views/ui/ColourValue.h"
#include "views/ui/DataListModel.h"
#include "views/ui/HistoryChartWidget.h"
#include "views/ui/HistoryIcons.h"
#include "views/ui/QtCanvas.h"
#include "views/ui/SummaryTableWidget.h"
#include "views/ui/UserChoices.h"
#include "widgets/BusyWait.h"
#include "widgets/MessageBox.h"
#include "widgets/PanelTheme.h"

namespace durarodi {
namespace {

// Counts a wait of the window (worker stop, file open) for as long as it lasts.
class WaitScope {
public:
    explicit WaitScope(int& depth) : depth_(depth) { ++depth_; }
    ~WaitScope() { --depth_; }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    int& depth_;
};

// A posted message: the call runs later on the receiver's thread.
template <typename F>
void post(QObject* receiver, F call) {
    QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
}

QRect toQRect(const CanvasRect& r) {
    return QRect(r.left, r.top, std::max(r.width, 0), std::max(r.height, 0));
}

}  // namespace

std::atomic<int> HistoryWindow::downloadMessagesAllowed{1};

// What the download job reports on the session's thread, turned into calls on the UI thread.
// A block's progress is shown before the next block is asked for.
class HistoryWindow::WorkerReports : public DownloadObserver {
public:
    explicit WorkerReports(HistoryWindow* window) : window_(window) {}

    void progressTotal(int blockCount) override {
        window_->blockCount_.store(blockCount);
        post(window_, [w = window_, blockCount] {
            if (DownloadProgressDialog* p = w->progressDialog())
                p->setBlockTotal(blockCount);
        });
    }
    void blockDone(int done) override {
        window_->session().callOnUi([w = window_, done] {
            if (DownloadProgressDialog* p = w->progressDialog())
                p->blockDone(done);
        });
    }
    void downloadFailed() override {
        post(window_, [w = window_] { w->downloadFailed(); });
    }

private:
    HistoryWindow* window_;
};

HistoryWindow::HistoryWindow(QWidget* parent)
    : QWidget(parent), reports_(std::make_unique<WorkerReports>(this)) {
    setObjectName(QStringLiteral("HistoryWindow"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    UnitTable& units = settings().units;
    summary_ = new SummaryTableWidget(this);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QString::number(kTabControl));
    tabs_->addTab(historyTabIcon(0), QStringLiteral("曲线图"));
    tabs_->addTab(historyTabIcon(1), QStringLiteral("数据列表"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    connect(tabs_, &QTabBar::currentChanged, this, &HistoryWindow::showPage);

    listModel_ = new DataListModel(store_, units, this);
    list_ = new QTableView(this);
    list_->setObjectName(QString::number(kDataList));
    list_->setModel(listModel_);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(20);
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    list_->horizontalHeader()->setHighlightSections(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    list_->setShowGrid(true);
    list_->hide();

    channels_ = new ChannelTableWidget(this);
    connect(channels_, &ChannelTableWidget::visibilityToggled, this,
            &HistoryWindow::onVisibilityToggled);
    connect(channels_, &ChannelTableWidget::rowDoubleClicked, this,
            &HistoryWindow::onChannelDoubleClicked);

    panel_ = new ChartPanel(store_, units, dataReady_, this);
    HistoryChartWidget* c = panel_->chart();
    connect(c, &HistoryChartWidget::cursorCells, this, &HistoryWindow::onCursorCells);
    connect(c, &HistoryChartWidget::cursorCellsCleared, channels_,
            &ChannelTableWidget::clearCursorCells);
    connect(c, &HistoryChartWidget::viewWindowChanged, this, [this] {
        recomputeWindowStatistics();
        redrawChart();
    });
    connect(panel_, &ChartPanel::queryClicked, this, &HistoryWindow::runTimeQuery);
    connect(panel_, &ChartPanel::saveClicked, this, &HistoryWindow::onSaveClicked);
    connect(panel_, &ChartPanel::printClicked, this, &HistoryWindow::printRecords);

    buildDataListColumns();
    showPage(0);
}

HistoryWindow::~HistoryWindow() {
    stopWorker();
    store_.clearStore(true);
}

HistoryChartWidget* HistoryWindow::chart() const {
    return panel_->chart();
}

DownloadProgressDialog* HistoryWindow::progressDialog() const {
    return progress_;
}

int HistoryWindow::currentPage() const {
    return tabs_->currentIndex();
}

// ---- worker -------------------------------------------------------------------------------

// A download (listPending 0) shows the progress dialog and runs the download as a device
// session job; its result has the UI thread run the end-of-download steps and then, for a
// download that succeeded, fill the data list. A file open or a query (listPending 1) only fills
// the data list, a moment later on the UI thread.
void HistoryWindow::startWorker() {
    if (workerBusy())
        stopWorker();
    chart()->clearPicture();
    flags_.downloadRunning.store(1);
    workerFinished_.store(false);
    if (listPending_.load() != 0) {
        downloadJob_ = 0;
        QMetaObject::invokeMethod(
            this,
            [this] {
                fillDataList();
                workerFinished_.store(true);
            },
            Qt::QueuedConnection);
        return;
    }
    dataReady_.store(0);
    if (DownloadProgressDialog* p = progressDialog()) {
        p->stopTimer();
        p->setHistoryWindow(this);
        if (p->isHidden())
            p->showCentred(window());
        p->setBlockTotal(0);
    }
    downloadJob_ = session().submit<DownloadOutcome>(
        this,
        [this, params = store_.params,
         firstWaitMs = settings().downloadFirstWaitMs](JobContext& job) {
            return downloadJob(job, store_, flags_, *reports_, params, firstWaitMs);
        },
        [this](const DownloadOutcome& outcome) { onDownloadEnded(outcome); });
}

// The download job's result, on the UI thread.
void HistoryWindow::onDownloadEnded(const DownloadOutcome& outcome) {
    downloadJob_ = 0;
    blockCount_.store(outcome.blockCount);
    if (outcome.result == DownloadResult::Succeeded)
        listPending_.store(1);
    emit downloadEnded();
    finishDownload();
    if (listPending_.load() == 1)
        fillDataList();
    workerFinished_.store(true);
}

// A download's transaction in flight is cancelled as well, so closing the window or opening a
// file never sits out a long first wait; the wait is the UI thread's own event loop.
void HistoryWindow::stopWorker() {
    const WaitScope scope(waitDepth_);
    if (downloadJob_ != 0)
        stopDownload(session().session(), downloadJob_, flags_);
    flags_.downloadRunning.store(0);
    QEventLoop loop;
    while (!workerFinished_.load())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

SessionClient& HistoryWindow::session() const {
    return session_ ? *session_ : sessionClient();
}

// The end of a download, in this order: statistics columns and time labels, summary (which
// resets the view window), dataReady, the command bar, the chart.
void HistoryWindow::finishDownload() {
    DownloadProgressDialog* p = progressDialog();
    if (p)
        p->hide();
    refreshStatisticsColumns();
    fillSummaryTable(DataSource::Download);
    dataReady_.store(1);
    emit downloadEnded();
    if (p)
        p->hide();
    // The rows are new (or gone, after a failure): the chart's block index starts afresh.
    chart()->recordSetChanged();
    redrawChart();
}

// The list shows the view window as it is now; a worker asked to stop leaves it empty.
void HistoryWindow::fillDataList() {
    if (DownloadProgressDialog* p = progressDialog())
        p->hide();
    listModel_->clearRows();
    if (flags_.downloadRunning.load() == 0)
        return;
    int first = 0, last = -1;
    {
        std::lock_guard guard(store_.storeLock);
        if (store_.sampleCount > 0) {
            first = store_.viewFirst;
            last = store_.viewLast;
        }
    }
    listModel_->showWindow(first, last);
}

void HistoryWindow::downloadFailed() {
    if (flags_.userCancelled.load() == 0 && downloadMessagesAllowed.load() != 0)
        showMessage(this, QString::fromUtf8(kDownloadFailedText));
}

void HistoryWindow::cancelDownload() {
    durarodi::cancelDownload(session().session(), downloadJob_, flags_);
}

// ---- download start and file open -----------------------------------------------------------

void HistoryWindow::startDownload(const DeviceParameterBlock& params) {
    listPending_.store(0);
    dataReady_.store(0);
    stopWorker();
    store_.startRecordSet(params);
    chart()->recordSetChanged();
    buildDataListColumns();
    fillChannelTable();
    startWorker();
}

QString HistoryWindow::chooseRecordFile() {
    if (BusyWait::active())
        return {};
    return userChoices().openRecordFile(this);
}

bool HistoryWindow::openRecordFile(const QString& chosen) {
    if (BusyWait::active() || waiting())
        return false;
    const WaitScope scope(waitDepth_);
    const std::string path = QFile::encodeName(chosen).toStdString();
    if (!hasRecordFileExtension(path)) {
        showMessage(this, QString::fromUtf8(kWrongExtensionText),
                    QString::fromUtf8(kWrongExtensionCaption));
        return false;
    }
    // The file is read into a record set of its own, so the one on show stays until the file
    // has been read whole; a file that cannot be read changes nothing. The chart's block index
    // is built on the same thread, so the UI thread only swaps the record sets and draws.
    HistoryStore fresh;
    MinMaxIndex index;
    OpenStatus status = OpenStatus::OpenFailed;
    BusyWait::run([&] {
        status = durarodi::openRecordFile(path, fresh, fresh.params);
        if (status == OpenStatus::Opened) {
            std::lock_guard guard(fresh.storeLock);
            index.update(fresh);
        }
    });
    if (status != OpenStatus::Opened) {
        showMessage(this, QString::fromUtf8(openStatusText(status)));
        return false;
    }
    dataReady_.store(0);
    stopWorker();
    store_.exchangeRecordSet(fresh);
    chart()->adoptIndex(std::move(index));
    buildDataListColumns();
    fillSummaryTable(DataSource::File);
    dataReady_.store(1);
    redrawChart();
    fillChannelTable();
    listPending_.store(1);
    startWorker();
    emit recordFileOpened();
    // `fresh` now holds the previous record set: hundreds of MB at ten million rows, whose
    // release would hold the UI thread for tens of milliseconds.
    BusyWait::run([&] { fresh.clearStore(true); });
    return true;
}

// ---- tables and chart -------------------------------------------------------------------

void HistoryWindow::buildDataListColumns() {
    listModel_->buildColumns();
    for (int c = 0; c < listModel_->columnCount(); ++c)
        list_->setColumnWidth(c, DataListModel::columnWidth(c));
}

void HistoryWindow::fillChannelTable() {
    std::vector<ChannelTableWidget::Row> rows;
    TimeLabelTexts labels;
    {
        std::lock_guard guard(store_.storeLock);
        const std::vector<ChannelRowTexts> texts =
            channelTableTexts(store_, settings().units, StatisticsFill::ZeroWhenNoValid);
        for (size_t i = 0; i < texts.size(); ++i)
            rows.push_back({texts[i], store_.channels[i].visible != 0, store_.channels[i].colour});
        labels = refreshTimeLabels(store_);
    }
    channels_->fill(rows);
    panel_->setTimeLabels(labels);
}

void HistoryWindow::refreshStatisticsColumns() {
    std::vector<StatisticsTexts> stats;
    TimeLabelTexts labels;
    {
        std::lock_guard guard(store_.storeLock);
        for (const ChannelRowTexts& t :
             channelTableTexts(store_, settings().units, StatisticsFill::ZeroWhenNoValid))
            stats.push_back({t[kColumnMaximum], t[kColumnMinimum], t[kColumnAverage]});
        labels = refreshTimeLabels(store_);
    }
    channels_->setStatistics(stats);
    panel_->setTimeLabels(labels);
}

void HistoryWindow::fillSummaryTable(DataSource source) {
    SummaryRowTexts texts;
    {
        std::lock_guard guard(store_.storeLock);
        texts = summaryRowTexts(store_, store_.params, source);
        store_.viewFirst = 0;
        store_.viewLast = store_.sampleCount > 0 ? store_.sampleCount - 1 : 0;
    }
    summary_->fill(texts);
    refreshExcursions();
}

void HistoryWindow::recomputeWindowStatistics() {
    std::vector<StatisticsTexts> texts;
    TimeLabelTexts labels;
    {
        std::lock_guard guard(store_.storeLock);
        texts = durarodi::recomputeWindowStatistics(store_, &chart()->chart().index());
        labels = refreshTimeLabels(store_);
    }
    channels_->setStatistics(texts);
    panel_->setTimeLabels(labels);
    refreshExcursions();
}

void HistoryWindow::redrawChart() {
    chart()->redrawChart();
}

void HistoryWindow::onCursorCells(int, const QStringList& values, const QString& time) {
    for (int i = 0; i < static_cast<int>(values.size()); ++i)
        channels_->setCursorCells(i, values[i], time);
}

void HistoryWindow::onVisibilityToggled(int row, bool visible) {
    {
        std::lock_guard guard(store_.storeLock);
        if (row < 0 || static_cast<size_t>(row) >= store_.channels.size())
            return;
        store_.channels[static_cast<size_t>(row)].visible = visible ? 1 : 0;
    }
    if (dataReady_.load() == 1)
        redrawChart();
}

void HistoryWindow::onChannelDoubleClicked(int row) {
    Colour current = 0;
    {
        std::lock_guard guard(store_.storeLock);
        if (row < 0 || static_cast<size_t>(row) >= store_.channels.size())
            return;
        current = store_.channels[static_cast<size_t>(row)].colour;
    }
    const std::optional<QColor> chosen = userChoices().colour(this, toQColor(current));
    if (!chosen)
        return;
    const Colour colour = colourValue(*chosen);
    {
        std::lock_guard guard(store_.storeLock);
        if (static_cast<size_t>(row) >= store_.channels.size())
            return;
        store_.channels[static_cast<size_t>(row)].colour = colour;
    }
    channels_->setRowColour(row, colour);
    if (dataReady_.load() == 1)
        redrawChart();
}

// ---- pages, layout, painting ------------------------------------------------------------

void HistoryWindow::showPage(int page) {
    if (tabs_->currentIndex() != page) {
        tabs_->setCurrentIndex(page);  // comes back here through currentChanged
        return;
    }
    panel_->setShown(page == 0);
    list_->setVisible(page == 1);
}

void HistoryWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const HistoryTextLayout l = historyTextLayout(width(), height());
    summary_->setGeometry(toQRect(l.summaryTable));
    tabs_->setGeometry(toQRect(l.tabControl));
    list_->setGeometry(toQRect(l.dataList));
    channels_->setGeometry(toQRect(l.channelTable));
    panel_->placeControls(width(), height());
}

// The title strip: three pictures across the top, the middle one 714 pixels wide.
void HistoryWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    const HistoryTextLayout l = historyTextLayout(width(), height());
    QLinearGradient outer(0, 0, 0, 30);
    outer.setColorAt(0, PanelTheme::barTop());
    outer.setColorAt(1, PanelTheme::barBottom());
    painter.fillRect(toQRect(l.titleLeft), outer);
    painter.fillRect(toQRect(l.titleRight), outer);
    QLinearGradient middle(0, 0, 0, 30);
    middle.setColorAt(0, PanelTheme::barBottom());
    middle.setColorAt(1, PanelTheme::barTop());
    const QRect centre = toQRect(l.titleMiddle);
    painter.fillRect(centre, middle);
    painter.setPen(PanelTheme::barEdge());
    painter.drawLine(0, 29, width() - 1, 29);
    painter.drawLine(centre.left(), 2, centre.left(), 27);
    painter.drawLine(centre.right(), 2, centre.right(), 27);
}

}  // namespace durarodi
