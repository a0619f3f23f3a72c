// The real dialogs behind the report's and printing's questions.
#include "views/ui/PrintChoices.h"

#include <QFileDialog>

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

PrintChoices defaults() {
    return {choosePdfFile};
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
