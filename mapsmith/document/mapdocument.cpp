/*
 * Holds the two layers of cell values, the edited layer and the file name, and routes every cell
 * edit through a QUndoStack. paint, fill, load, restore and markSaved push commands, and those
 * commands call back into apply or replace, which change m_cells and emit cellsChanged. Views
 * therefore learn of changes the same way on do and on undo. The stack's clean state stands for
 * saved: cleanChanged drives modifiedChanged, load and markSaved set the stack clean, and restore
 * leaves no clean state.
 */
#include "document/mapdocument.h"

#include "document/undocommands.h"

#include <QSet>

#include <vector>

namespace mapsmith {

namespace {
QList<int> allCells()
{
    QList<int> cells;
    cells.reserve(common::MapCellCount);
    for (int i = 0; i < common::MapCellCount; ++i)
        cells.append(i);
    return cells;
}
} // namespace

MapDocument::MapDocument(const CellValue& background, const CellValue& thing, QObject* parent)
    : QObject(parent)
{
    m_cells.background.fill(background);
    m_cells.thing.fill(thing);
    connect(&m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

MapDocument::~MapDocument()
{
    // The commands refer to the document: they go first, without announcing.
    m_undo.blockSignals(true);
    m_undo.clear();
}

common::MapIds MapDocument::ids() const
{
    common::MapIds ids;
    for (int i = 0; i < common::MapCellCount; ++i) {
        ids.background[std::size_t(i)] = m_cells.background[std::size_t(i)].id;
        ids.thing[std::size_t(i)] = m_cells.thing[std::size_t(i)].id;
    }
    return ids;
}

void MapDocument::setLayer(Layer layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    emit layerChanged(layer);
}

void MapDocument::paint(Layer layer, int i, const CellValue& value, int stroke)
{
    if (i < 0 || i >= common::MapCellCount)
        return;
    const CellValue& now = cell(layer, i);
    // A cell that already holds the value pushes nothing, so clicking it adds no undo step and
    // does not mark the map modified.
    if (now == value)
        return;
    // Pushing runs the command's redo, which applies the change. Steps with the same nonzero
    // stroke number merge into one undo step.
    m_undo.push(new PaintCommand(*this, layer, {CellChange{i, now, value}}, stroke, QStringLiteral("绘制")));
}

int MapDocument::fill(Layer layer, int i, const CellValue& value)
{
    if (i < 0 || i >= common::MapCellCount)
        return 0;
    QList<CellChange> changes;
    const LayerCells& cells = m_cells.layer(layer);
    // The region follows equal ids, but only cells whose whole value differs are changed: a region
    // of 10 cells where 3 already hold the value gives 7 changes and returns 7.
    for (int k : sameIdRegion(cells, i)) {
        if (cells[std::size_t(k)] != value)
            changes.append(CellChange{k, cells[std::size_t(k)], value});
    }
    if (changes.isEmpty())
        return 0;
    const int count = int(changes.size());
    // Stroke 0 never merges, so each fill is its own undo step.
    m_undo.push(new PaintCommand(*this, layer, std::move(changes), 0, QStringLiteral("填充")));
    return count;
}

void MapDocument::load(const MapCells& cells, const QString& fileName)
{
    m_undo.push(new ReplaceMapCommand(*this, cells, fileName, QStringLiteral("加载")));
    // A load is an undoable step that counts as saved; undoing it marks the map modified.
    m_undo.setClean();
}

void MapDocument::restore(const MapCells& cells, const QString& fileName)
{
    m_undo.push(new ReplaceMapCommand(*this, cells, fileName, QStringLiteral("恢复")));
    // No state of the stack is the saved one any more: only a save is.
    m_undo.resetClean();
}

void MapDocument::markSaved(const QString& fileName)
{
    // The ids go through the file's bytes and are read back, so the document ends up holding what
    // the saved file would load as.
    markSaved(fileName, common::readMapBytes(common::mapFileBytes(ids())));
}

void MapDocument::markSaved(const QString& fileName, const common::MapIds& held)
{
    QList<CellChange> changes[2];
    for (const Layer layer : {Layer::Background, Layer::Thing}) {
        const auto& heldIds = layer == Layer::Background ? held.background : held.thing;
        const LayerCells& cells = m_cells.layer(layer);
        for (int i = 0; i < common::MapCellCount; ++i) {
            const CellValue& now = cells[std::size_t(i)];
            const QString& id = heldIds[std::size_t(i)];
            // A cell whose id does not survive the file gets the read-back id, with a picture from
            // m_pictureOf or none when m_pictureOf is unset.
            if (now.id != id)
                changes[int(layer)].append(
                    CellChange{i, now, CellValue{id, m_pictureOf ? m_pictureOf(layer, id) : QString()}});
        }
    }
    if (!changes[0].isEmpty() || !changes[1].isEmpty()) {
        // One step, both layers: undoing it brings back the ids the file
        // does not hold, and the map reads as modified again.
        auto* step = new QUndoCommand(QStringLiteral("保存"));
        for (const Layer layer : {Layer::Background, Layer::Thing}) {
            if (!changes[int(layer)].isEmpty())
                new PaintCommand(*this, layer, std::move(changes[int(layer)]), 0, QString(), step);
        }
        m_undo.push(step);
    }
    setFileName(fileName);
    // The file name and the clean mark come after the push, so the state that includes the
    // adjusting step is the saved one.
    m_undo.setClean();
}

void MapDocument::apply(Layer layer, const QList<CellChange>& changes, bool forward)
{
    LayerCells& cells = m_cells.layer(layer);
    QList<int> changed;
    changed.reserve(changes.size());
    if (forward) {
        for (const CellChange& change : changes) {
            cells[std::size_t(change.cell)] = change.after;
            changed.append(change.cell);
        }
    } else {
        // Undo goes in reverse, so a cell listed twice ends on its earliest before value: A→B then
        // B→C undoes to B, then to A.
        for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
            cells[std::size_t(it->cell)] = it->before;
            changed.append(it->cell);
        }
    }
    emit cellsChanged(layer, changed);
}

void MapDocument::replace(const MapCells& cells, const QString& fileName)
{
    // The whole map is swapped, and every cell of both layers is announced, whether it changed or
    // not.
    m_cells = cells;
    setFileName(fileName);
    announceAll();
}

void MapDocument::setFileName(const QString& fileName)
{
    // The same name again emits nothing.
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged(fileName);
}

void MapDocument::announceAll()
{
    const QList<int> all = allCells();
    emit cellsChanged(Layer::Background, all);
    emit cellsChanged(Layer::Thing, all);
}

QList<int> sameIdRegion(const LayerCells& cells, int i)
{
    QList<int> region;
    if (i < 0 || i >= common::MapCellCount)
        return region;
    const QString& id = cells[std::size_t(i)].id;
    // A neighbour is marked seen when first looked at, even when its id differs, so each cell is
    // tested at most once.
    std::vector<bool> seen(common::MapCellCount, false);
    std::vector<int> todo{i};
    seen[std::size_t(i)] = true;
    while (!todo.empty()) {
        const int k = todo.back();
        todo.pop_back();
        region.append(k);
        // Left and right neighbours are dropped at a row's ends so that the region cannot wrap
        // onto the next row; neighbours above and below that fall outside the map are dropped by
        // the range check.
        const int column = k % common::MapColumns;
        const int neighbours[] = {
            column > 0 ? k - 1 : -1,
            column < common::MapColumns - 1 ? k + 1 : -1,
            k - common::MapColumns,
            k + common::MapColumns,
        };
        for (int n : neighbours) {
            if (n < 0 || n >= common::MapCellCount || seen[std::size_t(n)])
                continue;
            seen[std::size_t(n)] = true;
            // Only cells in the four directions with the same id join, depth first, so the region
            // comes out unsorted.
            if (cells[std::size_t(n)].id == id)
                todo.push_back(n);
        }
    }
    return region;
}

} // namespace mapsmith
