/*
 * Keeps the map both as cell values and, in step with them, as held keys of the cell pool. Every
 * edit becomes an undo command pushed on the stack; through apply or replace, it swaps keys,
 * adjusts holder counts, copies values and emits cellsChanged. paint, fill and edit build
 * CellSteps whose before is the current key and whose after is a freshly interned one, and they
 * push nothing when no cell changes. load, restore and markSaved set the stack's clean state,
 * which drives modifiedChanged. sameIdRegion gives the area a fill covers.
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
    , m_fresh{background, thing}
{
    // Values first, then one intern and one retain per cell, so each key's holder count equals the
    // number of cells using it.
    m_cells.background.fill(background);
    m_cells.thing.fill(thing);
    m_keys = internAll(m_cells);
    for (std::size_t i = 0; i < std::size_t(common::MapCellCount); ++i) {
        m_pool.retain(m_keys.background[i]);
        m_pool.retain(m_keys.thing[i]);
    }
    // Only while the stack is empty can its limit be set.
    m_undo.setUndoLimit(UndoLimit);
    // The stack's clean state is the only source of modified; its change is announced inverted.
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
    // Stays true once set; switching back does not clear it.
    m_layerSwitched = true;
    emit layerChanged(layer);
}

void MapDocument::paint(Layer layer, int i, const CellValue& value, int stroke)
{
    if (i < 0 || i >= common::MapCellCount)
        return;
    // An equal value makes no step, so dragging over cells already painted adds nothing to the
    // history.
    if (cell(layer, i) == value)
        return;
    const auto& keys = layer == Layer::Background ? m_keys.background : m_keys.thing;
    // intern does not retain: the key is held only once apply puts it in a cell.
    m_undo.push(new PaintCommand(*this, layer, {CellStep{std::uint16_t(i), keys[std::size_t(i)], intern(value)}},
                                 stroke, QStringLiteral("绘制")));
}

int MapDocument::fill(Layer layer, int i, const CellValue& value)
{
    if (i < 0 || i >= common::MapCellCount)
        return 0;
    std::vector<CellStep> changes;
    const LayerCells& cells = m_cells.layer(layer);
    const auto& keys = layer == Layer::Background ? m_keys.background : m_keys.thing;
    const CellKey after = intern(value);
    // The region matches ids only; cells already holding this exact value are skipped, so a region
    // of 5 with 2 already done pushes 3 steps and returns 3.
    for (int k : sameIdRegion(cells, i)) {
        if (keys[std::size_t(k)] != after)
            changes.push_back(CellStep{std::uint16_t(k), keys[std::size_t(k)], after});
    }
    if (changes.empty())
        return 0;
    const int count = int(changes.size());
    m_undo.push(new PaintCommand(*this, layer, std::move(changes), 0, QStringLiteral("填充")));
    return count;
}

int MapDocument::edit(const QString& text, const std::vector<CellEdit>& edits, int stroke)
{
    std::vector<CellStep> changes[2];
    // A cell edited twice takes the last value; its step is its first.
    std::vector<int> stepOf[2];
    for (const CellEdit& e : edits) {
        if (e.cell < 0 || e.cell >= common::MapCellCount)
            continue;
        const int l = int(e.layer);
        const auto& keys = e.layer == Layer::Background ? m_keys.background : m_keys.thing;
        const CellKey after = intern(e.value);
        // The per-layer index is made only for a layer that is edited, with -1 for every cell not
        // yet stepped.
        if (stepOf[l].empty())
            stepOf[l].assign(common::MapCellCount, -1);
        int& step = stepOf[l][std::size_t(e.cell)];
        if (step >= 0) {
            // Keeps the first before and the last after: editing cell 7 from A to B and then back
            // to A leaves A→A, which the erase below drops.
            changes[l][std::size_t(step)].after = after;
            continue;
        }
        step = int(changes[l].size());
        changes[l].push_back(CellStep{std::uint16_t(e.cell), keys[std::size_t(e.cell)], after});
    }
    int count = 0;
    for (auto& layerChanges : changes) {
        std::erase_if(layerChanges, [](const CellStep& s) { return s.before == s.after; });
        count += int(layerChanges.size());
    }
    if (count == 0)
        return 0;
    // One layer: a single PaintCommand keeps the stroke, so it can join the stroke's earlier step.
    if (changes[0].empty() || changes[1].empty()) {
        const Layer layer = changes[0].empty() ? Layer::Thing : Layer::Background;
        m_undo.push(new PaintCommand(*this, layer, std::move(changes[int(layer)]), stroke, text));
        return count;
    }
    // Both layers: one step whose two parts go and come back together.
    auto* step = new QUndoCommand(countedName(text, std::size_t(count)));
    for (const Layer layer : {Layer::Background, Layer::Thing})
        new PaintCommand(*this, layer, std::move(changes[int(layer)]), 0, QString(), step);
    m_undo.push(step);
    return count;
}

CellValue MapDocument::valueFor(Layer layer, const QString& id) const
{
    return CellValue{id, m_pictureOf ? m_pictureOf(layer, id) : QString()};
}

void MapDocument::load(const MapCells& cells, const QString& fileName)
{
    m_undo.push(new ReplaceMapCommand(*this, cells, fileName, QStringLiteral("加载")));
    // Clean right after the push, so the loaded map counts as saved and undoing the load marks it
    // modified.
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
    // Writing the ids to file bytes and reading them back gives exactly what the file holds.
    markSaved(fileName, common::readMapBytes(common::mapFileBytes(ids())));
}

void MapDocument::markSaved(const QString& fileName, const common::MapIds& held)
{
    std::vector<CellStep> changes[2];
    for (const Layer layer : {Layer::Background, Layer::Thing}) {
        const auto& heldIds = layer == Layer::Background ? held.background : held.thing;
        const LayerCells& cells = m_cells.layer(layer);
        const auto& keys = layer == Layer::Background ? m_keys.background : m_keys.thing;
        for (int i = 0; i < common::MapCellCount; ++i) {
            const QString& id = heldIds[std::size_t(i)];
            // Only ids are compared; a differing cell takes the file's id with the picture the
            // lookup gives it.
            if (cells[std::size_t(i)].id != id)
                changes[int(layer)].push_back(
                    CellStep{std::uint16_t(i), keys[std::size_t(i)],
                             intern(CellValue{id, m_pictureOf ? m_pictureOf(layer, id) : QString()})});
        }
    }
    if (!changes[0].empty() || !changes[1].empty()) {
        // One step, both layers: undoing it brings back the ids the file
        // does not hold, and the map reads as modified again.
        auto* step = new QUndoCommand(QStringLiteral("保存"));
        for (const Layer layer : {Layer::Background, Layer::Thing}) {
            if (!changes[int(layer)].empty())
                new PaintCommand(*this, layer, std::move(changes[int(layer)]), 0, QString(), step);
        }
        m_undo.push(step);
    }
    setFileName(fileName);
    // Clean is set after the step, so the state holding the file's ids is the saved one.
    m_undo.setClean();
}

MapKeys MapDocument::internAll(const MapCells& cells)
{
    MapKeys keys;
    // Interns without retaining; the constructor retains afterwards, and replace retains per cell.
    for (std::size_t i = 0; i < std::size_t(common::MapCellCount); ++i) {
        keys.background[i] = intern(cells.background[i]);
        keys.thing[i] = intern(cells.thing[i]);
    }
    return keys;
}

void MapDocument::apply(Layer layer, const std::vector<CellStep>& steps, bool forward)
{
    LayerCells& cells = m_cells.layer(layer);
    auto& keys = layer == Layer::Background ? m_keys.background : m_keys.thing;
    QList<int> changed;
    changed.reserve(qsizetype(steps.size()));
    // Retain the new key before releasing the old: if they are equal, releasing first could drop
    // it to zero, clear its value and recycle the key.
    auto put = [&](int cell, CellKey key) {
        m_pool.retain(key);
        m_pool.release(keys[std::size_t(cell)]);
        keys[std::size_t(cell)] = key;
        cells[std::size_t(cell)] = m_pool.value(key);
        changed.append(cell);
    };
    if (forward) {
        for (const CellStep& step : steps)
            put(step.cell, step.after);
    } else {
        // Undo walks the steps backwards, so a cell listed twice ends at its earliest before.
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            put(it->cell, it->before);
    }
    emit cellsChanged(layer, changed);
}

void MapDocument::replace(const MapKeys& keys, const QString& fileName)
{
    // Same order as in apply: each cell's new key is retained before its old one is released.
    for (std::size_t i = 0; i < std::size_t(common::MapCellCount); ++i) {
        m_pool.retain(keys.background[i]);
        m_pool.retain(keys.thing[i]);
        m_pool.release(m_keys.background[i]);
        m_pool.release(m_keys.thing[i]);
    }
    m_keys = keys;
    for (std::size_t i = 0; i < std::size_t(common::MapCellCount); ++i) {
        m_cells.background[i] = m_pool.value(keys.background[i]);
        m_cells.thing[i] = m_pool.value(keys.thing[i]);
    }
    setFileName(fileName);
    announceAll();
}

void MapDocument::setFileName(const QString& fileName)
{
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
    // seen marks a neighbour when it is first looked at, whatever its id, so each cell is tested
    // once.
    std::vector<bool> seen(common::MapCellCount, false);
    // An explicit stack instead of recursion; the region lists cells in this depth-first order.
    std::vector<int> todo{i};
    seen[std::size_t(i)] = true;
    while (!todo.empty()) {
        const int k = todo.back();
        todo.pop_back();
        region.append(k);
        // Left and right are dropped at row edges so the search never wraps into another row; up
        // and down past the first or last row are caught by the range check.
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
            if (cells[std::size_t(n)].id == id)
                todo.push_back(n);
        }
    }
    return region;
}

} // namespace mapsmith
