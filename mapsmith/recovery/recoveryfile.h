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
#include "common/errors.h"
#include "common/mapfile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace mapsmith {

struct RecoveryData {
    QString fileName; // the map file the work belongs to; empty for a new map
    common::MapIds ids;
};

inline constexpr quint32 RecoveryFormat = 1;

QByteArray encodeRecovery(const RecoveryData& data);
// Fills data from the bytes; bytes that are empty, damaged or of a newer
// format give the failure, described in the user's words.
[[nodiscard]] std::optional<common::GameError> decodeRecovery(const QByteArray& bytes, RecoveryData& data);

class RecoveryFile {
public:
    explicit RecoveryFile(QString path);

    const QString& path() const { return m_path; }
    bool exists() const;
    // Replaces the file as a whole (making its folder when needed).
    [[nodiscard]] std::optional<common::GameError> write(const RecoveryData& data) const;
    [[nodiscard]] std::optional<common::GameError> read(RecoveryData& data) const;
    // Moves the file out of the way under a new name beside it and gives
    // that name (empty when it could not be moved).
    QString setAside(const QString& why) const;
    void remove() const;

private:
    QString m_path;
};

} // namespace mapsmith
