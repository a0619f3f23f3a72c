// Renders the report's page operations into a PDF 1.4 document with QPdfWriter and QPainter.
#pragma once

#include "history/PdfReport.h"

namespace durarodi {

// Pages are A4 at 72 units an inch, so one unit is one point; PDF's y from the bottom becomes
// Qt's 842 - y. Texts use "宋体" (registerSongFont), embedded as a subset with its Unicode map,
// so the document shows and yields its Chinese text anywhere. The document is built in memory
// and written to the sink only when complete. Needs a QGuiApplication; any one thread at a time.
class PdfReportRenderer : public ReportRenderer {
public:
    bool render(const std::vector<ReportOp>& ops, ByteSink& out, std::string& error) override;
};

}  // namespace durarodi
