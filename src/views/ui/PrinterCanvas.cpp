// The printer target and the print job over QPrinter.
#include "views/ui/PrinterCanvas.h"

#include <QGuiApplication>
#include <QScreen>

#include "views/ui/SongFont.h"

namespace durarodi {
namespace {

// Width and height are the printer's device pixels. The screen's DPI replaces the PageMetrics
// defaults only when a primary screen exists.
PageMetrics metricsOf(const QPrinter& printer) {
    PageMetrics m;
    m.width = printer.width();
    m.height = printer.height();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m.screenDpiX = static_cast<int>(screen->logicalDotsPerInchX());
        m.screenDpiY = static_cast<int>(screen->logicalDotsPerInchY());
    }
    return m;
}

}  // namespace

// directPixels is false, so every line and text goes through the QPainter.
PrinterCanvas::PrinterCanvas(QPainter& painter, QPrinter& printer)
    : printer_(printer), canvas_(painter, false), metrics_(metricsOf(printer)) {}

bool PrinterCanvas::newPage() {
    return printer_.newPage();
}

PrintJobResult printOnPrinter(QPrinter& printer, const PrintContent& content, PrintJobKind kind,
                              bool separate, int fromPage, int toPage, PrintCurveRows curveRows) {
    registerSongFont();
    printer.setDocName(QString::fromUtf8(printJobTitle(kind)));
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintJobResult::NoPrinter;
    bool drawn = false;
    {
        PrinterCanvas target(painter, printer);
        // Only when both bounds are 0 or below is the whole range printed. Example: for content
        // whose dataPageCount is 3, this prints pages 1 to 3.
        if (fromPage <= 0 && toPage <= 0) {
            fromPage = 1;
            toPage = dataPageCount(content.rows);
        }
        drawn = drawPrintJob(target, content, kind, separate, fromPage, toPage, curveRows);
    }
    if (!drawn) {
        printer.abort();
        painter.end();
        return PrintJobResult::Aborted;
    }
    // Even after a full draw, a failing end() reports Aborted.
    return painter.end() ? PrintJobResult::Done : PrintJobResult::Aborted;
}

}  // namespace durarodi
