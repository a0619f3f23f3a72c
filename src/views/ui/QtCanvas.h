// The canvas over a QPainter: screen bitmaps, printer pages and PDF pages all draw through it.
#pragma once

#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPoint>
#include <cstdint>
#include <vector>

#include "views/Canvas.h"

namespace durarodi {

// QColor of a 0x00BBGGRR colour value.
QColor toQColor(Colour colour);

// Every line covers its start pixel and leaves out its end pixel, as lineTo promises; a
// zero-length line draws nothing. On a plain 32-bit QImage (no transform, clip or scaling) the
// canvas writes one-pixel lines into the image itself, exactly and fast: one pixel per step of
// the line's longer axis, the shorter coordinate rounded half up, dotted 1 on / 2 off and dashed
// 4 on / 2 off from the start point, only the part inside the image visited. On any other device
// (printer, PDF, other formats) lines go through QPainter with a cosmetic flat-capped pen
// (Qt::DotLine, Qt::DashLine), within a pixel of the same at the start of slanted lines. Fills
// and texts always go through QPainter; no antialiasing of lines.
// The painter must stay active for the canvas's lifetime; its state is restored on destruction.
class QtCanvas : public Canvas {
public:
    // directPixels false sends every line through QPainter, whatever the device.
    explicit QtCanvas(QPainter& painter, bool directPixels = true);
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

    // On a 32-bit image the lines of a batch are put down band by band of scan lines, each band
    // taking every held line in order: the pixels a line covers and the order in which lines
    // cover them stay the same, while a band's rows stay in the processor's cache across
    // neighbouring columns (a chart's many upright lines otherwise cost a cache miss a pixel).
    void beginLineBatch() override;
    void endLineBatch() override;

    // True when lines are written into the image directly.
    bool writesPixels() const { return bits_ != nullptr; }

private:
    void writeText(int x, int y, std::string_view text, const TextStyle& style);
    void segment(QPoint from, QPoint to);
    void writeLine(QPoint from, QPoint to);
    // The pixels of one line whose rows lie in rowTop..rowBottom.
    void writeLineRows(QPoint from, QPoint to, uint32_t pixel, PenStyle style, int rowTop,
                       int rowBottom);
    void flushLines();

    struct HeldLine {
        QPoint from, to;
        uint32_t pixel;
        PenStyle style;
        int top, bottom;  // rows the line can touch
    };

    QPainter& painter_;
    QPoint position_;
    Pen pen_;
    uint32_t penPixel_ = 0xFF000000;
    uint32_t* bits_ = nullptr;  // the image's pixels when lines are written directly
    qsizetype stride_ = 0;      // pixels per scan line
    int width_ = 0, height_ = 0;
    bool batching_ = false;
    std::vector<HeldLine> held_;
};

}  // namespace durarodi
