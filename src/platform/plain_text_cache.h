#pragma once

#include <QHash>
#include <QString>

// The plain text of rich texts already converted (rtf::plainText), so that a
// search over thousands of records converts each text once, not at every
// search. An entry is found by the text's storage and holds a reference to
// it: a QString is never changed in place while it is shared, so a record
// text that was edited, replaced or reloaded has storage of its own and is
// converted afresh. Entries whose text nothing else holds any more are
// dropped as the cache grows.
class Plain_Text_Cache {
public:
    // The plain text of rich: what rtf::plainText gives for it.
    QString plain(const QString &rich);
    void clear();
    int count() const { return int(entries_.size()); }

private:
    struct Entry {
        QString rich; // holds the storage the key points into
        QString plain;
    };
    void sweep();

    QHash<const QChar *, Entry> entries_;
    qsizetype kept_after_sweep_ = 0;
};
