#include "world/gsub.h"
#include "world/session.h"

#include "common/fields.h"
#include "common/numbers.h"
#include "common/paths.h"

#include <QLoggingCategory>

#include <algorithm>

// LoadTileTables skips every step that fails; each skip is told here
// (QT_LOGGING_RULES="wanderer.tiletables.debug=true").
Q_LOGGING_CATEGORY(lcTileTables, "wanderer.tiletables", QtWarningMsg)

namespace GSub {

namespace {
// A highest index read from the file, or the old one when the read fails
// (0 before any successful load, when the table has no record yet).
template <class Record>
int readHighestIndex(common::FieldFile& file, const std::vector<Record>& table)
{
    const int previous = std::max(0, int(table.size()) - 1);
    if (!file.isOpen()) {
        qCDebug(lcTileTables, "%s cannot be opened: %d empty records", qUtf8Printable(file.path()), previous + 1);
        return previous;
    }
    if (auto field = file.next()) {
        if (auto value = common::wholeNumber16(*field))
            return *value;
        qCDebug(lcTileTables, "%s: the highest index \"%s\" is no 16-bit whole number, %d kept",
                qUtf8Printable(file.path()), qUtf8Printable(field->left(40)), previous);
    } else {
        qCDebug(lcTileTables, "%s is empty: %d empty records", qUtf8Printable(file.path()), previous + 1);
    }
    return previous;
}

template <class Record>
void recreate(std::vector<Record>& table, int highestIndex)
{
    table.assign(highestIndex >= 0 ? std::size_t(highestIndex) + 1 : 0, Record{});
}

// One table file: its highest index, then for each record a number whose
// value is not used and `fields` fields, each handed to store(record, field
// number, text), which says whether the text fitted. The table is re-created
// first; whatever is missing or does not fit leaves the record's empty value.
// Fields after the last record are never read.
template <class Record, class Store>
void readTable(QStringView relative, std::vector<Record>& table, int fields, Store store)
{
    common::FieldFile file(common::dataPath(relative));
    const int highest = readHighestIndex(file, table);
    recreate(table, highest);
    for (int k = 0; k <= highest; ++k) {
        for (int field = -1; field < fields; ++field) {
            const std::optional<QString> text = file.next();
            if (!text) {
                // The input has ended; nothing after this would read either.
                if (file.isOpen())
                    qCDebug(lcTileTables, "%s ends in record %d of %d: the rest stay empty",
                            qUtf8Printable(file.path()), k, highest);
                return;
            }
            if (field >= 0 && !store(table[std::size_t(k)], field, *text))
                qCDebug(lcTileTables, "%s record %d: field %d \"%s\" does not fit, left empty",
                        qUtf8Printable(file.path()), k, field + 2, qUtf8Printable(text->left(40)));
        }
    }
}
} // namespace

void LoadTileTables()
{
    world::GameSession& game = world::session();
    readTable(u"\\bases\\pic\\PID.txt", game.BackgroundTable, 2,
              [](world::BackgroundInfo& record, int field, const QString& text) {
                  if (field == 0) {
                      record.Text = text;
                      return true;
                  }
                  const auto flag = common::booleanField(text);
                  if (flag)
                      record.Flag = *flag;
                  return flag.has_value();
              });
    readTable(u"\\bases\\thi\\TID.txt", game.ThingTable, 3,
              [](world::ThingInfo& record, int field, const QString& text) {
                  if (field == 0) {
                      record.Text = text;
                      return true;
                  }
                  if (field == 1) {
                      const auto passable = common::booleanField(text);
                      if (passable)
                          record.Passable = *passable;
                      return passable.has_value();
                  }
                  const auto onTop = common::wholeNumber16(text);
                  if (onTop)
                      record.FigureOnTop = *onTop;
                  return onTop.has_value();
              });
}

} // namespace GSub
