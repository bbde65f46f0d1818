#pragma once
// The peer editor's JSON formats: maps (.tmj, .json) and tilesets (.tsj,
// .json), read and written with QJsonDocument.
#include "formats/tiled/document.h"
#include "formats/tiled/mapping.h"

#include "common/core/errors.h"

#include <QByteArray>
#include <QString>

namespace common::tiled {

// The document, or ErrBadFileFormat saying what is wrong with it.
Result<Document> parseTmj(const QByteArray& bytes);
Result<Tileset> parseTsj(const QByteArray& bytes);

QByteArray writeTmj(const Plan& plan);

} // namespace common::tiled
