/*
 * Cuts the story file's bytes into lines and gives back one line's bytes as text no longer than
 * MaxLineChars.
 */
#include "story/storytext.h"

#include "common/core/fields.h"

namespace storytext {

std::vector<QByteArray> splitLines(const QByteArray& bytes, int maxLines)
{
    std::vector<QByteArray> lines;
    qsizetype pos = 0;
    const qsizetype size = bytes.size();
    // Stops after maxLines lines. For example, "a" CR LF "b" LF gives "a" and "b" and no third
    // line, because pos then equals size.
    while (pos < size && int(lines.size()) < maxLines) {
        qsizetype end = pos;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.push_back(bytes.mid(pos, end - pos));
        if (end < size) {
            // Step over the line end: CR LF counts as one.
            if (bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n')
                ++end;
            ++end;
        }
        pos = end;
    }
    return lines;
}

QString lineText(const QByteArray& bytes)
{
    QString text = common::decodeText(bytes);
    if (text.size() > MaxLineChars) {
        // For example, a 257-character text whose 256th character is a high surrogate is cut to
        // 255 characters.
        qsizetype cut = MaxLineChars;
        // Never keep half of a surrogate pair.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
    }
    return text;
}

} // namespace storytext
