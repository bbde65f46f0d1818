#include "document/undocommands.h"

#include <algorithm>

namespace mapsmith {

QString countedName(const QString& name, std::size_t cells)
{
    return name.isEmpty() ? QString() : QStringLiteral("%1 %2 个格子").arg(name).arg(cells);
}

PaintCommand::PaintCommand(MapDocument& document, Layer layer, std::vector<CellStep> steps, int stroke,
                           const QString& name, QUndoCommand* parent)
    : QUndoCommand(countedName(name, steps.size()), parent)
    , m_document(document)
    , m_layer(layer)
    , m_steps(std::move(steps))
    , m_stroke(stroke)
    , m_name(name)
{
    // Kept for as long as the step is in the history: no spare room.
    m_steps.shrink_to_fit();
    // The values are held while the step is: a step dropped from the
    // history lets go of those no one else holds.
    for (const CellStep& step : m_steps) {
        m_document.pool().retain(step.before);
        m_document.pool().retain(step.after);
    }
}

PaintCommand::~PaintCommand()
{
    for (const CellStep& step : m_steps) {
        m_document.pool().release(step.before);
        m_document.pool().release(step.after);
    }
}

void PaintCommand::redo()
{
    m_document.apply(m_layer, m_steps, true);
}

void PaintCommand::undo()
{
    m_document.apply(m_layer, m_steps, false);
}

bool PaintCommand::mergeWith(const QUndoCommand* other)
{
    const auto* paint = static_cast<const PaintCommand*>(other);
    if (m_stroke == 0 || paint->m_stroke != m_stroke || paint->m_layer != m_layer)
        return false;
    for (const CellStep& step : paint->m_steps) {
        // A cell the stroke already changed keeps its first before value.
        auto same
            = std::find_if(m_steps.begin(), m_steps.end(), [&](const CellStep& s) { return s.cell == step.cell; });
        // The other step goes after this: what is taken from it is held here.
        m_document.pool().retain(step.after);
        if (same != m_steps.end()) {
            m_document.pool().release(same->after);
            same->after = step.after;
        } else {
            m_document.pool().retain(step.before);
            m_steps.push_back(step);
        }
    }
    // The history says how many cells the whole stroke changed.
    setText(countedName(m_name, m_steps.size()));
    return true;
}

ReplaceMapCommand::ReplaceMapCommand(MapDocument& document, const MapCells& after, QString fileName,
                                     const QString& text)
    : QUndoCommand(text)
    , m_document(document)
    , m_before(document.keys())
    , m_after(document.internAll(after))
    , m_fileBefore(document.fileName())
    , m_fileAfter(std::move(fileName))
{
    for (const MapKeys* keys : {&m_before, &m_after}) {
        for (std::size_t i = 0; i < std::size_t(common::MapCellCount); ++i) {
            m_document.pool().retain(keys->background[i]);
            m_document.pool().retain(keys->thing[i]);
        }
    }
}

ReplaceMapCommand::~ReplaceMapCommand()
{
    for (const MapKeys* keys : {&m_before, &m_after}) {
        for (std::size_t i = 0; i < std::size_t(common::MapCellCount); ++i) {
            m_document.pool().release(keys->background[i]);
            m_document.pool().release(keys->thing[i]);
        }
    }
}

void ReplaceMapCommand::redo()
{
    m_document.replace(m_after, m_fileAfter);
}

void ReplaceMapCommand::undo()
{
    m_document.replace(m_before, m_fileBefore);
}

} // namespace mapsmith
