/*
 * Decoded pictures sit in a list ordered by last use, with a hash from path to list position, and
 * worker threads can fill it before a picture is asked for. A decode ahead enters its path in
 * pending_, reads the file without holding the mutex, then stores the image and wakes the waiters
 * under one lock, while find waits as long as its path is pending. One mutex guards the list, the
 * index, the byte count and the pending set, and put_locked and trim_locked expect their caller to
 * hold it.
 */
#include "platform/picture_cache.h"

#include <QMutexLocker>

Picture_Cache::Picture_Cache(qint64 budget) : budget_(budget)
{
    // Two neighbours at a time; more threads would only compete with the form.
    pool_.setMaxThreadCount(2);
}

Picture_Cache::~Picture_Cache()
{
    // Queued decodes are discarded and running ones waited for, because their tasks use this
    // object. Tasks on a pool handed to decode_ahead are not waited for here.
    pool_.clear();
    pool_.waitForDone();
}

std::optional<Picture_Cache::Held> Picture_Cache::find(const QString &path,
                                                       const Picture_Stamp &stamp, QSize at_least)
{
    if (!stamp.valid())
        return std::nullopt;
    QMutexLocker lock(&mutex_);
    // Waiting releases the mutex so that the worker can store its image. The loop is needed
    // because settled_ is woken for whichever path finishes, and the index is searched only
    // afterwards.
    while (pending_.contains(path))
        settled_.wait(&mutex_);
    const auto it = index_.find(path);
    if (it == index_.end())
        return std::nullopt;
    const Entry &e = *it.value();
    if (!(e.stamp == stamp))
        return std::nullopt;
    // A picture held whole answers even a larger request: 800x600 held whole serves 1600x1200,
    // while a reduced decode must cover both sides.
    const bool whole = e.image.size() == e.natural;
    if (!whole && (e.image.width() < at_least.width() || e.image.height() < at_least.height()))
        return std::nullopt;
    // Splicing moves the node without invalidating its iterator, so index_ needs no update.
    lru_.splice(lru_.begin(), lru_, it.value());
    return Held{e.image, e.natural};
}

void Picture_Cache::put(const QString &path, const Picture_Stamp &stamp, const QImage &image,
                        QSize natural)
{
    QMutexLocker lock(&mutex_);
    put_locked(path, stamp, image, natural);
}

void Picture_Cache::put_locked(const QString &path, const Picture_Stamp &stamp, const QImage &image,
                               QSize natural)
{
    if (!stamp.valid() || image.isNull())
        return;
    const auto it = index_.find(path);
    if (it != index_.end()) {
        Entry &e = *it.value();
        // A smaller decode of the same version adds nothing.
        if (e.stamp == stamp && e.image.width() >= image.width() &&
            e.image.height() >= image.height())
            return;
        bytes_ -= e.image.sizeInBytes();
        lru_.erase(it.value());
        index_.erase(it);
    }
    // An image above the whole budget would push out all the others and then itself. The entry it
    // was to replace is already gone by now.
    if (image.sizeInBytes() > budget_)
        return;
    lru_.push_front(Entry{path, stamp, image, natural});
    index_.insert(path, lru_.begin());
    bytes_ += image.sizeInBytes();
    trim_locked();
}

void Picture_Cache::trim_locked()
{
    while (bytes_ > budget_ && !lru_.empty()) {
        // last refers into the list, so its size and path are used before pop_back destroys it.
        const Entry &last = lru_.back();
        bytes_ -= last.image.sizeInBytes();
        index_.remove(last.path);
        lru_.pop_back();
    }
}

void Picture_Cache::drop(const QString &path)
{
    QMutexLocker lock(&mutex_);
    const auto it = index_.find(path);
    if (it == index_.end())
        return;
    bytes_ -= it.value()->image.sizeInBytes();
    lru_.erase(it.value());
    index_.erase(it);
}

void Picture_Cache::clear()
{
    QMutexLocker lock(&mutex_);
    lru_.clear();
    index_.clear();
    bytes_ = 0;
}

qint64 Picture_Cache::bytes() const
{
    QMutexLocker lock(&mutex_);
    return bytes_;
}

int Picture_Cache::count() const
{
    QMutexLocker lock(&mutex_);
    return int(lru_.size());
}

void Picture_Cache::prefetch(const QString &path, QSize box)
{
    if (path.isEmpty() || box.isEmpty())
        return;
    start_decode(path, pool_, [box](QSize natural) { return pictureSizeCovering(natural, box); });
}

void Picture_Cache::decode_ahead(const QString &path, QSize size, QThreadPool &pool)
{
    if (path.isEmpty() || size.isEmpty())
        return;
    start_decode(path, pool, [size](QSize) { return size; });
}

void Picture_Cache::start_decode(const QString &path, QThreadPool &pool,
                                 const std::function<QSize(QSize)> &want_for)
{
    // The loader's memory limit is settled here, not first by a worker.
    pictureMemoryLimit();
    {
        QMutexLocker lock(&mutex_);
        // One decode per path at a time: a second request is dropped even if it wants a larger
        // size.
        if (pending_.contains(path))
            return;
        // Entered before the task is queued, so a find made straight after the request already
        // waits.
        pending_.insert(path);
    }
    pool.start([this, path, want_for] {
        const Picture_Stamp before = pictureStamp(path);
        Picture_Stamp held;
        QSize held_size;
        bool whole = false;
        {
            QMutexLocker lock(&mutex_);
            if (const auto it = index_.find(path); it != index_.end()) {
                held = it.value()->stamp;
                held_size = it.value()->image.size();
                whole = held_size == it.value()->natural;
            }
        }
        QImage image;
        QSize natural;
        if (before.valid()) {
            natural = pictureSize(path);
            const QSize want = want_for(natural);
            // With nothing held, the default stamp has size -1 and cannot equal a valid one, so
            // the picture is decoded.
            const bool enough = held == before && (whole || (held_size.width() >= want.width() &&
                                                             held_size.height() >= want.height()));
            if (natural.isValid() && !enough)
                image = loadPictureAt(path, want);
        }
        QMutexLocker lock(&mutex_);
        // A file that changed while it was read is left for the form to read.
        if (!image.isNull() && pictureStamp(path) == before)
            put_locked(path, before, image, natural);
        // Reached after a failed decode too, as otherwise find would wait forever for this path.
        pending_.remove(path);
        settled_.wakeAll();
    });
}

void Picture_Cache::wait_for_prefetches()
{
    pool_.waitForDone();
}
