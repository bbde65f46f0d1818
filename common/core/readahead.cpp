#include "common/core/readahead.h"

#include "common/core/pictures.h"

#include <QHash>
#include <QImage>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace common {

struct PictureReadAhead::Shared {
    struct Result {
        // Set last, by the thread that ran the item; the fields below are
        // written only before it and read only after it.
        std::atomic<bool> done{false};
        bool exists = false;
        // The item whose decoding this one's contents share (its own index
        // when it decoded them itself); -1 when nothing was read.
        int decodedBy = -1;
        std::optional<QImage> image;
    };

    Shared(std::vector<QString> list, bool share)
        : paths(std::move(list))
        , shareEqualContents(share)
        , results(paths.size())
    {
    }

    // Reads and decodes the next item no one has started; false when none is left.
    bool runNext();
    void run(int i);
    // The worker's loop on a pool thread.
    void work();
    // Until item i is done; meanwhile this thread reads and decodes what no
    // worker has started, rather than sleep while a worker may be waiting
    // for a core.
    void waitFor(int i);

    const std::vector<QString> paths;
    const bool shareEqualContents;
    std::vector<Result> results; // an item's result is only written before it is done

    // Workers stay at most this many pictures ahead of the taker, so that a
    // long list (a palette of thousands) never holds all its pictures at once.
    static constexpr int Ahead = 256;

    std::atomic<int> next{0};
    std::atomic<int> taken{0};    // pictures before this one have been taken
    std::atomic<int> awaited{-1}; // the item the taker sleeps for, if any
    std::atomic<bool> cancelled{false};
    // Standard rather than Qt's: thread checkers see through these. The
    // mutex and the condition are only for sleeping and waking: a finished
    // item wakes the taker only when it is the one the taker sleeps for, so
    // a load of 900 pictures costs a handful of wake-ups, not one each.
    std::mutex mutex;
    std::condition_variable changed;
    int working = 0; // workers inside their loop
    std::mutex keysMutex;
    QHash<QByteArray, int> firstWith; // contents -> the item that decodes them
};

bool PictureReadAhead::Shared::runNext()
{
    const int i = next.fetch_add(1);
    if (i >= int(paths.size()))
        return false;
    run(i);
    return true;
}

void PictureReadAhead::Shared::run(int i)
{
    Result result;
    const QString& path = paths[std::size_t(i)];
    if (!path.isEmpty()) {
        PictureFileBytes file = readPictureFileBytes(path);
        result.exists = file.exists;
        if (file.read) {
            result.decodedBy = i;
            if (shareEqualContents) {
                const QByteArray key = pictureContentKey(path, file.bytes);
                std::lock_guard lock(keysMutex);
                result.decodedBy = firstWith.value(key, i);
                if (result.decodedBy == i)
                    firstWith.insert(key, i);
            }
            if (result.decodedBy == i) {
                result.image = decodePictureBytes(path, file.bytes);
                // The form a shown picture with transparency takes; converted
                // here, the showing thread only wraps it.
                if (result.image && result.image->hasAlphaChannel())
                    result.image->convertTo(QImage::Format_ARGB32_Premultiplied);
            }
        }
    }
    Result& slot = results[std::size_t(i)];
    slot.exists = result.exists;
    slot.decodedBy = result.decodedBy;
    slot.image = std::move(result.image);
    slot.done = true;
    // The taker sets awaited before it looks at done for the last time and
    // sleeps, so either it sees done or it is told here.
    if (awaited.load() == i) {
        std::lock_guard lock(mutex);
        changed.notify_all();
    }
}

void PictureReadAhead::Shared::work()
{
    {
        std::lock_guard lock(mutex);
        if (cancelled)
            return;
        ++working;
    }
    for (;;) {
        if (next.load() >= taken.load() + Ahead) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return cancelled || next.load() < taken.load() + Ahead; });
        }
        if (cancelled || !runNext())
            break;
    }
    std::lock_guard lock(mutex);
    --working;
    changed.notify_all();
}

void PictureReadAhead::Shared::waitFor(int i)
{
    const Result& wanted = results[std::size_t(i)];
    while (!wanted.done) {
        if (next.load() < int(paths.size())) {
            runNext();
            continue;
        }
        std::unique_lock lock(mutex);
        awaited = i;
        changed.wait(lock, [&wanted] { return wanted.done.load(); });
        awaited = -1;
    }
}

PictureReadAhead::PictureReadAhead(std::vector<QString> paths, Sharing sharing)
    : m_shared(std::make_shared<Shared>(std::move(paths), sharing == Sharing::EqualContents))
    , m_pixmaps(m_shared->paths.size())
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int workers = std::min(pool->maxThreadCount(), size());
    for (int w = 0; w < workers; ++w)
        pool->start([shared = m_shared] { shared->work(); });
}

PictureReadAhead::~PictureReadAhead()
{
    // Workers that have not started find the flag and leave at once; those
    // under way finish the file in hand.
    std::unique_lock lock(m_shared->mutex);
    m_shared->cancelled = true;
    m_shared->changed.notify_all(); // workers held back by the distance
    m_shared->changed.wait(lock, [this] { return m_shared->working == 0; });
}

int PictureReadAhead::size() const
{
    return int(m_shared->paths.size());
}

const QString& PictureReadAhead::path(int i) const
{
    return m_shared->paths[std::size_t(i)];
}

std::optional<QPixmap> PictureReadAhead::take(int i)
{
    Shared& shared = *m_shared;
    shared.waitFor(i);
    const int before = shared.taken.load();
    if (i + 1 > before) {
        shared.taken = i + 1;
        // A worker may be held back by the distance only when the reads had
        // gone that far ahead; next never goes back, so no wake-up is missed.
        if (shared.next.load() >= before + Shared::Ahead) {
            std::lock_guard lock(shared.mutex);
            shared.changed.notify_all();
        }
    }
    const int by = shared.results[std::size_t(i)].decodedBy;
    if (by < 0)
        return std::nullopt;
    std::optional<QPixmap>& picture = m_pixmaps[std::size_t(by)];
    if (!picture) {
        shared.waitFor(by);
        // Done, so no worker touches it any more.
        std::optional<QImage>& image = shared.results[std::size_t(by)].image;
        if (!image)
            return std::nullopt;
        picture = QPixmap::fromImage(std::move(*image));
        image = QImage(); // the picture holds the pixels now
    }
    return picture;
}

QPixmap PictureReadAhead::takeOrFail(int i)
{
    auto picture = take(i);
    if (!picture)
        failPictureRead(m_shared->paths[std::size_t(i)], m_shared->results[std::size_t(i)].exists);
    return *picture;
}

} // namespace common
