#include "store/contact_rec.h"

#include "platform/files.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/record_file_load.h"
#include "store/record_rules.h"

#include <algorithm>
#include <utility>

namespace {

// The texts before the flags, in file order.
// Works for a const contact too (then the pointers are to const).
template <class C> auto head_texts(C &c)
{
    return std::array{&c.Contact_Id,   &c.Contact_Title, &c.Surname,        &c.First_Name,
                      &c.Organisation, &c.Street_State,  &c.Street_Address, &c.Mail_State,
                      &c.Mail_Address, &c.Phone_Work,    &c.Phone_Home,     &c.Fax,
                      &c.Mobile,       &c.Birth_Date,    &c.Birth_Place,    &c.Birth_Time,
                      &c.Email,        &c.Web_Site,      &c.Bank_BSB,       &c.Bank_Account};
}

template <class C> auto flags(C &c)
{
    return std::array{&c.Is_Male,    &c.Is_Female,   &c.Is_Single,
                      &c.Is_Married, &c.Is_Divorced, &c.Is_Widowed};
}

constexpr qsizetype k_head_texts =
    qsizetype(std::tuple_size_v<decltype(head_texts(std::declval<Contact_Rec &>()))>);
constexpr qsizetype k_flags =
    qsizetype(std::tuple_size_v<decltype(flags(std::declval<Contact_Rec &>()))>);

// "" and "*" mark a contact that is not kept.
bool kept(const Contact_Rec &c)
{
    return !c.Contact_Id.isEmpty() && c.Contact_Id != QLatin1String("*");
}

} // namespace

namespace {

// Whether the contact as written at in's place holds the id of a contact
// marked deleted, "*", as one of its texts after its own id, or ending one
// (see record_file_load.h).
bool holds_deleted_id(Record_Reader &in)
{
    in.skip_text(); // its own id
    bool holds = false;
    const auto look = [&] { holds = in.text_bytes().endsWith('*') || holds; };
    for (qsizetype i = 1; i < k_head_texts && in.ok(); ++i)
        look();
    for (qsizetype i = 0; i < k_flags; ++i)
        in.i16();
    for (qsizetype i = 0;
         i < 2 + qsizetype(std::tuple_size_v<decltype(Contact_Rec::More)>) && in.ok(); ++i)
        look();
    return holds;
}

// Contact_As_Written for the reading past damage: a contact starts with a
// text, its id; one marked deleted is no byte a reading out of step finds by
// chance, holds its place as a kept one does, and shows where it starts by
// its id "*".
struct Contact_Found {
    static constexpr bool starts_with_text = true;
    static constexpr bool ends_with_texts = true;
    static constexpr bool skipped_holds_place = true;
    static bool holds_skipped_start(Record_Reader &in) { return holds_deleted_id(in); }
    Record_Found operator()(Record_Reader &in) const { return Contact_As_Written(in); }
};

} // namespace

Record_Found Contact_As_Written(Record_Reader &in)
{
    // The book gives every contact its number; "*" (deleted) is never
    // written, but the loading has always passed over one. A contact without
    // an id, which nothing makes, is damage: a reading shifted by a text or
    // made of zeros would pass for one.
    const QByteArrayView id = in.text_bytes();
    const bool numbered = !id.isEmpty() && std::all_of(id.cbegin(), id.cend(), [](char ch) {
        return ch >= '0' && ch <= '9';
    });
    const bool deleted = id == QByteArrayView("*");
    if (!numbered && !deleted)
        return Record_Found::None;
    for (qsizetype i = 1; i < k_head_texts && in.ok(); ++i)
        in.skip_text();
    bool ticks = true;
    for (qsizetype i = 0; i < k_flags; ++i) {
        const qint16 f = in.i16();
        ticks = ticks && f >= -1 && f <= 1;
    }
    for (qsizetype i = 0;
         i < 2 + qsizetype(std::tuple_size_v<decltype(Contact_Rec::More)>) && in.ok() && ticks; ++i)
        in.skip_text();
    if (!in.ok() || !ticks)
        return Record_Found::None;
    return deleted ? Record_Found::Skipped : Record_Found::Kept;
}

bool Read_Contact(Record_Reader &in, Contact_Rec *rec)
{
    for (QString *t : head_texts(*rec))
        *t = in.text();
    for (qint16 *f : flags(*rec))
        *f = in.i16();
    rec->Remarks = in.text();
    rec->Picture = in.text();
    for (QString &m : rec->More)
        m = in.text();
    return in.ok();
}

void Write_Contact(Record_Writer &out, const Contact_Rec &rec)
{
    for (const QString *t : head_texts(rec))
        out.text(*t);
    for (const qint16 *f : flags(rec))
        out.i16(*f);
    out.text(rec.Remarks);
    out.text(rec.Picture);
    for (const QString &m : rec.More)
        out.text(m);
}

QList<Contact_Rec> Contacts_From_Bytes(const QByteArray &bytes)
{
    QList<Contact_Rec> contacts;
    Parse_Records(bytes, &contacts, Read_Contact, Contact_Found{}, k_smallest_contact);
    return contacts;
}

Record_Rule Contact_Rule()
{
    return {Contact_As_Written, k_smallest_contact, true, true};
}

QString Contacts_File_Name()
{
    return QStringLiteral("Students.zel");
}

QString Contacts_Path()
{
    return Path_In(G_Adr_Dir, Contacts_File_Name());
}

int Load_Contacts(Load_Report *report)
{
    ++G_Contacts_Moved;
    G_Contacts.clear();
    // Every contact read is numbered (Contact_As_Written): one marked "*" is
    // passed over, one without an id is damage, left out with its bytes.
    const Load_Report found = Load_Record_File(Contacts_Path(), &G_Contacts, Read_Contact, kept,
                                               Contact_Found{}, k_smallest_contact);
    if (report)
        *report = found;
    G_Adr_Last = int(G_Contacts.size()) - 1;
    return G_Adr_Last;
}

bool Save_Contacts(QString *why)
{
    const QString path = Contacts_Path();
    if (!Write_Allowed_Resolved(path)) {
        if (why)
            *why = Write_Refusal(path);
        return false;
    }
    // Memory running out on the way is told, nothing written and no copy
    // kept: the copy of the contacts the loading skipped is made once the
    // new file is written whole.
    try {
        Record_Writer out;
        const int last = qMin(G_Adr_Last, int(G_Contacts.size()) - 1);
        for (int i = 0; i <= last; ++i)
            if (G_Contacts[i].Contact_Id != QLatin1String("*"))
                Write_Contact(out, G_Contacts[i]);
        return Write_File_Safely(path, out.bytes(), why, Unread_File::Kept,
                                 [&] { Keep_Skipped_Records(path, G_Back_Dir); });
    } catch (const std::bad_alloc &) {
        if (why)
            *why = Save_Short_Of_Memory_Text(path);
        return false;
    }
}

void Note_Contact_On_Show(int index)
{
    if (index < 0 || index >= G_Contacts.size()) {
        G_Adr_Shown = {};
        return;
    }
    G_Adr_Shown = {index, G_Contacts_Moved, G_Contacts[index]};
}

bool Contact_On_Show_At(int index)
{
    return index >= 0 && index == G_Adr_Shown.index && G_Adr_Shown.moved == G_Contacts_Moved &&
           index <= G_Adr_Last && index < G_Contacts.size();
}

int Find_Contact_On_Show()
{
    if (Contact_On_Show_At(G_Adr_Shown.index))
        return G_Adr_Shown.index;
    if (G_Adr_Shown.index < 0)
        return -1;
    const int last = qMin(G_Adr_Last, int(G_Contacts.size()) - 1);
    for (int i = 0; i <= last; ++i)
        if (G_Contacts[i] == G_Adr_Shown.as_filled)
            return i;
    return -1;
}

Contact_Rec *Contact_On_Show()
{
    const int index = Find_Contact_On_Show();
    return index >= 0 ? &G_Contacts[index] : nullptr;
}

bool Change_Contact_On_Show(const std::function<void(Contact_Rec &)> &change)
{
    const int index = Find_Contact_On_Show();
    if (index < 0)
        return false;
    change(G_Contacts[index]);
    // Still known by who it is, now as changed; a screen filled before the
    // array moved stays stale (the book shows the contact anew).
    G_Adr_Shown.as_filled = G_Contacts[index];
    if (G_Adr_Shown.moved == G_Contacts_Moved)
        G_Adr_Shown.index = index;
    return true;
}
