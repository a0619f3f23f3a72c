// The canvas over a QPainter: screen bitmaps, printer pages and PDF pages all draw through it.
#pragma once

#include <QFont>
#include <QPainter>
#include <QLineF>
#include <QPoint>

#include "views/Canvas.h"

namespace durarodi {

// QColor of a 0x00BBGGRR colour value.
QColor toQColor(Colour colour);

// Lines use a cosmetic pen with flat caps and are drawn so that a line covers its start pixel and
// leaves out its end pixel, as lineTo promises (exactly for upright and level lines, within a
// pixel at the start of slanted ones); a zero-length line is skipped. Dotted is Qt::DotLine,
// dashed Qt::DashLine. No antialiasing.
// The painter must stay active for the canvas's lifetime; its state is restored on destruction.
class QtCanvas : public Canvas {
public:
    explicit QtCanvas(QPainter& painter);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    void fillRect(const CanvasRect& rect, Colour colour) override;
    void rectOutline(const CanvasRect& rect) override;
    void setPen(const Pen& pen) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void polyline(const CanvasPoint* points, size_t count) override;
    void setFont(const FontSpec& font) override;
    CanvasSize textSize(std::string_view text) override;
    void drawText(int x, int y, std::string_view text, const TextStyle& style) override;
    void drawTextClipped(const CanvasRect& clip, std::string_view text,
                         const TextStyle& style) override;

private:
    void writeText(int x, int y, std::string_view text, const TextStyle& style);

    QPainter& painter_;
    QPoint position_;
};

}  // namespace durarodi
