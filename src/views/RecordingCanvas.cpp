// The recording canvas: every call appended to a list, texts measured on a fixed grid.
#include "views/RecordingCanvas.h"

namespace durarodi {

// The three sizes are used only by textSize. The pen and position start at their default values.
RecordingCanvas::RecordingCanvas(int narrow, int wide, int height)
    : narrow_(narrow), wide_(wide), height_(height) {}

void RecordingCanvas::fillRect(const CanvasRect& rect, Colour colour) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Fill;
    op.rect = rect;
    op.colour = colour;
    ops_.push_back(std::move(op));
}

// An outline records the current pen. A fill records only its colour.
void RecordingCanvas::rectOutline(const CanvasRect& rect) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Outline;
    op.rect = rect;
    op.pen = pen_;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::setPen(const Pen& pen) {
    pen_ = pen;
}

// moveTo records no operation. It only sets the start of the next lineTo.
void RecordingCanvas::moveTo(int x, int y) {
    position_ = {x, y};
}

// Each line starts at the current position and moves that position to its end, so consecutive
// lineTo calls form a chain.
void RecordingCanvas::lineTo(int x, int y) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Line;
    op.pen = pen_;
    op.from = position_;
    op.to = {x, y};
    ops_.push_back(std::move(op));
    position_ = {x, y};
}

// n points record n - 1 lines through lineTo, and no moveTo is recorded. A single point records no
// line but still moves the position, and an empty call changes nothing.
void RecordingCanvas::polyline(const CanvasPoint* points, size_t count) {
    if (count == 0)
        return;
    position_ = points[0];
    for (size_t i = 1; i < count; ++i)
        lineTo(points[i].x, points[i].y);
}

// A font change is recorded as an operation, while setPen is recorded only through the pen stored
// in later lines and outlines.
void RecordingCanvas::setFont(const FontSpec& font) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Font;
    op.font = font;
    ops_.push_back(std::move(op));
}

CanvasSize RecordingCanvas::textSize(std::string_view text) {
    int width = 0;
    // Count code points: every byte that does not continue a UTF-8 sequence starts one.
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx are skipped. For example, "宋体A" is 3 + 3 + 1 bytes, which
        // gives 16 + 16 + 8 = 40 pixels with the default sizes.
        if ((c & 0xC0) == 0x80)
            continue;
        width += c < 0x80 ? narrow_ : wide_;
    }
    return {width, height_};
}

void RecordingCanvas::drawText(int x, int y, std::string_view text, const TextStyle& style) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Text;
    op.at = {x, y};
    op.text = std::string(text);
    op.style = style;
    ops_.push_back(std::move(op));
}

// A clipped text records both the clip rectangle and its top-left corner as the position. drawText
// leaves rect at its default and clipped false.
void RecordingCanvas::drawTextClipped(const CanvasRect& clip, std::string_view text,
                                      const TextStyle& style) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Text;
    op.at = {clip.left, clip.top};
    op.rect = clip;
    op.clipped = true;
    op.text = std::string(text);
    op.style = style;
    ops_.push_back(std::move(op));
}

namespace {
// Matching operations are copied in recording order.
std::vector<CanvasOp> select(const std::vector<CanvasOp>& ops, CanvasOp::Kind kind) {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : ops)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}
}  // namespace

std::vector<CanvasOp> RecordingCanvas::lines() const {
    return select(ops_, CanvasOp::Kind::Line);
}

// Lines are matched on the exact pen, using Pen's equality.
std::vector<CanvasOp> RecordingCanvas::linesWith(const Pen& pen) const {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : ops_)
        if (op.kind == CanvasOp::Kind::Line && op.pen == pen)
            out.push_back(op);
    return out;
}

std::vector<CanvasOp> RecordingCanvas::texts() const {
    return select(ops_, CanvasOp::Kind::Text);
}

std::vector<CanvasOp> RecordingCanvas::fills() const {
    return select(ops_, CanvasOp::Kind::Fill);
}

}  // namespace durarodi
