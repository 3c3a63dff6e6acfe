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
    class Collection;
    class Text {
    public:
        // True when the plain text is held as code-page bytes; else chars()
        // holds it.
        bool inBytes() const { return form_ == Form::Bytes; }
        QByteArrayView bytes() const { return {static_cast<const char *>(data_), length_}; }
        QStringView chars() const
        {
            return form_ == Form::Source
                       ? QStringView(source_)
                       : QStringView(static_cast<const char16_t *>(data_), length_);
        }

    private:
        friend class Collection;
        // Source: a text that is no rich text, searched as it is.
        enum class Form : unsigned char { Source, Bytes, Chars };
        QString source_;             // holds the storage the check compares with
        const void *data_ = nullptr; // in the collection's store
        qsizetype length_ = 0;       // in characters
        Form form_ = Form::Source;
    };

    class Collection {
    public:
        // The plain text of text, the text now at place (below the count the
        // collection was taken with). It holds until the next call.
        const Text &text(qsizetype place, const QString &text)
        {
            Text &e = places_[size_t(place)];
            if (e.source_.constData() == text.constData() && e.source_.size() == text.size())
                return e;
            return remake(e, text);
        }

    private:
        friend class Plain_Text_Cache;
        // The plain texts lie in a few large blocks, in the order they were
        // made, so that a search reads them as one stream.
        struct Block {
            std::unique_ptr<char[]> data;
            size_t size = 0;
            size_t used = 0;
        };
        void start(qsizetype places);
        const Text &remake(Text &e, const QString &text);
        void *take(size_t bytes, size_t align);
        void compact();
        static size_t stored_size(const Text &e);

        std::vector<Text> places_;
        std::vector<Block> blocks_;
        size_t taken_ = 0; // bytes taken from the blocks since they were made
        size_t live_ = 0;  // of them, those of the texts at places
        // The texts of every place by their storage, made once a pass finds
        // many texts out of place.
        QHash<const QChar *, Text> moved_;
        int misses_ = 0;
        bool moved_made_ = false;
    };

    // The texts of the collection named kind, with room for places texts
    // (what lay beyond is forgotten), for one pass over them.
    Collection &collection(const QString &kind, qsizetype places);
    void clear();

private:
    std::map<QString, Collection> collections_;
};
