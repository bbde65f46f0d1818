#pragma once
// The edits of a map document as undo commands.
#include "document/mapdocument.h"

#include <QUndoCommand>

#include <vector>

namespace mapsmith {

// The ids of the commands that merge with their like (QUndoCommand::id());
// every other command keeps the default -1 and never merges.
enum UndoCommandId : int {
    PaintCommandId = 1,
};

// "绘制 12 个格子": a step's name in the history with how many cells it
// changed; empty for a part of a step, which has no line of its own.
QString countedName(const QString& name, std::size_t cells);

// Cells of one layer take new values: a click, a stroke, a fill. Its line in
// the history is its name with the count of cells it changed, kept up to
// date as a stroke grows.
class PaintCommand : public QUndoCommand {
public:
    PaintCommand(MapDocument& document, Layer layer, std::vector<CellStep> steps, int stroke, const QString& name,
                 QUndoCommand* parent = nullptr);

    ~PaintCommand() override;

    void redo() override;
    void undo() override;
    int id() const override { return PaintCommandId; }
    // A paint of the same stroke joins this one (stroke 0 joins nothing).
    bool mergeWith(const QUndoCommand* other) override;

private:
    MapDocument& m_document;
    Layer m_layer;
    std::vector<CellStep> m_steps;
    int m_stroke;
    QString m_name;
};

// The whole map and the file it belongs to are replaced: a load, a restore.
class ReplaceMapCommand : public QUndoCommand {
public:
    ReplaceMapCommand(MapDocument& document, const MapCells& after, QString fileName, const QString& text);
    ~ReplaceMapCommand() override;

    void redo() override;
    void undo() override;

private:
    MapDocument& m_document;
    MapKeys m_before;
    MapKeys m_after;
    QString m_fileBefore;
    QString m_fileAfter;
};

} // namespace mapsmith
