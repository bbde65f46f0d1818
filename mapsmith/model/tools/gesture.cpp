/*
 * Default gesture behaviour: entering, releasing and pressing beside do nothing. Either callback
 * may be unset, and then it is skipped.
 */
#include "tools/gesture.h"

#include "tools/brushfit.h"

namespace mapsmith {

Gesture::Gesture(MapDocument& document, EditingState& editing)
    : m_document(document)
    , m_editing(editing)
{
}

Gesture::~Gesture() = default;

void Gesture::enter(const CellHit&)
{
}

void Gesture::release()
{
}

void Gesture::pressBeside()
{
}

void Gesture::notice(const QString& text) const
{
    if (onNotice)
        onNotice(text);
}

void Gesture::wrongLayer(Layer layer) const
{
    // The notice goes out first, then the same text goes to onPaintedNothing.
    const QString text = wrongLayerNotice(layer);
    notice(text);
    if (onPaintedNothing)
        onPaintedNothing(text);
}

} // namespace mapsmith
