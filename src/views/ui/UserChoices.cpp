// The real dialogs behind the history window's questions.
#include "views/ui/UserChoices.h"

#include <QAction>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "settings/ProgramSettings.h"

#include "views/ui/TimeQueryDialog.h"

namespace durarodi {
namespace {

// Filters as the dialogs list them; their order is the file type index the save uses.
const QStringList& openFilters() {
    static const QStringList filters{QStringLiteral("数据记录文件(*.qd)"),
                                     QStringLiteral("所有文件(*.*)")};
    return filters;
}

const QStringList& saveFilters() {
    static const QStringList filters{QStringLiteral("文本文件(*.txt)"),
                                     QStringLiteral("Excel文件(*.csv)"),
                                     QStringLiteral("数据记录文件(*.qd)")};
    return filters;
}

std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QString chooseRecordFile(QWidget* parent) {
    const std::unique_ptr<QFileDialog> dialog = makeOpenRecordDialog(parent);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog->selectedFiles().first();
    rememberFolderOf(chosen);
    return chosen;
}

SaveChoice chooseSaveFile(QWidget* parent) {
    const std::unique_ptr<QFileDialog> dialog = makeSaveTextDialog(parent);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    const qsizetype index = saveFilters().indexOf(dialog->selectedNameFilter());
    const QString chosen = dialog->selectedFiles().first();
    rememberFolderOf(chosen);
    return {chosen, index < 0 ? 1 : static_cast<int>(index) + 1};
}

int runPopupMenu(QMenu& menu, const QPoint& at) {
    QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

std::optional<TimeRange> askTimeRange(QWidget* parent, int64_t start, int64_t end) {
    TimeQueryDialog dialog(parent);
    dialog.setRange(start, end);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TimeRange{dialog.startTime(), dialog.endTime()};
}

UserChoices defaults() {
    return {chooseColour, chooseRecordFile, chooseSaveFile, runPopupMenu, askTimeRange};
}

}  // namespace

QString startFolder() {
    const QString last = QString::fromStdString(settings().lastFolder);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

void rememberFolderOf(const QString& chosenFile) {
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (folder.isEmpty() || folder.toStdString() == settings().lastFolder)
        return;
    settings().rememberFolder(folder.toStdString());
}

std::unique_ptr<QFileDialog> makeOpenRecordDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(openFilters());
    dialog->setDefaultSuffix(QStringLiteral("qd"));
    dialog->setDirectory(startFolder());
    return dialog;
}

// No default suffix and no overwrite question: the file type decides the extension later, and
// an existing file is replaced.
std::unique_ptr<QFileDialog> makeSaveTextDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("保存文本"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(saveFilters());
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setDirectory(startFolder());
    return dialog;
}

UserChoices& userChoices() {
    static UserChoices choices = defaults();
    return choices;
}

void resetUserChoices() {
    userChoices() = defaults();
}

}  // namespace durarodi
