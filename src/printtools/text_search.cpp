#include "printtools/text_search.h"

#include "platform/cp1252.h"
#include "platform/folded_search.h"
#include "platform/plain_text_cache.h"
#include "store/state/store_state.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

const QList<Search_Member> k_stamp_members{{19, "Remarks"}, {7, "Country"},  {18, "Comments"},
                                           {12, "Design"},  {14, "Variety"}, {0, "Reference"}};
const QList<Search_Member> k_antique_members{{3, "Materials"}, {4, "Marks"},      {0, "Reference"},
                                             {5, "Remarks"},   {6, "Provenance"}, {10, "Caption"}};
const QList<Search_Member> k_art_members{{3, "Materials"}, {4, "Marks"},      {0, "Reference"},
                                         {5, "Remarks"},   {6, "Provenance"}, {7, "Title"}};

const Search_Block k_book{"Title",
                          7,
                          -1,
                          2600,
                          4600,
                          {{13, "Description"},
                           {0, "Reference"},
                           {12, "Contents"},
                           {15, "Condition"},
                           {7, "Title"},
                           {17, "Comments"},
                           {3, "Author"}}};
const Search_Block k_photo{
    "Title", 7, -1, 2600, 4600, {{7, "Subject"}, {10, "Category"}, {5, "Story"}, {0, "Reference"}}};
const Search_Block k_antique{"Title", 10, -1, 2600, 4300, k_antique_members};
const Search_Block k_art{"Title", 7, -1, 2600, 4300, k_art_members};
const Search_Block k_ceramic{"Title",
                             10,
                             -1,
                             2600,
                             4400,
                             {{10, "Caption"},
                              {13, "Notes"},
                              {11, "Condition"},
                              {26, "Glaze/Decoration"},
                              {21, "Artist"},
                              {40, "Reference"}}};
const Search_Block k_carnival{
    "Title", 10,
    -1,      2600,
    4400,    {{10, "Title"}, {13, "Notes"}, {11, "Condition"}, {26, "Reference"}, {3, "Creator"}}};
const Search_Block k_stamp{"Catalog & No", 3, 4, 2600, 4600, k_stamp_members};
const Search_Block k_currency{"Catalog & No", 15, 4, 2600, 4600, k_stamp_members};
const Search_Block k_video{
    "Video Name",
    7,
    -1,
    3300,
    5000,
    {{5, "Comments"}, {19, "Plots"}, {20, "Actors etc"}, {7, "Title"}, {0, "Reference"}}};

struct Kind_Block {
    const char *code;
    const Search_Block *block;
};
const Kind_Block k_blocks[] = {
    {"B", &k_book},  {"P", &k_photo}, {"A", &k_antique},  {"M", &k_antique},
    {"R", &k_art},   {"MY", &k_art},  {"E", &k_ceramic},  {"K", &k_carnival},
    {"S", &k_stamp}, {"C", &k_stamp}, {"N", &k_currency}, {"V", &k_video},
};

} // namespace

const Search_Block *Search_Block_Of(const QString &kind)
{
    for (const Kind_Block &k : k_blocks)
        if (kind == QLatin1String(k.code))
            return k.block;
    return nullptr;
}

QString Search_Title(const Search_Block &block, const Item_Rec &rec)
{
    if (block.title_second < 0)
        return rec.Fields[size_t(block.title_field)];
    // The blank stands even when either member is empty.
    return rec.Fields[size_t(block.title_field)] + QLatin1Char(' ') +
           rec.Fields[size_t(block.title_second)];
}

namespace {

// Where the excerpt of a text around a hit at zf (0-based) lies: from start
// (0-based), length characters or fewer at the text's end. Unit is a
// character or a byte of the code page, whose blank is the same.
struct Cut {
    qsizetype start;
    qsizetype length;
};

template <typename Unit> Cut excerpt_cut(const Unit *text, qsizetype size, int zf)
{
    const Unit blank = Unit(' ');
    // Positions below count from 1, 0 meaning "none".
    const auto first_blank_from = [&](qsizetype pos) -> qsizetype {
        if (pos > size)
            return 0;
        for (qsizetype i = std::max<qsizetype>(pos - 1, 0); i < size; ++i)
            if (text[i] == blank)
                return i + 1;
        return 0;
    };
    const auto last_blank_to = [&](qsizetype pos) -> qsizetype {
        for (qsizetype i = std::min(pos, size) - 1; i >= 0; --i)
            if (text[i] == blank)
                return i + 1;
        return 0;
    };
    qsizetype start = 1;
    qsizetype length = 50;
    if (zf <= 20) {
        const qsizetype q = first_blank_from(50);
        length = q <= 75 ? 50 : 75;
    } else {
        const qsizetype from = zf - 15;
        const qsizetype a = from > size ? 0 : last_blank_to(from);
        const qsizetype b = first_blank_from(zf + 40);
        start = a > 0 ? a : 1;
        length = b - a <= 75 ? 50 : 75;
    }
    return {start - 1, std::max<qsizetype>(0, std::min(length, size - (start - 1)))};
}

// Line breaks and tabs show as blanks in the one-line cell.
QChar shown(char16_t c)
{
    return QChar(c < 32 ? char16_t(' ') : c);
}

void excerpt_into(QString &out, QStringView text, int zf)
{
    const Cut cut = excerpt_cut(text.utf16(), text.size(), zf);
    out.resize(cut.length);
    QChar *d = out.data();
    for (qsizetype i = 0; i < cut.length; ++i)
        d[i] = shown(text.utf16()[cut.start + i]);
}

// Each byte as the excerpt shows it.
const std::array<char16_t, 256> &shown_bytes()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = shown(cp1252::byte_to_unicode(uchar(b))).unicode();
        return t;
    }();
    return table;
}

// Only the excerpt of a text held as bytes is decoded.
void excerpt_into(QString &out, QByteArrayView bytes, int zf)
{
    const auto *text = reinterpret_cast<const unsigned char *>(bytes.data());
    const Cut cut = excerpt_cut(text, bytes.size(), zf);
    const std::array<char16_t, 256> &table = shown_bytes();
    out.resize(cut.length);
    QChar *d = out.data();
    for (qsizetype i = 0; i < cut.length; ++i)
        d[i] = QChar(table[text[cut.start + i]]);
}

// The captions of each block's members, made once: a row whose caption is
// already the one wanted (the last search's row there) is left as it is.
const QStringList &captions_of(const Search_Block *block)
{
    static const std::map<const Search_Block *, QStringList> made = [] {
        std::map<const Search_Block *, QStringList> captions;
        for (const Kind_Block &k : k_blocks) {
            QStringList &c = captions[k.block];
            if (c.isEmpty())
                for (const Search_Member &m : k.block->members)
                    c << QString::fromLatin1(m.caption);
        }
        return captions;
    }();
    return made.at(block);
}

// Assigning a text shared by every search's rows costs two atomic counts
// on storage far apart; the same text already there is left.
void keep(QString &to, const QString &from)
{
    if (to.constData() != from.constData() || to.size() != from.size())
        to = from;
}

// A record spans many lines of the processor's cache and a search reads a
// few members of each, which the processor does not foresee: the members of
// a record further on are asked for while this one is searched.
constexpr int k_read_ahead = 16;

} // namespace

QString Text_Find(const QString &s, const QString &orig, int zf)
{
    Q_UNUSED(s);
    QString out;
    excerpt_into(out, QStringView(orig), zf);
    return out;
}

QList<Search_Hit> Search_Records(const QList<Item_Rec> &records, int rec_last, const QString &kind,
                                 const QString &find_text)
{
    // Tens of thousands of rows are made again at every search: made in
    // the storage of the last search's rows, which the caller has let go by
    // then, they take no memory anew.
    QList<Search_Hit> &hits = G_Search_Rows;
    if (!hits.isDetached())
        hits = QList<Search_Hit>();
    qsizetype found = 0;
    const Search_Block *block = Search_Block_Of(kind);
    if (!block) {
        hits.clear();
        return hits;
    }
    const int last = qMin(rec_last, int(records.size()) - 1);
    const qsizetype members = block->members.size();
    Plain_Text_Cache::Collection &plain_texts =
        Record_Plain_Texts().collection(kind, qsizetype(std::max(0, last + 1)) * members);
    const QStringList &captions = captions_of(block);
    const Folded_Search folded(find_text);
    const Item_Rec *const recs = records.constData();
    for (int i = 0; i <= last; ++i) {
        const Item_Rec &rec = recs[i];
        if (i + k_read_ahead <= last) {
            const Item_Rec &ahead = recs[i + k_read_ahead];
            __builtin_prefetch(&ahead.Flags);
            for (const Search_Member &m : block->members)
                __builtin_prefetch(&ahead.Fields[size_t(m.field)]);
        }
        if (!rec.Is_Live())
            continue;
        for (qsizetype k = 0; k < members; ++k) {
            const Search_Member &m = block->members[k];
            const QString &member = rec.Fields[size_t(m.field)];
            if (member.isEmpty())
                continue;
            // The plain text, paragraphs as CR LF, so positions count as the
            // rich-text box counts them; searched as the code page's bytes
            // unless it holds a character the code page lacks.
            const Plain_Text_Cache::Text text = plain_texts.text(i * members + k, member);
            qsizetype at;
            if (text.inBytes())
                at = folded.indexIn(text.bytes());
            else
                at = text.chars().indexOf(find_text, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            if (found == hits.size())
                hits.emplace_back();
            Search_Hit &h = hits[found++];
            h.record = i;
            if (block->title_second < 0)
                keep(h.title, rec.Fields[size_t(block->title_field)]);
            else
                h.title = Search_Title(*block, rec);
            keep(h.caption, captions[k]);
            if (text.inBytes())
                excerpt_into(h.excerpt, text.bytes(), int(at));
            else
                excerpt_into(h.excerpt, text.chars(), int(at));
        }
    }
    hits.resize(found);
    return hits;
}
