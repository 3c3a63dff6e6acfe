/*
 * Builds the subjects, notes and attachment bytes of record and quotation mails, and turns
 * received bytes back into records and tracks. A row of the kind table, found by code or by the
 * end of a subject, steers both directions: its phrase goes into outgoing texts, its matched
 * picture slots into the checks on what arrives. Received data is read into a local value and
 * handed over after the last check, so a false result leaves the caller's output as it was. The
 * contact functions stand apart: they fill the global picker table and map a row of the contacts
 * file to an index in the book.
 */
#include "store/record_mail.h"

#include "platform/files.h"
#include "platform/values.h"
#include "store/contact_rec.h"
#include "store/kind_slots.h"
#include "store/record_io.h"
#include "store/state/store_state.h"

namespace {

// The picture slots of the kinds with five pictures, two and one.
constexpr std::array<int, 5> k_five = Item_Field::Five_Pics;
constexpr std::array<int, 5> k_front_back = {Item_Field::Main_Pic, Item_Field::Back_Pic, -1, -1,
                                             -1};
constexpr std::array<int, 5> k_main_only = {Item_Field::Main_Pic, -1, -1, -1, -1};

} // namespace

// Each phrase ends with its own row's ending, so a subject made by Record_Mail_Subject leads back
// to the same row. The S, P and M rows send the main picture alone but also match a back picture
// on arrival.
const std::array<Mail_Kind, 12> k_mail_kinds = {{
    {"A", "an Antiques Record", "Antiques Record", "Antik.zel", k_five, k_five},
    {"R", "an Art Record", "Art Record", "Art.zel", k_five, k_five},
    {"B", "a Book Record", "Book Record", "Books.zel", k_five, k_five},
    {"C", "a Coin Record", "Coin Record", "Coins.zel", k_front_back, k_front_back},
    {"N", "a Currency Record", "Currency Record", "Notes.zel", k_front_back, k_front_back},
    {"S", "a Stamp Record", "Stamp Record", "Stamps.zel", k_main_only, k_front_back},
    {"V", "a Video Record", "Video Record", "Videos.zel", k_five, k_five},
    {"P", "a Photo Record", "Photo Record", "Photos.zel", k_main_only, k_front_back},
    {"M", "a Map Record", "Map Record", "Map.zel", k_main_only, k_front_back},
    {"E", "a Ceramics Record", "Ceramics Record", "Cer.zel", k_five, k_five},
    {"K", "a Carnival Glass Record", "Carnival Glass Record", "K.zel", k_five, k_five},
    {"MY", "a My_Vantrel Record", "My_Vantrel Record", "My_Coll.zel", k_five, k_five},
}};

const Mail_Kind *Mail_Kind_Of_Code(const QString &code)
{
    // The whole code is compared, so "MY" does not stop at the "M" row. The pointer returned leads
    // into the static table and is not the caller's to free.
    for (const Mail_Kind &kind : k_mail_kinds)
        if (code == QLatin1String(kind.code))
            return &kind;
    return nullptr;
}

const Mail_Kind *Mail_Kind_Of_Subject(const QString &subject)
{
    for (const Mail_Kind &kind : k_mail_kinds)
        if (subject.endsWith(QLatin1String(kind.ending), Qt::CaseSensitive))
            return &kind;
    return nullptr;
}

QList<int> Mail_Pic_Slots(const std::array<int, 5> &pics)
{
    QList<int> out;
    for (int slot : pics)
        if (slot >= 0)
            out << slot;
    return out;
}

QString Record_Mail_Subject(const QString &user_name, const Mail_Kind &kind)
{
    return user_name + QStringLiteral(" is sending you ") + QLatin1String(kind.phrase);
}

QString Record_Mail_Note(const Mail_Kind &kind)
{
    return QLatin1String(kind.phrase) + QStringLiteral("\r\n");
}

QString Quote_Mail_Subject(const QString &user_name)
{
    return user_name + QStringLiteral(" is sending you a quotation");
}

QString Quote_Mail_Note(int attachments)
{
    // Two attachments give three line ends after the words; a count below 0 counts as 0.
    return QStringLiteral("\r\nPlease see attachments\r\n") +
           QStringLiteral("\r\n").repeated(qMax(0, attachments));
}

QString Quote_Picture_Name()
{
    return QStringLiteral("Q.jpg");
}

QString Quote_Page_Name(int page)
{
    return QLatin1Char(' ') + QString::number(page) + QStringLiteral(".jpg");
}

QString Mail_Time_Stamp(const QDateTime &when, QChar decimal_point)
{
    // Between 32768 and 65536 a float moves in steps of 1/256 day, and seven digits leave two
    // decimals (0.01 day is 14.4 minutes). Two times a few minutes apart can therefore give the
    // same text.
    const float stamp = float(Ole_From_DateTime(when));
    QString text = QString::number(double(stamp), 'g', 7);
    text.replace(QLatin1Char('.'), decimal_point);
    return text;
}

QByteArray Mail_Record_Bytes(Item_Rec rec, bool with_amounts)
{
    // rec is a copy, so the caller's record keeps its amounts.
    if (!with_amounts)
        rec.Amounts.fill(0);
    return Item_To_Bytes(rec);
}

QByteArray Mail_Track_Bytes(const QList<Track_Rec> &tracks, int count)
{
    Record_Writer out;
    // A track numbered below 1 is deleted: no save writes it, and a
    // receiver takes a track file holding one for damaged.
    for (int i = 1; i <= count && i < tracks.size(); ++i)
        if (tracks[i].Track_No >= 1)
            Write_Track(out, tracks[i]);
    return out.bytes();
}

bool Parse_Received_Record(const QByteArray &bytes, const Mail_Kind &kind, Item_Rec *rec)
{
    // A record the collection file's reader would take for damage is no
    // record to append to it.
    if (!Item_Bytes_As_Written(bytes))
        return false;
    Record_Reader in(bytes);
    Item_Rec got;
    Read_Item(in, &got);
    // The matched slots are used, not the sent ones, so a stamp's back picture name is checked
    // too. An empty name passes: the record simply has no such picture.
    for (int slot : Mail_Pic_Slots(kind.matched_pics)) {
        const QString &name = got.Fields[size_t(slot)];
        if (!name.isEmpty() && !Is_Bare_File_Name(name))
            return false;
    }
    *rec = std::move(got);
    return true;
}

bool Check_Received_Record(const QByteArray &bytes, const Mail_Kind &kind, Item_Rec *facts)
{
    if (!Item_Bytes_As_Written(bytes))
        return false;
    const QList<int> pictures = Mail_Pic_Slots(kind.matched_pics);
    const bool videos = QLatin1String(kind.code) == QLatin1String("V");
    Record_Reader in(bytes);
    Item_Rec got;
    // The picture slots must be among the texts kept, because the loop below checks their names in
    // got.
    Read_Item_Texts(in, &got, [&](int slot) {
        return (videos && slot == Video_Field::Title) || pictures.contains(slot);
    });
    for (int slot : pictures) {
        const QString &name = got.Fields[size_t(slot)];
        if (!name.isEmpty() && !Is_Bare_File_Name(name))
            return false;
    }
    *facts = std::move(got);
    return true;
}

bool Check_Received_Tracks(const QByteArray &bytes)
{
    Record_Reader in(bytes);
    while (!in.at_end()) {
        Track_Rec t;
        if (!Read_Track(in, &t))
            return false;
    }
    return true;
}

bool Parse_Received_Tracks(const QByteArray &bytes, QList<Track_Rec> *tracks)
{
    // Tracks gather in got first: if the third is damaged, the two before it are not handed over
    // either. Empty bytes skip the loop and give an empty list with true.
    Record_Reader in(bytes);
    QList<Track_Rec> got;
    while (!in.at_end()) {
        Track_Rec t;
        if (!Read_Track(in, &t))
            return false;
        got << t;
    }
    *tracks = std::move(got);
    return true;
}

void Fill_Contact_Table(const QList<Contact_Rec> &contacts)
{
    const int n = int(contacts.size());
    // Redim takes the highest indices, not counts: three contacts use rows 0 to 2. With no
    // contacts, G_Sel_Last and G_Rows become -1.
    G_Table.Redim(n - 1, 6);
    for (int r = 0; r < n; ++r) {
        const Contact_Rec &c = contacts[r];
        G_Table(r, 1) = (c.Surname.trimmed() + QLatin1Char(' ') + c.First_Name.trimmed()).trimmed();
        G_Table(r, 2) = c.Organisation;
        G_Table(r, 3) = c.Email;
        G_Table(r, 6) = QString::number(r);
    }
    G_Sel_Last = n - 1;
    G_Rows = n - 1;
    G_Col_Head = {};
    G_Col_Head[1] = QStringLiteral("Name");
    G_Col_Head[2] = QStringLiteral("Organization");
    G_Col_Head[3] = QStringLiteral("E-Mail");
    G_Col_X = {};
    G_Col_X[1] = 20;
    G_Col_X[2] = 3500;
    G_Col_X[3] = 7000;
}

QList<Contact_Rec> Read_Contacts_File()
{
    QByteArray bytes;
    if (!Read_Whole_File(Contacts_Path(), &bytes))
        return {};
    // Read past damage as the contacts book reads it, so that both hold the
    // same contacts in the same order.
    return Contacts_From_Bytes(bytes);
}

int Book_Index_Of_File_Contact(const QList<Contact_Rec> &file, int row,
                               const QList<Contact_Rec> &book, int book_last)
{
    if (row < 0 || row >= file.size())
        return -1;
    const Contact_Rec &chosen = file[row];
    // book_last may lie past the list's end, so the smaller bound wins; an empty book gives -1 and
    // nothing is searched.
    const int last = qMin(book_last, int(book.size()) - 1);
    // The n-th contact (counting from 0) that `same` holds for, in the
    // book, where the chosen one is the n-th such in the file.
    const auto nth = [&](const auto &same) {
        // If file rows 1 and 4 are equal and row 4 is chosen, n becomes 1. The first match in the
        // book lowers it to 0 and the second is returned; n drops only on a match, as && tests
        // same first.
        int n = 0;
        for (int r = 0; r < row; ++r)
            if (same(file[r]))
                ++n;
        for (int i = 0; i <= last; ++i)
            if (same(book[i]) && n-- == 0)
                return i;
        return -1;
    };
    const int exact = nth([&chosen](const Contact_Rec &c) { return c == chosen; });
    if (exact >= 0)
        return exact;
    // Reached when the book holds too few exact copies. With ids 7, 7, 9 in the file and row 1
    // chosen, this finds the book's second contact with id 7.
    return nth([&chosen](const Contact_Rec &c) { return c.Contact_Id == chosen.Contact_Id; });
}
