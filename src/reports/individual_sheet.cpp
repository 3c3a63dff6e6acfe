// The individual record sheet: one item (or one contact) whole. A run draws
// from the start every time: the field page with header, title, pictures,
// field block and value block; for some kinds a page of four more pictures;
// a block's pages of its own (a music disc's further tracks); then the
// detail sections gathered in RB and paginated by the rich-text pages. On the canvas the run stops at the page asked for; on the printer
// it prints every page. The kinds' rows are data (sheet_rows.h).

#include "reports/framed_pictures.h"
#include "reports/preview.h"
#include "reports/rich_text_pages.h"
#include "reports/sheet_rows.h"
#include "reports/text_layout.h"

#include "dressing/picture_stores.h"
#include "platform/files.h"
#include "platform/page_target.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_reader.h"
#include "store/contact_rec.h"
#include "store/item_rec.h"
#include "store/kind_slots.h"
#include "store/money_text.h"
#include "store/report_options.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QDir>

namespace {

// Colour of the value block's headings; its heading lambda goes back to 0 (black) after each one.
constexpr quint32 k_red = 255;

// Every group of kinds with its blocks; a new group is one line here.
constexpr std::span<const Item_Sheet_Block> (*k_block_groups[])() = {
    Coin_Sheet_Blocks, Antique_Sheet_Blocks, Ceramic_Sheet_Blocks,
    Book_Sheet_Blocks, Photo_Sheet_Blocks,   Video_Sheet_Blocks,
};

// Compares whole strings and case, so "M" does not match "MY" and "c" does not match "C".
bool one_of(const QString &kind, std::initializer_list<const char *> codes)
{
    for (const char *c : codes)
        if (kind == QLatin1String(c))
            return true;
    return false;
}

// A picture file from its folder and the bare name a record keeps; any other
// name (a path, "..", nothing) draws the placeholder.
QString picture_path(const QString &folder, const QString &name)
{
    // The check must come before the join: QDir::filePath returns an absolute name unchanged,
    // which would leave the record's picture folder.
    if (!Is_Bare_File_Name(name))
        return QString();
    return QDir(folder).filePath(name);
}

// Sets every text attribute the sheet's drawing changes, because the steps before it leave their
// own behind: Ind_Header ends in the heading font and G_Report_Col. Call it before measuring or
// printing body text.
void body_font(Page_Target &X)
{
    X.Set_FontName(G_Label_Font);
    X.Set_FontSize(G_Label_Size);
    X.Set_FontItalic(false);
    X.Set_FontBold(false);
    X.Set_ForeColor(0);
}

} // namespace

// --- data ----------------------------------------------------------------------

QString Trim_Blanks(const QString &s)
{
    // Strips only the space character; tabs and line breaks stay, unlike QString::trimmed. For "
    // ab " from stops at 2 and to at 4, so mid(2, 2) gives "ab". On a string of blanks from meets
    // to and the result is empty.
    int from = 0, to = int(s.size());
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

// Searches the groups in table order and returns the first block whose kind matches exactly, or
// null for a kind without one. The pointer leads into the array behind the group's span, so a
// group function must return storage that outlives the call.
const Item_Sheet_Block *Item_Sheet_Block_Of(const QString &kind)
{
    for (auto group : k_block_groups)
        for (const Item_Sheet_Block &block : group())
            if (kind == QLatin1String(block.kind))
                return &block;
    return nullptr;
}

// Lets the record itself choose the layout: a block may carry a variant function that returns
// another block for this record. A null from it keeps the kind's ordinary block, and a kind with
// no block stays null, which callers must check.
const Item_Sheet_Block *Item_Sheet_Block_For(const QString &kind, const Item_Rec &rec)
{
    const Item_Sheet_Block *block = Item_Sheet_Block_Of(kind);
    if (block && block->variant)
        if (const Item_Sheet_Block *other = block->variant(rec))
            return other;
    return block;
}

// Any code other than a capital "H" or "S", an empty one included, reads as Paperback.
QString Book_Cover_Word(const QString &code)
{
    if (code == QLatin1String("H"))
        return QStringLiteral("Hardcover");
    if (code == QLatin1String("S"))
        return QStringLiteral("Soft cover");
    return QStringLiteral("Paperback");
}

// Only -1 counts as held; a flag of 1 gives the NOT Held wording.
QString Book_Jacket_Word(qint16 flag)
{
    return flag == -1 ? QStringLiteral("Jacket Held") : QStringLiteral("Jacket NOT Held");
}

QString Book_Edition_Word(qint16 flag)
{
    return flag == -1 ? QStringLiteral("1st Edition") : QStringLiteral("Normal Edition");
}

// A type without a word of its own is shown as its number, so 2 prints "2".
QString Video_Medium_Word(qint32 media_type)
{
    switch (media_type) {
    case 0:
        return QStringLiteral("Video");
    case 1:
        return QStringLiteral("DVD");
    case 3:
        return QStringLiteral("Other");
    default:
        return QString::number(media_type);
    }
}

// Turns a row's decoding into the text to print. Most decodings read fixed slots or flags of the
// record and ignore row.field; only Plain_Text and As_Stored use it, both with a range check.
QString Sheet_Row_Value(const Item_Rec &rec, const Item_Sheet_Row &row)
{
    const auto &f = rec.Fields;
    // Any non-zero flag is a Yes here, whereas the hinged, jacket and edition wordings ask for
    // exactly -1.
    const auto yes_no = [](qint16 flag) {
        return flag != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    };
    switch (row.decoding) {
    case Sheet_Decoding::Hinged:
        return rec.Flags[Stamp_Flag::Hinged] == -1 ? QStringLiteral("Hinged")
                                                   : QStringLiteral("Never Hinged");
    case Sheet_Decoding::Size_Line:
        return QStringLiteral("Width/Dia : ") + f[Ceramic_Glass_Field::Width] +
               QStringLiteral("     Height : ") + f[Ceramic_Glass_Field::Height] +
               QStringLiteral("     Depth : ") + f[Ceramic_Glass_Field::Depth];
    // The slot holds rich text, so its markup is removed before the value is printed on a labelled
    // row.
    case Sheet_Decoding::Plain_Text:
        return row.field >= 0 && row.field < int(f.size()) ? rtf::plainText(f[size_t(row.field)])
                                                           : QString();
    case Sheet_Decoding::Jacket:
        return Book_Jacket_Word(rec.Flags[Book_Flag::Jacket_Held]);
    case Sheet_Decoding::Cover:
        return Book_Cover_Word(f[Book_Field::Cover]);
    case Sheet_Decoding::Edition:
        return Book_Edition_Word(rec.Flags[Book_Flag::First_Edition]);
    case Sheet_Decoding::Medium:
        return Video_Medium_Word(rec.Media_Type());
    case Sheet_Decoding::Colour:
        return yes_no(rec.Flags[Video_Flag::Colour]);
    case Sheet_Decoding::Shortlist:
        return yes_no(rec.Flags[Video_Flag::Shortlist]);
    case Sheet_Decoding::Video_No:
        return QString::number(rec.Video_No());
    case Sheet_Decoding::Music:
        return QStringLiteral("Music");
    case Sheet_Decoding::Nothing:
        return QString();
    case Sheet_Decoding::As_Stored:
        break;
    }
    // As_Stored leaves the switch and arrives here. A negative or too large field yields an empty
    // value instead of an access outside the record.
    if (row.field < 0 || row.field >= int(f.size()))
        return QString();
    return f[size_t(row.field)];
}

// A positive user number takes the caption the user gave that field; zero or below uses the fixed
// caption of the row table.
QString Sheet_Row_Caption(const Item_Sheet_Row &row)
{
    return row.user > 0 ? My_Field_Caption(row.user) : QString::fromLatin1(row.caption);
}

// A user-defined field whose caption is blank is left out, whatever its value. The rating slot is
// read for every kind, but the answer counts only for rows whose condition asks for it; an Always
// row ignores it.
bool Sheet_Row_Shown(const Item_Rec &rec, const Item_Sheet_Row &row)
{
    if (row.user > 0 && Trim_Blanks(My_Field_Caption(row.user)).isEmpty())
        return false;
    // Compared as stored: "delete" is a row of stars to the sheet.
    const QString &rating = rec.Fields[Video_Field::Rating];
    // The two rating conditions are exact opposites, so of two rows sharing a place, one for each
    // condition, exactly one is drawn.
    const bool word = rating == QLatin1String("Delete") || rating == QLatin1String("Re-Record");
    switch (row.when) {
    case Sheet_Row_When::Rating_Word:
        return word;
    case Sheet_Row_When::Not_Rating_Word:
        return !word;
    case Sheet_Row_When::Always:
        break;
    }
    return true;
}

QString Sheet_Section_Text(const Item_Rec &rec, const Sheet_Section &section)
{
    const auto &f = rec.Fields;
    // A citation takes precedence over the section's field. Books, pages and plates each lie in
    // consecutive slots, so citation 2 gives n = 1 and reads First_Book + 1, First_Page + 1 and
    // First_Plate + 1.
    if (section.citation > 0) {
        // Citations 1 to 3.
        const size_t n = size_t(section.citation) - 1;
        return QStringLiteral("Book : ") + f[Ceramic_Glass_Field::First_Book + n] +
               QLatin1Char('\t') + QStringLiteral("Page : ") +
               f[Ceramic_Glass_Field::First_Page + n] + QStringLiteral("\t\t") +
               QStringLiteral("Plate : ") + f[Ceramic_Glass_Field::First_Plate + n];
    }
    if (section.field < 0 || section.field >= int(f.size()))
        return QString();
    return f[size_t(section.field)];
}

// An unknown kind gets an empty title. Contacts are looked up as "ADR", which sheet passes itself
// rather than relying on the current kind.
QString Sheet_Report_Title(const QString &kind)
{
    static const struct {
        const char *kind;
        const char *title;
    } k_titles[] = {
        {"A", "The Antiques Vantrel : "},
        {"E", "The Ceramics Vantrel : "},
        {"K", "The Carnival Glass Vantrel : "},
        {"M", "The Map Vantrel : "},
        {"R", "The Art Vantrel : "},
        {"MY", "My Collection's Vantrel : "},
        {"B", "The Book Vantrel : "},
        {"V", "The Video Vantrel : "},
        {"P", "The Photo Album : "},
        {"C", "The Coin Vantrel : "},
        {"S", "The Stamp Vantrel : "},
        {"N", "The Currency Vantrel : "},
        {"ADR", "My Contacts : "},
    };
    for (const auto &t : k_titles)
        if (kind == QLatin1String(t.kind))
            return QString::fromLatin1(t.title);
    return QString();
}

QString Sheet_Title_Text(const QString &kind, const Item_Rec &rec)
{
    // The slot that names the item, or the two joined by two blanks.
    static constexpr struct {
        const char *kind;
        int first;
        // Stays at -1 for the kinds named by a single slot, and the lookup below tests for a
        // negative value.
        int second = -1;
    } k_titles[] = {
        {"A", Antik_Field::Caption},
        {"E", Ceramic_Field::Caption},
        {"K", Carnival_Field::Title},
        {"M", Map_Field::Caption},
        {"R", Art_Field::Title},
        {"MY", My_Field::Title},
        {"B", Book_Field::Title},
        {"V", Video_Field::Title},
        {"P", Photo_Field::Subject},
        {"C", Coin_Field::Catalog, Coin_Field::Cat_No},
        {"S", Stamp_Field::Catalog, Stamp_Field::Cat_No},
        {"N", Note_Field::Catalog, Note_Field::Cat_No},
    };
    const auto &f = rec.Fields;
    // For kind "C" with the slots "X" and "12" the title is "X  12". The two blanks are added even
    // when one slot is empty.
    for (const auto &t : k_titles)
        if (kind == QLatin1String(t.kind))
            return t.second < 0 ? f[size_t(t.first)]
                                : f[size_t(t.first)] + QStringLiteral("  ") + f[size_t(t.second)];
    return QString();
}

// Returns slots and boxes, not file names: the caller reads each name from the record's Fields. A
// box is its centre, then width and height, in percent of the page.
QList<Sheet_Picture> First_Page_Pictures(const QString &kind, const Item_Rec &rec)
{
    constexpr int k_front = Item_Field::Main_Pic;
    constexpr int k_back = Item_Field::Back_Pic;
    // The single picture needs a front name of more than four characters and a back name of fewer
    // than four, both trimmed: "ab.jpg" with an empty back gives one box 70 wide. A back name of
    // exactly four characters already brings the pair, whose boxes span 5 to 45 and 55 to 95
    // across.
    if (kind == QLatin1String("C")) {
        // An obverse alone gets one larger picture; otherwise the pair.
        if (Trim_Blanks(rec.Main_Pic()).size() > 4 && Trim_Blanks(rec.Back_Pic()).size() < 4)
            return {{k_front, 50, 24, 70, 30}};
        return {{k_front, 25, 24, 40, 30}, {k_back, 75, 24, 40, 30}};
    }
    // The two boxes are stacked: 15.5 and 33 are centres of boxes 17 high, so they cover 7 to 24
    // and 24.5 to 41.5 and do not overlap.
    if (kind == QLatin1String("N"))
        return {{k_front, 50, 15.5, 60, 17}, {k_back, 50, 33, 60, 17}};
    if (one_of(kind, {"A", "B", "E", "K", "M", "MY", "P", "R", "S", "V"}))
        return {{k_front, 50, 24, 80, 30}};
    return {};
}

// Decides whether the run has a second page of pictures, which shifts the numbers of all pages
// after it. sheet must ask this with the same record it draws.
bool Has_Picture_Page(const QString &kind, const Item_Rec &rec)
{
    if (!one_of(kind, {"A", "B", "R", "E", "V", "K", "MY"}))
        return false;
    // Starts at 1 because the picture page draws entries 1 to 4 only. One name of four characters
    // or more is enough, counted untrimmed; the page then draws all four boxes, and those without
    // a usable name show the placeholder.
    for (size_t n = 1; n < Item_Field::Five_Pics.size(); ++n)
        if (rec.Fields[size_t(Item_Field::Five_Pics[n])].size() >= 4)
            return true;
    return false;
}

// A grid of two by two boxes, 40 percent each way: centres 25 and 74 cover 5 to 45 and 54 to 94,
// leaving a gap of 9.
QList<Sheet_Picture> Picture_Page_Pictures()
{
    const auto &pics = Item_Field::Five_Pics;
    return {{pics[1], 25, 24, 40, 40},
            {pics[2], 74, 24, 40, 40},
            {pics[3], 25, 74, 40, 40},
            {pics[4], 74, 74, 40, 40}};
}

// A stored 0 means no date and prints as nothing rather than as a formatted day.
QString Sheet_Date_Text(double date)
{
    return date == 0 ? QString() : Format_Date(date);
}

// Unlike a date, a zero amount is not blanked but goes through the format like any other.
QString Sheet_Amount_Text(Money amount)
{
    return Format_Money(amount, "####00.00");
}

// --- drawing -------------------------------------------------------------------

void Preview::Ind_Header(Page_Target &X, double top, const QString &what, const QString &title)
{
    // Both lines hang from top: with the sheet's 46 the "Record from" line prints at 44 and the
    // title at 47.
    X.Set_CurrentX(Sheet_X[1]);
    X.Set_CurrentY(top - 2);
    X.Set_FontName(G_Label_Font);
    X.Set_FontSize(8);
    X.Set_ForeColor(0);
    X.Set_FontBold(false);
    X.Set_FontItalic(G_Label_Italic);
    X.Print(QStringLiteral("Record from ") + what);

    X.Set_ForeColor(G_Report_Col);
    Shorten(X, title); // sets the heading font and fits it
    // The width must be taken after Shorten has chosen the font, or the title would be off centre.
    // It assumes the percent scale: a title 40 wide starts at 30 and ends at 70.
    X.Set_CurrentX((100 - X.TextWidth(title)) / 2);
    X.Set_CurrentY(top + 1);
    X.Print(title);
}

// Appends to RB, in the bold label font, the closing text T of one section and, unless T1 is
// blank, an empty line and the heading T1 of the next. RTB is only a scratch box here and loses
// what it held.
void Preview::TextAdd(const QString &T, const QString &T1)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString text = Trim_Blanks(T1).isEmpty() ? T + crlf : T + crlf + crlf + T1 + crlf;
    RTB->setText(text);
    // An empty selection at the end of the text makes setSelText append instead of replace. The
    // font calls address that selection, so they come after it is placed and before the text goes
    // in.
    RB->setSelStart(int(RB->Text().size()));
    RB->setSelLength(0);
    RB->setSelFontName(G_Label_Font);
    RB->setSelFontSize(G_Label_Size);
    RB->setSelBold(true);
    RB->setSelColor(QColor(0, 0, 0));
    RB->setSelText(RTB->Text());
}

// Appends a section's body. The value is loaded into the scratch box as RTF but only its Text() is
// carried on, so the record's own formatting does not reach RB.
void Preview::TextAdd_1(const QString &T)
{
    RTB->setTextRTF(T);
    RB->setSelStart(int(RB->Text().size()));
    RB->setSelLength(0);
    RB->setSelText(RTB->Text() + QStringLiteral("\r\n"));
}

void Preview::value_block(Page_Target &X, const Item_Rec &rec)
{
    X.Set_FontName(G_Label_Font);
    X.Set_FontSize(G_Label_Size);
    X.Set_FontItalic(false);
    // Slot 12 of Sheet_X holds a height, not a column: it is the top of this block, as slot 6 is
    // the top of the field rows. Sheet_X must be filled before this runs. The lines go down from T
    // + 2 to T + 18 in steps of two.
    const double T = Sheet_X[12];
    const auto heading = [&](const char *text, double y) {
        X.Set_ForeColor(k_red);
        X.Set_FontBold(true);
        X.Set_CurrentX(Sheet_X[1]);
        X.Set_CurrentY(y);
        X.Print(QString::fromLatin1(text));
        X.Set_ForeColor(0);
        X.Set_FontBold(false);
    };
    // The columns are indices into Sheet_X, not positions: {1, 2, 17} puts the caption at
    // Sheet_X[1] and the value at Sheet_X[2], with Sheet_X[17] as the right limit. The value
    // passes through the member Sheet_Text, which the field rows also overwrite.
    const auto row = [&](Sheet_Columns c, double y, const char *caption, const QString &value) {
        Sheet_Text = value;
        Print_Labelled(X, Sheet_X[size_t(c.caption)], Sheet_X[size_t(c.value)],
                       Sheet_X[size_t(c.right)], y, 1, QString::fromLatin1(caption), Sheet_Text);
    };
    // These two only change captions; the record slots printed beside them are the same for every
    // kind.
    const bool graded = one_of(G_Kind, {"C", "N"});
    const bool ceramic = G_Kind == QLatin1String("E");

    heading("Current      ", T + 2);
    row({1, 2, 17}, T + 4, "Date", Sheet_Date_Text(rec.Value_Date()));
    row(k_sheet_right, T + 4, "Value", Sheet_Amount_Text(rec.Current_Value()));
    heading("Historical   ", T + 6);
    row(k_sheet_left, T + 8, "Purchased From", Trim_Blanks(rec.Acquired_From()));
    row(k_sheet_left, T + 10, "Purchased Date", Sheet_Date_Text(rec.Purchase_Date()));
    row(k_sheet_left, T + 12, "Purchased At", Sheet_Amount_Text(rec.Purchase_Price()));
    row(k_sheet_right, T + 8, "Sold To", Trim_Blanks(rec.Disposed_To()));
    row(k_sheet_right, T + 10, "Sold Date", Sheet_Date_Text(rec.Sale_Date()));
    row(k_sheet_right, T + 12, "Sold At", Sheet_Amount_Text(rec.Sale_Price()));
    row(k_sheet_left, T + 14, graded ? "Graded By" : "Apraised By",
        Trim_Blanks(rec.Appraised_By()));
    row(k_sheet_right, T + 14, "Date", Sheet_Date_Text(rec.Appraised_Date()));
    row(k_sheet_left, T + 16, ceramic ? "Authenticated By" : "Certified By",
        Trim_Blanks(rec.Authenticated_By()));
    row(k_sheet_right, T + 16, "Date", Sheet_Date_Text(rec.Certified_Date()));
    row(k_sheet_left, T + 18, "Restored By", Trim_Blanks(rec.Restored_By()));
    row(k_sheet_right, T + 18, "Date", Sheet_Date_Text(rec.Restored_Date()));
    body_font(X);
}

// Reads the record from G_Records again rather than from the copy sheet works on, hence its own
// range check. An index outside the list leaves the block out.
void Preview::PrintCurrent(Page_Target &X)
{
    if (G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size())
        value_block(X, G_Records[G_Cur_Rec]);
}

void Preview::PrintCurrent_2(Page_Target &X, int z)
{
    if (z >= 0 && z < G_Sel.size())
        value_block(X, G_Sel[z]);
}

// Chooses between contact and record by the current kind. With an index outside its list nothing
// is drawn and the target is not even cleared. The -1 tells sheet to take the value block from the
// record on show.
void Preview::ind(Page_Target &X)
{
    if (G_Kind == QLatin1String("ADR")) {
        if (G_Cur_Adr >= 0 && G_Cur_Adr < G_Contacts.size())
            sheet(X, nullptr, &G_Contacts[G_Cur_Adr], -1);
        return;
    }
    if (G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size())
        sheet(X, &G_Records[G_Cur_Rec], nullptr, -1);
}

void Preview::Ind_2(Page_Target &X, int z)
{
    // The catalogue's sheets have no contact branch.
    if (G_Kind != QLatin1String("ADR") && z >= 0 && z < G_Sel.size())
        sheet(X, &G_Sel[z], nullptr, z);
}

// One run over a record (rec) or a contact; z is the selection index of the
// catalogue's twin, -1 for the record on show.
void Preview::sheet(Page_Target &X, const Item_Rec *rec, const Contact_Rec *contact, int z)
{
    // Copies: a redraw from inside the run must not see them change.
    const Item_Rec item = rec ? *rec : Item_Rec();
    const Contact_Rec person = contact ? *contact : Contact_Rec();
    const QString kind = G_Kind;
    const bool printer = X.Is_Printer();
    // True only on the canvas, on the page asked for, and when no count is wanted. With G_Page 2,
    // page 1 is drawn, wiped and followed by page 2, where the run ends. A non-zero G_Count_Pages
    // lets the run pass every stop, so a count reaches the detail sections at the end.
    const auto canvas_stops_at = [&](int page) {
        return !printer && G_Page == page && G_Count_Pages == 0;
    };

    // 1. The target.
    if (!printer) {
        X.Cls();
        X.Set_Size_Twips(G_Page_W, G_Page_H);
    }
    X.Set_DrawWidth(1);
    X.Scale_Percent();

    // 2. Stops, counter, page.
    std::copy(std::begin(k_sheet_x), std::end(k_sheet_x), Sheet_X.begin());
    // The page number is set before every Border_Page call in this run; keep that order when
    // adding a page.
    G_Page_No = 1;
    Border_Page(X);

    // 3. Header.
    X.PaintPicture(Store_Start::IL(QStringLiteral("TavroW")), 47, 1, 6, 5, Rop::Src_And);
    body_font(X);
    const QString presents = QStringLiteral("Tavro Presents");
    X.Set_CurrentX((X.ScaleWidth() - X.TextWidth(presents)) / 2);
    X.Set_CurrentY(5);
    X.Print(presents);

    // 4. Title.
    G_Report_Title = Sheet_Report_Title(contact ? QStringLiteral("ADR") : kind);
    Ind_Header(X, 46, G_Report_Title,
               contact ? Contact_Sheet_Title(person) : Sheet_Title_Text(kind, item));

    // 5. Pictures.
    if (contact) {
        Print_Picture(*this, X, picture_path(G_People_Dir, person.Picture), 50, 24, 80, 30);
    } else {
        // Each kind has its own subfolder of the picture folder, named by the kind's code;
        // contacts use a separate folder.
        const QString folder = QDir(G_Pic_Dir).filePath(kind);
        for (const Sheet_Picture &p : First_Page_Pictures(kind, item))
            Print_Picture(*this, X, picture_path(folder, item.Fields[size_t(p.field)]), p.x, p.y,
                          p.w, p.h);
    }

    // 6, 7. Field block, then the value block (not for videos).
    body_font(X);
    const auto labelled = [&](Sheet_Columns c, double dy, int lines, const char *caption,
                              const QString &value) {
        Print_Labelled(X, Sheet_X[size_t(c.caption)], Sheet_X[size_t(c.value)],
                       Sheet_X[size_t(c.right)], Sheet_X[6] + dy, lines,
                       QString::fromLatin1(caption), value);
    };
    // Null for a contact and for a kind without a layout, so each later use tests it first. The
    // variant is chosen from the same copy the rows are read from.
    const Item_Sheet_Block *block = contact ? nullptr : Item_Sheet_Block_For(kind, item);
    if (contact) {
        for (const Contact_Sheet_Row &row : Contact_Sheet_Rows()) {
            Sheet_Text = row.value(person);
            labelled(row.columns, row.dy, row.lines, row.caption, Sheet_Text);
        }
    } else {
        // The block's own drawing comes first, so the rows are printed on top of it.
        if (block && block->draw)
            block->draw(*this, X, item);
        if (block)
            for (const Item_Sheet_Row &row : block->rows) {
                if (!Sheet_Row_Shown(item, row))
                    continue;
                Sheet_Text = Sheet_Row_Value(item, row);
                // 0 stands for no colour of its own, which works because the body colour is 0 as
                // well.
                if (row.colour != 0)
                    X.Set_ForeColor(row.colour);
                // A size of 0 keeps the body size. A scaled row follows the vertical screen
                // factor: size 10 with G_Scale_Y 1.5 is set as 15.
                if (row.size > 0)
                    X.Set_FontSize(row.size * (row.scaled ? G_Scale_Y : 1.0));
                const Sheet_Columns &c = row.columns;
                Print_Labelled(X, Sheet_X[size_t(c.caption)] + c.caption_dx,
                               Sheet_X[size_t(c.value)] + c.value_dx, Sheet_X[size_t(c.right)],
                               Sheet_X[6] + row.dy, row.lines, Sheet_Row_Caption(row), Sheet_Text);
                // Colour and size go back together if either was changed, so a row's settings
                // never leak into the next row or the value block.
                if (row.colour != 0 || row.size > 0) {
                    X.Set_ForeColor(0);
                    X.Set_FontSize(G_Label_Size);
                }
            }
        // A kind without a layout still gets its value block; only a layout can switch it off.
        if (!block || block->value_block) {
            if (z < 0)
                PrintCurrent(X);
            else
                PrintCurrent_2(X, z);
        }
    }

    // 8. The canvas showing page 1 stops here.
    if (canvas_stops_at(1)) {
        ResizeDisplay_Dis();
        return;
    }

    // 9. The page of four more pictures.
    if (!contact && Has_Picture_Page(kind, item)) {
        // Paper moves to a new sheet, while the canvas is wiped, so it holds only the page drawn
        // last.
        if (printer)
            X.NewPage();
        else
            X.Cls();
        G_Page_No = 2;
        Border_Page(X);
        const QString folder = QDir(G_Pic_Dir).filePath(kind);
        for (const Sheet_Picture &p : Picture_Page_Pictures())
            Print_Picture(*this, X, picture_path(folder, item.Fields[size_t(p.field)]), p.x, p.y,
                          p.w, p.h);
        if (canvas_stops_at(2)) {
            ResizeDisplay_Dis();
            return;
        }
    } else {
        // Without a picture page the pages that follow are numbered from 2, with one from 3, since
        // the loop below counts up before drawing.
        G_Page_No = 1;
    }

    // 10. Pages of the block's own (the disc's further tracks), each shown
    // on the canvas when it is the page asked for.
    const int extra = block && block->extra_pages && block->draw_extra ? block->extra_pages() : 0;
    for (int n = 1; n <= extra; ++n) {
        ++G_Page_No;
        if (printer)
            X.NewPage();
        else
            X.Cls();
        Border_Page(X);
        // n counts the block's own pages from 1 and differs from G_Page_No, which also counts the
        // pages before them.
        block->draw_extra(*this, X, n);
        if (canvas_stops_at(G_Page_No)) {
            ResizeDisplay_Dis();
            return;
        }
    }

    // Detail sections.
    RB->setSelBold(true);
    RB->setSelFontName(G_Label_Font);
    RB->setSelFontSize(G_Label_Size);
    // TextAdd and TextAdd_1 only append, so the box must be emptied first or the sections of the
    // previous run would stay in front. A kind with no sections goes on to the last step with the
    // box as it is left here.
    RB->setTextRTF(QString());
    if (contact) {
        // The remarks keep their own formatting.
        RB->setTextRTF(person.Remarks);
    } else if (block && !block->sections.empty()) {
        const auto &s = block->sections;
        // Headings and closings are chained: this writes the first heading alone, and each pass
        // writes a section's body, then its closing together with the next heading. Two sections
        // give heading 1, body 1, closing 1, an empty line, heading 2, body 2, closing 2. The last
        // pass has no next heading, so only the closing is added.
        TextAdd(QString::fromLatin1(s[0].caption), QString());
        for (size_t i = 0; i < s.size(); ++i) {
            TextAdd_1(Sheet_Section_Text(item, s[i]));
            const QString next =
                i + 1 < s.size() ? QString::fromLatin1(s[i + 1].caption) : QString();
            TextAdd(QString::fromLatin1(s[i].closing), next);
        }
    }

    // 11. Count first, or the detail pages.
    if (G_Count_Pages == -1)
        Count_Ind_Pages(X, *RB);
    else
        Print_RTF(X, *RB, [this] { ResizeDisplay_Dis(); });
}
