#include "printtools/text_search.h"

#include "platform/cp1252.h"
#include "platform/folded_search.h"
#include "platform/plain_text_cache.h"
#include "store/state/store_state.h"

#include <algorithm>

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

QString excerpt_of(QStringView text, int zf)
{
    const Cut cut = excerpt_cut(text.utf16(), text.size(), zf);
    QString out(cut.length, Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < cut.length; ++i)
        d[i] = shown(text.utf16()[cut.start + i]);
    return out;
}

// Only the excerpt of a text held as bytes is decoded.
QString excerpt_of(QByteArrayView bytes, int zf)
{
    const auto *text = reinterpret_cast<const unsigned char *>(bytes.data());
    const Cut cut = excerpt_cut(text, bytes.size(), zf);
    QString out(cut.length, Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < cut.length; ++i)
        d[i] = shown(cp1252::byte_to_unicode(text[cut.start + i]));
    return out;
}

} // namespace

QString Text_Find(const QString &s, const QString &orig, int zf)
{
    Q_UNUSED(s);
    return excerpt_of(QStringView(orig), zf);
}

QList<Search_Hit> Search_Records(const QList<Item_Rec> &records, int rec_last, const QString &kind,
                                 const QString &find_text)
{
    QList<Search_Hit> hits;
    const Search_Block *block = Search_Block_Of(kind);
    if (!block)
        return hits;
    const int last = qMin(rec_last, int(records.size()) - 1);
    const qsizetype members = block->members.size();
    Plain_Text_Cache::Collection &plain_texts =
        Record_Plain_Texts().collection(kind, qsizetype(std::max(0, last + 1)) * members);
    // Made once, shared by every hit.
    QStringList captions;
    for (const Search_Member &m : block->members)
        captions << QString::fromLatin1(m.caption);
    const Folded_Search folded(find_text);
    for (int i = 0; i <= last; ++i) {
        const Item_Rec &rec = records[i];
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
            const Plain_Text_Cache::Text &text = plain_texts.text(i * members + k, member);
            QString excerpt;
            if (text.inBytes()) {
                const qsizetype at = folded.indexIn(text.bytes());
                if (at < 0)
                    continue;
                excerpt = excerpt_of(text.bytes(), int(at));
            } else {
                const qsizetype at = text.chars().indexOf(find_text, 0, Qt::CaseInsensitive);
                if (at < 0)
                    continue;
                excerpt = excerpt_of(text.chars(), int(at));
            }
            hits.append({i, Search_Title(*block, rec), captions[k], std::move(excerpt)});
        }
    }
    return hits;
}
