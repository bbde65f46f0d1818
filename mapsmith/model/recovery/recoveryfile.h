#pragma once
// A recovery file: the map being edited, written now and then while it has
// unsaved changes, so that a killed editor or a dead machine loses at most
// the last few seconds of work. Each running editor has one of its own in
// the user's application data folder (recovery/recoveryfolder.h); it is
// replaced atomically, so it is always either the previous copy or the new
// one, never a mixture.
//
// Its bytes: a magic line, then (QDataStream) the format number, the payload
// and the payload's SHA-256. The payload holds the file the map belongs to
// and the 450 pairs of ids, each as it is, so even ids that a map file could
// not carry come back unchanged.
#include "common/core/errors.h"
#include "common/core/fields.h"
#include "common/core/mapfile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace mapsmith {

struct RecoveryData {
    QString fileName; // the map file the work belongs to; empty for a new map
    common::MapIds ids;
};

inline constexpr quint32 RecoveryFormat = 1;

// The most a recovery file holds: both ids of every cell as long as a field
// of a map file may be (each as QDataStream writes a string), and room for the
// file name. One limit for the writer and the reader: the editor never writes
// what it would not read back, and never refuses what it wrote.
inline constexpr qint64 MaxRecoveryBytes
    = qint64(2) * common::MapCellCount * (4 + 2 * qint64(common::FieldReader::maxFieldBytes)) + 1024 * 1024;

QByteArray encodeRecovery(const RecoveryData& data);
// Fills data from the bytes; bytes that are empty, damaged or of a newer
// format give the failure, described in the user's words.
[[nodiscard]] std::optional<common::GameError> decodeRecovery(const QByteArray& bytes, RecoveryData& data);

class RecoveryFile {
public:
    explicit RecoveryFile(QString path);

    const QString& path() const { return m_path; }
    // Whether anything stands at the path (a link counts, even a dangling one).
    bool exists() const;
    // Replaces the file as a whole (making its folder when needed): written
    // to a new file beside it, then renamed over it, never through a link.
    // Whatever stood in its place that is no regular file of this user (a
    // link, a folder, a FIFO, another user's file) is first set aside, and
    // setAsideNotice (when given) then tells where it went.
    [[nodiscard]] std::optional<common::GameError> write(const RecoveryData& data,
                                                         QString* setAsideNotice = nullptr) const;
    // Reads only this user's regular file, never through a link.
    [[nodiscard]] std::optional<common::GameError> read(RecoveryData& data) const;
    // Moves the file (or whatever stands at its path) out of the way under a
    // new name beside it and gives that name (empty when it could not be moved).
    QString setAside(const QString& why) const;
    void remove() const;

private:
    QString m_path;
};

} // namespace mapsmith
