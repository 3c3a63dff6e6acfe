/*
 * Turns a collection kind and a toggle number into the captions, record slots and heading words of
 * a report. A lookup finds the kind's entry in k_kinds, then scans that entry's field list for the
 * toggle; the caption and phrase functions all start from this lookup. A null text in the tables
 * stands for words the user chooses, fetched again at each call from the open form or the
 * settings. Option_Report_Sub comes last and joins a finished phrase into the sub-heading. An
 * unknown kind or toggle gives a null pointer or an empty text.
 */
#include "store/report_options.h"

#include "platform/settings.h"
#include "store/state/handovers.h"

#include <array>
#include <iterator>

namespace {

// Rows are found by their toggle number and not by their place, so a list may skip numbers, as
// this one does between 6 and 9. Toggle 2 here works on slot 10 and then slot 7, while toggle 3
// takes the same two slots the other way round.
constexpr Option_Field k_stamp[] = {
    {2, "Value", 10, 7, " Value sorted", "Values containing "},
    {3, "Country", 7, 10, " Country sorted", "Countries containing "},
    {4, "Issue Date", 11, 7, " Issue Date sorted", "Issue Dates containing "},
    {5, "Variety", 14, 7, " Variety sorted", "Varieties containing"},
    {6, "Location", 6, 4, " Location sorted", "Locations containing "},
    {9, "Reference", 0, 7, " Reference sorted", "References containing "},
};
constexpr Option_Field k_coin[] = {
    {2, "Denom.", 10, 7, " Denomination sorted", "Denominations containing "},
    {3, "Country", 7, 10, " Country sorted", "Countries containing "},
    {4, "Mint Date", 11, 7, " Date Minted sorted", "Dates Minted containing "},
    {5, "Variety", 14, 7, " Variety sorted", "Varieties containing "},
    {6, "Location", 6, 4, " Location sorted", "Locations containing "},
    {9, "Reference", 0, 7, " Reference sorted", "References containing "},
};
constexpr Option_Field k_note[] = {
    {2, "Denom.", 10, 7, " Denomination sorted", "Denominations containing "},
    {3, "Country", 7, 10, " Country sorted", "Countries containing "},
    {4, "Issue Date", 11, 7, " Issue Date sorted", "Issue Years containing "},
    {5, "Variety", 14, 7, " Variety sorted", "Varieties containing "},
    {6, "Location", 6, 4, " Location sorted", "Locations containing "},
    {9, "Reference", 0, 7, " Reference sorted", "References containing "},
};
constexpr Option_Field k_art[] = {
    {2, "Title", 7, 9, " Title sorted", "Titles containing "},
    {3, "Artist", 9, 7, " Artist sorted", "Artists containing "},
    {4, "Style", 10, 7, " Style sorted", "Styles containing "},
    {5, "Collection", 11, 7, " Collection sorted", "Collections containing "},
    {6, "Location", 13, 7, " Location sorted", "Locations containing "},
    {9, "Reference", 0, 7, " Reference sorted", "References containing "},
};
// Toggles 3 and 4 have null in all three texts because each text function tests only its own one
// before it falls back to the user's caption. Their slots are fixed all the same: user field 1 is
// slot 9 and user field 2 is slot 10.
constexpr Option_Field k_my[] = {
    {2, "Title", 7, 9, " Title sorted", "Titles containing "},
    {3, nullptr, 9, 7, nullptr, nullptr},
    {4, nullptr, 10, 7, nullptr, nullptr},
    {5, "Collection", 11, 7, " Collection sorted", "Collections containing "},
    {6, "Location", 13, 7, " Location sorted", "Locations containing "},
    {9, "Reference", 0, 7, " Reference sorted", "References containing "},
};
constexpr Option_Field k_book[] = {
    {2, "Title", 7, 3, " Title sorted", "Titles containing "},
    {3, "Author", 3, 7, " Author sorted", "Authors containing "},
    {4, "Publisher", 4, 7, " Publisher sorted", "Publishers containing "},
    {5, "Subject", 5, 7, " Subject sorted", "Subjects containing"},
    {6, "ISBN", 9, 7, " ISBN sorted", "ISBNs containing "},
    {7, "Location", 6, 7, " Location sorted", "Locations containing "},
    {8, "Year Published", 11, 7, " Year Published sorted", "Years Published containing "},
    {9, "Reference", 0, 7, " Reference sorted", "References containing "},
};
// Reference is slot 40 here and slot 26 in the carnival list, but slot 0 in the others, so the
// slot has to be taken from the row and not assumed.
constexpr Option_Field k_ceramics[] = {
    {2, "Artist", 21, 10, " Artist sorted", "Artists containing "},
    {3, "Designer", 7, 10, " Designer sorted", "Designers containing "},
    {4, "Manufacturer", 9, 10, " Manufacturer sorted", "Manufacturers containing "},
    {5, "Body", 24, 10, " Body sorted", "Bodies containing "},
    {6, "Category", 3, 10, " Category sorted", "Categories containing "},
    {7, "Caption", 10, 4, " Caption sorted", "Captions containing "},
    {9, "Reference", 40, 10, " Reference sorted", "References containing "},
};
constexpr Option_Field k_carnival[] = {
    {2, "Creator", 3, 10, " Creator sorted", "Creators containing "},
    {3, "Logo", 4, 10, " Logo sorted", "Logos containing "},
    {4, "Manufacturer", 9, 10, " Manufacturer sorted", "Manufacturers containing "},
    {5, "Function", 20, 10, " Function sorted", "Functions containing "},
    {6, "Pattern", 24, 10, " Pattern sorted", "Patterns containing "},
    {7, "Title", 10, 9, " Title sorted", "Titles containing "},
    {9, "Reference", 26, 10, " Reference sorted", "References containing "},
};
// Kinds A and M share this list, so a change here reaches both. Reference is toggle 7 in it, and a
// lookup of toggle 9 for either kind finds nothing.
constexpr Option_Field k_antiques_maps[] = {
    {2, "Category", 7, 10, " Category sorted", "Categories containing "},
    {3, "Maker", 12, 10, " Maker sorted", "Makers containing "},
    {4, "Caption", 10, 10, " Caption sorted", "Captions containing "},
    {5, "Style", 11, 10, " Style sorted", "Styles containing "},
    {6, "Period", 17, 10, " Period sorted", "Periods containing "},
    {7, "Reference", 0, 10, " Reference sorted", "References containing "},
};
constexpr Option_Field k_photo[] = {
    {2, "Subject", 7, 10, " Subject sorted", "Subjects containing "},
    {3, "Category", 10, 10, " Category sorted", "Categories containing "},
    {4, "Date", 3, 10, " Date sorted", "Dates containing "},
    {9, "Reference", 0, 7, " Reference sorted", "References containing "},
};

// Gives an entry its list and the length of that list from one name, so the two cannot drift apart
// when a row is added. The argument must be a real array, as std::size does not accept a pointer.
#define TAVRO_ROWS(a) a, int(std::size(a))
// The size has to follow the number of entries: one entry too many does not compile, but one too
// few leaves a zeroed entry at the end whose kind is null.
constexpr std::array<Option_Kind, 11> k_kinds = {{
    {"S", "The Stamp Vantrel", TAVRO_ROWS(k_stamp)},
    {"C", "The Coin Vantrel", TAVRO_ROWS(k_coin)},
    {"N", "The Currency Vantrel", TAVRO_ROWS(k_note)},
    {"R", "The Art Vantrel", TAVRO_ROWS(k_art)},
    {"MY", nullptr, TAVRO_ROWS(k_my)},
    {"B", "The Book Vantrel", TAVRO_ROWS(k_book)},
    {"E", "The Ceramics Vantrel", TAVRO_ROWS(k_ceramics)},
    {"K", "The Carnival Glass Vantrel", TAVRO_ROWS(k_carnival)},
    {"A", "The Antiques Vantrel", TAVRO_ROWS(k_antiques_maps)},
    {"M", "The Map Vantrel", TAVRO_ROWS(k_antiques_maps)},
    {"P", "The Photo Album", TAVRO_ROWS(k_photo)},
}};
#undef TAVRO_ROWS

// The free-form caption a user-field toggle (3 or 4) stands for.
QString user_caption(int toggle)
{
    // Any toggle other than 3 ends up as user field 2, so this is only meaningful for the rows
    // whose text is null.
    return My_Field_Caption(toggle == 3 ? 1 : 2);
}

} // namespace

const Option_Kind *Find_Option_Kind(const QString &kind)
{
    // The match is exact and minds the case. The result points into the constant table, so it
    // stays valid for the whole run and is not to be freed.
    for (const Option_Kind &k : k_kinds)
        if (kind == QLatin1String(k.kind))
            return &k;
    return nullptr;
}

const Option_Field *Find_Option_Field(const QString &kind, int toggle)
{
    const Option_Kind *k = Find_Option_Kind(kind);
    if (!k)
        return nullptr;
    // The bound comes from the entry because the lists differ in length: four rows for photos,
    // eight for books.
    for (int i = 0; i < k->field_count; ++i)
        if (k->fields[i].toggle == toggle)
            return &k->fields[i];
    return nullptr;
}

QString My_Field_Caption(int n)
{
    // The open form is asked first, if a handler is set at all. Whether it answered is judged by
    // the optional and not by the text, so an empty label from the form is returned as it is and
    // does not fall through to the settings.
    if (G_Handovers.my_form_caption) {
        const std::optional<QString> shown = G_Handovers.my_form_caption(n);
        if (shown)
            return *shown;
    }
    return settings::value(QStringLiteral("MyForm"), QString::number(n),
                           QStringLiteral("Label ") + QString::number(n));
}

QString My_Collection_Title()
{
    return settings::value(QStringLiteral("MyForm"), QStringLiteral("Title"),
                           QStringLiteral("My Collection"));
}

QString Option_Caption(const QString &kind, int toggle)
{
    const Option_Field *f = Find_Option_Field(kind, toggle);
    if (!f)
        return {};
    // Only a null caption leads to the user's own words, and only the MY list has one.
    return f->caption ? QString::fromLatin1(f->caption) : user_caption(toggle);
}

QString Option_Sort_Phrase(const QString &kind, int toggle)
{
    const Option_Field *f = Find_Option_Field(kind, toggle);
    if (!f)
        return {};
    // The blank in front matches the phrases of the tables, since Option_Report_Sub adds none
    // before a sort phrase. A user field named "Maker" gives " Maker sorted".
    if (!f->sort_phrase)
        return QLatin1Char(' ') + user_caption(toggle) + QStringLiteral(" sorted");
    return QString::fromLatin1(f->sort_phrase);
}

QString Option_Select_Phrase(const QString &kind, int toggle)
{
    const Option_Field *f = Find_Option_Field(kind, toggle);
    if (!f)
        return {};
    // The user's caption is put into the plural by rule, while the tables hold their plurals ready
    // made. "Maker" gives "Makers containing ", with the closing blank.
    return f->select_phrase ? QString::fromLatin1(f->select_phrase)
                            : Plural_Phrase(user_caption(toggle));
}

QString Option_Report_Title(const QString &kind)
{
    const Option_Kind *k = Find_Option_Kind(kind);
    if (!k)
        return {};
    // The null title is tested apart from the unknown kind above: MY gets the title from the
    // settings, an unknown kind gets an empty text.
    return k->title ? QString::fromLatin1(k->title) : My_Collection_Title();
}

QString Plural_Phrase(const QString &caption)
{
    // The last letter is cut off before the new ending goes on: "Category" has 8 characters, the
    // first 7 are kept as "Categor", and the result is "Categories containing ".
    if (caption.endsWith(QLatin1Char('y')))
        return caption.left(caption.size() - 1) + QStringLiteral("ies containing ");
    return caption + QStringLiteral("s containing ");
}

QString Option_Report_Sub(bool select_in, bool current_only, const QString &phrase,
                          const QString &text)
{
    // In sort mode the selection text is ignored. With the phrase " Country sorted" the result is
    // " All Records Country sorted", or " Current Stocks ONLY, Country sorted" for current stock.
    if (!select_in)
        return (current_only ? QStringLiteral(" Current Stocks ONLY,")
                             : QStringLiteral(" All Records")) +
               phrase;
    if (current_only)
        return QStringLiteral("Current Stocks of ") + phrase + QStringLiteral(" - ") + text +
               QStringLiteral(" - ONLY");
    // The phrase is expected to bring its own blank before the dash: "Countries containing " and
    // "FRANCE" give "Countries containing - FRANCE - ONLY -".
    return phrase + QStringLiteral("- ") + text + QStringLiteral(" - ONLY -");
}
