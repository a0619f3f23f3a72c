// The skinned panel: reads a panel's skin file, loads its pictures once and paints its background
// stretched to any size; the panels, buttons and text fields take their looks from it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "skin/BmpHeader.h"
#include "skin/SkinElements.h"
#include "skin/SkinFile.h"

namespace durarodi {

class SkinLabel;
class SkinnedButton;

// Without a skin (no skin directory, no skin file, no "BackImage_Up", a picture that cannot be
// loaded, a design size that cannot be drawn) the panel is unskinned: it paints as its own class
// does and its elements keep their own places, so the program stays usable.
class SkinnedPanel : public QWidget {
    Q_OBJECT
public:
    explicit SkinnedPanel(QWidget* parent);

    // The skin directory the program settings name ("Skin_Path" under the program directory).
    static std::string settingsSkinDirectory();

    // Reads "MainSettings" of directory/fileName and loads, in this order, "BackImage_Up",
    // "BackImage_Over", "BackImage_Down", "BackImage_Disable", then "Background" and
    // "ButtonImage" when named. An empty "BackImage_Up" fails silently; the first picture that
    // cannot be loaded fails with the message "导入背景图片: <full path> 失败!". On success the
    // panel is moved to (0, 0) with the design size. Returns whether the panel is skinned.
    bool load(const std::string& directory, const std::string& fileName);
    bool skinned() const { return skinned_; }
    // Drops the skin: the panel paints unskinned again.
    void unload();

    const std::string& directory() const { return directory_; }
    const SkinFile& skinFile() const { return file_; }
    QSize designSize() const { return design_; }
    QPoint centre() const { return {design_.width() / 2, design_.height() / 2}; }
    // A full-panel picture for a state (SkinCatalogue::Up .. Disable), the background and the
    // button strip (null when not named).
    const QImage& fullPicture(int state) const { return full_[static_cast<size_t>(state)]; }
    const QImage& background() const { return background_; }
    const QImage& buttonImage() const { return buttonImage_; }

    // Draws the background into the rectangle (0, 0, client size) by the stretch pieces.
    void paintBackground(QPainter& painter, QSize client) const;

    // An element's rectangle in panel pixels, cut to the design area (empty stays empty).
    QRect elementRect(const SkinRect& rect) const;

    // All pictures of one panel together hold at most this many pixels (128 MiB as 32-bit
    // pixels), so no skin, however large its files claim to be, takes gigabytes.
    static constexpr long long kPanelPixelBudget = 32LL << 20;

    // A skin picture: a regular Windows bitmap file within the size limits and of at most
    // `maxPixels` pixels (checked on its header, before decoding), else the null image and the
    // reason in `reason`.
    static QImage loadPicture(const std::string& path, std::string* reason = nullptr,
                              long long maxPixels = BmpHeader::kMaxPixels);
    // "导入背景图片: <path> 失败!" as a message box over this panel.
    void reportPictureFailure(const std::string& path);

    // Loads the pictures of the named buttons of `section`, one file per state, ahead of
    // skinButton; on the first that cannot be loaded: the message, the panel unskinned, false.
    bool preloadButtonPictures(const std::string& section, const std::vector<std::string>& names);

    // Gives a button the four pictures, caption, caption colour and tooltip of element `name`
    // of `section`, placed at its rectangle: from one picture file per state when `fromFiles`,
    // else cut at the "%s_%sPosition" rectangles of the "ButtonImage" strip or, without a strip,
    // at the button's own rectangle of the four full-panel pictures. Files that cannot be loaded
    // give the message and false (the button is left as it was).
    bool skinButton(SkinnedButton* button, const std::string& section, const std::string& name,
                    bool fromFiles);
    // Places a text field at its rectangle with its colours.
    void skinTextField(SkinLabel* field, const std::string& section, const std::string& name);

protected:
    // Skinned: the background. Unskinned panels override this with their own look.
    void paintEvent(QPaintEvent* event) override;

private:
    // A picture of the skin directory, loaded once per name (counted against the budget).
    bool loadInto(QImage& image, const std::string& name);

    bool skinned_ = false;
    std::string directory_;
    SkinFile file_;
    QSize design_;
    std::array<QImage, 4> full_;
    QImage background_;  // "Background", else "BackImage_Up"
    QImage buttonImage_;
    std::map<std::string, QImage> pictures_;  // by name as written in the skin file
    long long pixelsLoaded_ = 0;
};

}  // namespace durarodi
