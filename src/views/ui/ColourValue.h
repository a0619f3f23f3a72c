// The 0x00BBGGRR colour value of a QColor (the other way is toQColor of QtCanvas.h).
#pragma once

#include <QColor>

#include "history/HistoryStore.h"

namespace durarodi {

inline Colour colourValue(const QColor& c) {
    return static_cast<Colour>(c.red()) | static_cast<Colour>(c.green()) << 8 |
           static_cast<Colour>(c.blue()) << 16;
}

}  // namespace durarodi
