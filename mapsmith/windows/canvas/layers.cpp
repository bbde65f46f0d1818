/*
 * Sets each canvas cell's input from the document's edited layer. Both layers always stay visible.
 * Until the layer is first switched, both layers take input; after that, only the edited layer's
 * cells do.
 */
#include "canvas/layers.h"

#include "common/widgets/stage.h"

namespace mapsmith {

namespace {
void setLayer(const std::vector<common::Sprite*>& cells, bool input)
{
    for (common::Sprite* cell : cells) {
        cell->setVisible(true);
        cell->setInputEnabled(input);
    }
}
} // namespace

void showEditedLayer(const MapDocument& document, const std::vector<common::Sprite*>& backgrounds,
                     const std::vector<common::Sprite*>& things)
{
    const bool switched = document.layerSwitched();
    setLayer(backgrounds, !switched || document.layer() == Layer::Background);
    setLayer(things, !switched || document.layer() == Layer::Thing);
}

} // namespace mapsmith
