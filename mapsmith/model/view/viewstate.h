#pragma once
// How the canvas shows the map, apart from the map itself: the zoom, the
// grid of cell lines, and each layer shown, dimmed or hidden. None of it is
// an edit: the map, its saved state and the undo history stay as they are.
#include "document/mapdocument.h"

#include <QObject>

namespace mapsmith {

enum class LayerView { Shown, Dimmed, Hidden };

class ViewState : public QObject {
    Q_OBJECT
public:
    static constexpr int MinZoom = 1;
    static constexpr int MaxZoom = 4;
    // How much of a dimmed layer shows.
    static constexpr double DimmedOpacity = 0.35;

    using QObject::QObject;

    // Whole steps only, so every picture pixel stays a sharp square.
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);
    void zoomIn() { setZoom(m_zoom + 1); }
    void zoomOut() { setZoom(m_zoom - 1); }

    bool grid() const { return m_grid; }
    void setGrid(bool on);

    LayerView layerView(Layer layer) const { return m_layers[int(layer)]; }
    void setLayerView(Layer layer, LayerView view);
    // Shown, then dimmed, then hidden, then shown again.
    void cycleLayerView(Layer layer);

signals:
    void zoomChanged(int zoom);
    void gridChanged(bool on);
    void layerViewChanged(mapsmith::Layer layer, mapsmith::LayerView view);

private:
    int m_zoom = MinZoom;
    bool m_grid = false;
    LayerView m_layers[2] = {LayerView::Shown, LayerView::Shown};
};

} // namespace mapsmith
