#include "common/elide.h"

namespace common {

QString elidedText(const QString& text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text;
    qsizetype kept = qMax<qsizetype>(maxChars, 0);
    // A surrogate pair is one character: never cut between its halves.
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QStringLiteral("…（共 %1 个字符）").arg(text.size());
}

} // namespace common
