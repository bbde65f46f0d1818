/*
 * Each setter stores a view setting and emits its signal only when the stored value really
 * changes, so setting the value it already has is silent.
 */
#include "view/viewstate.h"

#include <algorithm>

namespace mapsmith {

void ViewState::setZoom(int zoom)
{
    // Clamping comes first, so zoomIn at 4 becomes 4 again and returns without a signal.
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    emit zoomChanged(zoom);
}

void ViewState::setGrid(bool on)
{
    if (on == m_grid)
        return;
    m_grid = on;
    emit gridChanged(on);
}

void ViewState::setLayerView(Layer layer, LayerView view)
{
    if (m_layers[int(layer)] == view)
        return;
    m_layers[int(layer)] = view;
    emit layerViewChanged(layer, view);
}

void ViewState::cycleLayerView(Layer layer)
{
    // Every branch goes through setLayerView, so each step emits layerViewChanged.
    switch (m_layers[int(layer)]) {
    case LayerView::Shown: setLayerView(layer, LayerView::Dimmed); break;
    case LayerView::Dimmed: setLayerView(layer, LayerView::Hidden); break;
    case LayerView::Hidden: setLayerView(layer, LayerView::Shown); break;
    }
}

} // namespace mapsmith
