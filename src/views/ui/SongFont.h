// The "宋体" font of printed pages and PDF reports, mapped to an installed Song-style CJK font.
#pragma once

namespace durarodi {

inline constexpr const char* kSongFontFamily = "宋体";

// Tells Qt which installed fonts stand for "宋体" (fontconfig knows no font of that name on
// Linux): AR PL UMing first, then other CJK serif fonts, then the UI's CJK sans font so a
// Chinese glyph is never missing. Idempotent; GUI thread or before any painting starts.
void registerSongFont();

}  // namespace durarodi
