#pragma once
// The game's small property tables ("PID.txt", "TID.txt"): a highest record
// index, then for each record a number whose value is not used and a fixed
// number of fields. Reading skips every step that fails and always reaches
// its end; each skip is told under the caller's logging category.
#include "common/core/fields.h"
#include "common/core/numbers.h"

#include <QLoggingCategory>

#include <algorithm>
#include <vector>

namespace common {

using LogCategory = const QLoggingCategory& (*)();

namespace tablefile {

// A highest index read from the file, or the old one when the read fails
// (0 before any successful load, when the table has no record yet).
template <class Record>
int readHighestIndex(FieldFile& file, const std::vector<Record>& table, LogCategory category)
{
    const int previous = std::max(0, int(table.size()) - 1);
    if (!file.isOpen()) {
        qCDebug(category, "%s cannot be opened: %d empty records", qUtf8Printable(file.path()), previous + 1);
        return previous;
    }
    if (auto field = file.next()) {
        if (auto value = wholeNumber16(*field))
            return *value;
        qCDebug(category, "%s: the highest index \"%s\" is no 16-bit whole number, %d kept",
                qUtf8Printable(file.path()), qUtf8Printable(field->left(40)), previous);
    } else {
        qCDebug(category, "%s is empty: %d empty records", qUtf8Printable(file.path()), previous + 1);
    }
    return previous;
}

// The table is re-created first with every record empty; each record's
// `fields` fields are handed to store(record, field number, text), which says
// whether the text fitted. Whatever is missing or does not fit leaves the
// record's empty value. Fields after the last record are never read.
template <class Record, class Store>
void readTable(const QString& path, std::vector<Record>& table, int fields, LogCategory category, Store store)
{
    FieldFile file(path);
    const int highest = readHighestIndex(file, table, category);
    table.assign(highest >= 0 ? std::size_t(highest) + 1 : 0, Record{});
    for (int k = 0; k <= highest; ++k) {
        for (int field = -1; field < fields; ++field) {
            const std::optional<QString> text = file.next();
            if (!text) {
                // The input has ended; nothing after this would read either.
                if (file.isOpen())
                    qCDebug(category, "%s ends in record %d of %d: the rest stay empty", qUtf8Printable(file.path()), k,
                            highest);
                return;
            }
            if (field >= 0 && !store(table[std::size_t(k)], field, *text))
                qCDebug(category, "%s record %d: field %d \"%s\" does not fit, left empty", qUtf8Printable(file.path()),
                        k, field + 2, qUtf8Printable(text->left(40)));
        }
    }
}

} // namespace tablefile
} // namespace common
