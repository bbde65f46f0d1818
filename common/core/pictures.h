#pragma once
// Pictures are read and decoded from their files every time they are needed;
// nothing is cached between loads.
//
// Two forms: QImage for code that runs without a display (the map tools, the
// command line; no QGuiApplication needed), QPixmap for what the screens show
// (needs a QGuiApplication). Both read and check a file the same way.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <optional>

namespace common {

// Pictures of this game are small; a picture whose header claims a side
// longer than this is damaged, and it is refused before it is decoded.
inline constexpr int MaxPictureSide = 4096;

// The decoded picture as an image, or nothing when the file is missing or no
// picture.
std::optional<QImage> readImage(const QString& path);
// The same, throwing GameError (file not found, or invalid picture).
QImage readImageOrFail(const QString& path);

// The decoded picture, or nothing when the file is missing or no picture.
std::optional<QPixmap> readPicture(const QString& path);

// The same for callers that let failures pass: throws GameError
// (file not found, or invalid picture).
QPixmap readPictureOrFail(const QString& path);

// The two halves of a read, for reading on other threads than the one that
// shows the pictures (common/readahead.h). Neither touches anything a display
// needs, and both are safe on any thread.
struct PictureFileBytes {
    bool exists = false; // a regular file was there
    bool read = false;   // and its bytes were read (false: too large for a picture)
    QByteArray bytes;
};
PictureFileBytes readPictureFileBytes(const QString& path);
// The bytes of the file `path` decoded, or nothing when they are no picture.
std::optional<QImage> decodePictureBytes(const QString& path, QByteArray& bytes);
// What tells the decoded contents of one file from another's: its suffix
// (which picks the decoder) and its bytes.
QByteArray pictureContentKey(const QString& path, const QByteArray& bytes);
// The failure of a read that gave no picture, as readPictureOrFail() throws
// it (GameError: file not found, or invalid picture).
[[noreturn]] void failPictureRead(const QString& path, bool exists);

// Picture reads that belong together: the cells of one map load or of one
// canvas build. Every file is still opened and read each time; when its bytes
// equal those of a file already decoded in the same run, the run hands out
// that picture again instead of decoding the same bytes once more and keeping
// another copy of the pixels (a map's 900 cell pictures come from a few
// dozen files). Nothing outlives the object: the next load decodes everything
// afresh, so a file changed in between shows its new picture.
class PictureReads {
public:
    std::optional<QPixmap> read(const QString& path);
    QPixmap readOrFail(const QString& path);

private:
    // Keyed by the file name's suffix (it picks the decoder), a NUL, the bytes.
    QHash<QByteArray, QPixmap> m_decoded;
};

} // namespace common
