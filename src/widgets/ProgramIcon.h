// The program's icon, drawn at start (a logger face with a curve) so no image file is needed.
#pragma once

#include <QIcon>

namespace durarodi {

QIcon programIcon();

}  // namespace durarodi
