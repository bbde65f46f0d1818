/*
 * Parses and formats the numbers in the game's text fields. numberPrefix defines what counts as a
 * decimal number. strictNumber requires the whole blank-trimmed text to be one, while
 * lenientNumber takes only the leading match and gives 0 otherwise. wholeNumber16 and booleanField
 * build on strictNumber, rounding half to even through roundHalfEven.
 */
#include "common/core/numbers.h"

#include <cmath>
#include <limits>

namespace common {

// For example, 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
double roundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode rounds half to even
}

namespace {

bool isBlank(QChar c)
{
    // Only space and tab count as blanks, so a text with any other whitespace around a number
    // fails strictNumber.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Length of the longest prefix of text that is a decimal number, or 0.
qsizetype numberPrefix(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto digit = [&](qsizetype k) { return k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9'); };
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    qsizetype mantissaDigits = 0;
    while (digit(i)) {
        ++i;
        ++mantissaDigits;
    }
    // A point with no digit on either side is not taken: "." and "-." give length 0, while "5."
    // and ".5" are whole numbers.
    if (i < n && text[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (digit(j)) {
            ++j;
            ++fraction;
        }
        if (mantissaDigits + fraction > 0) {
            i = j;
            mantissaDigits += fraction;
        }
    }
    if (mantissaDigits == 0)
        return 0;
    // The exponent is taken only when digits follow it, so "1e" and "1e+" stop before the e;
    // lenientNumber reads them as 1, and strictNumber rejects them.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            ++j;
        if (digit(j)) {
            while (digit(j))
                ++j;
            i = j;
        }
    }
    return i;
}

double toDouble(QStringView number)
{
    bool ok = false;
    const double value = number.toString().toDouble(&ok);
    if (!ok)
        return 0.0; // out of the double range: not a usable number
    return value;
}

QStringView trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

std::optional<double> strictNumber(QStringView text)
{
    const QStringView body = trimmedBlanks(text);
    if (body.isEmpty())
        return std::nullopt;
    const qsizetype length = numberPrefix(body);
    // Anything after the number, as in "12abc" or "1 2", fails here instead of being cut off.
    if (length != body.size())
        return std::nullopt;
    bool ok = false;
    const double value = body.toString().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double lenientNumber(QStringView text)
{
    qsizetype begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    const QStringView rest = text.mid(begin);
    const qsizetype length = numberPrefix(rest);
    if (length == 0)
        return 0.0;
    const double value = toDouble(rest.left(length));
    return std::isfinite(value) ? value : 0.0;
}

std::optional<std::int16_t> wholeNumber16(QStringView text)
{
    const auto value = strictNumber(text);
    if (!value)
        return std::nullopt;
    const double rounded = roundHalfEven(*value);
    // The range is checked after rounding: 32767.4 becomes 32767 and passes, but 32767.5 becomes
    // 32768 and fails.
    if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::optional<bool> booleanField(QStringView text)
{
    QString word = trimmedBlanks(text).toString().toLower();
    // One pair of hashes around the word is dropped, so "#TRUE#" reads as true; the size check
    // keeps a lone "#" from matching both ends.
    if (word.startsWith(QLatin1Char('#')) && word.endsWith(QLatin1Char('#')) && word.size() >= 2)
        word = word.mid(1, word.size() - 2);
    if (word == QLatin1String("true"))
        return true;
    if (word == QLatin1String("false"))
        return false;
    // Any other word must be a number, which is true when it rounds to nonzero: "0.6" is true,
    // while "0.5" (rounding to 0) and "0.4" are false.
    const auto value = strictNumber(word);
    if (!value)
        return std::nullopt;
    return roundHalfEven(*value) != 0.0;
}

QString formatSingle(float value)
{
    // Seven significant digits print a float's own value: 0.1f gives "0.1", not the longer digits
    // of its double form.
    QString text = QString::number(static_cast<double>(value), 'g', 7);
    // A negative zero, such as -0.0f, would print as "-0"; it is written as plain 0.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace common
