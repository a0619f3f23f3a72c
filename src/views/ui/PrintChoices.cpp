// The real dialogs behind the report's and printing's questions.
#include "views/ui/PrintChoices.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "views/ui/PrintDialog.h"

namespace durarodi {
namespace {

// No default suffix and no overwrite question, as with the text save: the extension rule adds
// ".pdf" later, and an existing report is replaced.
QString choosePdfFile(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("保存图片"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("PDF(*.pdf)")});
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

std::optional<PrintOptions> askPrintOptions(QWidget* parent, int64_t start, int64_t end,
                                            int channelCount) {
    PrintDialog dialog(parent);
    dialog.setRange(start, end, channelCount);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.options();
}

bool setUpPrinter(QWidget* parent, QPrinter& printer, int dataPages) {
    QPrintDialog dialog(&printer, parent);
    if (dataPages > 0) {
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, dataPages);
    }
    return dialog.exec() == QDialog::Accepted;
}

PrintChoices defaults() {
    return {choosePdfFile, askPrintOptions, setUpPrinter};
}

}  // namespace

PrintChoices& printChoices() {
    static PrintChoices choices = defaults();
    return choices;
}

void resetPrintChoices() {
    printChoices() = defaults();
}

}  // namespace durarodi
