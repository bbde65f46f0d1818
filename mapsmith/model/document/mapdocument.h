#pragma once
// The map being edited, apart from the windows that show it: the ids of both
// layers for the 450 cells (and the file each cell's picture is shown from),
// the layer being edited, the file the map belongs to, and whether it has
// changes that are not saved.
//
// The cells change only through undo commands on the document's undo stack;
// every change is announced with cellsChanged, so the canvas is a view of
// the document and never the other way round.
#include "common/core/mapfile.h"
#include "document/cellpool.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <array>
#include <functional>
#include <vector>

namespace mapsmith {

enum class Layer { Background = 0, Thing = 1 };

using LayerCells = std::array<CellValue, common::MapCellCount>;

// A new value for one cell of one layer.
struct CellEdit {
    Layer layer = Layer::Thing;
    int cell = 0;
    CellValue value;
};

// Both layers of every cell.
struct MapCells {
    LayerCells background;
    LayerCells thing;
    LayerCells& layer(Layer l) { return l == Layer::Background ? background : thing; }
    const LayerCells& layer(Layer l) const { return l == Layer::Background ? background : thing; }
};

class MapDocument : public QObject {
    Q_OBJECT
public:
    // The undo history keeps at most this many steps; the oldest go first.
    // A step holds at most both layers of every cell (CellStep), so the
    // history stays within a few megabytes however the map is edited.
    static constexpr int UndoLimit = 1000;

    // A fresh map: every cell holds the given background and thing.
    MapDocument(const CellValue& background, const CellValue& thing, QObject* parent = nullptr);
    ~MapDocument() override;

    const CellValue& cell(Layer layer, int i) const { return m_cells.layer(layer)[std::size_t(i)]; }
    const MapCells& cells() const { return m_cells; }
    // What every cell of the layer held when the map was made: what the
    // eraser puts back.
    const CellValue& freshValue(Layer layer) const { return m_fresh[int(layer)]; }
    // The value a cell takes for an id: the id with the picture it names
    // (none without a picture lookup).
    CellValue valueFor(Layer layer, const QString& id) const;
    // The ids a save writes.
    common::MapIds ids() const;

    Layer layer() const { return m_layer; }
    // Switching the edited layer is no edit of the map: it is not an undo
    // step and leaves the saved state alone.
    void setLayer(Layer layer);
    // Whether the edited layer was ever switched. Until then the thing layer
    // is edited but both layers take clicks (the things, in front, get
    // them); afterwards only the edited layer does.
    bool layerSwitched() const { return m_layerSwitched; }

    // Full path of the file the map belongs to; empty for a new map.
    const QString& fileName() const { return m_fileName; }
    bool isModified() const { return !m_undo.isClean(); }
    QUndoStack& undoStack() { return m_undo; }

    // Each of these is one undo step; an edit that changes nothing is none.
    //
    // Paints one cell. Paints that carry the same stroke number (not 0), one
    // after the other, are one step: a drag over many cells undoes at once.
    void paint(Layer layer, int i, const CellValue& value, int stroke = 0);
    // A number for a new stroke.
    int newStroke() { return ++m_lastStroke; }
    // Gives the 4-connected region of cells holding the same id as cell i on
    // the layer the value; returns how many cells changed.
    int fill(Layer layer, int i, const CellValue& value);
    // Gives cells of either layer new values, all of it one step shown in
    // the history as text; cells outside the map and edits that change
    // nothing are left out. Edits of one layer that carry the same stroke
    // number (not 0), one after the other, are one step, as paints are.
    // Returns how many cells changed.
    int edit(const QString& text, const std::vector<CellEdit>& edits, int stroke = 0);
    // Replaces the whole map (a load): the map then belongs to fileName and
    // counts as saved there.
    void load(const MapCells& cells, const QString& fileName);
    // Replaces the whole map with work that was never saved (a restore):
    // it belongs to fileName but counts as modified until it is saved.
    void restore(const MapCells& cells, const QString& fileName);

    // After the map was written to fileName: it belongs there now and is
    // saved. Where the file holds other ids than the map did (a plain map
    // file writes empty thing ids as "0", ids it cannot carry as nothing),
    // the map first takes the file's ids as an undo step of its own, so that
    // the map shows what the file holds and undo and redo stay true to it.
    void markSaved(const QString& fileName);
    // The same for a file that holds the given ids.
    void markSaved(const QString& fileName, const common::MapIds& held);

    // The picture file an id names on a layer (empty: none). Cells the
    // document gives new ids itself (a save) take their pictures from here;
    // without it they show none.
    using PictureLookup = std::function<QString(Layer layer, const QString& id)>;
    void setPictureLookup(PictureLookup lookup) { m_pictureOf = std::move(lookup); }

    // For the undo commands: the values' numbers, the cells as numbers, and
    // putting each step's before or after value in place.
    CellKey intern(const CellValue& value) { return m_pool.intern(value); }
    CellPool& pool() { return m_pool; }
    const CellPool& pool() const { return m_pool; }
    const MapKeys& keys() const { return m_keys; }
    MapKeys internAll(const MapCells& cells);
    void apply(Layer layer, const std::vector<CellStep>& steps, bool forward);
    void replace(const MapKeys& keys, const QString& fileName);

signals:
    void cellsChanged(mapsmith::Layer layer, const QList<int>& cells);
    void layerChanged(mapsmith::Layer layer);
    void fileNameChanged(const QString& fileName);
    void modifiedChanged(bool modified);

private:
    void setFileName(const QString& fileName);
    void announceAll();

    CellPool m_pool;
    MapKeys m_keys; // m_cells as numbers of the pool (held), kept in step with it
    MapCells m_cells;
    Layer m_layer = Layer::Thing;
    bool m_layerSwitched = false;
    QString m_fileName;
    QUndoStack m_undo;
    int m_lastStroke = 0;
    PictureLookup m_pictureOf;
    CellValue m_fresh[2];
};

// The cells of the 4-connected region around cell i whose ids equal its id,
// in the order they are reached.
QList<int> sameIdRegion(const LayerCells& cells, int i);

} // namespace mapsmith
