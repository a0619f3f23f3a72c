// The QPainter canvas: raster-device semantics (end pixel left out, default black pen) on Qt.
#include "views/ui/QtCanvas.h"

#include <QFontMetrics>
#include <QString>

namespace durarodi {

QColor toQColor(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

namespace {

QPen toQPen(const Pen& pen) {
    Qt::PenStyle style = Qt::SolidLine;
    if (pen.style == PenStyle::Dotted)
        style = Qt::DotLine;
    else if (pen.style == PenStyle::Dashed)
        style = Qt::DashLine;
    // Width 0 is Qt's one-pixel cosmetic pen; wider pens stay in device pixels too.
    QPen out(QBrush(toQColor(pen.colour)), pen.width <= 1 ? 0 : pen.width, style, Qt::FlatCap,
             Qt::MiterJoin);
    out.setCosmetic(true);
    return out;
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setBrush(Qt::NoBrush);
    setPen(Pen{});
}

QtCanvas::~QtCanvas() {
    painter_.restore();
}

void QtCanvas::fillRect(const CanvasRect& rect, Colour colour) {
    painter_.fillRect(QRect(rect.left, rect.top, rect.width, rect.height), toQColor(colour));
}

void QtCanvas::rectOutline(const CanvasRect& rect) {
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const CanvasPoint corners[5] = {{rect.left, rect.top},
                                    {rect.right() - 1, rect.top},
                                    {rect.right() - 1, rect.bottom() - 1},
                                    {rect.left, rect.bottom() - 1},
                                    {rect.left, rect.top}};
    const QPoint saved = position_;
    polyline(corners, 5);
    // A closed outline has no left-out end pixel: the last segment ends where the first began.
    position_ = saved;
}

void QtCanvas::setPen(const Pen& pen) {
    painter_.setPen(toQPen(pen));
}

void QtCanvas::moveTo(int x, int y) {
    position_ = QPoint(x, y);
}

void QtCanvas::lineTo(int x, int y) {
    const QPoint to(x, y);
    if (to != position_)
        painter_.drawLine(position_, to);
    position_ = to;
}

void QtCanvas::polyline(const CanvasPoint* points, size_t count) {
    if (count == 0)
        return;
    // Repeated points would be zero-length segments: leave them out.
    scratch_.clear();
    scratch_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const QPoint p(points[i].x, points[i].y);
        if (scratch_.empty() || scratch_.back() != p)
            scratch_.push_back(p);
    }
    if (scratch_.size() >= 2)
        painter_.drawPolyline(scratch_.data(), static_cast<int>(scratch_.size()));
    position_ = scratch_.back();
}

void QtCanvas::setFont(const FontSpec& spec) {
    QFont font = painter_.font();
    if (!spec.family.empty())
        font.setFamily(QString::fromStdString(spec.family));
    if (spec.pixelHeight > 0)
        font.setPixelSize(spec.pixelHeight);
    else if (spec.pointSize > 0)
        font.setPointSize(spec.pointSize);
    font.setBold(spec.bold);
    painter_.setFont(font);
}

CanvasSize QtCanvas::textSize(std::string_view text) {
    const QFontMetrics metrics(painter_.font(), painter_.device());
    return {metrics.horizontalAdvance(toQString(text)), metrics.height()};
}

void QtCanvas::writeText(int x, int y, std::string_view text, const TextStyle& style) {
    const QString s = toQString(text);
    const QFontMetrics metrics(painter_.font(), painter_.device());
    if (style.opaque)
        painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()),
                          toQColor(style.background));
    const QPen linePen = painter_.pen();
    painter_.setPen(toQColor(style.colour));
    painter_.drawText(QPoint(x, y + metrics.ascent()), s);
    painter_.setPen(linePen);
}

void QtCanvas::drawText(int x, int y, std::string_view text, const TextStyle& style) {
    writeText(x, y, text, style);
}

void QtCanvas::drawTextClipped(const CanvasRect& clip, std::string_view text,
                               const TextStyle& style) {
    painter_.save();
    painter_.setClipRect(QRect(clip.left, clip.top, clip.width, clip.height),
                         Qt::IntersectClip);
    writeText(clip.left, clip.top, text, style);
    painter_.restore();
}

}  // namespace durarodi
