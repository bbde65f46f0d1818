// Text from files shown in tooltips, captions and notices is cut to a
// sensible length, saying how long it really is.
#include "common/core/elide.h"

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

// Control characters from files are shown escaped wherever text is shown
// (windows, stderr): line breaks and tabs stay, ESC, BEL, NUL, DEL and the
// one-character CSI do not.
TEST(ElidedText, ControlCharactersAreShownEscaped)
{
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("layer 1"), QStringLiteral("layer 1")},
        {"lines and tabs stay", QStringLiteral("a\n\tb"), QStringLiteral("a\n\tb")},
        {"a title and a clear screen", QStringLiteral("\x1b]0;x\x07\x1b[2J"), QStringLiteral("\\x1b]0;x\\x07\\x1b[2J")},
        {"NUL, CR, DEL and C1", QString::fromUtf16(u"2\x00\r\x7f\x9b", 5), QStringLiteral("2\\x00\\x0d\\x7f\\x9b")},
        {"Chinese stays", QStringLiteral("地图"), QStringLiteral("地图")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::escapedControls(c.text), c.shown);
        EXPECT_EQ(common::elidedText(c.text, 100), c.shown);
    }
}

// A long path is cut in its middle: its start and the file's name stay, and
// what a message says after it is never pushed out.
TEST(ElidedText, LongPathsAreCutInTheMiddle)
{
    const QString path = QStringLiteral("/") + QString(300, QLatin1Char('d')) + QStringLiteral("/maps/44.txt");
    const QString shown = common::elidedPath(path, 40);
    EXPECT_EQ(shown.size(), 40);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/ddd"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/maps/44.txt"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("…")));
    EXPECT_EQ(common::elidedPath(QStringLiteral("/tmp/44.txt"), 40), QStringLiteral("/tmp/44.txt"));
}

} // namespace
