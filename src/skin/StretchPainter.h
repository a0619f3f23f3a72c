// How a panel's background picture covers a client area of any size: the copy and stretch
// rectangles of the nine-part (or three-part) drawing, as plain geometry.
#pragma once

#include <vector>

#include "skin/SkinValues.h"

namespace durarodi {

// One drawing step: the picture's `source` rectangle goes to `target`. When `stretched` is false
// both have the same size (a one-to-one copy); otherwise the source is scaled to the target.
struct StretchPiece {
    SkinRect source;
    SkinRect target;
    bool stretched = false;
    bool operator==(const StretchPiece&) const = default;
};

namespace StretchPainter {

// The pieces for a picture of design size W x H drawn into a client of CW x CH, with the centre
// point cx = W / 2, cy = H / 2:
//  - wider and taller: the four corners are copied (the parts right of cx and below cy move by
//    CW - W and CH - H), the column x = cx is stretched over the top and bottom edges, the row
//    y = cy over the left and right edges, the pixel (cx, cy) over the centre;
//  - only wider: the left half is copied in place, the right half moved by CW - W, and the column
//    x = cx (full height) stretched over the gap between them;
//  - only taller: the same with the top and bottom halves and the row y = cy;
//  - otherwise the top-left CW x CH part is copied.
// The right and bottom parts are W - cx and H - cy wide and high, so an odd design size still
// reaches the client's edge. An empty design or client gives no pieces, and a piece that would
// read nothing (the left or top part of a design one pixel wide or high) is left out.
std::vector<StretchPiece> pieces(SkinSize design, SkinSize client);

// The pieces cut to a picture of `picture` size, for a design size larger than its picture: along
// a one-to-one axis the source is cut to the picture and the target by as much; along a stretched
// axis (a one-pixel source) a source outside the picture leaves the piece out. What no piece
// covers any more stays unpainted.
std::vector<StretchPiece> cutToPicture(std::vector<StretchPiece> pieces, SkinSize picture);

}  // namespace StretchPainter
}  // namespace durarodi
