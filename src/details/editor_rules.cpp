/*
 * Answers the editor's questions that need no window: which mode the hand-over flags select, which
 * texts belong to a code or choice, and how centimetres, percents and mouse positions become twips
 * or character codes. Fixed tables supply the texts, and a title lookup that finds nothing gives
 * an empty string. The conversions that can refuse their input return an empty optional, so a
 * caller has to test before use. The G_Edit flags and one settings entry are only read here.
 */
#include "details/editor_rules.h"

#include "platform/cp1252.h"

#include "platform/settings.h"
#include "platform/values.h"
#include "store/state/details_state.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

struct Kind_Title_Row {
    const char *code;
    const char *title;
};

constexpr Kind_Title_Row k_kind_titles[] = {
    {"A", "The Antiques Vantrel"},
    {"M", "The Map Vantrel"},
    {"R", "The Art Vantrel"},
    {"E", "The Ceramics Vantrel"},
    {"K", "The Carnival Glass Vantrel"},
    {"B", "The Book Vantrel"},
    {"C", "The Coin Vantrel"},
    {"N", "The Currency Vantrel"},
    {"P", "The Photo Album"},
    {"S", "The Stamp Vantrel"},
    {"V", "The Video Vantrel"},
};

// The printed heading's name of each collection.
constexpr Kind_Title_Row k_print_kind_names[] = {
    {"A", "Antiques"}, {"R", "Art"},
    {"B", "Books"},    {"C", "Coins"},
    {"E", "Ceramics"}, {"K", "Carnival Glass"},
    {"M", "Maps"},     {"MY", "My Collection"},
    {"N", "Notes"},    {"P", "Photo"},
    {"S", "Stamps"},   {"V", "Videos"},
};

struct Front_Page_Row {
    const char *file;
    const char *caption;
};

// Row n - 1 belongs to choice n, so the order must stay in step with Front_Page_Choice.
constexpr Front_Page_Row k_front_pages[] = {
    {"IndCat.rtf", "'s Individual Catalog Front Page"},
    {"CompCat.rtf", "'s Comprehensive Catalog Front Page"},
    {"RevCat.rtf", "'s Short Review Catalog Front Page"},
};

} // namespace

// Codes match by exact case. "MY" is answered before the search because it has no row in
// k_kind_titles.
QString Kind_Title(const QString &kind)
{
    if (kind == QLatin1String("MY"))
        return settings::value(QStringLiteral("MyForm"), QStringLiteral("Title"),
                               QStringLiteral("My Collection"));
    for (const Kind_Title_Row &row : k_kind_titles)
        if (kind == QLatin1String(row.code))
            return QString::fromLatin1(row.title);
    return {};
}

QString Print_Kind_Name(const QString &kind)
{
    for (const Kind_Title_Row &row : k_print_kind_names)
        if (kind == QLatin1String(row.code))
            return QString::fromLatin1(row.title);
    return {};
}

QString Print_Heading(const QString &kind, const QString &prog_name)
{
    if (G_Edit_Wish)
        return QStringLiteral("My ") + Print_Kind_Name(kind) + QStringLiteral(" Wish List");
    if (G_Edit_Notes)
        return QStringLiteral("My ") + Print_Kind_Name(kind) + QStringLiteral(" Notes");
    if (G_Edit_Help)
        return prog_name + QStringLiteral(" presents - The Help File -");
    return {};
}

Edit_Mode Edit_Mode_Now()
{
    if (G_Edit_Help)
        return Edit_Mode::Help;
    if (G_Edit_Wish)
        return Edit_Mode::Wish;
    if (G_Edit_Notes)
        return Edit_Mode::Notes;
    if (G_Edit_Quote)
        return Edit_Mode::Quote;
    // Field is told only by the absence of the front-page flag, so it must come after the four
    // modes above; Front is what remains.
    if (!G_Edit_Front)
        return Edit_Mode::Field;
    return Edit_Mode::Front;
}

int Front_Page_Choice(const QString &answer)
{
    if (answer == QLatin1String("1") || answer == QLatin1String("2") ||
        answer == QLatin1String("3"))
        return answer.toInt();
    if (answer == QLatin1String("4"))
        return 0;
    return -1;
}

// choice must be 1 to 3: the 0 and -1 that Front_Page_Choice can also return would index outside
// the table.
QString Front_Page_File(int choice)
{
    return QString::fromLatin1(k_front_pages[choice - 1].file);
}

QString Front_Page_Caption(int choice)
{
    return QString::fromLatin1(k_front_pages[choice - 1].caption);
}

std::optional<int> Cm_To_Twips(const QString &amount)
{
    bool ok = false;
    const double cm = amount.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(cm))
        return std::nullopt;
    // The range is tested on the double, before the cast, because converting a double too large
    // for int is undefined. 56.8 cm gives 32716.8 and passes as 32717; 57 cm gives 32832 and is
    // refused.
    const double twips = std::nearbyint(cm * 576);
    if (twips < std::numeric_limits<qint16>::min() || twips > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return int(Round_Even(cm * 576));
}

int Tab_Twips(int right_margin, double percent)
{
    return int(Round_Even(right_margin / 100.0 * percent));
}

int Tab_Percent_Shown(int stop_twips, int right_margin)
{
    // Keeps a zero margin out of the division; 1 is also what a stop at 0 shows under any positive
    // margin.
    if (right_margin <= 0)
        return 1;
    return int(std::trunc(stop_twips / (right_margin / 100.0))) + 1;
}

// For a left table at 0, 0 that is 1600 wide and 2800 high, a press at 600, 250 falls in column
// 440 / 400 = 1 and row 250 / 100 = 2, which is code (2 + 10) * 4 + 1 = 49.
std::optional<int> Special_Char_Code(bool right_table, const QRect &table, int x, int y)
{
    const int first_column = table.left() + 160;
    if (x < first_column || x >= table.left() + table.width() || y < table.top() ||
        y >= table.top() + table.height())
        return std::nullopt;
    const int column = int(std::floor((x - first_column) / (table.width() / 4.0)));
    const int row = int(std::floor((y - table.top()) / (table.height() / 28.0)));
    // Four codes to a row: the left table runs from 40 to 151 and the right one starts at 152. The
    // right table reaches 255 in row 25, so its last two rows give no value.
    const int code = (row + (right_table ? 38 : 10)) * 4 + column;
    if (column > 3 || code > 255)
        return std::nullopt;
    return code;
}

std::optional<QChar> Special_Char(int code)
{
    if (code < 0 || code > 255)
        return std::nullopt;
    const QChar c(cp1252::byte_to_unicode((unsigned char)code));
    // This also turns away the control codes 0 to 31.
    if (c.category() == QChar::Other_Control)
        return std::nullopt;
    return c;
}

QStringList Font_Family_Names(const QStringList &families)
{
    static const QRegularExpression foundry(QStringLiteral(R"(\s*\[[^\]]*\]\s*$)"));
    QStringList names;
    // Taken by value because the foundry is cut off in place. Of names differing only in case the
    // first spelling stays: "C059 [UKWN]" followed by "c059" leaves "C059".
    for (QString family : families) {
        family.remove(foundry);
        if (!family.isEmpty() && !names.contains(family, Qt::CaseInsensitive))
            names << family;
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}
