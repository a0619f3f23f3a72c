// Printing to a named queue or a PDF file without dialogs.
#include "views/ui/CommandLinePrinter.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "history/AtomicFileWriter.h"
#include "views/ui/PrinterCanvas.h"

namespace durarodi {
namespace {

// A curve job keeps the printer's default range. A data job gets an explicit page range, where 0,
// 0 (or any pair with neither page positive) means 1 through dataPageCount. A pair with only one
// positive page is passed as given.
void choosePages(QPrinter& printer, PrintJobKind kind, const PrintContent& content, int fromPage,
                 int toPage) {
    if (kind == PrintJobKind::Curve)
        return;
    if (fromPage <= 0 && toPage <= 0) {
        fromPage = 1;
        toPage = dataPageCount(content.rows);
    }
    printer.setFromTo(fromPage, toPage);
    printer.setPrintRange(QPrinter::PageRange);
}

}  // namespace

PrintJobResult printWithoutDialog(const PrintDestination& destination, const PrintContent& content,
                                  PrintJobKind kind, bool separate, int fromPage, int toPage,
                                  PrintCurveRows curveRows) {
    QPrinter printer(QPrinter::HighResolution);
    choosePages(printer, kind, content, fromPage, toPage);
    if (destination.pdfPath.empty()) {
        const QString name = QString::fromStdString(destination.printerName);
        // An unknown queue is reported before anything is printed.
        if (QPrinterInfo::printerInfo(name).isNull())
            return PrintJobResult::NoPrinter;
        printer.setPrinterName(name);
        // choosePages took fromPage and toPage by value, so the values passed here are the
        // caller's originals.
        return printOnPrinter(printer, content, kind, separate, fromPage, toPage, curveRows);
    }

    // The PDF is printed into a private folder, then copied over the target in one replace.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return PrintJobResult::NoPrinter;
    const QString printed = scratch.filePath(QStringLiteral("job.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    const PrintJobResult result =
        printOnPrinter(printer, content, kind, separate, fromPage, toPage, curveRows);
    // A failed or aborted print returns its own result and leaves the target untouched.
    if (result != PrintJobResult::Done)
        return result;
    QFile file(printed);
    if (!file.open(QIODevice::ReadOnly))
        return PrintJobResult::Aborted;
    AtomicFileWriter writer(destination.pdfPath);
    // A target that cannot be opened for writing is reported as NoPrinter.
    if (!writer.open())
        return PrintJobResult::NoPrinter;
    const QByteArray bytes = file.readAll();
    // The target is replaced only when the write succeeds and commit reports Saved; otherwise it
    // is left as it was.
    if (!writer.write(bytes.constData(), static_cast<size_t>(bytes.size())) ||
        writer.commit() != SaveStatus::Saved)
        return PrintJobResult::Aborted;
    return PrintJobResult::Done;
}

}  // namespace durarodi
