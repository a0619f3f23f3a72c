// Arbitrary bytes as a skin file and as a skin picture: reading every panel's keys, the design
// size, the element rectangles cut to the panel and the stretch pieces (also cut to a smaller
// picture) must hold their promises, and the bitmap check must never accept what it cannot bound.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "skin/BmpHeader.h"
#include "skin/SkinCatalogue.h"
#include "skin/SkinElements.h"
#include "skin/SkinFile.h"
#include "skin/StretchPainter.h"

namespace {

using namespace durarodi;

void require(bool condition) {
    if (!condition)
        std::abort();
}

std::string scratchPath() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/fuzz_skin_" +
               std::to_string(::getpid()) + ".ini";
    }();
    return path;
}

// An element's rectangle cut to the panel lies inside it or is empty.
void checkPlace(const SkinRect& rect, SkinSize design) {
    const SkinRect cut = SkinValues::clipped(rect, design);
    if (cut.isEmpty()) {
        require(cut == SkinRect{});
        return;
    }
    require(cut.left >= 0 && cut.top >= 0 && cut.right <= design.width &&
            cut.bottom <= design.height);
}

// The pieces read only inside the design and cover the client exactly once (by area, and every
// one-to-one piece keeps its size).
void checkPieces(SkinSize design, SkinSize client) {
    long long area = 0;
    for (const StretchPiece& p : StretchPainter::pieces(design, client)) {
        require(p.source.left >= 0 && p.source.top >= 0);
        require(p.source.right <= design.width && p.source.bottom <= design.height);
        require(!p.source.isEmpty() && !p.target.isEmpty());
        if (!p.stretched)
            require(p.source.width() == p.target.width() && p.source.height() == p.target.height());
        area += static_cast<long long>(p.target.width()) * p.target.height();
    }
    // Only the wider-and-taller and the not-larger cases cover exactly the client.
    const bool wider = client.width > design.width;
    const bool taller = client.height > design.height;
    if (wider == taller)
        require(area == static_cast<long long>(client.width) * client.height);
}

// Cut to a smaller picture, the pieces read only inside the picture, and a one-to-one piece still
// keeps its size.
void checkCutPieces(SkinSize design, SkinSize picture, SkinSize client) {
    const auto cut = StretchPainter::cutToPicture(StretchPainter::pieces(design, client), picture);
    for (const StretchPiece& p : cut) {
        require(p.source.left >= 0 && p.source.top >= 0);
        require(p.source.right <= picture.width && p.source.bottom <= picture.height);
        require(!p.source.isEmpty() && !p.target.isEmpty());
        if (!p.stretched)
            require(p.source.width() == p.target.width() && p.source.height() == p.target.height());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const BmpInfo bmp = BmpHeader::check(data, size);
    if (bmp.ok) {
        require(bmp.width > 0 && bmp.height > 0);
        require(bmp.width <= BmpHeader::kMaxSide && bmp.height <= BmpHeader::kMaxSide);
        require(static_cast<long long>(bmp.width) * bmp.height <= BmpHeader::kMaxPixels);
    }

    const std::string path = scratchPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SkinFile file;
    file.load(path);
    std::remove(path.c_str());

    const SkinMainSettings main = SkinElements::readMainSettings(file);
    // A picture of the declared size (numbers are at most 2^24, so abs cannot overflow), one
    // pixel narrower for inputs of odd length so a design larger than its picture is met too.
    const int narrower = static_cast<int>(size & 1);
    const SkinSize picture{std::abs(main.size.width) % 9000 - narrower,
                           std::abs(main.size.height) % 9000};
    const auto design = SkinElements::designSize(main.size, picture);
    if (!design)
        return 0;
    require(design->width > 0 && design->height > 0);
    require(design->width <= SkinElements::kMaxDesignSide &&
            design->height <= SkinElements::kMaxDesignSide);

    for (const auto& named : SkinCatalogue::kTitleBarButtons) {
        const SkinButton button =
            SkinElements::readButton(file, SkinCatalogue::kMainButtons, named.name);
        require(button.visible || button.position == SkinRect{});
        checkPlace(button.position, *design);
        for (const SkinRect& cell : button.stripPositions)
            checkPlace(cell, *design);
    }
    for (const char* field : {SkinCatalogue::kSysInfo, SkinCatalogue::kTimeInfo})
        checkPlace(SkinElements::readTextField(file, SkinCatalogue::kInfoBox, field).position,
                   *design);

    // Client sizes around the design, kept small so a run stays quick.
    const SkinSize small{std::min(design->width, 64), std::min(design->height, 64)};
    const SkinSize smallPicture{std::min(picture.width, small.width),
                                std::min(picture.height, small.height)};
    for (int dw : {-1, 0, 1, 37})
        for (int dh : {-1, 0, 1, 23}) {
            checkPieces(small, {small.width + dw, small.height + dh});
            checkCutPieces(small, smallPicture, {small.width + dw, small.height + dh});
        }
    return 0;
}
