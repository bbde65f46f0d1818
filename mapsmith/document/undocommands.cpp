/*
 * Defines the two undo steps MapDocument pushes. PaintCommand keeps a list of cell changes on one
 * layer and has the document apply it forward or backward; steps from the same stroke merge into
 * one. ReplaceMapCommand keeps whole maps and file names from before and after, and has the
 * document replace them. Both hold a reference to the document.
 */
#include "document/undocommands.h"

#include <algorithm>

namespace mapsmith {

PaintCommand::PaintCommand(MapDocument& document, Layer layer, QList<CellChange> changes, int stroke,
                           const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent)
    , m_document(document)
    , m_layer(layer)
    , m_changes(std::move(changes))
    , m_stroke(stroke)
{
}

void PaintCommand::redo()
{
    m_document.apply(m_layer, m_changes, true);
}

void PaintCommand::undo()
{
    m_document.apply(m_layer, m_changes, false);
}

bool PaintCommand::mergeWith(const QUndoCommand* other)
{
    const auto* paint = static_cast<const PaintCommand*>(other);
    // Stroke 0 never merges, and neither do steps from another stroke or another layer.
    if (m_stroke == 0 || paint->m_stroke != m_stroke || paint->m_layer != m_layer)
        return false;
    for (const CellChange& change : paint->m_changes) {
        // A cell the stroke already changed keeps its first before value.
        auto same = std::find_if(m_changes.begin(), m_changes.end(),
                                 [&](const CellChange& c) { return c.cell == change.cell; });
        if (same != m_changes.end())
            same->after = change.after;
        else
            m_changes.append(change);
    }
    return true;
}

ReplaceMapCommand::ReplaceMapCommand(MapDocument& document, MapCells after, QString fileName, const QString& text)
    : QUndoCommand(text)
    , m_document(document)
    , m_before(document.cells())
    , m_after(std::move(after))
    , m_fileBefore(document.fileName())
    , m_fileAfter(std::move(fileName))
{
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
