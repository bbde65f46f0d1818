#pragma once
// Text that comes from a file (an id, a tip, a file name) can be any length.
// Laying out a megabyte of text in a tooltip or a label takes seconds and a
// window wider than the screen, so wherever such text is shown it is cut
// to a sensible length first, saying how long it really is.
#include <QString>

namespace common {

// How many characters of an id or a file name a tooltip, caption or
// notice shows.
inline constexpr qsizetype ShownIdChars = 64;
// How many characters of a whole notice or tip are shown.
inline constexpr qsizetype ShownTextChars = 500;

// The text whole when it has at most maxChars characters; else its first
// maxChars characters (never half a character), "…" and its length:
// "9999…（共 1048576 个字符）".
QString elidedText(const QString& text, qsizetype maxChars = ShownIdChars);

} // namespace common
