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
// "9999…（共 1048576 个字符）". Control characters are shown escaped
// (escapedControls), so a file's content can never steer a terminal or
// garble a window.
QString elidedText(const QString& text, qsizetype maxChars = ShownIdChars);

// The text with every control character but the line break and the tab
// (C0, DEL and C1: what a terminal may take for a command, such as ESC or
// the single-character CSI) written as "\x1b".
QString escapedControls(const QString& text);

// A long path cut in its middle ("/home/…/maps/44.txt") to at most maxChars
// characters, so that what follows it in a message stays visible.
QString elidedPath(const QString& path, qsizetype maxChars = ShownIdChars);

} // namespace common
