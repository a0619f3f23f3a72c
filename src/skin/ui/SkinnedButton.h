// The owner-drawn skin button: one picture per state (normal, hover, pressed, disabled), an
// optional caption in its own colour, and a tooltip.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QToolButton>
#include <array>

namespace durarodi {

// Until it has pictures the button paints as a plain tool button, so a panel without a skin keeps
// its own look with the same button objects, identifiers and handlers.
class SkinnedButton : public QToolButton {
    Q_OBJECT
public:
    enum State { Up = 0, Over = 1, Down = 2, Disable = 3 };

    explicit SkinnedButton(QWidget* parent);

    // The four state pictures, in State order; all null returns the button to its plain look.
    // A missing picture of one state shows the normal one.
    void setPictures(const std::array<QPixmap, 4>& pictures);
    bool hasPictures() const { return !pictures_[Up].isNull(); }
    const QPixmap& picture(State state) const { return pictures_[state]; }

    // Drawn over the picture when not empty: centred, or along the bottom edge on a button taller
    // than kCaptionBelowHeight (an icon above, the caption below). Disabled captions are faded.
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setCaptionColour(const QColor& colour);
    QColor captionColour() const { return captionColour_; }
    static constexpr int kCaptionBelowHeight = 40;

    // The state the button shows now: disabled, pressed, under the pointer, or normal.
    State currentState() const;
    // The button as it looks in a state (tests, screenshots).
    QPixmap render(State state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintState(QPainter& painter, State state) const;

    std::array<QPixmap, 4> pictures_;
    QString caption_;
    QColor captionColour_{Qt::black};
};

}  // namespace durarodi
