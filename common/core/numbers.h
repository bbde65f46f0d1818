#pragma once
// Number conversions used where ids and table fields become numbers.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace common {

// Nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// The whole text must read as a decimal number (blanks around it allowed):
// "-3", " 7 ", "2.5", "1e2". Anything else, the empty text included, is none.
std::optional<double> strictNumber(QStringView text);

// The longest leading part of the text that reads as a number; none counts as 0
// ("12abc" -> 12, "abc" -> 0, "" -> 0, " -4" -> -4).
double lenientNumber(QStringView text);

// A 16-bit signed whole number from a table field: strict reading, rounded
// half to even, in range; otherwise none.
std::optional<std::int16_t> wholeNumber16(QStringView text);

// A boolean field: a whole number, 0 false and anything else true; the words
// "true"/"false" (any case, optionally in #...#) are taken as well.
std::optional<bool> booleanField(QStringView text);

// A single-precision number the way the game prints it: shortest decimal form
// with at most seven significant digits, no leading blank ("1.2", "3", "25").
QString formatSingle(float value);

} // namespace common
