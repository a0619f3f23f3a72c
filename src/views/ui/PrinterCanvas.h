// Printing on a QPrinter: the print target over a QPainter on the printer, and one whole job.
#pragma once

#include <QPainter>
#include <QPrinter>

#include "views/PrintLayout.h"
#include "views/ui/QtCanvas.h"

namespace durarodi {

// The pages of a job on an active painter over `printer`: lines, texts and clipping go through
// QPainter (no direct pixels), in printer pixels of the printable area. metrics() gives the
// printable size and the screen's logical pixels per inch (96 without a screen).
class PrinterCanvas : public PrintTarget {
public:
    PrinterCanvas(QPainter& painter, QPrinter& printer);

    Canvas& canvas() override { return canvas_; }
    PageMetrics metrics() const override { return metrics_; }
    bool newPage() override;

private:
    QPrinter& printer_;
    QtCanvas canvas_;
    PageMetrics metrics_;
};

// Prints a job on a configured printer: names the document after the job, begins painting
// (NoPrinter when the printer cannot be opened), draws the pages (fromPage..toPage of the data
// pages; 0, 0 for all) and ends the document; a page that cannot be started aborts the job
// (Aborted). The content is read without storeLock: the caller keeps writers away. Any thread
// that owns the printer.
PrintJobResult printOnPrinter(QPrinter& printer, const PrintContent& content, PrintJobKind kind,
                              bool separate, int fromPage, int toPage,
                              PrintCurveRows curveRows = PrintCurveRows::Reduced);

}  // namespace durarodi
