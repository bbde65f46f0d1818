#include "common/core/pictures.h"

#include "common/core/errors.h"
#include "common/core/gifdecode.h"
#include "common/core/jpegdecode.h"
#include "common/core/regularfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace common {

namespace {
constexpr int maxPictureSide = MaxPictureSide;
// So is a file this large. It is refused before any decoder sees it: the GIF
// decoder reads a whole file to learn its size, seconds for a few gigabytes,
// and pictures are read again at every animation tick and mouse move.
constexpr qint64 maxPictureBytes = qint64(64) << 20;

enum class FileRead { Read, NotFound, TooLarge };

// Reads the whole file with one open, one read and one close. Decoding then
// works from memory: Qt's readers given the file itself seek and re-read the
// header several times, a system call each, and for the map screen's 900
// small pictures those calls cost more than the decoding.
FileRead readWholeFile(const QString& path, QByteArray* bytes)
{
#ifdef Q_OS_UNIX
    qint64 size = 0;
    const int fd = openRegularFileDescriptor(path, &size);
    if (fd < 0)
        return FileRead::NotFound;
    FileRead result = FileRead::Read;
    if (size > maxPictureBytes) {
        result = FileRead::TooLarge;
    } else {
        bytes->resize(qsizetype(size));
        qsizetype done = 0;
        while (done < bytes->size()) {
            const ssize_t got = ::read(fd, bytes->data() + done, size_t(bytes->size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        bytes->truncate(done);
    }
    ::close(fd);
    return result;
#else
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return FileRead::NotFound;
    if (file.size() > maxPictureBytes)
        return FileRead::TooLarge;
    *bytes = file.read(file.size());
    return FileRead::Read;
#endif
}

QByteArray suffixOf(const QString& path)
{
    return QFileInfo(path).suffix().toLower().toLatin1();
}

std::optional<QImage> decodeWith(QBuffer& buffer, const QByteArray& format)
{
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maxPictureSide || size.height() > maxPictureSide))
        return std::nullopt;
    QImage image;
    if (!reader.read(&image))
        return std::nullopt;
    return image;
}

std::optional<QImage> decodeBytes(const QString& path, QByteArray& bytes)
{
    const QByteArray suffix = suffixOf(path);
    // The common cases, a plain JPEG or GIF under its own name, without Qt's
    // reader (common/jpegdecode.h and common/gifdecode.h say why); whatever
    // they decline goes the usual way.
    if (suffix == "jpg" || suffix == "jpeg") {
        if (auto image = decodePlainJpeg(bytes, maxPictureSide))
            return image;
    } else if (suffix == "gif") {
        if (auto image = decodePlainGif(bytes, maxPictureSide))
            return image;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The file name's suffix picks the decoder first, as it would for the
    // file itself; when that decoder cannot read the bytes, their contents
    // choose one (a PNG saved under a .gif name is still a picture).
    if (auto image = decodeWith(buffer, suffix))
        return image;
    buffer.seek(0);
    return decodeWith(buffer, QByteArray());
}

// Reads and decodes one file into an image.
std::optional<QImage> readOneImage(const QString& path, bool* exists)
{
    QByteArray bytes;
    const FileRead read = readWholeFile(path, &bytes);
    *exists = read != FileRead::NotFound;
    if (read != FileRead::Read)
        return std::nullopt;
    return decodeBytes(path, bytes);
}

// Reads and decodes one file; with reads, bytes already decoded in that run
// give the picture decoded then.
std::optional<QPixmap> readOne(const QString& path, bool* exists, QHash<QByteArray, QPixmap>* decoded)
{
    QByteArray bytes;
    const FileRead read = readWholeFile(path, &bytes);
    *exists = read != FileRead::NotFound;
    if (read != FileRead::Read)
        return std::nullopt;
    QByteArray key;
    if (decoded) {
        key = pictureContentKey(path, bytes);
        if (auto found = decoded->constFind(key); found != decoded->constEnd())
            return *found;
    }
    auto image = decodeBytes(path, bytes);
    if (!image)
        return std::nullopt;
    QPixmap picture = QPixmap::fromImage(std::move(*image));
    if (decoded)
        decoded->insert(key, picture);
    return picture;
}

QPixmap readOneOrFail(const QString& path, QHash<QByteArray, QPixmap>* decoded)
{
    bool exists = false;
    auto picture = readOne(path, &exists, decoded);
    if (!picture)
        failPictureRead(path, exists);
    return *picture;
}
} // namespace

PictureFileBytes readPictureFileBytes(const QString& path)
{
    PictureFileBytes file;
    const FileRead read = readWholeFile(path, &file.bytes);
    file.exists = read != FileRead::NotFound;
    file.read = read == FileRead::Read;
    return file;
}

std::optional<QImage> decodePictureBytes(const QString& path, QByteArray& bytes)
{
    return decodeBytes(path, bytes);
}

QByteArray pictureContentKey(const QString& path, const QByteArray& bytes)
{
    return suffixOf(path) + '\0' + bytes;
}

// A picture that could not be read, as the failure: "not found" when no
// regular file is there, "invalid picture" otherwise.
void failPictureRead(const QString& path, bool exists)
{
    if (!exists || !QFileInfo(path).isFile())
        throw GameError::fileNotFound(path);
    throw GameError::invalidPicture(path);
}

std::optional<QImage> readImage(const QString& path)
{
    bool exists = false;
    return readOneImage(path, &exists);
}

QImage readImageOrFail(const QString& path)
{
    bool exists = false;
    auto image = readOneImage(path, &exists);
    if (!image)
        failPictureRead(path, exists);
    return std::move(*image);
}

std::optional<QPixmap> readPicture(const QString& path)
{
    bool exists = false;
    return readOne(path, &exists, nullptr);
}

QPixmap readPictureOrFail(const QString& path)
{
    return readOneOrFail(path, nullptr);
}

std::optional<QPixmap> PictureReads::read(const QString& path)
{
    bool exists = false;
    return readOne(path, &exists, &m_decoded);
}

QPixmap PictureReads::readOrFail(const QString& path)
{
    return readOneOrFail(path, &m_decoded);
}

} // namespace common
