/*
 * Reads the thing table through the shared table reader, maps a thing picture's Tag to its record,
 * and finds the blocking water record.
 */
#include "common/core/thingtable.h"

#include "common/core/numbers.h"

namespace common {

void readThingTable(const QString& path, ThingTable& table, LogCategory category)
{
    // Each record has three fields (text, passable flag, figure-on-top number); a field that does
    // not parse returns false and keeps the record's default.
    tablefile::readTable(path, table, 3, category, [](ThingInfo& record, int field, const QString& text) {
        if (field == 0) {
            record.Text = text;
            return true;
        }
        if (field == 1) {
            const auto passable = booleanField(text);
            if (passable)
                record.Passable = *passable;
            return passable.has_value();
        }
        const auto onTop = wholeNumber16(text);
        if (onTop)
            record.FigureOnTop = *onTop;
        return onTop.has_value();
    });
}

const ThingInfo* thingRecordForTag(const ThingTable& table, QStringView tag)
{
    const auto value = strictNumber(tag);
    if (!value)
        return nullptr;
    // Tag "-2.5" negates to 2.5 and rounds to record 2; a positive Tag gives a negative index,
    // refused below.
    const double k = roundHalfEven(-*value);
    // Written negated so that a NaN is refused too.
    if (!(k >= 0 && k < double(table.size())))
        return nullptr;
    return &table[std::size_t(k)];
}

std::optional<int> waterBlockerRecord(const ThingTable& table)
{
    // Starts at 1: record 0 is the cell without a thing.
    for (std::size_t n = 1; n < table.size(); ++n) {
        if (!table[n].Passable && table[n].Text == u"水面")
            return int(n);
    }
    return std::nullopt;
}

} // namespace common
