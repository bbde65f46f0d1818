#pragma once
// Where a map meets a file: the map actions read and write every map file
// through a format. The plain map file that the game reads is the format of
// every file no other format takes; further formats plug in beside it.
#include "commands/mapio.h"

#include "common/core/errors.h"
#include "common/core/mapfile.h"

#include <QString>

#include <optional>

namespace mapsmith {

class MapFormat {
public:
    virtual ~MapFormat();

    // Whether this format reads and writes the file (by its name).
    virtual bool accepts(const QString& path) const = 0;
    // Reads the file's ids; a file that cannot be read gives the failure.
    [[nodiscard]] virtual std::optional<common::GameError> read(const QString& path, MapFileRead& read) const = 0;
    // Writes the ids, replacing the file as a whole or not at all.
    [[nodiscard]] virtual std::optional<common::GameError> write(const QString& path,
                                                                 const common::MapIds& ids) const = 0;
    // The ids a file written from these holds: after a save the map shows them.
    virtual common::MapIds held(const common::MapIds& ids) const = 0;
};

// The map file of 450 lines of two quoted ids.
class PlainMapFormat : public MapFormat {
public:
    bool accepts(const QString& path) const override;
    std::optional<common::GameError> read(const QString& path, MapFileRead& read) const override;
    std::optional<common::GameError> write(const QString& path, const common::MapIds& ids) const override;
    common::MapIds held(const common::MapIds& ids) const override;
};

} // namespace mapsmith
