#pragma once
// The peer editor's JSON formats: maps (.tmj, .json) and tilesets (.tsj,
// .json), read and written with QJsonDocument.
#include "formats/tiled/document.h"
#include "formats/tiled/mapping.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace common::tiled {

std::optional<Document> parseTmj(const QByteArray& bytes, QString* error);
std::optional<Tileset> parseTsj(const QByteArray& bytes, QString* error);

QByteArray writeTmj(const Plan& plan);

} // namespace common::tiled
