// QPdfWriter rendering of the report: text positions, paths, strokes and pages.
#include "history/ui/PdfReportRenderer.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include "views/ui/SongFont.h"

namespace durarodi {
namespace {

// The string's size is passed, so the conversion covers every byte rather than stopping at a zero
// byte.
QString text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Paints the operations, PDF style: a text position and a current line, a path that a stroke
// draws with the current width and dash and then clears.
class OpPainter {
public:
    OpPainter(QPainter& painter, double pageHeight) : p_(painter), pageHeight_(pageHeight) {}

    void run(const ReportOp& op) {
        switch (op.kind) {
            case ReportOp::Kind::SetFont: {
                QFont font(text(op.text));
                // op.x is both the point size and the leading that ContinueText steps down by.
                font.setPointSizeF(op.x);
                p_.setFont(font);
                leading_ = op.x;
                break;
            }
            case ReportOp::Kind::SetTextPos:
                lineX_ = op.x;
                lineY_ = op.y;
                break;
            case ReportOp::Kind::ContinueText:
                // PDF's y grows upward, so the next line is lower: at size 12 from y 700, the line
                // is drawn at 688, which is Qt's 842 - 688 once flipped.
                lineY_ -= leading_;
                [[fallthrough]];
            case ReportOp::Kind::Show:
                p_.setPen(Qt::black);
                // Text is drawn in black; strokes pass their own pen, so they never change the
                // painter's pen.
                p_.drawText(QPointF(lineX_, pageHeight_ - lineY_), text(op.text));
                break;
            case ReportOp::Kind::SetDash:
                dashOn_ = op.x;
                dashOff_ = op.y;
                break;
            case ReportOp::Kind::SetLineWidth:
                width_ = op.x;
                break;
            case ReportOp::Kind::Rect:
                // A PDF rectangle grows upward from its corner. Both corners are flipped and then
                // normalized: y 100 with height 50 gives Qt's 692..742.
                path_.addRect(QRectF(QPointF(op.x, pageHeight_ - op.y),
                                     QPointF(op.x + op.width, pageHeight_ - (op.y + op.height)))
                                  .normalized());
                break;
            case ReportOp::Kind::MoveTo:
                path_.moveTo(op.x, pageHeight_ - op.y);
                break;
            case ReportOp::Kind::LineTo:
                path_.lineTo(op.x, pageHeight_ - op.y);
                break;
            case ReportOp::Kind::Stroke:
                stroke();
                break;
            case ReportOp::Kind::BeginPage:
            // Pages are begun by render itself, so these operations draw nothing here.
            case ReportOp::Kind::EndPage:
                break;
        }
    }

private:
    void stroke() {
        QPen pen(QBrush(Qt::black), width_, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        // Dashes apply only when either length is positive; otherwise the line is solid. Width 2
        // with dash 6/3 gives the pattern 3, 1.5. A zero width divides by 1 instead.
        if (dashOn_ > 0 || dashOff_ > 0) {
            // Qt measures dashes in pen widths.
            const double unit = width_ > 0 ? width_ : 1;
            pen.setDashPattern({dashOn_ / unit, dashOff_ / unit});
        }
        p_.strokePath(path_, pen);
        // Rectangles and lines accumulate until a Stroke. Clearing here means the next stroke
        // draws only its new segments.
        path_.clear();
    }

    QPainter& p_;
    double pageHeight_;
    double leading_ = 10;
    double lineX_ = 0, lineY_ = 0;
    double dashOn_ = 0, dashOff_ = 0;
    double width_ = 1;
    QPainterPath path_;
};

}  // namespace

bool PdfReportRenderer::render(const std::vector<ReportOp>& ops, ByteSink& out,
                               std::string& error) {
    // The font is registered here as well, so a direct call to render finds "宋体" too.
    registerSongFont();
    QByteArray document;
    {
        // The writer and painter finish inside this scope. The sink receives the bytes only after
        // a complete document, and any failure returns before it.
        QBuffer buffer(&document);
        if (!buffer.open(QIODevice::WriteOnly)) {
            error = "无法创建PDF文档";
            return false;
        }
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
        // At 72 units an inch, one painter unit is one PDF point.
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("DURarodi"));
        const QPageLayout layout(QPageSize(QSizeF(kReportPageWidth, kReportPageHeight),
                                           QPageSize::Point, QString(), QPageSize::ExactMatch),
                                 QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
        if (!writer.setPageLayout(layout)) {
            error = "无法设置PDF页面";
            return false;
        }
        QPainter painter;
        OpPainter paint(painter, kReportPageHeight);
        for (const ReportOp& op : ops) {
            // The first BeginPage starts the painter, which opens the writer's first page; later
            // ones call newPage. Operations before the first BeginPage are skipped.
            if (op.kind == ReportOp::Kind::BeginPage) {
                if (!painter.isActive()) {
                    if (!painter.begin(&writer)) {
                        error = "无法创建PDF文档";
                        return false;
                    }
                    painter.setRenderHint(QPainter::Antialiasing, true);
                } else if (!writer.newPage()) {
                    error = "无法开始新的一页";
                    return false;
                }
            }
            if (painter.isActive())
                paint.run(op);
        }
        // Without any BeginPage the painter never starts, so an empty operation list fails here.
        if (!painter.isActive() || !painter.end()) {
            error = "无法完成PDF文档";
            return false;
        }
    }
    return out.write(document.constData(), static_cast<size_t>(document.size()));
}

}  // namespace durarodi
