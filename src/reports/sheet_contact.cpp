// The contact sheet's field block: addresses joined from their five fields,
// the sex and marital-status words and the birth line decoded, everything
// else as stored. Captions keep their long-standing spellings.

#include "reports/sheet_rows.h"

#include "store/contact_rec.h"
#include "store/date_text.h"

namespace {

// Puts one blank between neighbouring parts, empty ones included: "1 High St", "" and "NSW" give
// two blanks before "NSW". The pointers must not be null, and the strings must live until the call
// returns.
QString joined(std::initializer_list<const QString *> parts)
{
    QString out;
    bool first = true;
    for (const QString *p : parts) {
        // Testing a flag and not whether out is empty keeps the separator after an empty first
        // part.
        if (!first)
            out += QLatin1Char(' ');
        out += *p;
        first = false;
    }
    return out;
}

// A birth date that reads as one is shown with a two-digit year.
QString short_date(const QString &text)
{
    QDate d;
    // Text that does not read as a date is handed back as stored, so a free entry still prints.
    if (!Read_Date_Text(text, &d))
        return text;
    // Day and year are padded to two digits: day 7 of 1985 gives "07" and "85". The century is
    // lost, so 1905 and 2005 both end in "05".
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(Month_Abbrev(d.month()))
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

// The row table holds plain function pointers, so each member printed as stored gets a small
// reader of this one signature.
QString phone_h(const Contact_Rec &c)
{
    return c.Phone_Home;
}
QString phone_w(const Contact_Rec &c)
{
    return c.Phone_Work;
}
QString phone_w2(const Contact_Rec &c)
{
    // The further work phones are entries of More, picked by a Contact_More index, while the first
    // has a member of its own.
    return c.More[Contact_More::Phone_Work2];
}
QString phone_w3(const Contact_Rec &c)
{
    return c.More[Contact_More::Phone_Work3];
}
QString fax(const Contact_Rec &c)
{
    return c.Fax;
}
QString organisation(const Contact_Rec &c)
{
    return c.Organisation;
}
QString web(const Contact_Rec &c)
{
    return c.Web_Site;
}
QString email(const Contact_Rec &c)
{
    return c.Email;
}
QString bsb(const Contact_Rec &c)
{
    return c.Bank_BSB;
}
QString account(const Contact_Rec &c)
{
    return c.Bank_Account;
}
QString abn(const Contact_Rec &c)
{
    return c.More[Contact_More::Abn];
}

// Sheet_X stops 16 (87) and 17 (40) close some of the left cells early.
constexpr Sheet_Columns k_short{1, 2, 17};
// The value runs from stop 2 (27) to 87, a width of 60 against the 13 of k_short.
constexpr Sheet_Columns k_to_87{1, 2, 16};

// The initialisers go by position: caption, reader, columns, dy and, for the web site alone, a
// limit of two lines, which the step from 25 to 28 leaves room for.
constexpr Contact_Sheet_Row k_rows[] = {
    {"Street Address", Contact_Street_Text, k_sheet_full, 0},
    {"Mailing Address", Contact_Mailing_Text, k_sheet_full, 3},
    {"Phone H", phone_h, k_short, 6},
    {"Phone W", phone_w, {3, 4, 5}, 6},
    {"Phone W2", phone_w2, k_short, 9},
    {"Phone W3", phone_w3, {3, 4, 5}, 9},
    {"FAX", fax, k_short, 12},
    {"Organisation", organisation, k_sheet_left, 15},
    {"Sex", Contact_Sex_Text, k_short, 18},
    {"Mar. Status", Contact_Marital_Text, {3, 4, 5}, 18},
    {"Born", Contact_Born_Text, k_to_87, 22},
    {"Interenet", web, k_sheet_full, 25, 2},
    {"e-mail", email, k_sheet_full, 28},
    {"BSP", bsb, k_to_87, 31},
    {"Bank Account", account, {3, 4, 5}, 31},
    {"ABN", abn, k_to_87, 34},
};

} // namespace

std::span<const Contact_Sheet_Row> Contact_Sheet_Rows()
{
    return k_rows;
}

QString Contact_Sheet_Title(const Contact_Rec &c)
{
    // Names made only of blanks count as missing, so the organisation stands in only when both are
    // blank.
    if (Trim_Blanks(c.First_Name).isEmpty() && Trim_Blanks(c.Surname).isEmpty())
        return c.Organisation;
    // The parts are not trimmed here, so an empty Contact_Title leaves a leading blank.
    return c.Contact_Title + QLatin1Char(' ') + c.First_Name + QLatin1Char(' ') + c.Surname;
}

QString Contact_Sex_Text(const Contact_Rec &c)
{
    // Only -1 counts as set; a 1 would be passed over. With both flags set, "Male" wins because it
    // is tested first.
    if (c.Is_Male == -1)
        return QStringLiteral("Male");
    if (c.Is_Female == -1)
        return QStringLiteral("Female");
    return QStringLiteral("Unkown");
}

QString Contact_Marital_Text(const Contact_Rec &c)
{
    // Each set flag overrides the one before: married wins over all.
    QString word = QStringLiteral("Unknown");
    if (c.Is_Single == -1)
        word = QStringLiteral("Single");
    if (c.Is_Divorced == -1)
        word = QStringLiteral("Divorced");
    if (c.Is_Widowed == -1)
        word = QStringLiteral("Widowed");
    // This test has to stay last to keep its precedence. For example, Is_Divorced and Is_Widowed
    // both at -1 give "Widowed", and Is_Married at -1 replaces that too.
    if (c.Is_Married == -1)
        word = QStringLiteral("Married");
    return word;
}

QString Contact_Born_Text(const Contact_Rec &c)
{
    QString text = c.Birth_Place;
    // Date and time are added independently, each with its own lead-in: "Perth" with only the time
    // "06:30" gives "Perth , at 06:30".
    if (!c.Birth_Date.isEmpty())
        text += QStringLiteral(" on the ") + short_date(c.Birth_Date);
    if (!c.Birth_Time.isEmpty())
        text += QStringLiteral(" , at ") + c.Birth_Time;
    return text;
}

QString Contact_Street_Text(const Contact_Rec &c)
{
    // The order is street, city, state, post code, country, although city, post code and country
    // come from More.
    return joined({&c.Street_Address, &c.More[Contact_More::Street_City], &c.Street_State,
                   &c.More[Contact_More::Street_Post_Code], &c.More[Contact_More::Street_Country]});
}

QString Contact_Mailing_Text(const Contact_Rec &c)
{
    return joined({&c.Mail_Address, &c.More[Contact_More::Mail_City], &c.Mail_State,
                   &c.More[Contact_More::Mail_Post_Code], &c.More[Contact_More::Mail_Country]});
}
