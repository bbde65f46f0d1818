/*
 * Fills a background table from its file and looks its records up by id. The reader hands
 * tablefile::readTable a parser for each field. The lookup turns an id into an index into that
 * same vector.
 */
#include "common/core/backgroundtable.h"

#include "common/core/numbers.h"

namespace common {

void readBackgroundTable(const QString& path, BackgroundTable& table, LogCategory category)
{
    // Each record has two fields: field 0 is the name, kept as it stands. Field 1 must read as a
    // boolean. When it does not, the parser returns false.
    tablefile::readTable(path, table, 2, category, [](BackgroundInfo& record, int field, const QString& text) {
        if (field == 0) {
            record.Text = text;
            return true;
        }
        const auto flag = booleanField(text);
        if (flag)
            record.Flag = *flag;
        return flag.has_value();
    });
}

const BackgroundInfo* backgroundRecordForId(const BackgroundTable& table, QStringView id)
{
    bool number = false;
    // Blanks around the id are trimmed, so " 3 " selects record 3. A negative id, or one equal to
    // the table size, gives nullptr.
    const int k = id.trimmed().toInt(&number);
    if (!number || k < 0 || k >= int(table.size()))
        return nullptr;
    return &table[std::size_t(k)];
}

} // namespace common
