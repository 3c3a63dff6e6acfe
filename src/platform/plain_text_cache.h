#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <map>
#include <memory>
#include <vector>

// The plain texts a search reads, kept from one search to the next so that a
// repeated search converts nothing: each text's plain text (a rich text's
// made once by rtf::plainText, converting is most of a first search's work)
// in the code page of the files, one byte a character, as the files store
// it; a text holding a character the code page lacks (stored as "&#N;") is
// kept as characters. The texts are kept by collection and place (the caller
// numbers the texts it reads, such as record by member), each with a
// reference to the text it was made from: a QString is never changed in
// place while it is shared, so a text edited, replaced or reloaded has
// storage of its own and is made afresh, and one that only moved to another
// place (the records were sorted) is found again by its storage.
class Plain_Text_Cache {
public:
    // A plain text as kept: code-page bytes, or characters.
    class Text {
    public:
        bool inBytes() const { return in_bytes_; }
        QByteArrayView bytes() const { return {static_cast<const char *>(data_), length_}; }
        QStringView chars() const { return {static_cast<const char16_t *>(data_), length_}; }

    private:
        friend class Plain_Text_Cache;
        Text(const void *data, qsizetype length, bool in_bytes)
            : data_(data), length_(length), in_bytes_(in_bytes)
        {
        }
        const void *data_;
        qsizetype length_;
        bool in_bytes_;
    };

    class Collection {
    public:
        // The plain text of text, the text now at place (below the count the
        // collection was taken with). It holds until the next call.
        Text text(qsizetype place, const QString &text)
        {
            const Place &p = places_[size_t(place)];
            if (p.source == text.constData() && p.source_size == text.size())
                return text_of(p, text);
            return remake(size_t(place), text);
        }

    private:
        friend class Plain_Text_Cache;
        // What a search reads of each place, kept small: the records it
        // walks are most of what it reads.
        struct Place {
            const QChar *source = nullptr; // the storage of the text it was made from
            const void *data = nullptr;    // nullptr: the text itself is its plain text
            qint32 source_size = 0;
            qint32 length = 0; // in bytes; ~length characters when not bytes
        };
        struct Kept {
            Place place;
            QString source;
        };
        // The places, and after them in the same block of memory the text
        // of each place, which holds the storage the check compares with so
        // that no other text is ever made in it. A search reads the places
        // only; one block for both is taken and given back in one piece.
        class Places {
        public:
            Places() = default;
            Places(const Places &) = delete;
            Places &operator=(const Places &) = delete;
            ~Places() { resize(0); }
            size_t size() const { return size_; }
            Place &operator[](size_t i) { return places_[i]; }
            const Place &operator[](size_t i) const { return places_[i]; }
            QString &source(size_t i) { return sources_[i]; }
            // Keeps the places below n; those added are empty.
            void resize(size_t n);

        private:
            Place *places_ = nullptr;
            QString *sources_ = nullptr;
            size_t size_ = 0;
        };
        // The plain texts lie in a few large blocks, in the order they were
        // made, so that a search reads them as one stream.
        struct Block {
            std::unique_ptr<char[]> data;
            size_t size = 0;
            size_t used = 0;
        };
        static Text text_of(const Place &p, const QString &text)
        {
            if (!p.data)
                return {text.constData(), text.size(), false};
            return p.length >= 0 ? Text(p.data, p.length, true) : Text(p.data, ~p.length, false);
        }
        static size_t stored_size(const Place &p);
        void start(qsizetype places);
        Text remake(size_t place, const QString &text);
        void *take(size_t bytes, size_t align);
        void compact();

        Places places_;
        std::vector<Block> blocks_;
        size_t taken_ = 0; // bytes taken from the blocks since they were made
        size_t live_ = 0;  // of them, those of the texts at places
        // The texts of every place by their storage, made once a pass finds
        // many texts out of place.
        QHash<const QChar *, Kept> moved_;
        int misses_ = 0;
        bool moved_made_ = false;
        // The plain text of a text too long to keep.
        QString unkept_;
    };

    // The texts of the collection named kind, with room for places texts
    // (what lay beyond is forgotten), for one pass over them.
    Collection &collection(const QString &kind, qsizetype places);
    void clear();

private:
    std::map<QString, Collection> collections_;
};
