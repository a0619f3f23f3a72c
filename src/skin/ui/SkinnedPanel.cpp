// Skin loading and background painting of a panel.
#include "skin/ui/SkinnedPanel.h"

#include <QPainter>
#include <cstdio>

#include "settings/ProgramSettings.h"
#include "skin/BmpHeader.h"
#include "skin/BoundedFile.h"
#include "skin/StretchPainter.h"
#include "skin/ui/SkinLabel.h"
#include "skin/ui/SkinnedButton.h"
#include "widgets/MessageBox.h"

namespace durarodi {

namespace {

QRect toQRect(const SkinRect& r) {
    // An empty skin rectangle becomes a null QRect rather than one with zero or negative size.
    return r.isEmpty() ? QRect() : QRect(r.left, r.top, r.width(), r.height());
}

QColor toQColor(SkinColour c) {
    // The colour value holds red in the low byte, then green, then blue. For example, 0x0000FF
    // gives pure red.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The part of a picture at `rect`; outside the picture stays transparent.
QPixmap cut(const QImage& picture, const QRect& rect) {
    if (rect.isEmpty())
        return {};
    // Only the part inside the picture is copied, so a rectangle hanging over the edge gives a
    // smaller pixmap.
    return QPixmap::fromImage(picture.copy(rect.intersected(picture.rect())));
}

}  // namespace

SkinnedPanel::SkinnedPanel(QWidget* parent) : QWidget(parent) {}

std::string SkinnedPanel::settingsSkinDirectory() {
    const ProgramSettings& s = settings();
    return SkinElements::skinDirectory(s.programDirectory, s.skinPath);
}

QImage SkinnedPanel::loadPicture(const std::string& path, std::string* reason,
                                 long long maxPixels) {
    std::string bytes;
    // Reading is capped at the bitmap file limit, so an oversized file is rejected before its
    // bytes are parsed.
    const FileCheck read = readBoundedFile(path, BmpHeader::kMaxFileBytes, bytes);
    if (read != FileCheck::Ok) {
        if (reason)
            *reason = fileCheckText(read);
        return {};
    }
    const BmpInfo info =
        BmpHeader::check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!info.ok) {
        if (reason)
            *reason = info.reason;
        return {};
    }
    // The product is taken in long long so that header sizes such as 65536 x 65536 cannot overflow
    // int before the comparison.
    if (static_cast<long long>(info.width) * info.height > maxPixels) {
        if (reason)
            *reason = "the skin's pictures are too large together";
        return {};
    }
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size()), "BMP")) {
        if (reason)
            *reason = "undecodable bitmap";
        return {};
    }
    // Every successfully loaded picture ends up in one 32-bit format, whatever depth the file had.
    return image.convertToFormat(QImage::Format_RGB32);
}

void SkinnedPanel::reportPictureFailure(const std::string& path) {
    showMessage(this, QString::asprintf("%s: %s %s!", "导入背景图片", path.c_str(), "失败"));
}

bool SkinnedPanel::loadInto(QImage& image, const std::string& name) {
    // A cached name is returned without loading again or charging the pixel budget a second time.
    if (auto known = pictures_.find(name); known != pictures_.end()) {
        image = known->second;
        return true;
    }
    const std::string path = SkinElements::skinFilePath(directory_, name);
    std::string reason;
    // The limit is what remains of the panel budget. For example, with 30,000,000 pixels already
    // loaded, a 2000 x 2000 picture (4,000,000) exceeds the 3,554,432 left and is refused.
    image = loadPicture(path, &reason, kPanelPixelBudget - pixelsLoaded_);
    if (!image.isNull()) {
        pixelsLoaded_ += static_cast<long long>(image.width()) * image.height();
        pictures_.emplace(name, image);
        return true;
    }
    // Each failure is both logged to stderr with its reason and shown to the user.
    std::fprintf(stderr, "durarodi: skin picture %s: %s\n", path.c_str(), reason.c_str());
    reportPictureFailure(path);
    return false;
}

bool SkinnedPanel::load(const std::string& directory, const std::string& fileName) {
    // Unloading first means a failed load never leaves parts of an earlier skin behind.
    unload();
    if (directory.empty())
        return false;
    directory_ = directory;
    file_.load(SkinElements::skinFilePath(directory, fileName));
    const SkinMainSettings main = SkinElements::readMainSettings(file_);
    // An empty "BackImage_Up" name also fails silently: nothing is loaded and no message is shown.
    if (main.fullPictures[SkinCatalogue::Up].empty())
        return false;
    // Loads the four full-panel pictures in state order. Any failure drops everything loaded so
    // far.
    for (size_t i = 0; i < full_.size(); ++i) {
        if (!loadInto(full_[i], main.fullPictures[i])) {
            unload();
            return false;
        }
    }
    // Background and button strip are loaded only when named, and a failure of either unskins the
    // whole panel.
    if ((!main.background.empty() && !loadInto(background_, main.background)) ||
        (!main.buttonImage.empty() && !loadInto(buttonImage_, main.buttonImage))) {
        unload();
        return false;
    }
    if (background_.isNull())
        background_ = full_[SkinCatalogue::Up];
    // The design size is derived from the configured size together with the background's real
    // size. No usable size means the panel cannot be drawn.
    const auto size =
        SkinElements::designSize(main.size, {background_.width(), background_.height()});
    if (!size) {
        // This failure goes only to stderr; there is no message box.
        std::fprintf(stderr, "durarodi: skin %s: the panel size %d,%d cannot be drawn\n",
                     file_.path().c_str(), main.size.width, main.size.height);
        unload();
        return false;
    }
    design_ = QSize(size->width, size->height);
    skinned_ = true;
    // Moves the panel to its parent's origin at the design size and repaints.
    setGeometry(0, 0, design_.width(), design_.height());
    update();
    return true;
}

void SkinnedPanel::unload() {
    // Resets the cache and the pixel count as well, so the next load starts with the full budget.
    skinned_ = false;
    design_ = QSize();
    full_ = {};
    background_ = QImage();
    buttonImage_ = QImage();
    pictures_.clear();
    pixelsLoaded_ = 0;
    file_ = SkinFile();
    update();
}

void SkinnedPanel::paintBackground(QPainter& painter, QSize client) const {
    // Pieces are computed from the design size, not the picture size, and cover the client from
    // (0, 0).
    const auto pieces = StretchPainter::pieces({design_.width(), design_.height()},
                                               {client.width(), client.height()});
    for (const StretchPiece& piece : pieces)
        painter.drawImage(toQRect(piece.target), background_, toQRect(piece.source));
}

QRect SkinnedPanel::elementRect(const SkinRect& rect) const {
    // Cutting to the design area keeps elements off pixels outside the panel. An empty result
    // becomes a null QRect.
    return toQRect(SkinValues::clipped(rect, {design_.width(), design_.height()}));
}

bool SkinnedPanel::preloadButtonPictures(const std::string& section,
                                         const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const SkinButton skin = SkinElements::readButton(file_, section, name);
        // Empty picture names are skipped. The local image is thrown away, but loadInto keeps it
        // in the cache for skinButton.
        for (const std::string& picture : skin.pictures) {
            QImage image;
            if (!picture.empty() && !loadInto(image, picture)) {
                unload();
                return false;
            }
        }
    }
    return true;
}

bool SkinnedPanel::skinButton(SkinnedButton* button, const std::string& section,
                              const std::string& name, bool fromFiles) {
    const SkinButton skin = SkinElements::readButton(file_, section, name);
    const QRect place = elementRect(skin.position);
    std::array<QPixmap, 4> pictures;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (fromFiles) {
            QImage picture;
            // Here a failure returns before any setter runs, so the button keeps its old look. The
            // panel itself stays skinned.
            if (!skin.pictures[i].empty() && !loadInto(picture, skin.pictures[i]))
                return false;
            pictures[i] = QPixmap::fromImage(picture);
        } else if (!buttonImage_.isNull()) {
            // Cut from the strip at this state's strip rectangle.
            pictures[i] = cut(buttonImage_, toQRect(skin.stripPositions[i]));
        } else {
            // Without a strip, each state's picture is cut from the matching full-panel picture at
            // the button's own rectangle.
            pictures[i] = cut(full_[i], place);
        }
    }
    button->setPictures(pictures);
    button->setGeometry(place);
    // The caption is always replaced, so an element with no text clears an earlier caption.
    button->setCaption(QString::fromStdString(skin.text));
    // The caption colour and tooltip change only when the skin gives them, so earlier values stay
    // otherwise.
    if (skin.textColour)
        button->setCaptionColour(toQColor(*skin.textColour));
    if (!skin.tipText.empty())
        button->setToolTip(QString::fromStdString(skin.tipText));
    return true;
}

void SkinnedPanel::skinTextField(SkinLabel* field, const std::string& section,
                                 const std::string& name) {
    const SkinTextField skin = SkinElements::readTextField(file_, section, name);
    field->setGeometry(elementRect(skin.position));
    // This call switches the label into skinned painting.
    field->setColours(toQColor(skin.backColour), toQColor(skin.textColour), skin.backValid);
}

void SkinnedPanel::paintEvent(QPaintEvent*) {
    // Unskinned, this base paints nothing.
    if (!skinned_)
        return;
    QPainter painter(this);
    paintBackground(painter, size());
}

}  // namespace durarodi
