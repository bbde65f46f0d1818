/*
 * Makes text from files fit for display. Control characters are escaped first. The result is then
 * cut to a length, either at its end with the true length added, or in the middle of a path.
 */
#include "common/core/elide.h"

#include <algorithm>

namespace common {

namespace {
bool isControl(char16_t c)
{
    // Line break and tab stay as they are. Other C0 codes, DEL (0x7f) and C1 (0x80–0x9f) count as
    // control.
    return (c < 0x20 && c != u'\n' && c != u'\t') || (c >= 0x7f && c <= 0x9f);
}

// Never cut between the halves of a surrogate pair.
qsizetype wholeCharacters(const QString& text, qsizetype kept)
{
    kept = qBound<qsizetype>(0, kept, text.size());
    // A cut that would keep a lone high surrogate as the last character keeps one character less.
    if (kept > 0 && kept < text.size() && text.at(kept - 1).isHighSurrogate())
        --kept;
    return kept;
}
} // namespace

QString escapedControls(const QString& text)
{
    // When nothing needs escaping, the text is returned as it is.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return isControl(c.unicode()); }))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (isControl(c.unicode()))
            out += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString elidedText(const QString& text, qsizetype maxChars)
{
    const QString shown = escapedControls(text);
    if (shown.size() <= maxChars)
        return shown;
    // The cut is measured on the escaped text, but the length reported is the original text's.
    return shown.left(wholeCharacters(shown, maxChars)) + QStringLiteral("…（共 %1 个字符）").arg(text.size());
}

QString elidedPath(const QString& path, qsizetype maxChars)
{
    const QString shown = escapedControls(path);
    if (shown.size() <= maxChars || maxChars < 3)
        return shown;
    // The end names the file: it gets the larger part.
    const qsizetype tail = wholeCharacters(shown, shown.size() - (maxChars - 1) * 2 / 3);
    const qsizetype head = wholeCharacters(shown, (maxChars - 1) - (shown.size() - tail));
    return shown.left(head) + QStringLiteral("…") + shown.mid(tail);
}

} // namespace common
