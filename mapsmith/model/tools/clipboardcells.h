#pragma once
// Cells on the system clipboard, so that another editor (or a text editor)
// can take them: our own type with both layers' ids and the block's size,
// and plain text in the map file's line format, one line per cell, row by
// row. Only ids travel; the editor that pastes shows them with its own
// pictures.
#include "tools/cellblock.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;

namespace mapsmith {

inline const QString CellsMimeType = QStringLiteral("application/x-mapsmith-cells");

// What the clipboard gets for a block (the caller owns it).
QMimeData* cellsMimeData(const CellBlock& block);

// The payload of our own type: the size and both layers' ids (JSON, so any
// id a cell holds travels as it is).
QByteArray cellsPayload(const CellBlock& block);
// The map file lines of the block.
QByteArray cellsText(const CellBlock& block);

// Turns an id into the value a cell takes for it on a layer.
using ValueOf = std::function<CellValue(Layer layer, const QString& id)>;

// A block read from the clipboard, or none: then `refusal` says why when
// the clipboard held cells whose ids cannot be taken (empty when it simply
// held no cells).
struct CellsRead {
    std::optional<CellBlock> block;
    QString refusal;
};

// Reads a block from the clipboard's data: our own type when it is there,
// else plain text in the map file's line format. A text carries no size:
// up to 25 cells are one row, more are rows of 25 as in a map file (a whole
// map file is the whole map), fields missing at the end read as empty ids.
// None when neither gives a cell. Every id must pass the rule for ids from
// outside (formats/foreignid.h) and, in our own type, be a text: one that
// does not refuses the whole paste.
CellsRead readCells(const QMimeData* data, const ValueOf& valueOf);
CellsRead readCellsPayload(const QByteArray& payload, const ValueOf& valueOf);
CellsRead readCellsText(const QByteArray& text, const ValueOf& valueOf);

} // namespace mapsmith
