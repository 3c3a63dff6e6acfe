/*
 * Adds a cover, a jacket and an edition mark to the five-picture form, with two web look-ups and
 * an inventory report. The picture numbers in cover_picture_ and jacket_picture_ are the state of
 * two marks: showing a record sets them, clicks change them, and storing turns them back into a
 * letter and a flag. On a save, Check_Screen runs first and leaves its verdict on the title in
 * title_refused_, which Store_Kind_Fields then reads. A cover click also writes straight into the
 * current record, while the other two marks wait for the next save.
 */
#include "collections/book.h"

#include "collections/kinds/kind_definition.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "platform/form_controls.h"
#include "shell/report_requests.h"
#include "shell/web_site.h"
#include "store/book_listing.h"
#include "store/kind_slots.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int k_title = 0; // Text1(0), Book_Field::Title
constexpr int k_year = 4;  // Text1(4), Book_Field::Year

// These numbers serve as stored state as well as picture choice: Store_Kind_Fields compares them
// to decide what goes into the record, so each meaning needs its own number.
constexpr int k_jacket_not_held = 11;
constexpr int k_jacket_held_dark = 12;
constexpr int k_jacket_held_light = 13;
constexpr int k_hardcover = 15;
constexpr int k_soft_cover = 16;
constexpr int k_paperback = 17;

const QString k_browser_message =
    QStringLiteral("This function may not work if no default web browser is set up");

// A year is a whole number, whatever the locale: blanks around it, an
// optional sign, ASCII digits.
bool is_year(const QString &text)
{
    // The anchors make the whole trimmed text count: " 1994 " and "-44" pass, while "c1994", "19
    // 94" and an empty text fail. Callers test for a blank year themselves before asking.
    static const QRegularExpression year(QStringLiteral("^[+-]?[0-9]+$"));
    return year.match(text.trimmed()).hasMatch();
}

// A closed book seen from the front: the board colour tells the cover, a
// wrapped band the jacket.
QImage draw_book(QColor board, QColor spine, bool thin, bool jacket, QColor jacket_colour)
{
    // The canvas is 64 by 64. A thick body ends at x 52 and y 58, so the pages, moved by 4 and 3,
    // end at 56 and 61 and still fit.
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = thin ? QRectF(16, 8, 34, 48) : QRectF(12, 6, 40, 52);
    // The pages' edge.
    p.setPen(QPen(QColor(120, 110, 90), 1));
    // The pages are the same rectangle moved right and down and are painted first, so that the
    // board then covers all but a strip along two edges.
    p.setBrush(QColor(250, 245, 225));
    p.drawRect(body.adjusted(4, 3, 4, 3));
    p.setPen(QPen(QColor(40, 30, 20), thin ? 1.5 : 2.5));
    p.setBrush(board);
    p.drawRoundedRect(body, thin ? 1 : 3, thin ? 1 : 3);
    p.setBrush(spine);
    p.drawRect(QRectF(body.left(), body.top(), thin ? 4 : 7, body.height()));
    if (jacket) {
        p.setPen(Qt::NoPen);
        p.setBrush(jacket_colour);
        // On a thick book the band starts at x 20 and is 40 - 8 = 32 wide, which ends it exactly
        // at the board's right edge, 52.
        p.drawRect(QRectF(body.left() + 8, body.top() + 10, body.width() - 8, 14));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawRect(QRectF(body.left() + 12, body.top() + 15, body.width() - 16, 4));
    } else {
        p.setPen(QPen(QColor(255, 255, 255, 160), 2));
        p.drawLine(QPointF(body.left() + 12, body.top() + 16),
                   QPointF(body.right() - 5, body.top() + 16));
    }
    return img;
}

} // namespace

// Each call draws a new image, so nothing is cached. A number outside the six marks gives a null
// QImage.
QImage Book::IL(int number)
{
    switch (number) {
    case k_jacket_not_held:
        return draw_book(QColor(150, 150, 150), QColor(110, 110, 110), false, false, {});
    case k_jacket_held_dark:
        return draw_book(QColor(40, 60, 110), QColor(20, 35, 80), false, true,
                         QColor(240, 200, 60));
    case k_jacket_held_light:
        return draw_book(QColor(40, 60, 110), QColor(20, 35, 80), false, true, QColor(200, 40, 40));
    case k_hardcover:
        return draw_book(QColor(120, 30, 30), QColor(80, 15, 15), false, false, {});
    case k_soft_cover:
        return draw_book(QColor(60, 130, 90), QColor(40, 95, 65), true, false, {});
    case k_paperback:
        return draw_book(QColor(230, 180, 70), QColor(190, 140, 40), true, false, {});
    default:
        return {};
    }
}

// Each mark is made together with its caption. The show_ calls that set the first state have to
// follow, because they write to those widgets without testing the pointers.
Book::Book(const Kind_Definition &kind, QWidget *parent) : Five_Picture_Form(kind, parent)
{
    // Made directly and not through Add_Edit_Icon, so it is not in the base form's icon table.
    // Form_Load therefore does not put the pick-list face over the mark, and Image(6) does not
    // return it.
    image6_ = new ImageBox(Client());
    image6_->setObjectName(QStringLiteral("Image6"));
    Place(image6_, 18105, 2700, 420, 420);
    connect(image6_, &ImageBox::MouseUp, this, [this] { Image6_Click(); });
    uc1_ = Add_Label(QStringLiteral("UC"), 1, QStringLiteral("Jacket NOT Held"), 17640, 3180);
    centre_caption(uc1_, 17640, 3180, 1500, 648);

    edition_ = new ZELToggle(Client());
    edition_->setObjectName(QStringLiteral("ZELToggle1"));
    edition_->setProperty("Index", 5);
    edition_->Set_Stretch(true);
    // Without focus, a click on the toggle leaves the cursor in its text box and sets off no
    // Text1_LostFocus check.
    edition_->setFocusPolicy(Qt::NoFocus);
    Place(edition_, 18096, 4128, 420, 420);
    connect(edition_, &ZELToggle::Click, this, [this] { Edition_Click(); });
    edition_caption_ =
        Add_Label(QStringLiteral("ZelLabel1"), 20, QStringLiteral("Normal Edition"), 17640, 4620);
    centre_caption(edition_caption_, 17640, 4620, 1440, 804);

    image2_ = new ImageBox(Client());
    image2_->setObjectName(QStringLiteral("Image2"));
    Place(image2_, 18168, 5736, 432, 468);
    connect(image2_, &ImageBox::MouseUp, this, [this] { Image2_Click(); });
    uc0_ = Add_Label(QStringLiteral("UC"), 0, QStringLiteral("Paperback"), 17580, 6240);
    centre_caption(uc0_, 17580, 6240, 1452, 648);

    // A new form starts with no jacket and a paperback, the same values as the member
    // initialisers, until a record is shown.
    show_jacket(false);
    show_cover(k_paperback);

    // Menu_Item gives null when the kind's menu has no such entry, so each look-up is wired only
    // if its item exists.
    if (QAction *lookup = Menu_Item(QStringLiteral("mnu_NU"))) {
        lookup->setText(QStringLiteral("Find this ISBN on the internet (%1)")
                            .arg(QLatin1String(k_isbn_lookup_name)));
        lookup->setEnabled(true);
        connect(lookup, &QAction::triggered, this, [this] { Find_ISBN(); });
    }
    if (QAction *search = Menu_Item(QStringLiteral("mnu_Congress"))) {
        search->setEnabled(true);
        connect(search, &QAction::triggered, this, [this] { Search_Catalogue(); });
    }
    if (QAction *current = Menu_Item(QStringLiteral("mnu_CurrentT")))
        current->setText(QStringLiteral("Selected Transactions"));
}

// Add_Label makes a label that sizes itself to its text. That is turned off here, or the fixed box
// needed for centring would not hold.
void Book::centre_caption(ZelLabel *label, int left, int top, int width, int height)
{
    // A mark's caption is centred under it in a box of its own.
    label->Set_AutoSize(false);
    label->Set_Alignment(2);
    Place(label, left, top, width, height);
}

// Only 0, the cover caption, and 1, the jacket caption, exist; another index gives nullptr.
ZelLabel *Book::UC(int index) const
{
    return index == 0 ? uc0_ : index == 1 ? uc1_ : nullptr;
}

// Changes the screen and cover_picture_ but not the record. A number other than hardcover or soft
// cover is captioned as a paperback.
void Book::show_cover(int picture)
{
    cover_picture_ = picture;
    image2_->Set_Picture(IL(picture));
    uc0_->Set_Caption(picture == k_hardcover    ? QStringLiteral("Hardcover")
                      : picture == k_soft_cover ? QStringLiteral("Soft cover")
                                                : QStringLiteral("Paperback"));
}

// The held picture depends on G_Schema at the moment of the call: scheme 8 gives picture 12,
// scheme 7 gives 13. Code that asks whether a jacket is held must therefore compare with
// k_jacket_not_held, as both others mean yes.
void Book::show_jacket(bool held)
{
    jacket_picture_ =
        held ? (G_Schema > 7 ? k_jacket_held_dark : k_jacket_held_light) : k_jacket_not_held;
    image6_->Set_Picture(IL(jacket_picture_));
    uc1_->Set_Caption(held ? QStringLiteral("Jacket Held") : QStringLiteral("Jacket NOT Held"));
}

void Book::show_edition_caption()
{
    edition_caption_->Set_Caption(edition_->Value() != 0 ? QStringLiteral("1st Edition")
                                                         : QStringLiteral("Normal Edition"));
}

// Called by Get_Record after the plain fields. The jacket counts as held only for the exact value
// -1, while any non-zero value means a first edition. A cover letter other than "H" or "S" shows
// as a paperback, and the next accepted save stores it as "P".
void Book::Show_Kind_Fields(const Item_Rec &rec)
{
    Set_Text1_Text(k_title, rec.Fields[Book_Field::Title]);
    Set_Text1_Text(k_year, rec.Fields[Book_Field::Year]);
    edition_->Set_Value(rec.Flags[Book_Flag::First_Edition] != 0 ? 1 : 0);
    show_edition_caption();
    show_jacket(rec.Flags[Book_Flag::Jacket_Held] == -1);
    const QString &cover = rec.Fields[Book_Field::Cover];
    show_cover(cover == QLatin1String("H")   ? k_hardcover
               : cover == QLatin1String("S") ? k_soft_cover
                                             : k_paperback);
}

// Save_Record calls this before it stores anything, and false stops the whole save. With the year
// "19x4" the box is emptied, the message appears and the save is refused; a second save finds a
// blank year, passes, and keeps the year already in the record.
bool Book::Check_Screen()
{
    const QString year = Text1_Text(k_year);
    const bool year_refused = !year.trimmed().isEmpty() && !is_year(year);
    // Emptied before any message, so that leaving the box for it does not
    // judge it again.
    if (year_refused)
        Set_Text1_Text(k_year, QString());
    // An empty title is told and kept out; the rest of the screen is stored.
    title_refused_ = Text1_Text(k_title).trimmed().isEmpty();
    // A blank title does not refuse the save. It only sets title_refused_, so both messages can
    // appear in one check, and the year's focus then wins because it is set last.
    if (title_refused_) {
        Show_Msg(this, QStringLiteral("Please enter the Title"), 0, 1);
        Text1(k_title)->setFocus(Qt::OtherFocusReason);
    }
    // A year that is no number refuses the whole screen: storing the fields
    // before it and not those after would lose what was typed.
    if (year_refused) {
        Show_Msg(this, QStringLiteral("Please enter a valid Year ( e.g: 1994 )"), 0, 1);
        Text1(k_year)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Relies on title_refused_ from the Check_Screen call just before it in the same save. The record
// keeps its old title if the box was blank.
void Book::Store_Kind_Fields(Item_Rec &rec)
{
    if (!title_refused_)
        rec.Fields[Book_Field::Title] = Text1_Text(k_title);
    // An emptied year keeps the stored one.
    if (!Text1_Text(k_year).trimmed().isEmpty())
        rec.Fields[Book_Field::Year] = Text1_Text(k_year);
    // True is written as -1, not 1, because Show_Kind_Fields accepts only -1 as a held jacket.
    rec.Flags[Book_Flag::First_Edition] = edition_->Value() == 0 ? 0 : -1;
    rec.Flags[Book_Flag::Jacket_Held] = jacket_picture_ == k_jacket_not_held ? 0 : -1;
    rec.Fields[Book_Field::Cover] = cover_picture_ == k_hardcover    ? QStringLiteral("H")
                                    : cover_picture_ == k_soft_cover ? QStringLiteral("S")
                                                                     : QStringLiteral("P");
}

// The base form clears first, so the starting values set here are the ones that remain on the
// screen.
void Book::Clear_Kind_Fields()
{
    Five_Picture_Form::Clear_Kind_Fields();
    Set_Text1_Text(k_title, QStringLiteral("None"));
    Set_Text1_Text(k_year, QString::number(QDate::currentDate().year()));
    show_jacket(false);
    uc1_->Set_Caption(QStringLiteral("Jacket Not Held"));
    show_cover(k_soft_cover);
    edition_->Set_Value(0);
    // Focus comes after the title was set to "None": Text1_GotFocus selects that word when the box
    // gains focus, so the first key typed replaces it.
    Text1(k_title)->setFocus(Qt::OtherFocusReason);
}

// The year is selected on every visit, the title only while it still reads "None", so that a real
// title is not overwritten by one key. A box that is not a single line is left alone.
void Book::Text1_GotFocus(int index)
{
    auto *line = qobject_cast<QLineEdit *>(Text1(index));
    if (!line || (index != k_year && !(index == k_title && line->text() == QLatin1String("None"))))
        return;
    // After the click that brought the focus has placed the cursor.
    QTimer::singleShot(0, line, [line] { line->selectAll(); });
}

// Judges the year as soon as the user leaves its box; other boxes go to the base form. Blanks
// alone are reduced to an empty text without a message, since an empty year is allowed.
void Book::Text1_LostFocus(int index)
{
    if (index != k_year) {
        Five_Picture_Form::Text1_LostFocus(index);
        return;
    }
    const QString year = Text1_Text(k_year);
    if (year.trimmed().isEmpty()) {
        if (!year.isEmpty())
            Set_Text1_Text(k_year, QString());
    } else if (!is_year(year)) {
        // Emptied before the message and the return of the focus, so that leaving the box again
        // finds a blank and does not repeat the complaint.
        Set_Text1_Text(k_year, QString());
        Show_Msg(this, QStringLiteral("Please enter a valid Year"), 0, 1);
        Text1(k_year)->setFocus(Qt::OtherFocusReason);
    }
}

// The cycle runs hardcover, soft cover, paperback and back to hardcover.
void Book::Image2_Click()
{
    const int next = cover_picture_ == k_hardcover    ? k_soft_cover
                     : cover_picture_ == k_soft_cover ? k_paperback
                                                      : k_hardcover;
    show_cover(next);
    // With no current record the mark still changes on the screen, and nothing is written.
    if (G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size()) {
        QString &cover = G_Records[G_Cur_Rec].Fields[Book_Field::Cover];
        cover = next == k_hardcover    ? QStringLiteral("H")
                : next == k_soft_cover ? QStringLiteral("S")
                                       : QStringLiteral("P");
    }
}

// Flips the mark only; Store_Kind_Fields derives the flag from the picture at the next save.
void Book::Image6_Click()
{
    show_jacket(jacket_picture_ == k_jacket_not_held);
}

void Book::Edition_Click()
{
    show_edition_caption();
    Pictures().View()->setVisible(true);
}

// An url_opener that has been set takes the address in place of the desktop's browser. False means
// the page did not open, and both callers then show the browser message.
bool Book::open_page(const QUrl &url)
{
    return G_Stand_Ins.url_opener ? G_Stand_Ins.url_opener(url) : QDesktopServices::openUrl(url);
}

// Hyphens and blanks are dropped before the look-up: "978-0 14" is sent as "978014". Without a
// current record the value sent is empty.
void Book::Find_ISBN()
{
    // The stored ISBN: what is typed since the last store is not used.
    QString isbn;
    if (G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size())
        isbn = G_Records[G_Cur_Rec].Fields[Book_Field::Isbn].trimmed();
    QString kept;
    for (const QChar c : isbn)
        if (c != QLatin1Char('-') && c != QLatin1Char(' '))
            kept += c;
    // Encoded, so that a received record cannot reach beyond its own value
    // in the address.
    const QUrl url =
        QUrl::fromEncoded(QByteArray(k_isbn_lookup_page) + QUrl::toPercentEncoding(kept));
    if (!open_page(url))
        Show_MsgL(this, k_browser_message, 0, 1);
}

// Unlike the ISBN look-up, this takes the title from the screen, so an edit not yet stored is
// used.
void Book::Search_Catalogue()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(Text1_Text(k_title).trimmed());
    }
    // Told before the page opens, so that the user knows about the clipboard before the browser
    // comes to the front.
    Show_MsgL(this,
              QStringLiteral("The Title is now loaded into the Clipboard\r\n"
                             "You may paste it if required"),
              1, 1);
    if (!open_page(QUrl::fromEncoded(QByteArray(k_library_catalogue_page))))
        Show_MsgL(this, k_browser_message, 0, 1);
}

void Book::get_set_inv()
{
    // The table is built from the selection as it stands, before an empty selection's negative
    // G_Sel_Last is raised to 0 below. Cells, headings and column positions come from one result
    // and must be handed over together.
    const Report_Table report = Book_Inventory_Table(G_Sel, G_Sel_Last, G_Report_Layout);
    if (G_Sel_Last < 0)
        G_Sel_Last = 0;
    G_Table = report.cells;
    G_Col_Head = report.columns.head;
    G_Col_X = report.columns.x;
    G_Report_Kind = QStringLiteral("Accounts");
    Request_Preview(this);
}
