// The history window's saving: the record set as text or PDF, printing, and the save menu.
#include "history/ui/HistoryWindow.h"

#include <QFile>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <mutex>

#include "history/AtomicFileWriter.h"
#include "history/PdfReport.h"
#include "history/TextExport.h"
#include "history/ui/PdfReportRenderer.h"
#include "platform/LocalTime.h"
#include "views/ui/ChannelTableWidget.h"
#include "views/ui/ChartPanel.h"
#include "views/ui/PrintChoices.h"
#include "views/ui/RecordPrinter.h"
#include "views/ui/SongFont.h"
#include "views/ui/UserChoices.h"
#include "widgets/BusyWait.h"
#include "widgets/MessageBox.h"

namespace durarodi {

bool HistoryWindow::readyToSave() {
    if (dataReady_.load() != 1)
        return false;
    bool something = false;
    {
        std::lock_guard guard(store_.storeLock);
        something = hasDataToSave(store_);
    }
    if (!something)
        showMessage(this, QString::fromUtf8(kNothingToSaveText));
    return something;
}

void HistoryWindow::saveRecordSet() {
    if (BusyWait::active() || !readyToSave())
        return;
    const SaveChoice choice = userChoices().saveText(this);
    if (choice.path.isEmpty())
        return;
    const std::string path = QFile::encodeName(choice.path).toStdString();
    // The export reads the store without its lock: the busy wait keeps every writer away (the
    // user's input is swallowed, and a data-list worker only reads).
    const DeviceParameterBlock params = store_.params;
    const std::vector<ChannelRowTexts> texts = channels_->rowTexts();
    SaveOutcome outcome{SaveStatus::WriteFailed, {}};
    BusyWait::run([&] {
        outcome = saveHistory(path, choice.filterIndex,
                              ExportSource{store_, params, texts, currentTime()});
    });
    if (outcome.status == SaveStatus::Saved)
        return;
    // The system's reason ("No space left on device", ...) goes on a line of its own.
    QString text = QString::fromUtf8(saveStatusText(outcome.status));
    if (!outcome.reason.empty())
        text += QLatin1Char('\n') + QString::fromLocal8Bit(outcome.reason.c_str());
    showMessage(this, text);
}

void HistoryWindow::savePdfReport() {
    if (BusyWait::active() || !readyToSave())
        return;
    const QString chosen = printChoices().savePdf(this);
    if (chosen.isEmpty())
        return;
    const std::string path = QFile::encodeName(chosen).toStdString();
    // As with the text save, the busy wait keeps every writer of the store away meanwhile.
    const DeviceParameterBlock params = store_.params;
    const std::vector<ChannelRowTexts> texts = channels_->rowTexts();
    ReportOutcome outcome;
    registerSongFont();  // here, on the UI thread, before the report's thread paints
    BusyWait::run([&] {
        PdfReportRenderer renderer;
        outcome = durarodi::savePdfReport(path, ReportSource{store_, params, texts, currentTime()},
                                          renderer);
    });
    if (outcome.status != ReportStatus::Saved)
        showMessage(this, QString::fromStdString(reportOutcomeText(outcome)));
}

void HistoryWindow::printRecords() {
    RecordPrinter(this, store_)
        .printRecords(dataReady_.load() == 1, store_.params, channels_->rowTexts());
}

void HistoryWindow::onSaveClicked() {
    if (!readyToSave())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("saveMenu"));
    menu.addAction(QString::fromUtf8(kSaveTextTitle))->setData(kSaveTextCommand);
    menu.addAction(QString::fromUtf8(kSavePictureTitle))->setData(kSavePictureCommand);
    QPushButton* button = panel_->button(4);
    const int chosen =
        userChoices().popupMenu(menu, button->mapToGlobal(button->rect().bottomLeft()));
    if (chosen != 0)
        dispatchSaveCommand(chosen);
}

// The save menu's choice goes to whoever handles the program's commands (the main window), and
// is carried out here when nobody listens.
void HistoryWindow::dispatchSaveCommand(int command) {
    if (isSignalConnected(QMetaMethod::fromSignal(&HistoryWindow::saveCommandChosen))) {
        emit saveCommandChosen(command);
        return;
    }
    if (command == kSaveTextCommand)
        saveRecordSet();
    else if (command == kSavePictureCommand)
        savePdfReport();
}

}  // namespace durarodi
