/*
 * Keeps the brush as one signed number whose sign picks the palette, checks every choice against
 * the palette set, and turns the brush into a cell value for either layer; select is the only
 * place the brush changes and raises brushChanged, and pick goes through it.
 */
#include "palettes/editingstate.h"

#include "palettes/paletteset.h"

#include "common/core/paths.h"

namespace mapsmith {

EditingState::EditingState(const MapDocument& document, const PaletteSet& palettes, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_palettes(palettes)
{
}

void EditingState::select(Layer palette, int k)
{
    if (!m_palettes.has(palette, k))
        return;
    // Example: thing entry 5 gives brush -5 and background entry 5 gives 5; entry 0 of either
    // gives 0, told apart only by m_brushPalette.
    CurrentBrush = std::int16_t(palette == Layer::Background ? k : -k);
    m_brushPalette = palette;
    emit brushChanged();
}

void EditingState::pick(Layer layer, const QString& id)
{
    bool number = false;
    const int n = common::isSafeId(id) ? id.toInt(&number) : 0;
    if (number && layer == Layer::Background && n >= 0 && m_palettes.has(Layer::Background, n)) {
        select(Layer::Background, n);
        return;
    }
    // A thing id is held as 0 or below, so its entry is -n: id "-3" picks thing entry 3, while "3"
    // on the thing layer misses.
    if (number && layer == Layer::Thing && n <= 0 && m_palettes.has(Layer::Thing, -n)) {
        select(Layer::Thing, -n);
        return;
    }
    emit pickMissed(id);
}

std::optional<CellValue> EditingState::brushValue(Layer layer) const
{
    const int brush = CurrentBrush;
    // The one brush is read for either layer: brush -5 finds thing entry 5 but no background
    // entry, so on the background it gives none.
    const auto file = layer == Layer::Background ? m_palettes.file(Layer::Background, brush)
                                                 : m_palettes.file(Layer::Thing, -brush);
    if (!file)
        return std::nullopt;
    return CellValue{QString::number(brush), *file};
}

} // namespace mapsmith
