#pragma once
// The peer editor's XML formats: TMX maps and TSX tilesets. Read with
// QXmlStreamReader, refusing any document that declares a DTD or uses entity
// references (nothing is ever expanded); written with QXmlStreamWriter.
#include "formats/tiled/document.h"
#include "formats/tiled/mapping.h"

#include "common/core/errors.h"

#include <QByteArray>
#include <QString>

namespace common::tiled {

// The document, or ErrBadFileFormat saying what is wrong with it.
Result<Document> parseTmx(const QByteArray& bytes);
// A .tsx file: a <tileset> element of its own (no firstgid).
Result<Tileset> parseTsx(const QByteArray& bytes);

QByteArray writeTmx(const Plan& plan);

} // namespace common::tiled
