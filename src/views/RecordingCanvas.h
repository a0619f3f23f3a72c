// A canvas that keeps every drawing call, so tests can assert exact lines, fills and texts.
#pragma once

#include <string>
#include <vector>

#include "views/Canvas.h"

namespace durarodi {

struct CanvasOp {
    enum class Kind { Fill, Outline, Line, Text, Font };
    Kind kind = Kind::Line;
    Pen pen;               // Line, Outline: the pen in use
    CanvasPoint from, to;  // Line: as given (the end pixel itself is not drawn)
    CanvasRect rect;       // Fill, Outline; Text: the clip rectangle when clipped
    Colour colour = 0;     // Fill
    CanvasPoint at;        // Text: top-left corner
    std::string text;      // Text
    TextStyle style;       // Text
    bool clipped = false;  // Text drawn by drawTextClipped
    FontSpec font;         // Font
};

// Records the calls in order. Lines are recorded one per lineTo and one per polyline segment,
// zero-length ones included. Text measurement is a fixed grid: `narrow` pixels for a character
// below U+0080, `wide` for any other, `height` pixels high, whatever the font.
class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(int narrow = 8, int wide = 16, int height = 16);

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

    const std::vector<CanvasOp>& ops() const { return ops_; }
    std::vector<CanvasOp> lines() const;
    std::vector<CanvasOp> linesWith(const Pen& pen) const;
    std::vector<CanvasOp> texts() const;
    std::vector<CanvasOp> fills() const;
    void clear() { ops_.clear(); }

private:
    std::vector<CanvasOp> ops_;
    Pen pen_;
    CanvasPoint position_;
    int narrow_, wide_, height_;
};

}  // namespace durarodi
