/*
 * Paints one canvas cell from a palette entry: the entry's tag picks the picture and the brush
 * number becomes the cell's tag.
 */
#include "canvas/painting.h"

#include "common/stage.h"

namespace mapsmith {

void paintCell(common::Sprite& cell, const common::Sprite* entry, std::int16_t brush)
{
    if (!entry)
        return;
    if (entry->Tag.isEmpty())
        cell.clearPicture();
    else
        cell.loadPicture(entry->Tag);
    cell.Tag = QString::number(brush);
}

} // namespace mapsmith
