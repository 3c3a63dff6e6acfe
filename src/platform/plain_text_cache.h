#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The plain text of rich texts already converted (rtf::plainText), so that a
// search over thousands of records converts each text once, not at every
// search. The texts are kept by collection and place (the caller numbers
// the texts it reads, such as record by member), each with a reference to
// the text it was made from: a QString is never changed in place while it
// is shared, so a text edited, replaced or reloaded has storage of its own
// and is converted afresh, and one that only moved to another place (the
// records were sorted) is found again by its storage.
class Plain_Text_Cache {
public:
    class Collection {
    public:
        // The plain text of rich, the text now at place (below the count
        // the collection was taken with). It holds until the next call.
        const QString &plain(qsizetype place, const QString &rich);

    private:
        friend class Plain_Text_Cache;
        struct Entry {
            QString rich; // holds the storage the check compares with
            QString plain;
        };
        void start(qsizetype places);

        QList<Entry> places_;
        // The texts of every place by their storage, made once a pass finds
        // many texts out of place.
        QHash<const QChar *, Entry> moved_;
        int misses_ = 0;
        bool moved_made_ = false;
    };

    // The texts of the collection named kind, with room for places texts
    // (what lay beyond is forgotten), for one pass over them.
    Collection &collection(const QString &kind, qsizetype places);
    void clear();

private:
    QHash<QString, Collection> collections_;
};
