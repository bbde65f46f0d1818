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

// Cells of one layer take new values: a click, a stroke, a fill.
class PaintCommand : public QUndoCommand {
public:
    PaintCommand(MapDocument& document, Layer layer, std::vector<CellStep> steps, int stroke, const QString& text,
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
