// The abstract drawing surface the charts and printed pages draw on, in whole device pixels.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "history/HistoryStore.h"

namespace durarodi {

enum class PenStyle { Solid, Dotted, Dashed };

// A line pen. The default pen is black, 1 pixel, solid.
struct Pen {
    Colour colour = 0x000000;  // 0x00BBGGRR
    int width = 1;
    PenStyle style = PenStyle::Solid;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct CanvasPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

// A rectangle by its top-left corner and size; right() and bottom() are exclusive.
struct CanvasRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

struct CanvasSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const CanvasSize&, const CanvasSize&) = default;
};

// How a text is written: its colour, and whether its cell is first filled with `background`
// (opaque) or left as it is (transparent).
struct TextStyle {
    Colour colour = 0x000000;
    Colour background = 0xFFFFFF;
    bool opaque = true;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A font request. pixelHeight > 0 asks for a cell height in device pixels, otherwise pointSize > 0
// asks for a size in points of the device's resolution; with both 0 the device keeps its font.
struct FontSpec {
    std::string family;
    int pixelHeight = 0;
    int pointSize = 0;
    bool bold = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Drawing calls with the semantics of a classic raster device context:
// - lineTo draws from the current position to (x, y) with the current pen, leaving out the end
//   pixel, and makes (x, y) the current position; a zero-length line draws nothing.
// - polyline draws the lines through the points in turn, each leaving out its end pixel, and
//   leaves the current position at the last point.
// - texts are UTF-8 and are placed with the top-left corner of their cell at (x, y).
// Coordinates are whole pixels; the surface starts with the default pen and font.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void fillRect(const CanvasRect& rect, Colour colour) = 0;
    // The outline of rect: pixel columns left..right()-1, rows top..bottom()-1, current pen.
    virtual void rectOutline(const CanvasRect& rect) = 0;
    virtual void setPen(const Pen& pen) = 0;
    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    virtual void polyline(const CanvasPoint* points, size_t count);

    virtual void setFont(const FontSpec& font) = 0;
    // The size of the cell that drawText fills for this text with the current font.
    virtual CanvasSize textSize(std::string_view text) = 0;
    virtual void drawText(int x, int y, std::string_view text, const TextStyle& style) = 0;
    // The text with its top-left corner at the clip rectangle's, cut off at its edges.
    virtual void drawTextClipped(const CanvasRect& clip, std::string_view text,
                                 const TextStyle& style) = 0;

    // A run of many lines follows (a chart's curves). A canvas may hold the lines back and put
    // them down together at endLineBatch, provided every pixel ends as it would have; any other
    // drawing call in between puts the held lines down first. Nothing by default.
    virtual void beginLineBatch() {}
    virtual void endLineBatch() {}
};

}  // namespace durarodi
