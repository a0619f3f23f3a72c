// The "宋体" substitutes.
#include "views/ui/SongFont.h"

#include <QFont>
#include <QStringList>

namespace durarodi {

void registerSongFont() {
    static const bool registered = [] {
        QFont::insertSubstitutions(
            QString::fromUtf8(kSongFontFamily),
            {QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
             QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Zen Hei")});
        return true;
    }();
    (void)registered;
}

}  // namespace durarodi
