#pragma once
// The peer editor's XML formats: TMX maps and TSX tilesets. Read with
// QXmlStreamReader, refusing any document that declares a DTD or uses entity
// references (nothing is ever expanded); written with QXmlStreamWriter.
#include "formats/tiled/document.h"
#include "formats/tiled/mapping.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace common::tiled {

std::optional<Document> parseTmx(const QByteArray& bytes, QString* error);
// A .tsx file: a <tileset> element of its own (no firstgid).
std::optional<Tileset> parseTsx(const QByteArray& bytes, QString* error);

QByteArray writeTmx(const Plan& plan);

} // namespace common::tiled
