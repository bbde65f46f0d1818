#pragma once
// The peer tile-map editor's formats in the editor: TMX (XML) and its JSON
// twin. A map read from one loads like any other map; what the file held that
// the 450 cells cannot take is said in the load's notice. A save writes the
// map in the editor's own form of the format, its tiles naming the pictures
// of the editor's folders.
#include "commands/mapformat.h"

#include "formats/mapformats.h"

namespace mapsmith {

class TiledMapFormat : public MapFormat {
public:
    // format: Tmx or Json.
    explicit TiledMapFormat(common::MapFormat format);

    // By the file's suffix: .tmx, or .tmj and .json.
    bool accepts(const QString& path) const override;
    std::optional<common::GameError> read(const QString& path, MapFileRead& read) const override;
    std::optional<common::GameError> write(const QString& path, const common::MapIds& ids) const override;
    common::MapIds held(const common::MapIds& ids) const override;

private:
    common::MapFormat m_format;
};

} // namespace mapsmith
