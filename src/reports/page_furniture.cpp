// The page furniture of every report: header, footer, border and the
// heading fit, on a percent-scaled target and, for the rich-text pages, on a
// target scaled in twips.

#include "dressing/picture_stores.h"
#include "platform/page_target.h"
#include "reports/preview.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QDate>
#include <algorithm>
#include <QLocale>

namespace {

constexpr quint32 k_red = 255;
constexpr quint32 k_white = 0xFFFFFF;

// The date reads the same whatever the user's language.
QString report_date()
{
    return QLocale(QLocale::English, QLocale::UnitedKingdom)
        .toString(QDate::currentDate(), QStringLiteral("dd-MMM-yy"));
}

bool framed_kind()
{
    return G_Report_Kind == QLatin1String("Individual") || G_Report_Kind == QLatin1String("CAT");
}

void heading_font(Page_Target &X)
{
    X.Set_FontName(G_Report_Font);
    X.Set_FontSize(G_Report_Size);
    X.Set_FontItalic(G_Report_Italic);
    X.Set_FontBold(G_Report_Bold);
}

void label_font(Page_Target &X, bool bold)
{
    X.Set_FontName(G_Label_Font);
    X.Set_FontSize(G_Label_Size);
    X.Set_FontBold(bold);
}

// The header in units of W across and H down (1 and 1 on the percent page).
void header(Page_Target &X, int orientation, const QString &title, const QString &sub, double W,
            double H, bool twips)
{
    const bool portrait = orientation == 1;
    const double lx = portrait ? 47 : 48, lw = portrait ? 7 : 5;
    // The emblem's white ground lets the page show through, so "Presents"
    // under it stays legible.
    X.PaintPicture(Store_Start::IL(QStringLiteral("TavroW")), lx * W, -1 * H, lw * W, 5 * H,
                   Rop::Src_And);

    // The whole font is set, never taken from what the page or the page
    // before left: a page draws alike first or after any other.
    X.Set_FontName(G_Label_Font);
    X.Set_FontItalic(G_Label_Italic);
    X.Set_FontSize(G_Label_Size * 0.8 * G_Scale_Y);
    X.Set_FontBold(false);
    X.Set_ForeColor(0);
    const QString presents = G_Prog_Name + QStringLiteral(" Presents");
    X.Set_CurrentX((100 * W - X.TextWidth(presents)) / 2);
    X.Set_CurrentY(3 * H);
    const double h = X.TextHeight(QStringLiteral("Presents"));
    X.Print(presents, true);

    const QString date = report_date();
    constexpr double date_y = 7.5;
    const double date_x = 100 * W - X.TextWidth(date) - 9 * W;
    X.Set_CurrentX(date_x);
    X.Set_CurrentY(date_y * H);
    X.Set_FontSize(G_Label_Size * G_Scale_Y);
    X.Print(date, false);

    const double sub_y = (portrait ? 7.5 : 9.5) * H;
    const double rule_y = (portrait ? 10 : 12) * H;
    heading_font(X);
    if (twips && G_Report_Size > 28)
        X.Set_FontSize(28);
    X.Set_ForeColor(G_Report_Col);
    double y = h + 3 * H;
    if (!portrait)
        y = twips ? h + 2.5 * H : (sub.trimmed().isEmpty() ? h + 3.5 : h + 3);
    // The title's line ends above the sub-heading (above the rule when there
    // is none, and above the date where it reaches over it): a large title
    // is set smaller rather than run its descenders into the line below.
    const auto bottom_room = [&] {
        double room = sub.trimmed().isEmpty() ? rule_y : sub_y;
        if ((100 * W + X.TextWidth(title)) / 2 > date_x)
            room = std::min(room, date_y * H);
        return room;
    };
    constexpr double k_smallest = 8;
    while (y + X.TextHeight(title) > bottom_room() && X.FontSize() > k_smallest)
        X.Set_FontSize(std::max(k_smallest, X.FontSize() - 0.5));
    X.Set_CurrentX((100 * W - X.TextWidth(title)) / 2);
    X.Set_CurrentY(y);
    X.Print(title, false);

    X.Set_ForeColor(0);
    label_font(X, false);
    X.Set_CurrentX((100 * W - X.TextWidth(sub)) / 2);
    X.Set_CurrentY(sub_y);
    X.Print(sub, false);

    if (portrait)
        X.Fill_Box(1 * W, 10 * H, 98 * W, 10.1 * H, k_red);
    else
        X.Fill_Box(1 * W, 12 * H, 98 * W, 12.2 * H, k_red);
}

} // namespace

void Preview::Header_Print(Page_Target &X, const int &Orientation, const QString &Cap_Title,
                           const QString &Estring)
{
    header(X, Orientation, Cap_Title, Estring, 1, 1, false);
}

void Preview::Header_Print2(Page_Target &X, const int &Orientation, const QString &Cap_Title,
                            const QString &Estring)
{
    header(X, Orientation, Cap_Title, Estring, G_Page_W / 100.0, G_Page_H / 100.0, true);
}

void Preview::Footer_Print(Page_Target &X, const int &Orientation, const int &Page)
{
    Q_UNUSED(Orientation);
    X.Fill_Box(1, 96.8, 98, 97, k_red);
    label_font(X, false);
    X.Set_ForeColor(0);
    const QString text = QStringLiteral("Page ") + QString::number(Page);
    X.Set_CurrentY(97.5);
    X.Set_CurrentX((100 - X.TextWidth(text)) / 2);
    X.Print(text, true);
}

void Preview::Footer_Print2(Page_Target &X, const int &Orientation, const int &Page)
{
    const double W = G_Page_W / 100.0, H = G_Page_H / 100.0;
    const bool portrait = Orientation == 1;
    X.Fill_Box(1 * W, 97 * H, 98 * W, (portrait ? 97.1 : 97.2) * H, k_red);
    label_font(X, true);
    X.Set_ForeColor(0);
    const QString text = QStringLiteral("Page ") + QString::number(Page);
    X.Set_CurrentY((portrait ? 97.5 : 97) * H);
    X.Set_CurrentX((100 * W - X.TextWidth(text)) / 2);
    X.Print(text, true);
}

void Preview::Border_Page(Page_Target &Pic)
{
    Pic.Set_DrawWidth(1);
    Pic.Fill_Box(0, 0, 100, 100, k_white);
    if (G_With_Back && framed_kind())
        Pic.PaintPicture(Store_DG::Image1(G_Back_Design), 0.7, 0.7, 98, 99);
    Pic.Box(0.3, 0.3, 99, 99.4, 0);
    Pic.Box(0.6, 0.6, 98.6, 99.1, 0);
    if (G_Page_No == 1 && framed_kind()) {
        Pic.Fill_Box(6, 42, 94, 94, k_white);
        Pic.Box(6, 42, 94, 94, 0);
        Pic.Box(6.3, 42.2, 93.7, 93.8, 0);
    }
}

QString Preview::Shorten(Page_Target &Pic, const QString &R)
{
    heading_font(Pic);
    // Six points is as small as a heading goes; a longer one runs wide.
    constexpr double k_smallest = 6;
    while (Pic.TextWidth(R) > 80 && Pic.FontSize() > k_smallest)
        Pic.Set_FontSize(std::max(k_smallest, Pic.FontSize() * 0.95));
    return R;
}
