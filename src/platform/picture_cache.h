#pragma once

#include "platform/picture_loader.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QWaitCondition>
#include <functional>
#include <list>
#include <optional>

// Decoded record pictures, so that moving to the record next to the one on
// show does not wait for its picture to be read. Each picture is held once,
// at the largest size decoded so far, under its path and the file's stamp:
// a file changed on disk has a new stamp and is never served from here. The
// pictures held are bounded in bytes; the least recently used go first.
class Picture_Cache {
public:
    static constexpr qint64 k_default_budget = qint64(96) * 1024 * 1024;

    explicit Picture_Cache(qint64 budget = k_default_budget);
    ~Picture_Cache();
    Picture_Cache(const Picture_Cache &) = delete;
    Picture_Cache &operator=(const Picture_Cache &) = delete;

    struct Held {
        QImage image;  // at least the size asked for, or the whole picture
        QSize natural; // the picture's own size
    };
    // The picture decoded at no less than at_least (both sides), when held for
    // this very version of the file. A decode of it still running ahead is
    // waited for rather than done twice.
    std::optional<Held> find(const QString &path, const Picture_Stamp &stamp, QSize at_least);
    void put(const QString &path, const Picture_Stamp &stamp, const QImage &image, QSize natural);
    // Forgets the picture at path (refreshed or replaced).
    void drop(const QString &path);
    void clear();
    qint64 bytes() const;
    int count() const;

    // Decodes the picture at path ahead, off the calling thread, large enough
    // to fill box, unless it is held already.
    void prefetch(const QString &path, QSize box);
    // Decodes the picture at path at exactly size on pool (the caller's own
    // threads), unless it is held whole or at least that large; find() waits
    // for it. The caller keeps pool alive until its decodes have finished.
    void decode_ahead(const QString &path, QSize size, QThreadPool &pool);
    // Waits until every decode ahead has finished.
    void wait_for_prefetches();

private:
    struct Entry {
        QString path;
        Picture_Stamp stamp;
        QImage image;
        QSize natural;
    };
    using List = std::list<Entry>;
    void put_locked(const QString &path, const Picture_Stamp &stamp, const QImage &image,
                    QSize natural);
    void trim_locked();
    // Decodes path on pool at want(natural size), unless held large enough.
    void start_decode(const QString &path, QThreadPool &pool,
                      const std::function<QSize(QSize)> &want);

    mutable QMutex mutex_;
    QWaitCondition settled_;
    qint64 budget_;
    qint64 bytes_ = 0;
    List lru_; // most recently used first
    QHash<QString, List::iterator> index_;
    QSet<QString> pending_;
    // Last, so it is destroyed first: no decode ahead outlives the cache.
    QThreadPool pool_;
};
