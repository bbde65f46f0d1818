#include "common/pictures.h"

#include "common/errors.h"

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
// Pictures of this game are small; a header claiming more is damaged.
constexpr int maxPictureSide = 4096;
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
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FileRead::NotFound;
    struct stat info {};
    FileRead result = FileRead::Read;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = FileRead::NotFound;
    } else if (info.st_size > maxPictureBytes) {
        result = FileRead::TooLarge;
    } else {
        bytes->resize(qsizetype(info.st_size));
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

std::optional<QImage> decode(const QString& path, bool* exists)
{
    QByteArray bytes;
    const FileRead read = readWholeFile(path, &bytes);
    *exists = read != FileRead::NotFound;
    if (read != FileRead::Read)
        return std::nullopt;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The file name's suffix picks the decoder first, as it would for the
    // file itself; when that decoder cannot read the bytes, their contents
    // choose one (a PNG saved under a .gif name is still a picture).
    if (auto image = decodeWith(buffer, QFileInfo(path).suffix().toLower().toLatin1()))
        return image;
    buffer.seek(0);
    return decodeWith(buffer, QByteArray());
}
} // namespace

std::optional<QPixmap> readPicture(const QString& path)
{
    bool exists = false;
    auto image = decode(path, &exists);
    if (!image)
        return std::nullopt;
    return QPixmap::fromImage(std::move(*image));
}

QPixmap readPictureOrFail(const QString& path)
{
    bool exists = false;
    auto image = decode(path, &exists);
    if (!image) {
        if (!exists || !QFileInfo(path).isFile())
            throw GameError::fileNotFound(path);
        throw GameError::invalidPicture(path);
    }
    return QPixmap::fromImage(std::move(*image));
}

} // namespace common
