#pragma once
// The story file's bytes cut into lines.
#include <QByteArray>
#include <QString>

#include <vector>

namespace storytext {

// The screen has room for this many lines; the rest of a longer file is
// never looked at.
constexpr int MaxLines = 50;
// No more of the file than this is ever read, so a huge or damaged file
// costs a bounded amount of time and memory. Fifty real story lines take a
// few kilobytes.
constexpr qsizetype MaxFileBytes = qsizetype(1) << 20;
// A longer line keeps only its beginning: a line is shown in a label a few
// characters wide, and laying out megabytes of text on every paint would
// stall the screen.
constexpr qsizetype MaxLineChars = 256;

// Cuts bytes into at most maxLines lines. A line ends at CR LF, at a lone CR
// or at a lone LF (files edited on other systems end their lines with LF
// alone); the end of the bytes ends the last line. A line end right at the
// end of the bytes starts no further line.
std::vector<QByteArray> splitLines(const QByteArray& bytes, int maxLines);

// One line's bytes as text (GBK), kept to MaxLineChars characters.
QString lineText(const QByteArray& bytes);

} // namespace storytext
