// The skinned text field: a label with the skin's text colour and, when the skin asks for it, its
// back colour.
#pragma once

#include <QColor>
#include <QLabel>

namespace durarodi {

// Until setColours is called it paints as a plain label (the panel's own look).
class SkinLabel : public QLabel {
    Q_OBJECT
public:
    explicit SkinLabel(QWidget* parent);

    // The text colour; the back colour is painted only when `backValid`.
    void setColours(const QColor& back, const QColor& text, bool backValid);
    bool skinned() const { return skinned_; }
    QColor backColour() const { return back_; }
    QColor textColour() const { return text_; }
    bool backValid() const { return backValid_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool skinned_ = false;
    QColor back_;
    QColor text_;
    bool backValid_ = false;
};

}  // namespace durarodi
