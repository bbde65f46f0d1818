#pragma once
// The recovery file: the map being edited, written now and then while it has
// unsaved changes, so that a killed editor or a dead machine loses at most
// the last few seconds of work. It lives in the user's application data
// folder and is replaced atomically, so it is always either the previous
// copy or the new one, never a mixture.
//
// Its bytes: a magic line, then (QDataStream) the format number, the payload
// and the payload's SHA-256. The payload holds the file the map belongs to
// and the 450 pairs of ids, each as it is, so even ids that a map file could
// not carry come back unchanged.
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
// None, with the reason in the user's words, for bytes that are empty,
// damaged or of a newer format.
std::optional<RecoveryData> decodeRecovery(const QByteArray& bytes, QString* reason);

class RecoveryFile {
public:
    explicit RecoveryFile(QString folder);

    QString path() const;
    bool exists() const;
    // Replaces the file as a whole (making the folder when needed); false
    // with the reason when it could not.
    bool write(const RecoveryData& data, QString* reason) const;
    std::optional<RecoveryData> read(QString* reason) const;
    // Moves the file out of the way under a new name beside it and gives
    // that name (empty when it could not be moved).
    QString setAside(const QString& why) const;
    void remove() const;

private:
    QString m_folder;
};

} // namespace mapsmith
