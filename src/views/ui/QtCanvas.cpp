// The QPainter canvas: raster-device semantics (end pixel left out, default black pen) on Qt.
#include "views/ui/QtCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QLineF>
#include <QString>
#include <algorithm>
#include <cstdlib>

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

// Qt draws a one-pixel flat-capped line over the pixels from the lower to the higher end of its
// longer axis, leaving out the higher end whichever way the line runs; a raster device context
// starts at the start point and leaves out the end point. A line that runs toward lower
// coordinates is therefore moved back along itself by one pixel of its longer axis: an upright
// or level line then covers exactly its start and not its end. A slanted one keeps its slope,
// but Qt's rounding may then miss its start pixel, which drawSegment adds.
QLineF deviceLine(QPoint from, QPoint to, bool* slantedBackwards) {
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int major = std::max(std::abs(dx), std::abs(dy));
    const bool backwards = std::abs(dy) > std::abs(dx) ? dy < 0 : dx < 0;
    QLineF line{QPointF(from), QPointF(to)};
    *slantedBackwards = backwards && dx != 0 && dy != 0;
    if (backwards && major > 0)
        line.translate(-static_cast<double>(dx) / major, -static_cast<double>(dy) / major);
    return line;
}

// Qt's rasteriser drops lines whose coordinates pass a few million; what lies beyond
// +-kQtLineLimit is never on a page or screen, so the line is cut there, keeping its course.
constexpr double kQtLineLimit = 1048576.0;

bool clipToQtLimit(QLineF& line) {
    double t0 = 0, t1 = 1;
    const double d[2] = {line.dx(), line.dy()};
    const double p0[2] = {line.x1(), line.y1()};
    for (int axis = 0; axis < 2; ++axis) {
        for (double bound : {-kQtLineLimit, kQtLineLimit}) {
            // Keep the part on the inner side of `bound`.
            const double inside = bound < 0 ? p0[axis] - bound : bound - p0[axis];
            const double rate = bound < 0 ? -d[axis] : d[axis];
            if (rate == 0) {
                if (inside < 0)
                    return false;
                continue;
            }
            const double t = inside / rate;
            if (rate > 0)
                t1 = std::min(t1, t);
            else
                t0 = std::max(t0, t);
        }
    }
    if (t0 > t1)
        return false;
    line = QLineF(line.pointAt(t0), line.pointAt(t1));
    return true;
}

void drawSegment(QPainter& painter, QPoint from, QPoint to) {
    bool slantedBackwards = false;
    QLineF line = deviceLine(from, to, &slantedBackwards);
    const bool far = std::max({std::abs(line.x1()), std::abs(line.y1()), std::abs(line.x2()),
                               std::abs(line.y2())}) > kQtLineLimit;
    if (far && !clipToQtLimit(line))
        return;
    painter.drawLine(line);
    if (slantedBackwards && std::abs(from.x()) <= kQtLineLimit &&
        std::abs(from.y()) <= kQtLineLimit)
        painter.drawPoint(from);
}

// floor(a / b) for b > 0.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

bool patternOn(PenStyle style, int64_t step) {
    switch (style) {
        case PenStyle::Dotted:
            return step % 3 == 0;
        case PenStyle::Dashed:
            return step % 6 < 4;
        case PenStyle::Solid:
            break;
    }
    return true;
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtCanvas::QtCanvas(QPainter& painter, bool directPixels) : painter_(painter) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setBrush(Qt::NoBrush);
    QPaintDevice* device = painter_.device();
    if (directPixels && device != nullptr && device->devType() == QInternal::Image) {
        auto* image = static_cast<QImage*>(device);
        const bool plain = (image->format() == QImage::Format_RGB32 ||
                            image->format() == QImage::Format_ARGB32_Premultiplied) &&
                           image->devicePixelRatio() == 1.0 &&
                           painter_.deviceTransform().isIdentity() && !painter_.hasClipping() &&
                           painter_.opacity() == 1.0 &&
                           painter_.compositionMode() == QPainter::CompositionMode_SourceOver;
        if (plain && !image->isNull()) {
            // The painter detached the image when it began, so these are the pixels it paints.
            bits_ = reinterpret_cast<uint32_t*>(image->bits());
            stride_ = image->bytesPerLine() / 4;
            width_ = image->width();
            height_ = image->height();
        }
    }
    setPen(Pen{});
}

QtCanvas::~QtCanvas() {
    flushLines();
    painter_.restore();
}

void QtCanvas::beginLineBatch() {
    batching_ = bits_ != nullptr;
}

void QtCanvas::endLineBatch() {
    flushLines();
    batching_ = false;
}

void QtCanvas::flushLines() {
    if (held_.empty())
        return;
    // 64 rows of a 1600-pixel image are 400 KiB; one column's 64 cache lines are reused by the
    // next 15 columns while they are still in the first-level cache.
    constexpr int kBandRows = 64;
    for (int top = 0; top < height_; top += kBandRows) {
        const int bottom = std::min(top + kBandRows, height_) - 1;
        for (const HeldLine& line : held_)
            if (line.bottom >= top && line.top <= bottom)
                writeLineRows(line.from, line.to, line.pixel, line.style, top, bottom);
    }
    held_.clear();
}

void QtCanvas::fillRect(const CanvasRect& rect, Colour colour) {
    flushLines();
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
    pen_ = pen;
    penPixel_ = 0xFF000000u | ((pen.colour & 0xFF) << 16) | (pen.colour & 0xFF00) |
                ((pen.colour >> 16) & 0xFF);
    painter_.setPen(toQPen(pen));
}

void QtCanvas::segment(QPoint from, QPoint to) {
    if (bits_ != nullptr && pen_.width <= 1) {
        if (batching_)
            held_.push_back({from, to, penPixel_, pen_.style, std::min(from.y(), to.y()),
                             std::max(from.y(), to.y())});
        else
            writeLine(from, to);
    } else {
        flushLines();
        drawSegment(painter_, from, to);
    }
}

void QtCanvas::writeLine(QPoint from, QPoint to) {
    writeLineRows(from, to, penPixel_, pen_.style, 0, height_ - 1);
}

void QtCanvas::writeLineRows(QPoint from, QPoint to, uint32_t pixel, PenStyle style, int rowTop,
                             int rowBottom) {
    const int64_t dx = int64_t{to.x()} - from.x();
    const int64_t dy = int64_t{to.y()} - from.y();
    if (dx == 0 && style == PenStyle::Solid) {
        // Upright solid lines are most of a chart: rows from..to with the end left out.
        if (from.x() < 0 || from.x() >= width_)
            return;
        int top = dy > 0 ? from.y() : to.y() + 1;
        int bottom = dy > 0 ? to.y() - 1 : from.y();
        top = std::max(top, rowTop);
        bottom = std::min(bottom, rowBottom);
        uint32_t* p = bits_ + top * stride_ + from.x();
        for (int y = top; y <= bottom; ++y, p += stride_)
            *p = pixel;
        return;
    }
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t steps = std::max(std::abs(dx), std::abs(dy));  // pixels 0 .. steps-1
    const int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorDelta = xMajor ? dy : dx;
    const int64_t major0 = xMajor ? from.x() : from.y();
    const int64_t minor0 = xMajor ? from.y() : from.x();
    const int64_t majorLo = xMajor ? 0 : rowTop, majorHi = xMajor ? width_ - 1 : rowBottom;
    const int64_t minorLo = xMajor ? rowTop : 0, minorHi = xMajor ? rowBottom : width_ - 1;
    // Only the steps whose longer-axis coordinate lies inside the image (and the rows asked for).
    int64_t first = 0, last = steps - 1;
    if (majorSign > 0) {
        first = std::max(first, majorLo - major0);
        last = std::min(last, majorHi - major0);
    } else {
        first = std::max(first, major0 - majorHi);
        last = std::min(last, major0 - majorLo);
    }
    // Step k lights minor0 + floor((2 k minorDelta + steps) / (2 steps)): the pixel nearest the
    // ideal line, ties toward the larger coordinate. The quotient is carried from step to step
    // (|2 minorDelta| <= 2 steps, so it moves by at most one per step) instead of dividing anew.
    const int64_t denominator = 2 * steps;
    const int64_t increment = 2 * minorDelta;
    int64_t offset = floorDiv(2 * first * minorDelta + steps, denominator);
    int64_t remainder = 2 * first * minorDelta + steps - offset * denominator;
    for (int64_t k = first; k <= last; ++k) {
        const int64_t minor = minor0 + offset;
        if (patternOn(style, k) && minor >= minorLo && minor <= minorHi) {
            const int64_t major = major0 + majorSign * k;
            const int64_t x = xMajor ? major : minor;
            const int64_t y = xMajor ? minor : major;
            bits_[y * stride_ + x] = pixel;
        }
        remainder += increment;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++offset;
        } else if (remainder < 0) {
            remainder += denominator;
            --offset;
        }
    }
}

void QtCanvas::moveTo(int x, int y) {
    position_ = QPoint(x, y);
}

void QtCanvas::lineTo(int x, int y) {
    const QPoint to(x, y);
    if (to != position_)
        segment(position_, to);
    position_ = to;
}

void QtCanvas::polyline(const CanvasPoint* points, size_t count) {
    if (count == 0)
        return;
    // Segment by segment, each with lineTo's pixels: Qt's own polyline fills in turning points,
    // and its drawLines carries state from one line to the next. Repeated points would be
    // zero-length segments and are left out.
    QPoint at(points[0].x, points[0].y);
    for (size_t i = 1; i < count; ++i) {
        const QPoint p(points[i].x, points[i].y);
        if (p != at)
            segment(at, p);
        at = p;
    }
    position_ = at;
}

void QtCanvas::setFont(const FontSpec& request) {
    QFont font = painter_.font();
    if (!request.family.empty())
        font.setFamily(QString::fromStdString(request.family));
    if (request.pixelHeight > 0)
        font.setPixelSize(request.pixelHeight);
    else if (request.pointSize > 0)
        font.setPointSize(request.pointSize);
    font.setBold(request.bold);
    painter_.setFont(font);
}

CanvasSize QtCanvas::textSize(std::string_view text) {
    const QFontMetrics metrics(painter_.font(), painter_.device());
    return {metrics.horizontalAdvance(toQString(text)), metrics.height()};
}

void QtCanvas::writeText(int x, int y, std::string_view text, const TextStyle& style) {
    flushLines();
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
    painter_.setClipRect(QRect(clip.left, clip.top, clip.width, clip.height), Qt::IntersectClip);
    writeText(clip.left, clip.top, text, style);
    painter_.restore();
}

}  // namespace durarodi
