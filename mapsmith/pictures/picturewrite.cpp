/*
 * Writes and removes single picture files for the save. Each reports success as no value and
 * failure as the reason text. The overload of savePictureSet that takes only a set builds a
 * default PictureFileWriter and passes it on to the overload that takes a writer.
 */
#include "pictures/picturewrite.h"

#include "common/regularfile.h"

#include <QFile>

// UNFINISHED: first version of the interface only; the bodies follow.

namespace mapsmith {

std::optional<QString> PictureFileWriter::write(const QString& path, const QByteArray& bytes)
{
    QString reason;
    if (common::writeFileAtomically(path, bytes, &reason))
        return std::nullopt;
    return reason;
}

std::optional<QString> PictureFileWriter::remove(const QString& path)
{
    QFile file(path);
    // A file that is already absent counts as removed, so removing it twice gives no failure.
    if (!file.exists() || file.remove())
        return std::nullopt;
    return file.errorString();
}

QByteArray thingTableText(const PictureSet&, const QByteArray& old) { return old; }
QByteArray backgroundTableText(const PictureSet&, const QByteArray& old) { return old; }

std::optional<common::GameError> savePictureSet(const PictureSet&, PictureFileWriter&)
{
    return common::GameError(common::ErrPathFileAccess, QStringLiteral("尚未完成"));
}

std::optional<common::GameError> savePictureSet(const PictureSet& set)
{
    PictureFileWriter writer;
    return savePictureSet(set, writer);
}

} // namespace mapsmith
