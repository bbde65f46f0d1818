#pragma once
// Picture files read and decoded ahead, on the thread pool, while the thread
// that shows them takes them one by one in their list's order.
//
// Building a grid of cells is a long run of picture reads whose order
// matters only in what the builder does with each result: which cell fails
// first, what the progress counts. The reads and decodes themselves depend on
// nothing but their files, so they run on every core at once (QImage, never
// QPixmap, off the showing thread) and the builder takes picture i when it
// comes to cell i, waiting for it only if it is not decoded yet. Rather than
// wait idle, the builder itself reads and decodes the next picture no worker
// has started, so a busy pool never holds the build up.
//
// As with PictureReads, every file is read, and files of equal contents are
// decoded once and share one picture (unless told not to compare them).
// Failures come out where they belong: taking picture i gives its outcome,
// picture or failure, whatever the pictures after it. Nothing outlives the object; destroying it (a build
// abandoned at a failing cell) stops the reads not yet started and waits for
// those under way.
#include <QPixmap>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace common {

class PictureReadAhead {
public:
    // Whether files of equal contents share one decoding. Sharing keeps each
    // decoded file's bytes until the object goes, to compare: right for the
    // cells of a map (900 files, a few dozen contents), not for a palette of
    // thousands of different pictures.
    enum class Sharing { EqualContents, None };

    // An empty path reads nothing (its take gives nothing). Reading starts at once.
    explicit PictureReadAhead(std::vector<QString> paths, Sharing sharing = Sharing::EqualContents);
    ~PictureReadAhead();
    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;

    int size() const;
    const QString& path(int i) const;

    // The picture of paths[i], or nothing when it cannot be read: as
    // readPicture() would give it. Waits while it is being decoded.
    std::optional<QPixmap> take(int i);
    // The same, throwing GameError as readPictureOrFail() does.
    QPixmap takeOrFail(int i);

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    // The shown pictures, made on this thread; one per contents.
    std::vector<std::optional<QPixmap>> m_pixmaps;
};

} // namespace common
