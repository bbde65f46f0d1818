// Text from files shown in tooltips, captions and notices is cut to a
// sensible length, saying how long it really is.
#include "common/elide.h"

#include <gtest/gtest.h>

namespace {

TEST(ElidedText, ShortTextStaysAndLongTextIsCutWithItsLength)
{
    const QString face = QString::fromUtf8("😀"); // two UTF-16 units, one character
    struct Case {
        const char* name;
        QString text;
        qsizetype max;
        QString shown;
    };
    const Case cases[] = {
        {"empty", QString(), 5, QString()},
        {"exactly the limit", QStringLiteral("12345"), 5, QStringLiteral("12345")},
        {"one over", QStringLiteral("123456"), 5, QStringLiteral("12345…（共 6 个字符）")},
        {"a megabyte id", QString(1 << 20, QLatin1Char('9')), 4, QStringLiteral("9999…（共 1048576 个字符）")},
        {"no half of a surrogate pair", QStringLiteral("abcd") + face + QStringLiteral("xyz"), 5,
         QStringLiteral("abcd…（共 9 个字符）")},
        {"a pair kept whole", QStringLiteral("abc") + face + QStringLiteral("xyz"), 5,
         QStringLiteral("abc") + face + QStringLiteral("…（共 8 个字符）")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::elidedText(c.text, c.max), c.shown);
    }
    // The default limit: ids and file names.
    EXPECT_EQ(common::elidedText(QString(common::ShownIdChars, QLatin1Char('a'))).size(), common::ShownIdChars);
    EXPECT_TRUE(
        common::elidedText(QString(common::ShownIdChars + 1, QLatin1Char('a'))).endsWith(QStringLiteral("个字符）")));
}

} // namespace
