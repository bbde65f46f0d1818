#pragma once
// Writing both picture trees together: the picture files, both count files
// and both tables, each file put in place atomically, the tables' old
// contents kept as numbered copies ("TID.txt.1", ...; the highest number is
// the newest) as "设为游戏地图" keeps the game's map. Either every file is
// written or, after a failure, every file already written is put back as it
// was and the failure names the file that could not be written.
#include "pictures/pictureset.h"

#include "common/core/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace mapsmith {

// Where the bytes go. The real one writes each file atomically; a test puts
// in one that fails at a chosen file to see the trees left as they were.
class PictureFileWriter {
public:
    virtual ~PictureFileWriter() = default;
    // Puts the whole content into the file, atomically; the failure (its
    // description the system's reason) when it cannot. A file that replaces another is on the disk when this returns;
    // a new one may wait for sync(), so that a thousand new pictures cost
    // one flush and not a thousand.
    virtual std::optional<common::GameError> write(const QString& path, const QByteArray& bytes);
    // Removes a file that a failed save had made; the failure when it cannot.
    virtual std::optional<common::GameError> remove(const QString& path);
    // Puts everything written into these folders on the disk.
    virtual std::optional<common::GameError> sync(const QStringList& folders);
};

// The text of a table in the game's layout: the highest index on the first
// line, then one record a line, GBK, CR LF. Records whose line in `old` says
// what the record holds keep that line byte for byte (and their order).
QByteArray thingTableText(const PictureSet& set, const QByteArray& old);
QByteArray backgroundTableText(const PictureSet& set, const QByteArray& old);

// Writes what the set changed: the pending pictures of both trees, the
// count files that differ from their folder, and the tables. A set whose
// table could not be read is refused. Nothing is written when nothing
// changed. The error names what failed; the trees are then as they were.
std::optional<common::GameError> savePictureSet(const PictureSet& set, PictureFileWriter& writer);
std::optional<common::GameError> savePictureSet(const PictureSet& set);

} // namespace mapsmith
