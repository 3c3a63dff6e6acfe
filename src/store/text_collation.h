#pragma once

#include <QCollator>
#include <QString>

// The comparison the system calls "text": the system locale's order of
// texts with upper- and lower-case letters alike. A sort builds one key per
// element and compares the keys.
class Text_Collation {
public:
    using Key = QCollatorSortKey;

    Text_Collation();
    Key key(const QString &text) const { return collator_.sortKey(text); }
    static bool greater(const Key &a, const Key &b) { return a.compare(b) > 0; }
    // For a single comparison without keys.
    int compare(const QString &a, const QString &b) const { return collator_.compare(a, b); }

private:
    QCollator collator_;
};
