// The background stretch geometry.
#include "skin/StretchPainter.h"

#include <algorithm>

namespace durarodi::StretchPainter {

namespace {

SkinRect sized(int x, int y, int w, int h) {
    return {x, y, x + w, y + h};
}

StretchPiece copy(int sx, int sy, int w, int h, int tx, int ty) {
    return {sized(sx, sy, w, h), sized(tx, ty, w, h), false};
}

StretchPiece stretch(SkinRect source, SkinRect target) {
    return {source, target, true};
}

}  // namespace

namespace {

std::vector<StretchPiece> allPieces(SkinSize design, SkinSize client) {
    const int W = design.width;
    const int H = design.height;
    const int CW = client.width;
    const int CH = client.height;
    if (W <= 0 || H <= 0 || CW <= 0 || CH <= 0)
        return {};
    const int cx = W / 2;
    const int cy = H / 2;
    const int rw = W - cx;  // width of the right part
    const int bh = H - cy;  // height of the bottom part
    const int dx = CW - W;  // gap widths
    const int dy = CH - H;

    if (dx > 0 && dy > 0) {
        return {
            copy(0, 0, cx, cy, 0, 0),
            copy(cx, 0, rw, cy, cx + dx, 0),
            copy(0, cy, cx, bh, 0, cy + dy),
            copy(cx, cy, rw, bh, cx + dx, cy + dy),
            stretch(sized(cx, 0, 1, cy), sized(cx, 0, dx, cy)),
            stretch(sized(cx, cy, 1, bh), sized(cx, cy + dy, dx, bh)),
            stretch(sized(0, cy, cx, 1), sized(0, cy, cx, dy)),
            stretch(sized(cx, cy, rw, 1), sized(cx + dx, cy, rw, dy)),
            stretch(sized(cx, cy, 1, 1), sized(cx, cy, dx, dy)),
        };
    }
    if (dx > 0) {
        return {
            copy(0, 0, cx, H, 0, 0),
            copy(cx, 0, rw, H, cx + dx, 0),
            stretch(sized(cx, 0, 1, H), sized(cx, 0, dx, H)),
        };
    }
    if (dy > 0) {
        return {
            copy(0, 0, W, cy, 0, 0),
            copy(0, cy, W, bh, 0, cy + dy),
            stretch(sized(0, cy, W, 1), sized(0, cy, W, dy)),
        };
    }
    return {copy(0, 0, CW, CH, 0, 0)};
}

}  // namespace

std::vector<StretchPiece> pieces(SkinSize design, SkinSize client) {
    // A design one pixel wide or high has an empty left or top part: nothing to draw there.
    std::vector<StretchPiece> all = allPieces(design, client);
    std::erase_if(all, [](const StretchPiece& p) { return p.source.isEmpty(); });
    return all;
}

namespace {

// One axis of a piece: source [s0, s1) onto target [t0, t1), cut to [0, limit). False when
// nothing of it is left.
bool cutAxis(int& s0, int& s1, int& t0, int& t1, int limit) {
    if (s1 - s0 != t1 - t0)  // stretched: a one-pixel source, inside or not
        return s0 >= 0 && s1 <= limit && s0 < s1;
    const int front = std::max(0, -s0);
    const int back = std::max(0, s1 - limit);
    s0 += front;
    t0 += front;
    s1 -= back;
    t1 -= back;
    return s0 < s1;
}

}  // namespace

std::vector<StretchPiece> cutToPicture(std::vector<StretchPiece> all, SkinSize picture) {
    std::erase_if(all, [picture](StretchPiece& p) {
        SkinRect& s = p.source;
        SkinRect& t = p.target;
        return !cutAxis(s.left, s.right, t.left, t.right, picture.width) ||
               !cutAxis(s.top, s.bottom, t.top, t.bottom, picture.height);
    });
    return all;
}

}  // namespace durarodi::StretchPainter
