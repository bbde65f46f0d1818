#pragma once
// What the map maker paints with: the current brush, chosen in a palette or
// picked from a cell, and the value it gives a cell of either layer.
#include "document/mapdocument.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace mapsmith {

class PaletteSet;

class EditingState : public QObject {
    Q_OBJECT
public:
    EditingState(const MapDocument& document, const PaletteSet& palettes, QObject* parent = nullptr);

    // The brush: b >= 0 is background palette entry b, b < 0 thing palette
    // entry -b; 0 is entry 0 of either palette.
    std::int16_t CurrentBrush = 0;
    // The palette the brush was chosen in (its caption and preview differ
    // for brush 0).
    Layer brushPalette() const { return m_brushPalette; }

    // The layer being edited, as the document holds it.
    Layer layer() const { return m_document.layer(); }

    // Entry k of a palette becomes the brush: k, or -k for the thing palette.
    void select(Layer palette, int k);
    // A cell's id on a layer becomes the brush, as if its palette entry had
    // been chosen. An id with no entry leaves the brush and says so
    // (pickMissed).
    void pick(Layer layer, const QString& id);

    // The value the brush gives a cell of the layer: the brush's id and the
    // entry's file (none: the picture is cleared). None when the layer's
    // palette has no entry for the brush; then the cell does not change.
    std::optional<CellValue> brushValue(Layer layer) const;
    // The same for the layer being edited.
    std::optional<CellValue> brushValue() const { return brushValue(layer()); }

signals:
    void brushChanged();
    void pickMissed(const QString& id);

private:
    const MapDocument& m_document;
    const PaletteSet& m_palettes;
    Layer m_brushPalette = Layer::Background;
};

} // namespace mapsmith
