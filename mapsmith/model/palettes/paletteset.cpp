/*
 * Holds each palette as a vector of file paths indexed by entry; load fills both from the count
 * files and replace alone changes one entry, raising entryChanged, while has bounds every lookup
 * so a missing entry reads as none.
 */
#include "palettes/paletteset.h"

#include "palettes/counts.h"

#include "common/core/paths.h"

#include <algorithm>

namespace mapsmith {

PaletteSet::PaletteSet(QObject* parent)
    : QObject(parent)
{
}

void PaletteSet::load()
{
    BackgroundCount = readPictureCount(common::dataPath(u"\\pic\\块数量.txt"));
    ThingCount = readPictureCount(common::dataPath(u"\\thi\\块数量.txt"));
    // Each vector gets count + 1 slots so entry k sits at index k; a negative count is clamped to
    // 0, leaving only entry 0, and count 3 gives slots 0 to 3.
    m_backgrounds.assign(std::size_t(std::max<int>(BackgroundCount, 0)) + 1, QString());
    m_things.assign(std::size_t(std::max<int>(ThingCount, 0)) + 1, QString());
    for (int k = 1; k <= BackgroundCount; ++k)
        m_backgrounds[std::size_t(k)] = common::dataPath(QStringLiteral("\\pic\\%1.jpg").arg(k));
    for (int k = 1; k <= ThingCount; ++k)
        m_things[std::size_t(k)] = common::dataPath(QStringLiteral("\\thi\\-%1.gif").arg(k));
    m_things[0] = common::dataPath(u"\\thi\\0.gif");
}

std::optional<QString> PaletteSet::file(Layer palette, int k) const
{
    if (!has(palette, k))
        return std::nullopt;
    return list(palette)[std::size_t(k)];
}

void PaletteSet::replace(Layer palette, int k, const QString& file)
{
    if (!has(palette, k))
        return;
    list(palette)[std::size_t(k)] = file;
    emit entryChanged(palette, k);
}

} // namespace mapsmith
