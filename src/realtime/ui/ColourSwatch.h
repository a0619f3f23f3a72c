// A small area filled with one colour; a double click lets the user choose another.
#pragma once

#include <QWidget>

#include "history/HistoryStore.h"

namespace durarodi {

// Painted with a solid brush of its colour whenever it paints. A left double click opens the
// colour chooser (userChoices().colour); a colour chosen there replaces the swatch's and it
// repaints. UI thread only.
class ColourSwatch : public QWidget {
    Q_OBJECT
public:
    explicit ColourSwatch(Colour colour, QWidget* parent = nullptr);

    Colour colour() const { return colour_; }
    void setColour(Colour colour);

signals:
    void colourChanged(Colour colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Colour colour_;
};

}  // namespace durarodi
