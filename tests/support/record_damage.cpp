#include "record_damage.h"

#include "platform/cp1252.h"
#include "store/contact_rec.h"
#include "store/day_rec.h"
#include "store/item_rec.h"
#include "store/pick_list_file.h"
#include "store/record_io.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/track_rec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <map>
#include <algorithm>

namespace record_damage {

QList<File_Kind> All_Kinds()
{
    return {File_Kind::Collection, File_Kind::Contacts, File_Kind::Tracks, File_Kind::Days,
            File_Kind::Pick_List};
}

const char *Kind_Name(File_Kind kind)
{
    switch (kind) {
    case File_Kind::Collection:
        return "collection";
    case File_Kind::Contacts:
        return "contacts";
    case File_Kind::Tracks:
        return "tracks";
    case File_Kind::Days:
        return "days";
    case File_Kind::Pick_List:
        return "pick list";
    }
    return "?";
}

quint32 Source::below(quint32 bound)
{
    if (bound == 0)
        return 0;
    if (!from_input_ || at_ >= input_.size())
        return random_.bounded(bound);
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | (at_ < input_.size() ? quint8(input_[at_++]) : 0u);
    return v % bound;
}

namespace {

// What users type: letters, digits, a few signs, an accented letter (the
// code page's own), no '&' (which the code page's escape reads otherwise).
QString typed(Source &source, int longest, bool tabs = false)
{
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,-'/") +
        QChar(0xE9);
    const int n = int(source.below(quint32(longest) + 1));
    QString text;
    for (int i = 0; i < n; ++i)
        text += tabs && source.chance(5)
                    ? QChar('\t')
                    : letters[qsizetype(source.below(quint32(letters.size())))];
    return text;
}

// A text of 66,000 bytes, stored in the long-length form: rich text holding
// a picture as hex. A track's texts are typed into one-line boxes, which take
// 32,767 characters at most: its long text is of that size.
QString long_text(Source &source, qsizetype size = 66000)
{
    QString text = QStringLiteral("{\\rtf1{\\pict\\pngblip ");
    const char *hex = "0123456789abcdef";
    while (text.size() < size)
        text += QChar(hex[source.below(16)]);
    return text + QStringLiteral("}}");
}

qsizetype long_one(const Shape &shape)
{
    return shape.long_text ? shape.records * 2 / 3 : -1;
}

void add(Record_File *file, const QByteArray &record, bool kept = true)
{
    file->starts << file->bytes.size();
    file->bytes += record;
    file->records << record;
    file->kept << kept;
}

// Digits only, as a post code, a phone or account number is typed: from
// fewest to most of them.
QString digits(Source &source, int fewest, int most)
{
    const int n = fewest + int(source.below(quint32(most - fewest + 1)));
    QString text;
    for (int i = 0; i < n; ++i)
        text += QChar('0' + int(source.below(10)));
    return text;
}

// A text of digits (with the chance given in percent), or none.
QString maybe_digits(Source &source, int percent, int fewest, int most)
{
    return source.chance(percent) ? digits(source, fewest, most) : QString();
}

Item_Rec item(int i, Source &source, const Shape &shape)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[0] = QStringLiteral("K%1 ").arg(i) + typed(source, 8);
    // The last texts stay empty, as most are.
    for (int k = int(source.below(5)); k > 0; --k)
        r.Fields[size_t(1 + source.below(44))] = typed(source, 40);
    // Years, quantities, catalogue numbers: digits alone.
    for (int k = shape.digit_texts ? int(source.below(4)) : 0; k > 0; --k)
        r.Fields[size_t(1 + source.below(44))] = digits(source, 1, 6);
    if (source.chance(30))
        r.Fields[42] = QStringLiteral("{\\rtf1 line one\\par\r\nline two}");
    for (qint64 &a : r.Amounts)
        a = source.chance(40) ? qint64(source.below(100000000)) * 10 : 0;
    r.Video_No() = qint32(source.below(500));
    r.Media_Type() = qint32(source.below(5));
    if (shape.yellow_without_dates) {
        r.Memo_Color() = 0x00FFFF;
        return r;
    }
    static const qint32 colours[] = {0, 0xFFFFFF, 0x00FFFF, 0xF8FFFF, 0xC0E0FF};
    r.Memo_Color() = colours[source.below(5)];
    static const qint16 ticks[] = {-1, 0, 0, 1};
    for (int f :
         {Item_Flag::Show_Mark, Item_Flag::Kind_Flag1, Item_Flag::Kind_Flag2, Item_Flag::On_Loan})
        r.Flags[size_t(f)] = ticks[source.below(4)];
    for (double &d : r.Dates)
        if (source.chance(30))
            d = 20000 + source.below(30000) + (source.chance(20) ? 0.4375 : 0.0);
    return r;
}

Contact_Rec contact(int i, Source &source, const Shape &shape)
{
    Contact_Rec c;
    c.Contact_Id = QString::number(i);
    c.Surname = QStringLiteral("Surname%1 ").arg(i) + typed(source, 10);
    c.First_Name = typed(source, 10);
    c.Organisation = typed(source, 20);
    c.Email = source.chance(50) ? typed(source, 12) + QStringLiteral("@example.org") : QString();
    c.Phone_Work = typed(source, 12);
    c.Is_Male = source.chance(50) ? -1 : 0;
    c.Is_Female = c.Is_Male ? 0 : -1;
    c.Is_Married = source.chance(30) ? -1 : 0;
    if (source.chance(50))
        c.Remarks = QStringLiteral("{\\rtf1 ") + typed(source, 60) + QStringLiteral("\\par}");
    c.More[Contact_More::Remarks_Color] = QString::number(source.below(0x1000000));
    if (source.chance(30))
        c.More[Contact_More::Mail_Country] = typed(source, 10);
    if (!shape.digit_texts)
        return c;
    // Where an address book keeps digits alone: phone numbers, post codes,
    // business and bank numbers.
    c.Phone_Work = maybe_digits(source, 70, 6, 10);
    c.Phone_Home = maybe_digits(source, 50, 6, 10);
    c.Mobile = maybe_digits(source, 50, 10, 10);
    c.Fax = maybe_digits(source, 15, 6, 10);
    c.More[Contact_More::Phone_Work2] = maybe_digits(source, 10, 6, 10);
    c.Street_Address = source.chance(60) ? typed(source, 24) : QString();
    c.More[Contact_More::Street_City] = source.chance(60) ? typed(source, 12) : QString();
    c.More[Contact_More::Street_Post_Code] = maybe_digits(source, 60, 4, 5);
    c.More[Contact_More::Mail_Post_Code] = maybe_digits(source, 25, 4, 5);
    c.More[Contact_More::Abn] = maybe_digits(source, 20, 9, 11);
    c.Bank_BSB = maybe_digits(source, 20, 6, 6);
    c.Bank_Account = maybe_digits(source, 20, 6, 9);
    return c;
}

Track_Rec track(int i, Source &source)
{
    Track_Rec t;
    t.Disc_Name = QStringLiteral("Disc %1").arg(i / 4);
    t.Track_Title = QStringLiteral("Track%1 ").arg(i) + typed(source, 16);
    t.Artist = typed(source, 12);
    t.Track_File = source.chance(50)
                       ? QStringLiteral("Track%1.cda").arg(i % 4 + 1, 2, 10, QChar('0'))
                       : QString();
    t.Composer = typed(source, 12);
    t.Track_No = qint16(i % 4 + 1);
    t.Track_Length = qint32(source.below(900));
    return t;
}

Day_Rec day(int i, Source &source, float first)
{
    Day_Rec d;
    d.Day = first + float(i * (1 + int(source.below(3))));
    d.Cells(20, Day_Rec::k_reminder) = QStringLiteral("Day%1 ").arg(i) + typed(source, 10);
    for (int k = int(source.below(4)); k > 0; --k) {
        // One draw after another: the order in which a compiler evaluates a
        // call's arguments is its own, and an input must make the same file
        // in the test build as under libFuzzer.
        const QString text = typed(source, 30);
        const int row = 1 + int(source.below(48));
        const int column = 1 + int(source.below(2));
        d.Cells(row, column) = text;
    }
    return d;
}

} // namespace

Record_File Make_File(File_Kind kind, Source &source, const Shape &shape)
{
    Record_File file;
    file.kind = kind;
    const float first_day = float(36000 + source.below(10000));
    float last_day = first_day;
    for (int i = 0; i < shape.records; ++i) {
        const bool with_long = i == long_one(shape);
        Record_Writer out;
        switch (kind) {
        case File_Kind::Collection: {
            Item_Rec r = item(i, source, shape);
            if (shape.deleted_percent > 0 && source.chance(shape.deleted_percent))
                r.Live() = qint16(source.below(2)); // marked deleted (0) or not live (1)
            if (with_long)
                r.Fields[30] = long_text(source);
            Write_Item(out, r);
            break;
        }
        case File_Kind::Contacts: {
            Contact_Rec c = contact(i + 1, source, shape);
            if (shape.deleted_percent > 0 && source.chance(shape.deleted_percent))
                c.Contact_Id = QStringLiteral("*");
            if (with_long)
                c.Remarks = long_text(source);
            Write_Contact(out, c);
            break;
        }
        case File_Kind::Tracks: {
            Track_Rec t = track(i, source);
            if (with_long)
                t.Composer = long_text(source, 32000);
            Write_Track(out, t);
            break;
        }
        case File_Kind::Days: {
            Day_Rec d = day(i, source, last_day);
            last_day = d.Day + 1;
            if (with_long)
                d.Cells(30, Day_Rec::k_appointment) = long_text(source);
            Write_Day_Rec(out, d);
            break;
        }
        case File_Kind::Pick_List: {
            const QByteArray line =
                cp1252::encode(QStringLiteral("E%1 ").arg(i) +
                               (with_long ? long_text(source) : typed(source, 20, true)));
            file.starts << file.bytes.size();
            file.bytes += line + "\r\n";
            file.records << line;
            file.kept << true;
            continue;
        }
        }
        Record_Reader in(out.bytes());
        add(&file, out.bytes(), Rule_Of(kind).found(in) != Record_Found::Skipped);
    }
    return file;
}

QString Change::Describe() const
{
    const auto shown = [](const QByteArray &b) {
        const QByteArray head = b.left(16).toHex(' ');
        return QString::fromLatin1(b.size() > 16 ? head + " ..." : head);
    };
    switch (type) {
    case Type::Over:
        return QStringLiteral("bytes %1 to %2 written over with %3 bytes [%4]")
            .arg(at)
            .arg(at + bytes.size() - 1)
            .arg(bytes.size())
            .arg(shown(bytes));
    case Type::Insert:
        return QStringLiteral("%1 bytes [%2] inserted before byte %3")
            .arg(bytes.size())
            .arg(shown(bytes))
            .arg(at);
    case Type::Cut:
        return QStringLiteral("cut short at byte %1").arg(at);
    }
    return {};
}

QString Describe(const QList<Change> &changes)
{
    QStringList parts;
    for (const Change &c : changes)
        parts << c.Describe();
    return parts.isEmpty() ? QStringLiteral("no change") : parts.join(QStringLiteral("; "));
}

QByteArray Apply(const QByteArray &bytes, const QList<Change> &changes)
{
    QByteArray out;
    qsizetype p = 0;
    for (const Change &c : changes) {
        out += bytes.sliced(p, c.at - p);
        if (c.type == Change::Type::Cut)
            return out;
        out += c.bytes;
        p = c.type == Change::Type::Over ? std::min(c.at + c.bytes.size(), bytes.size()) : c.at;
    }
    return out + bytes.sliced(p);
}

namespace {

QByteArray random_bytes(qsizetype n, Source &source)
{
    QRandomGenerator random(source.below(0x7FFFFFFF));
    QByteArray b(n, '\0');
    for (char &c : b)
        c = char(random.bounded(256));
    return b;
}

qsizetype stretch_length(Source &source, qsizetype size)
{
    const quint32 kind = source.below(10);
    if (kind < 5)
        return 1 + source.below(8);
    if (kind < 9)
        return 1 + source.below(64);
    return 1 + source.below(quint32(std::max<qsizetype>(1, size / 3)));
}

// One change at or after from; none (at -1) when there is no room.
Change one_change(const Record_File &file, Source &source, qsizetype from, bool may_cut)
{
    const qsizetype size = file.bytes.size();
    Change c;
    c.at = -1;
    if (from >= size)
        return c;
    // Half the time at a record's start, to put record-shaped bytes there.
    qsizetype record = -1;
    qsizetype at = from + source.below(quint32(size - from));
    if (source.chance(50)) {
        record =
            std::lower_bound(file.starts.cbegin(), file.starts.cend(), from) - file.starts.cbegin();
        if (record < file.starts.size()) {
            record += source.below(quint32(file.starts.size() - record));
            at = file.starts[record];
        } else {
            record = -1;
        }
    }
    const quint32 type = source.below(may_cut ? 9 : 8);
    const qsizetype n = std::min(stretch_length(source, size), size - at);
    c.at = at;
    switch (type) {
    case 0:
        c.bytes = QByteArray(n, '\0');
        break;
    case 1:
        c.bytes = QByteArray(n, '\xFF');
        break;
    case 2:
        c.bytes = random_bytes(n, source);
        break;
    case 3: { // a copy of another stretch of the file
        const qsizetype src = source.below(quint32(size - n + 1));
        c.bytes = file.bytes.sliced(src, n);
        break;
    }
    case 4: { // bytes inserted: zeros, random bytes or a copy
        static const qsizetype sizes[] = {2, 6, 44, 100};
        const qsizetype k = source.chance(70) ? sizes[source.below(4)] : 1 + source.below(300);
        c.type = Change::Type::Insert;
        const quint32 what = source.below(3);
        if (what == 0)
            c.bytes = QByteArray(k, '\0');
        else if (what == 1)
            c.bytes = random_bytes(k, source);
        else
            c.bytes = file.bytes.sliced(source.below(quint32(std::max<qsizetype>(1, size - k))),
                                        std::min(k, size));
        break;
    }
    case 5: { // a text's length set to its largest: an empty text's 00 00
        static const char *const marks[] = {"\xFF\xFF", "\xFE\xFF", "\xFF\x7F"};
        const qsizetype r = record >= 0 ? record : source.below(quint32(file.starts.size()));
        qsizetype z = file.bytes.indexOf(QByteArray(2, '\0'), std::max(from, file.starts[r]));
        if (z < 0 || z + 2 > file.end_of(r))
            z = std::max(from, file.starts[r]);
        c.at = z;
        c.bytes = QByteArray(marks[source.below(3)], 2).left(size - z);
        break;
    }
    case 6: // 0xFF at a record's start
        c.bytes = QByteArray(std::min<qsizetype>(2, size - at), '\xFF');
        break;
    case 7: // zeros a crash left after the end
        c.at = size;
        c.type = Change::Type::Insert;
        c.bytes = QByteArray(n, '\0');
        break;
    default:
        c.type = Change::Type::Cut;
        break;
    }
    if (c.type == Change::Type::Over && c.bytes.isEmpty())
        c.at = -1;
    return c;
}

} // namespace

QList<Change> Random_Damage(const Record_File &file, Source &source)
{
    QList<Change> changes;
    const int n = source.chance(30) ? 2 : 1;
    qsizetype from = 0;
    for (int i = 0; i < n; ++i) {
        const Change c = one_change(file, source, from, i == n - 1);
        if (c.at < 0)
            break;
        changes << c;
        if (c.type == Change::Type::Cut || c.at >= file.bytes.size())
            break;
        from = c.at + (c.type == Change::Type::Over ? c.bytes.size() : 0) + 1;
    }
    return changes;
}

QList<Change> Overwrites(const Record_File &file, Source &source)
{
    QList<Change> changes;
    const qsizetype size = file.bytes.size();
    const int n = source.chance(30) ? 2 : 1;
    qsizetype from = 0;
    for (int i = 0; i < n && from < size; ++i) {
        qsizetype at = from + source.below(quint32(size - from));
        if (source.chance(50)) {
            // At a record's start, to put record-shaped bytes there.
            const qsizetype r = std::lower_bound(file.starts.cbegin(), file.starts.cend(), from) -
                                file.starts.cbegin();
            if (r < file.starts.size())
                at = file.starts[r + source.below(quint32(file.starts.size() - r))];
        }
        const qsizetype length = std::min(stretch_length(source, size), size - at);
        QByteArray bytes;
        switch (source.below(4)) {
        case 0:
            bytes = QByteArray(length, '\0');
            break;
        case 1:
            bytes = QByteArray(length, '\xFF');
            break;
        case 2:
            bytes = random_bytes(length, source);
            break;
        default:
            bytes = file.bytes.sliced(source.below(quint32(size - length + 1)), length);
            break;
        }
        changes << Change{Change::Type::Over, at, bytes};
        from = at + length + 1;
    }
    return changes;
}

namespace {

QByteArray written(const Item_Rec &r)
{
    return Item_To_Bytes(r);
}

template <class Rec, class Write> QByteArray written_by(const Rec &rec, Write write)
{
    Record_Writer out;
    write(out, rec);
    return out.bytes();
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

Reading Read_As_The_Program_Does(File_Kind kind, const QByteArray &bytes, const QString &folder,
                                 bool save)
{
    Reading r;
    G_Data_Dir = folder + QStringLiteral("/data/");
    G_Adr_Dir = folder + QStringLiteral("/adr/");
    G_Back_Dir = folder + QStringLiteral("/back/");
    QDir(G_Back_Dir).removeRecursively();
    for (const QString &d : {G_Data_Dir, G_Adr_Dir})
        QDir().mkpath(d);
    QString path;
    switch (kind) {
    case File_Kind::Collection:
        path = G_Data_Dir + QStringLiteral("Stamps.zel");
        break;
    case File_Kind::Contacts:
        path = Contacts_Path();
        break;
    case File_Kind::Tracks:
        path = Tracks_Path();
        break;
    case File_Kind::Days:
        path = Day_File_Path();
        break;
    case File_Kind::Pick_List:
        path = G_Data_Dir + QStringLiteral("SGrade.zel");
        break;
    }
    if (!write_file(path, bytes)) {
        r.failure = QStringLiteral("the file could not be written");
        return r;
    }

    // Reads the file; answers the records read.
    const auto read = [&](Load_Report *report) {
        QList<QByteArray> got;
        switch (kind) {
        case File_Kind::Collection:
            Load_Records(path, report);
            for (const Item_Rec &rec : std::as_const(G_Records))
                got << written(rec);
            break;
        case File_Kind::Contacts:
            Load_Contacts(report);
            for (const Contact_Rec &c : std::as_const(G_Contacts))
                got << written_by(c, Write_Contact);
            break;
        case File_Kind::Tracks:
            for (const Track_Rec &t : Load_All_Tracks(report))
                got << written_by(t, Write_Track);
            break;
        case File_Kind::Days: {
            QList<Day_Rec> days;
            Load_Days(path, &days, report);
            for (const Day_Rec &d : std::as_const(days))
                got << written_by(
                    d, [](Record_Writer &out, const Day_Rec &rec) { Write_Day_Rec(out, rec); });
            break;
        }
        case File_Kind::Pick_List: {
            QStringList entries;
            Read_Pick_List(path, &entries, report);
            for (const QString &e : std::as_const(entries))
                got << cp1252::encode(e);
            break;
        }
        }
        return got;
    };
    r.records = read(&r.report);
    if (!save) {
        r.saved = r.records;
        return r;
    }

    if (r.report.Is_Damaged() &&
        Make_Safety_Copy(path, G_Back_Dir, QDateTime::currentDateTime()).isEmpty()) {
        r.failure = QStringLiteral("no copy of the damaged file could be made");
        return r;
    }
    // The records read, as the forms hold them, saved through the kind's save.
    QString why;
    bool saved = false;
    switch (kind) {
    case File_Kind::Collection:
        saved = Save_Records(path, G_Rec_Last, &why);
        break;
    case File_Kind::Contacts:
        saved = Save_Contacts(&why);
        break;
    case File_Kind::Tracks: {
        // Another disc on show: the file's own tracks are written back.
        Item_Rec other;
        other.Fields[7] = QStringLiteral("No disc of the file");
        G_Records = {other};
        G_Cur_Rec = 0;
        G_Tracks = QList<Track_Rec>(1);
        G_Cd_Tracks = 0;
        saved = Save_Tracks(&why);
        break;
    }
    case File_Kind::Days: {
        QList<Day_Rec> days;
        Load_Days(path, &days);
        saved = Save_Days(path, days, &why);
        break;
    }
    case File_Kind::Pick_List: {
        QStringList entries;
        Read_Pick_List(path, &entries);
        saved = Write_Pick_List(path, entries, &why);
        break;
    }
    }
    if (!saved) {
        r.failure = QStringLiteral("the save failed: ") + why;
        return r;
    }
    r.saved = read(&r.saved_report);
    return r;
}

Record_Rule Rule_Of(File_Kind kind)
{
    switch (kind) {
    case File_Kind::Collection:
        return Item_Rule();
    case File_Kind::Contacts:
        return Contact_Rule();
    case File_Kind::Tracks:
        return Track_Rule();
    case File_Kind::Days:
        return Day_Rule();
    case File_Kind::Pick_List:
        return Pick_List_Rule();
    }
    return {};
}

bool Weight::Better_Than(const Weight &o) const
{
    if (weight != o.weight)
        return weight < o.weight;
    if (last_end != o.last_end)
        return last_end > o.last_end;
    return places < o.places;
}

QString Weight::Describe() const
{
    return QStringLiteral("weight %1, last record ending at %2, unread places summing to %3")
        .arg(weight)
        .arg(last_end)
        .arg(places);
}

namespace {

// Where the zero bytes ending the bytes begin.
qsizetype zeros_ending(const QByteArray &bytes)
{
    qsizetype z = bytes.size();
    while (z > 0 && bytes[z - 1] == 0)
        --z;
    return z;
}

// The records as written at every place of some bytes, by a kind's rule, and
// those a reading may read: the rule the reader states
// (store/record_file_load.h), written out plainly.
struct Rule_Places {
    struct At {
        qsizetype end = -1;
        // Weighs and holds its place as one the loading keeps: one kept, or
        // one skipped that no reading out of step finds by chance (a
        // contact marked deleted).
        bool holds = false;
    };
    std::vector<At> at;        // the record as written at each place; end -1 for none
    std::vector<bool> refused; // not read
    qsizetype zeros = 0;       // where the zero bytes ending the bytes begin
    qsizetype free_from = 0;   // where the zeros that cost nothing begin
};

// The texts of the record at p, decoded, in file order: a contact's, a
// collection record's, a day page's cells (none for other kinds).
QStringList texts_of(File_Kind kind, const QByteArray &bytes, qsizetype p)
{
    Record_Reader in(bytes, p);
    QStringList texts;
    switch (kind) {
    case File_Kind::Contacts: {
        Contact_Rec c;
        Read_Contact(in, &c);
        texts = {c.Contact_Id,   c.Contact_Title, c.Surname,        c.First_Name,
                 c.Organisation, c.Street_State,  c.Street_Address, c.Mail_State,
                 c.Mail_Address, c.Phone_Work,    c.Phone_Home,     c.Fax,
                 c.Mobile,       c.Birth_Date,    c.Birth_Place,    c.Birth_Time,
                 c.Email,        c.Web_Site,      c.Bank_BSB,       c.Bank_Account,
                 c.Remarks,      c.Picture};
        for (const QString &m : c.More)
            texts << m;
        break;
    }
    case File_Kind::Collection: {
        Item_Rec r;
        Read_Item(in, &r);
        for (const QString &f : r.Fields)
            texts << f;
        break;
    }
    case File_Kind::Days: {
        Day_Rec d;
        Read_Day_Rec(in, d);
        for (const QString &c : d.cells)
            texts << c;
        break;
    }
    case File_Kind::Tracks:
    case File_Kind::Pick_List:
        break;
    }
    return texts;
}

// The kinds whose records may hold no text at all: a collection record and
// a day page (a contact holds its number, a track its disc's name, and a
// pick list's line starts only where another ends).
bool no_text_kind(File_Kind kind)
{
    return kind == File_Kind::Collection || kind == File_Kind::Days;
}

Rule_Places rule_places(File_Kind kind, const QByteArray &bytes)
{
    const Record_Rule rule = Rule_Of(kind);
    const qsizetype n = bytes.size();
    Rule_Places r;
    r.zeros = zeros_ending(bytes);
    const qsizetype z = r.zeros;
    // A record of nothing but zero bytes is none.
    std::vector<Rule_Places::At> &at = r.at;
    at.resize(size_t(n) + 1);
    Nul_Finder nuls;
    for (qsizetype p = 0; p < n; ++p) {
        Record_Reader in(bytes, p, Record_Reader::Nul_Texts::Damage, &nuls);
        const Record_Found found = rule.found(in);
        if (found == Record_Found::None || !in.ok() || in.pos() <= p)
            continue;
        bool all_zero = true;
        for (qsizetype q = p; q < in.pos() && all_zero; ++q)
            all_zero = bytes[q] == 0;
        if (!all_zero)
            at[size_t(p)] = {in.pos(), found == Record_Found::Kept || rule.skipped_holds_place};
    }
    // A record read early is none: another, kept by the loading (or holding
    // its place as one kept), starting
    // one to eight bytes later, ends one to eight bytes after it, is at most
    // two bytes shorter, and records go on where that one ends; or, of a
    // kind whose records end with texts, starting one to 32 bytes later, it
    // ends one to 32 bytes after it, where it does not start at the file's
    // start or where a record ends that itself starts at a place in step
    // (below).
    const auto followed = [&](qsizetype end) { return end >= z || at[size_t(end)].end >= 0; };
    // The refusals are weighed in rounds: a refusal as read early by whole
    // texts, or for an overlap, whose every reason (the records it is read
    // early of, or overlaps and is held off by) is refused itself is taken
    // back, and all is weighed again, until none is.
    std::vector<bool> early_back(size_t(n) + 1, false), overlap_back(size_t(n) + 1, false);
    for (;;) {
        std::map<qsizetype, std::vector<qsizetype>> why_early, why_overlap;
        // Refused on grounds no other record's refusal takes back.
        std::vector<bool> fixed(size_t(n) + 1, false);
        std::vector<bool> early(size_t(n) + 1, false);
        // As read early so but for the records going on after the later one.
        std::vector<bool> near_alone(size_t(n) + 1, false);
        // Read early by whole texts, before it is known whether the record
        // stands at a place in step (where that refusal does not hold).
        std::map<qsizetype, std::vector<qsizetype>> by_texts;
        for (qsizetype p = 0; p < n && rule.smallest > 1; ++p) {
            const qsizetype e = at[size_t(p)].end;
            if (e < 0)
                continue;
            for (qsizetype k = 1; k <= 8 && p + k < n; ++k) {
                const Rule_Places::At &other = at[size_t(p + k)];
                if (other.holds && other.end > e && other.end - e <= 8 &&
                    other.end - (p + k) + 2 >= e - p) {
                    near_alone[size_t(p)] = true;
                    if (followed(other.end))
                        early[size_t(p)] = fixed[size_t(p)] = true;
                }
            }
            // A record ending with texts read early by some texts of the one
            // before leaves out its own last texts, which are most often empty.
            for (qsizetype k = 1; rule.ends_with_texts && k <= 32 && p + k < n; ++k) {
                const Rule_Places::At &other = at[size_t(p + k)];
                if (!early_back[size_t(p)] && other.holds && other.end > e && other.end - e <= 32)
                    by_texts[p].push_back(p + k);
            }
        }

        // Out of step, that is not at a place in step (the file's start, or
        // the end of a record not refused that the loading keeps, or holds its
        // place so, or that it skips and that starts at a place in step itself),
        // a record is none: that holds a deleted contact's id "*" as one of its
        // texts after its own id, or a text ending in it; that holds no text at
        // all (a collection record, a day page); that starts in the zeros ending
        // one in step (one the loading keeps starting at the file's start or
        // where another not refused ends, or one it skips at a place in step,
        // its last bytes, two at least, zero, this one among them); that starts
        // inside one in step so, kept (or holding its place so) and not refused,
        // and runs on past its end over zero bytes alone. Taken in the order of
        // places: a record's end counts once the record is known not refused.
        // Read early as the first rule has it (not by whole texts).
        const std::vector<bool> near = early;
        std::vector<bool> first_refused = early;
        std::vector<bool> record_ends(size_t(n) + 1, false);
        std::vector<std::pair<qsizetype, qsizetype>> zero_tails; // [from, to) of places
        std::vector<std::pair<qsizetype, qsizetype>> in_step;    // the records marking them
        record_ends[0] = true;
        std::vector<bool> step_place(size_t(n) + 1, false);
        step_place[0] = true;
        // Where a record ends, not refused, that starts at a place in step
        // itself (and the file's start).
        std::vector<bool> second_step(size_t(n) + 1, false);
        second_step[0] = true;
        // A record the loading skips (not holding its place) read two,
        // four or six bytes early from zeros before it: kept, ending where it
        // does, or before it where no record starts (none in the zeros ending
        // the bytes; one read early of a kept one is none, with or without
        // records going on after the kept one, and so is one that is itself
        // such a record read early, whatever stands in step: its answer is
        // this one's). 1: refused where it does not start at a place in step;
        // 2: refused wherever it starts, where a record read early of a kept
        // one (records going on after it) starts at its end, or none starts
        // there and a kept record not read early starts (or the bytes end)
        // where the one the loading skips ends. Told back to front: the
        // answer at a record's end comes first.
        std::vector<int> skipped_early(size_t(n) + 1, 0);
        for (qsizetype p = n - 1; p >= 0 && !rule.skipped_holds_place; --p) {
            const qsizetype e = at[size_t(p)].end;
            if (e < 0 || !at[size_t(p)].holds)
                continue;
            bool alike = false, late = false, kept_after = false;
            for (qsizetype k = 2; k <= 6 && p + k < n && bytes[p + k - 2] == 0 &&
                                  bytes[p + k - 1] == 0;
                 k += 2) {
                const Rule_Places::At &r = at[size_t(p + k)];
                if (r.end >= e && !r.holds) {
                    alike = alike || r.end == e;
                    late = true;
                    const Rule_Places::At &after = at[size_t(r.end)];
                    kept_after = kept_after || r.end == n ||
                                 (after.end >= 0 && after.holds && !near[size_t(r.end)]);
                }
            }
            if (alike)
                skipped_early[size_t(p)] = 1;
            else if (late)
                skipped_early[size_t(p)] = at[size_t(e)].end < 0 ? (kept_after ? 2 : 1)
                                           : near[size_t(e)]    ? 2
                                           : near_alone[size_t(e)] ? 1
                                                                : skipped_early[size_t(e)];
        }
        for (qsizetype p = 0; p < n; ++p) {
            const qsizetype e = at[size_t(p)].end;
            if (e < 0)
                continue;
            // Read early by whole texts only where two records in step do
            // not lead: a chance record never costs an intact one so, and
            // one chance record ending where another starts does not make
            // that one in step.
            if (!second_step[size_t(p)]) {
                if (const auto t = by_texts.find(p); t != by_texts.end()) {
                    early[size_t(p)] = first_refused[size_t(p)] = true;
                    why_early[p] = t->second;
                }
            }
            if (skipped_early[size_t(p)] == 2)
                fixed[size_t(p)] = first_refused[size_t(p)] = true;
            if (!step_place[size_t(p)]) {
                for (const auto &[from, to] : zero_tails)
                    if (from <= p && p < to)
                        fixed[size_t(p)] = true;
                for (const auto &[from, to] : in_step) {
                    bool zeros_past = from < p && p < to && e > to;
                    for (qsizetype q = to; q < e && zeros_past; ++q)
                        zeros_past = bytes[q] == 0;
                    if (zeros_past)
                        fixed[size_t(p)] = true;
                }
                const QStringList texts = texts_of(kind, bytes, p);
                if (kind == File_Kind::Contacts &&
                    std::any_of(texts.cbegin() + 1, texts.cend(),
                                [](const QString &t) { return t.endsWith(QLatin1Char('*')); }))
                    fixed[size_t(p)] = true;
                if (no_text_kind(kind) && std::all_of(texts.cbegin(), texts.cend(),
                                                      [](const QString &t) { return t.isEmpty(); }))
                    fixed[size_t(p)] = true;
                if (skipped_early[size_t(p)] != 0)
                    fixed[size_t(p)] = true;
                if (fixed[size_t(p)])
                    first_refused[size_t(p)] = true;
            }
            if (record_ends[size_t(p)] && (at[size_t(p)].holds || step_place[size_t(p)])) {
                if (!first_refused[size_t(p)] && at[size_t(p)].holds)
                    in_step.push_back({p, e});
                qsizetype t = e;
                while (t > p + 1 && bytes[t - 1] == 0)
                    --t;
                if (e - t >= 2)
                    zero_tails.push_back({t, e - 1});
            }
            if (!first_refused[size_t(p)]) {
                record_ends[size_t(e)] = true;
                if (at[size_t(p)].holds || step_place[size_t(p)])
                    step_place[size_t(e)] = true;
                if (step_place[size_t(p)])
                    second_step[size_t(e)] = true;
            }
        }
        std::erase_if(why_early, [&](const auto &w) { return fixed[size_t(w.first)]; });

        // In step with the one before: at the start, or where a record not
        // refused so far ends; the run in step reaching a place starts, furthest
        // back, at run_start (the place itself when none reaches it). In step
        // with what follows: ending at a record not read early, or at the end or
        // in the zeros ending the bytes; the run on from a place (each record
        // kept, or holding its place so, starting where the one before ends, none
        // read early) ends at onward.
        std::vector<bool> step_end(size_t(n) + 1, false);
        std::vector<qsizetype> run_start(size_t(n) + 1);
        for (qsizetype p = 0; p <= n; ++p)
            run_start[size_t(p)] = p;
        step_end[0] = true;
        for (qsizetype p = 0; p < n; ++p) {
            const qsizetype e = at[size_t(p)].end;
            if (e < 0 || first_refused[size_t(p)])
                continue;
            // A run is of records kept (or holding their place so).
            const qsizetype from = !at[size_t(p)].holds  ? e
                                   : step_end[size_t(p)] ? run_start[size_t(p)]
                                                         : p;
            run_start[size_t(e)] =
                step_end[size_t(e)] ? std::min(run_start[size_t(e)], from) : from;
            step_end[size_t(e)] = true;
        }
        const auto on_to_record = [&](qsizetype e) {
            return e >= z || (at[size_t(e)].end >= 0 && !early[size_t(e)]);
        };
        std::vector<bool> on_to(size_t(n) + 1, false);
        for (qsizetype p = 0; p < n; ++p)
            if (at[size_t(p)].end >= 0)
                on_to[size_t(p)] = !early[size_t(p)] && on_to_record(at[size_t(p)].end);
        std::vector<qsizetype> onward(size_t(n) + 1);
        for (qsizetype p = n; p >= 0; --p)
            onward[size_t(p)] =
                p < z && at[size_t(p)].end >= 0 && at[size_t(p)].holds && !early[size_t(p)]
                    ? onward[size_t(at[size_t(p)].end)]
                    : p;
        // How far the runs a record stands in reach, in bytes: back from its end,
        // on from its start (a run from the file's start to the file's start, a
        // run to its end or into the zeros ending it to its last record's end).
        const auto back = [&](qsizetype q) {
            return at[size_t(q)].end - (step_end[size_t(q)] ? run_start[size_t(q)] : q);
        };
        const auto on = [&](qsizetype q) {
            return (on_to[size_t(q)] ? onward[size_t(at[size_t(q)].end)] : at[size_t(q)].end) - q;
        };
        // Only a record the loading keeps (or one holding its place so) holds
        // another off so, and one not refused above: in step with what follows
        // (led: by a record, not by the zeros ending the bytes), or with the one
        // before.
        const auto holds_off = [&](qsizetype q) {
            return on_to[size_t(q)] && at[size_t(q)].holds && !first_refused[size_t(q)];
        };
        const auto led = [&](qsizetype q) { return holds_off(q) && at[size_t(q)].end < z; };
        const auto from_step = [&](qsizetype q) {
            return step_end[size_t(q)] && !first_refused[size_t(q)] && at[size_t(q)].holds;
        };
        // A record the loading skips, starting at a place in step: the bytes
        // show a record there, whatever the loading makes of it.
        const auto skipped_in_step = [&](qsizetype q) {
            return step_place[size_t(q)] && !first_refused[size_t(q)] && !at[size_t(q)].holds;
        };
        // Of two records in step on one side each, one starting inside the
        // other by more than eight bytes, the one whose run reaches less far: one not in step with
        // what follows that ends inside one led on to a record, one not in step with the one before
        // that starts inside one that is. And one in step on neither side that starts inside one in
        // step on either side, or inside one the loading skips at a place in step past a byte not
        // zero, or ends inside one in step with what follows.
        r.refused = first_refused;
        std::vector<qsizetype> starts;
        for (qsizetype p = 0; p < n; ++p)
            if (at[size_t(p)].end >= 0)
                starts.push_back(p);
        qsizetype longest = 0;
        for (qsizetype p : starts)
            longest = std::max(longest, at[size_t(p)].end - p);
        for (size_t i = 0; i < starts.size(); ++i) {
            const qsizetype p = starts[i];
            const qsizetype e = at[size_t(p)].end;
            if (first_refused[size_t(p)])
                continue;
            // Those starting before it (no further back than the longest record)
            // and those starting inside it.
            const bool loose_before = !step_end[size_t(p)], loose_after = !on_to[size_t(p)];
            const bool neither = loose_before && loose_after;
            // Where two overlap by eight bytes or fewer, neither holds the
            // other off.
            std::vector<qsizetype> why;
            for (size_t j = i; j-- > 0 && p - starts[j] <= longest;) {
                const qsizetype q = starts[j];
                const qsizetype q_end = at[size_t(q)].end;
                if ((loose_before && from_step(q) && q_end - p > 8 && back(q) > on(p)) ||
                    (loose_after && led(q) && e < q_end && on(q) > back(p)) ||
                    (neither && (holds_off(q) || from_step(q)) && q_end - p > 8) ||
                    (neither && skipped_in_step(q) && q_end - p > 8 &&
                     std::any_of(bytes.constData() + q, bytes.constData() + p,
                                 [](char c) { return c != 0; })))
                    why.push_back(q);
            }
            for (size_t j = i + 1; j < starts.size() && starts[j] < e; ++j) {
                const qsizetype q = starts[j];
                if (((loose_after && led(q) && on(q) > back(p)) || (neither && holds_off(q))) &&
                    e - q > 8 && e < at[size_t(q)].end)
                    why.push_back(q);
            }
            if (!why.empty() && !overlap_back[size_t(p)]) {
                r.refused[size_t(p)] = true;
                why_overlap[p] = std::move(why);
            }
        }
        bool taken_back = false;
        for (auto [why, back_at] :
             {std::pair{&why_early, &early_back}, {&why_overlap, &overlap_back}})
            for (const auto &[p, reasons] : *why)
                if (std::all_of(reasons.cbegin(), reasons.cend(),
                                [&](qsizetype q) { return r.refused[size_t(q)]; })) {
                    (*back_at)[size_t(p)] = true;
                    taken_back = true;
                }
        if (!taken_back)
            break;
    }
    // The zeros ending the bytes cost nothing past the end of every record a
    // reading may read.
    r.free_from = z;
    for (qsizetype p = 0; p < n; ++p)
        if (at[size_t(p)].end >= 0 && !r.refused[size_t(p)])
            r.free_from = std::max(r.free_from, at[size_t(p)].end);
    return r;
}

// The places of the bytes last asked about, kept: a reading's check weighs
// the same bytes three times.
const Rule_Places &places_of(File_Kind kind, const QByteArray &bytes)
{
    static thread_local struct {
        File_Kind kind = File_Kind::Collection;
        QByteArray bytes;
        Rule_Places places;
        bool made = false;
    } last;
    if (!last.made || last.kind != kind || last.bytes != bytes) {
        last.places = rule_places(kind, bytes);
        last.kind = kind;
        last.bytes = bytes;
        last.made = true;
    }
    return last.places;
}

} // namespace

Weight Weigh(File_Kind kind, const QByteArray &bytes, const QList<Damage_Stretch> &unread)
{
    Record_Rule rule = Rule_Of(kind);
    const qsizetype n = bytes.size();
    const Rule_Places &places = places_of(kind, bytes);
    const qsizetype z = places.zeros;
    Weight w;
    // Bytes left unread, or read as a record the loading skips (no stretch):
    // each byte before the end of every record a reading may read, and a
    // stretch that starts before the zeros ending the bytes.
    const auto weigh = [&](qsizetype from, qsizetype to, bool stretch) {
        w.weight += std::max<qsizetype>(0, std::min(to, places.free_from) - from);
        if (stretch && from < z)
            w.weight += std::max<qsizetype>(0, rule.smallest - 1);
        for (qsizetype q = from; q < to; ++q)
            w.places += quint64(q);
    };
    qsizetype p = 0;
    const auto read_to = [&](qsizetype to) {
        while (p < to) {
            Record_Reader in(bytes, p);
            const Record_Found found = rule.found(in);
            const qsizetype end = in.ok() && in.pos() > p ? std::min(in.pos(), to) : to;
            if (found == Record_Found::Skipped && !rule.skipped_holds_place)
                weigh(p, end, false);
            p = end;
        }
    };
    for (const Damage_Stretch &d : unread) {
        read_to(qsizetype(d.at));
        weigh(qsizetype(d.at), qsizetype(d.at + d.length), true);
        p = qsizetype(d.at + d.length);
    }
    read_to(n);
    if (n > 0)
        w.last_end = !unread.isEmpty() && unread.last().at + unread.last().length == n
                         ? qsizetype(unread.last().at)
                         : n;
    if (w.last_end == 0)
        w.last_end = -1;
    return w;
}

Best_Reading Weigh_Every_Way(File_Kind kind, const QByteArray &bytes)
{
    Record_Rule rule = Rule_Of(kind);
    const qsizetype n = bytes.size();
    // A file that walks whole, record after record, is read so.
    qsizetype walked = 0;
    for (Nul_Finder nuls; walked < n;) {
        Record_Reader in(bytes, walked, Record_Reader::Nul_Texts::Damage, &nuls);
        const Record_Found found = rule.found(in);
        if (found == Record_Found::None || !in.ok() || in.pos() <= walked ||
            std::all_of(bytes.cbegin() + walked, bytes.cbegin() + in.pos(),
                        [](char c) { return c == 0; }))
            break;
        walked = in.pos();
    }
    if (walked == n)
        return {Weigh(kind, bytes, {}), {}};
    const Rule_Places &places = places_of(kind, bytes);
    const qsizetype z = places.zeros;
    const qsizetype free_from = places.free_from;
    const qint64 stretch = std::max<qsizetype>(0, rule.smallest - 1);
    const auto &at = places.at;
    const auto &refused = places.refused;

    // The best rest of a reading from every place, back to front: after a
    // record (or at the start), and inside a stretch left unread. A rest
    // that reads no record leaves the last record where it was, before the
    // place: any record read ends further on.
    struct Rest {
        Weight w;
        bool reads = false; // its first step reads the record at its place
    };
    const auto better = [](const Weight &a, const Weight &b) { return a.Better_Than(b); };
    std::vector<Rest> after_record(size_t(n) + 1), in_stretch(size_t(n) + 1);
    for (qsizetype p = n - 1; p >= 0; --p) {
        const qint64 byte = p < free_from ? 1 : 0;
        const Weight &on = in_stretch[size_t(p) + 1].w;
        after_record[size_t(p)].w = {on.weight + byte + (p < z ? stretch : 0), on.last_end,
                                     on.places + quint64(p)};
        in_stretch[size_t(p)].w = {on.weight + byte, on.last_end, on.places + quint64(p)};
        const Rule_Places::At &r = at[size_t(p)];
        if (r.end < 0 || refused[size_t(p)])
            continue;
        // One the loading skips weighs as its bytes unread (but makes no
        // stretch), and is read only right after a record; unless it holds
        // its place as one kept.
        qint64 skipped = 0;
        quint64 skipped_places = 0;
        for (qsizetype q = p; q < r.end && !r.holds; ++q) {
            skipped += q < free_from ? 1 : 0;
            skipped_places += quint64(q);
        }
        const Weight &then = after_record[size_t(r.end)].w;
        const Weight read{then.weight + skipped, then.last_end >= 0 ? then.last_end : r.end,
                          then.places + skipped_places};
        if (better(read, after_record[size_t(p)].w))
            after_record[size_t(p)] = {read, true};
        if (r.holds && better(read, in_stretch[size_t(p)].w))
            in_stretch[size_t(p)] = {read, true};
    }

    Best_Reading best;
    best.weight = after_record[0].w;
    bool stretch_open = false;
    for (qsizetype p = 0; p < n;) {
        const Rest &rest = stretch_open ? in_stretch[size_t(p)] : after_record[size_t(p)];
        if (rest.reads) {
            p = at[size_t(p)].end;
            stretch_open = false;
            continue;
        }
        if (stretch_open)
            ++best.unread.last().length;
        else
            best.unread.append({p, 1});
        stretch_open = true;
        ++p;
    }
    return best;
}

namespace {

bool overlaps(const Place &a, const Place &b)
{
    return a.from < b.to && b.from < a.to;
}

// Where the reading's records lie: the bytes between the stretches it named
// unread, walked by the kind's rule.
QList<Place> read_spans(File_Kind kind, const QByteArray &bytes,
                        const QList<Damage_Stretch> &unread)
{
    Record_Rule rule = Rule_Of(kind);
    QList<Place> spans;
    qsizetype p = 0;
    const auto walk_to = [&](qsizetype to) {
        while (p < to) {
            Record_Reader in(bytes, p);
            rule.found(in);
            const qsizetype end = in.ok() && in.pos() > p ? std::min(in.pos(), to) : to;
            spans << Place{p, end};
            p = end;
        }
    };
    for (const Damage_Stretch &d : unread) {
        walk_to(qsizetype(d.at));
        p = qsizetype(d.at + d.length);
    }
    walk_to(bytes.size());
    return spans;
}

} // namespace

Changed_Places Places_Of(const Record_File &file, const QList<Change> &changes)
{
    const qsizetype n = file.records.size();
    const qsizetype size = Apply(file.bytes, changes).size();
    // Where inserted bytes put a place of the unchanged file.
    const auto moved = [&](qsizetype p, bool end) {
        qsizetype q = p;
        for (const Change &c : changes)
            if (c.type == Change::Type::Insert && (end ? c.at < p : c.at <= p))
                q += c.bytes.size();
        return q;
    };
    Changed_Places at;
    at.touched = QList<bool>(n, false);
    qsizetype shift = 0;
    for (const Change &c : changes) {
        Place ch{c.at + shift, c.at + shift + c.bytes.size()};
        if (c.type == Change::Type::Cut)
            ch = {c.at + shift, size};
        Place hull = ch;
        for (qsizetype i = 0; i < n; ++i) {
            const qsizetype b = file.end_of(i);
            // A line has no length of its own: the line end before it is where
            // it starts, and bytes put there become part of it.
            const qsizetype a = file.starts[i] - (file.kind == File_Kind::Pick_List);
            bool hit = false;
            switch (c.type) {
            case Change::Type::Over:
                hit = c.at < b && a < c.at + c.bytes.size();
                break;
            case Change::Type::Insert:
                hit = a < c.at && c.at < b;
                break;
            case Change::Type::Cut:
                hit = b > c.at;
                break;
            }
            if (!hit)
                continue;
            at.touched[i] = true;
            hull.from = std::min(hull.from, moved(file.starts[i], false));
            hull.to = std::max(hull.to, std::min(moved(b, true), size));
        }
        at.changed << ch;
        at.hulls << hull;
        if (c.type == Change::Type::Insert)
            shift += c.bytes.size();
    }
    for (qsizetype i = 0; i < n; ++i)
        if (!at.touched[i])
            at.untouched << Place{moved(file.starts[i], false),
                                  moved(file.starts[i], false) + file.end_of(i) - file.starts[i]};
    return at;
}

Record_File File_Of(File_Kind kind, const QByteArray &bytes)
{
    Record_File file;
    file.kind = kind;
    file.bytes = bytes;
    Record_Rule rule = Rule_Of(kind);
    for (qsizetype p = 0; p < bytes.size();) {
        Record_Reader in(bytes, p);
        const Record_Found found = rule.found(in);
        const qsizetype end = in.ok() && in.pos() > p ? in.pos() : bytes.size();
        file.starts << p;
        file.kept << (found != Record_Found::Skipped);
        // A line is given back without its end.
        qsizetype text_end = end;
        while (kind == File_Kind::Pick_List && text_end > p &&
               (bytes[text_end - 1] == '\r' || bytes[text_end - 1] == '\n'))
            --text_end;
        file.records << bytes.sliced(p, text_end - p);
        p = end;
    }
    return file;
}

namespace {

// The records the true reading reads: every record outside the changes at
// its place, but one holding no text (a collection record, a day page) that
// stands right after one the changes touched, or after one left out so:
// such a record is read only at a place in step (store/record_file_load.h),
// and zeros written over a record read just as it does.
QList<Place> true_spans_of(const Record_File &file, const Changed_Places &at)
{
    QList<Place> spans;
    bool after_read = true;
    for (qsizetype i = 0, u = 0; i < file.records.size(); ++i) {
        if (at.touched[i]) {
            after_read = false;
            continue;
        }
        const Place r = at.untouched[u++];
        if (!after_read && no_text_kind(file.kind)) {
            const QStringList texts = texts_of(file.kind, file.bytes, file.starts[i]);
            if (std::all_of(texts.cbegin(), texts.cend(),
                            [](const QString &t) { return t.isEmpty(); }))
                continue;
        }
        spans << r;
        after_read = true;
    }
    return spans;
}

} // namespace

QString Check(const Record_File &file, const QList<Change> &changes, const Reading &reading,
              Strictness strictness)
{
    const QByteArray damaged = Apply(file.bytes, changes);
    const qsizetype n = file.records.size();
    const auto failed = [&](const QString &what) {
        QStringList starts, unread;
        for (qsizetype s : file.starts)
            starts << QString::number(s);
        for (const Damage_Stretch &d : reading.report.stretches)
            unread << QStringLiteral("%1 to %2").arg(d.at).arg(d.at + d.length - 1);
        return QStringLiteral("%1 file of %2 records (%3 bytes, records at %4), %5: %6 (%7 "
                              "records read, bytes named unread: %8)")
            .arg(QLatin1String(Kind_Name(file.kind)))
            .arg(n)
            .arg(file.bytes.size())
            .arg(starts.join(QLatin1Char(' ')), Describe(changes), what)
            .arg(reading.records.size())
            .arg(unread.isEmpty() ? QStringLiteral("none") : unread.join(QStringLiteral(", ")));
    };
    if (!reading.failure.isEmpty())
        return failed(reading.failure);

    const Changed_Places at = Places_Of(file, changes);
    const QList<Place> &changed = at.changed;
    const QList<Place> &hulls = at.hulls;
    const QList<bool> &touched = at.touched;

    if (damaged == file.bytes) {
        if (reading.report.state != Load_Report::State::Whole || reading.records != file.records)
            return failed(QStringLiteral("an unchanged file did not read whole"));
    }
    if ((reading.report.state == Load_Report::State::Whole) != reading.report.stretches.isEmpty())
        return failed(QStringLiteral("the report's state and its stretches disagree"));
    if (reading.report.records != reading.records.size())
        return failed(QStringLiteral("%1 records read, %2 counted")
                          .arg(reading.records.size())
                          .arg(reading.report.records));

    // The true reading: every record outside the changes at its place (but
    // one holding no text right after them), the rest unread. The reading
    // weighs no more.
    const QList<Place> true_spans = true_spans_of(file, at);
    QList<Damage_Stretch> true_unread;
    qsizetype after = 0;
    for (const Place &r : std::as_const(true_spans)) {
        if (r.from > after)
            true_unread.append({after, r.from - after});
        after = r.to;
    }
    if (damaged.size() > after)
        true_unread.append({after, damaged.size() - after});
    const Weight chosen = Weigh(file.kind, damaged, reading.report.stretches);
    const Weight truth = Weigh(file.kind, damaged, true_unread);
    if (chosen.weight > truth.weight)
        return failed(QStringLiteral("the reading leaves more unread (%1) than reading every "
                                     "record outside the changes (%2)")
                          .arg(chosen.Describe(), truth.Describe()));

    // Where the reading differs from the true one, from the changes on
    // without a break: a reading out of step there is the change's.
    const QList<Place> spans = read_spans(file.kind, damaged, reading.report.stretches);
    QList<Place> at_change = hulls;
    if (strictness != Strictness::Strict) {
        const auto owner = [](const QList<Place> &of, qsizetype q) {
            const auto it = std::upper_bound(
                of.cbegin(), of.cend(), q, [](qsizetype v, const Place &r) { return v < r.from; });
            return it != of.cbegin() && q < std::prev(it)->to ? *std::prev(it) : Place{-1, -1};
        };
        // The records outside the changes that the true reading leaves
        // unread too (one holding no text right after them).
        QList<Place> left_out;
        for (const Place &r : at.untouched)
            if (owner(true_spans, r.from).from != r.from)
                left_out << r;
        const auto differs = [&](qsizetype q) {
            const Place a = owner(spans, q), b = owner(true_spans, q);
            return a.from != b.from || a.to != b.to || owner(left_out, q).from >= 0;
        };
        for (Place &r : at_change) {
            while (r.from > 0 && differs(r.from - 1))
                --r.from;
            while (r.to < damaged.size() && differs(r.to))
                ++r.to;
        }
    }

    if (strictness != Strictness::By_The_Bytes) {
        // Every record wholly outside the changes, in order.
        qsizetype next = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (touched[i] || !file.kept[i])
                continue;
            while (next < reading.records.size() && reading.records[next] != file.records[i])
                ++next;
            if (next == reading.records.size())
                return failed(QStringLiteral("record %1 (bytes %2 to %3), outside the changes, "
                                             "was not read in its order")
                                  .arg(i)
                                  .arg(file.starts[i])
                                  .arg(file.end_of(i) - 1));
            ++next;
        }
    }

    // No record that was not in the file: one of its records, or bytes that
    // stand over the changes (a record the damage touched, as it now reads,
    // or, by the bytes, one read out of step from the change on).
    const QSet<QByteArray> known(file.records.cbegin(), file.records.cend());
    const QList<Place> &over = strictness == Strictness::Strict ? changed : at_change;
    for (qsizetype j = 0; j < reading.records.size(); ++j) {
        const QByteArray &rec = reading.records[j];
        if (known.contains(rec))
            continue;
        // A line's end belongs to it, and so does the line end before it.
        const qsizetype before = file.kind == File_Kind::Pick_List ? 1 : 0;
        const qsizetype end = file.kind == File_Kind::Pick_List ? 2 : 0;
        bool over_change = false;
        for (qsizetype at = damaged.indexOf(rec); at >= 0 && !over_change;
             at = damaged.indexOf(rec, at + 1))
            for (const Place &ch : over)
                over_change = over_change || overlaps({at - before, at + rec.size() + end}, ch) ||
                              (ch.from == ch.to && at < ch.from && at + rec.size() >= ch.from);
        if (!over_change)
            return failed(QStringLiteral("record %1 read (%2 bytes [%3]) was not in the file")
                              .arg(j)
                              .arg(rec.size())
                              .arg(QString::fromLatin1(rec.left(24).toHex(' '))));
    }

    // The stretches named lie at the changes.
    for (const Damage_Stretch &s : reading.report.stretches) {
        const Place r{qsizetype(s.at), qsizetype(s.at + s.length)};
        const bool placed = std::any_of(at_change.cbegin(), at_change.cend(), [&](const Place &h) {
            return h.from <= r.from && r.to <= h.to;
        });
        // Places that meet hold a stretch across them all.
        bool across = false;
        for (qsizetype i = 0; i < at_change.size() && !placed && !across; ++i) {
            qsizetype to = at_change[i].to;
            for (qsizetype j = i + 1; j < at_change.size() && at_change[j].from <= to; ++j)
                to = std::max(to, at_change[j].to);
            across = at_change[i].from <= r.from && r.to <= to;
        }
        if (!placed && !across)
            return failed(QStringLiteral("bytes %1 to %2 were named unread, away from the changes")
                              .arg(r.from)
                              .arg(r.to - 1));
    }

    // The save wrote every record read, and the file it wrote reads whole.
    if (reading.saved_report.Is_Damaged())
        return failed(QStringLiteral("the file the save wrote is damaged"));
    if (reading.saved != reading.records)
        return failed(QStringLiteral("the save wrote %1 records of the %2 read")
                          .arg(reading.saved.size())
                          .arg(reading.records.size()));
    return {};
}

QString Check_Against_Every_Way(const Record_File &file, const QList<Change> &changes,
                                const Reading &reading)
{
    if (!reading.failure.isEmpty() || reading.report.state == Load_Report::State::Unreadable)
        return {};
    const QByteArray damaged = Apply(file.bytes, changes);
    const Weight chosen = Weigh(file.kind, damaged, reading.report.stretches);
    const Best_Reading best = Weigh_Every_Way(file.kind, damaged);
    if (chosen == best.weight)
        return {};
    QStringList unread;
    for (const Damage_Stretch &d : best.unread)
        unread << QStringLiteral("%1 to %2").arg(d.at).arg(d.at + d.length - 1);
    QStringList named;
    for (const Damage_Stretch &d : reading.report.stretches)
        named << QStringLiteral("%1 to %2").arg(d.at).arg(d.at + d.length - 1);
    const QString why =
        chosen.weight == best.weight.weight && chosen.last_end != best.weight.last_end
            ? QStringLiteral(" (as light, but of two ways as light the one whose last record "
                             "ends further on is the best)")
            : QString();
    return QStringLiteral("%1 file of %2 bytes, %3: the reading (%4; bytes named unread: %5) is "
                          "not the best one (%6; bytes unread: %7)%8")
        .arg(QLatin1String(Kind_Name(file.kind)))
        .arg(damaged.size())
        .arg(Describe(changes), chosen.Describe(),
             named.isEmpty() ? QStringLiteral("none") : named.join(QStringLiteral(", ")),
             best.weight.Describe(),
             unread.isEmpty() ? QStringLiteral("none") : unread.join(QStringLiteral(", ")))
        .arg(why);
}

namespace {

Record_File shaped_file(File_Kind kind, Source &source)
{
    Shape shape;
    shape.records = 1 + int(source.below(12));
    shape.long_text = source.chance(5);
    shape.yellow_without_dates = kind == File_Kind::Collection && source.chance(30);
    return Make_File(kind, source, shape);
}

QString check_both(const Record_File &file, const QList<Change> &changes, const Reading &reading)
{
    const QString fault = Check(file, changes, reading);
    return fault.isEmpty() ? Check_Against_Every_Way(file, changes, reading) : fault;
}

} // namespace

QString Overwrite_And_Check(File_Kind kind, Source &source, const QString &folder, bool unchanged)
{
    const Record_File file = shaped_file(kind, source);
    const QList<Change> changes = unchanged ? QList<Change>() : Overwrites(file, source);
    return check_both(file, changes,
                      Read_As_The_Program_Does(kind, Apply(file.bytes, changes), folder, true));
}

QString Damage_And_Check(File_Kind kind, Source &source, const QString &folder, bool unchanged,
                         bool save)
{
    const Record_File file = shaped_file(kind, source);
    const QList<Change> changes = unchanged ? QList<Change>() : Random_Damage(file, source);
    const Reading reading =
        Read_As_The_Program_Does(kind, Apply(file.bytes, changes), folder, save);
    return check_both(file, changes, reading);
}

QList<Damage_Shape> All_Damage_Shapes()
{
    return {Damage_Shape::Stretches,          Damage_Shape::Insert_And_Overwrite,
            Damage_Shape::Block_Of_Same_File, Damage_Shape::Block_Of_Other_File,
            Damage_Shape::Few_Records,        Damage_Shape::Cut_Then_Zeros,
            Damage_Shape::At_Skipped_Records};
}

const char *Damage_Shape_Name(Damage_Shape shape)
{
    switch (shape) {
    case Damage_Shape::Stretches:
        return "3 to 6 stretches";
    case Damage_Shape::Insert_And_Overwrite:
        return "an insert and an overwrite";
    case Damage_Shape::Block_Of_Same_File:
        return "a block of the same file";
    case Damage_Shape::Block_Of_Other_File:
        return "a block of another file";
    case Damage_Shape::Few_Records:
        return "1 to 3 records";
    case Damage_Shape::Cut_Then_Zeros:
        return "a cut then zeros";
    case Damage_Shape::At_Skipped_Records:
        return "at or inside skipped records";
    }
    return "?";
}

bool Has_Shape(File_Kind kind, Damage_Shape shape)
{
    return shape != Damage_Shape::At_Skipped_Records || kind == File_Kind::Collection ||
           kind == File_Kind::Contacts;
}

namespace {

// A file of the kind of at least the bytes given (three blocks of 512, for
// a misplaced block), or of the records given.
Record_File file_of_size(File_Kind kind, Source &source, Shape shape, qsizetype bytes)
{
    Record_File file = Make_File(kind, source, shape);
    while (file.bytes.size() < bytes && shape.records < 2000) {
        shape.records += std::max(1, shape.records / 2);
        file = Make_File(kind, source, shape);
    }
    return file;
}

Change one_of_kind(const Record_File &file, Source &source, qsizetype at, bool insert)
{
    const qsizetype size = file.bytes.size();
    const qsizetype n = std::max<qsizetype>(1, std::min(stretch_length(source, size), size - at));
    Change c;
    c.at = at;
    if (insert) {
        static const qsizetype sizes[] = {2, 6, 44, 100};
        const qsizetype k = source.chance(70) ? sizes[source.below(4)] : 1 + source.below(300);
        c.type = Change::Type::Insert;
        switch (source.below(3)) {
        case 0:
            c.bytes = QByteArray(k, '\0');
            break;
        case 1:
            c.bytes = random_bytes(k, source);
            break;
        default:
            c.bytes = file.bytes.sliced(source.below(quint32(std::max<qsizetype>(1, size - k))),
                                        std::min(k, size));
            break;
        }
        return c;
    }
    switch (source.below(4)) {
    case 0:
        c.bytes = QByteArray(n, '\0');
        break;
    case 1:
        c.bytes = QByteArray(n, '\xFF');
        break;
    case 2:
        c.bytes = random_bytes(n, source);
        break;
    default:
        c.bytes = file.bytes.sliced(source.below(quint32(size - n + 1)), n);
        break;
    }
    return c;
}

// A place of the file at or after from: half the time a record's start.
qsizetype place_at_or_after(const Record_File &file, Source &source, qsizetype from)
{
    const qsizetype size = file.bytes.size();
    if (source.chance(50)) {
        const qsizetype r =
            std::lower_bound(file.starts.cbegin(), file.starts.cend(), from) - file.starts.cbegin();
        if (r < file.starts.size())
            return file.starts[r + source.below(quint32(file.starts.size() - r))];
    }
    return from + source.below(quint32(size - from));
}

} // namespace

Shaped_Case Make_Shaped_Case(File_Kind kind, Damage_Shape damage, Source &source,
                             int deleted_percent)
{
    Shaped_Case c;
    Shape shape;
    shape.records =
        kind == File_Kind::Contacts ? 900 + int(source.below(201)) : 4 + int(source.below(12));
    shape.deleted_percent = deleted_percent;
    shape.long_text = source.chance(3);
    shape.yellow_without_dates = kind == File_Kind::Collection && source.chance(20);
    switch (damage) {
    case Damage_Shape::Stretches: {
        c.file = file_of_size(kind, source, shape, 0);
        const int count = 3 + int(source.below(4));
        qsizetype from = 0;
        for (int i = 0; i < count; ++i) {
            const Change one = one_change(c.file, source, from, i == count - 1);
            if (one.at < 0)
                break;
            c.changes << one;
            if (one.type == Change::Type::Cut || one.at >= c.file.bytes.size())
                break;
            from = one.at + (one.type == Change::Type::Over ? one.bytes.size() : 0) + 1;
        }
        break;
    }
    case Damage_Shape::Insert_And_Overwrite: {
        c.file = file_of_size(kind, source, shape, 0);
        const bool insert_first = source.chance(50);
        const qsizetype size = c.file.bytes.size();
        const qsizetype a = place_at_or_after(c.file, source, 0);
        const Change first = one_of_kind(c.file, source, a, insert_first);
        c.changes << first;
        const qsizetype from = a + (insert_first ? 0 : first.bytes.size()) + 1;
        if (from < size)
            c.changes << one_of_kind(c.file, source, place_at_or_after(c.file, source, from),
                                     !insert_first);
        break;
    }
    case Damage_Shape::Block_Of_Same_File:
    case Damage_Shape::Block_Of_Other_File: {
        c.file = file_of_size(kind, source, shape, 3 * 512);
        const qsizetype blocks = c.file.bytes.size() / 512;
        const qsizetype to = source.below(quint32(blocks));
        QByteArray block;
        if (damage == Damage_Shape::Block_Of_Same_File) {
            qsizetype from = source.below(quint32(blocks - 1));
            if (from >= to)
                ++from;
            block = c.file.bytes.sliced(from * 512, 512);
        } else {
            const Record_File other = file_of_size(kind, source, shape, 2 * 512);
            block = other.bytes.sliced(source.below(quint32(other.bytes.size() / 512)) * 512, 512);
        }
        c.changes << Change{Change::Type::Over, to * 512, block};
        break;
    }
    case Damage_Shape::Few_Records:
        shape.records = 1 + int(source.below(3));
        c.file = Make_File(kind, source, shape);
        c.changes = Random_Damage(c.file, source);
        break;
    case Damage_Shape::Cut_Then_Zeros: {
        c.file = file_of_size(kind, source, shape, 0);
        const qsizetype size = c.file.bytes.size();
        const qsizetype at = 1 + source.below(quint32(size - 1));
        const qsizetype zeros = source.chance(50) ? 1 + source.below(64) : 1 + source.below(600);
        c.changes << Change{Change::Type::Over, at, QByteArray(std::min(zeros, size - at), '\0')};
        if (at + zeros < size)
            c.changes << Change{Change::Type::Cut, at + zeros, {}};
        else if (at + zeros > size)
            c.changes << Change{Change::Type::Insert, size, QByteArray(at + zeros - size, '\0')};
        break;
    }
    case Damage_Shape::At_Skipped_Records: {
        if (shape.deleted_percent == 0)
            shape.deleted_percent = 30;
        for (int tries = 0; tries < 20; ++tries) {
            c.file = file_of_size(kind, source, shape, 0);
            if (c.file.kept.contains(false))
                break;
        }
        QList<qsizetype> skipped;
        for (qsizetype i = 0; i < c.file.kept.size(); ++i)
            if (!c.file.kept[i])
                skipped << i;
        if (skipped.isEmpty())
            break;
        const qsizetype r = skipped[source.below(quint32(skipped.size()))];
        const qsizetype length = c.file.end_of(r) - c.file.starts[r];
        const qsizetype at =
            c.file.starts[r] + (source.chance(50) ? 0 : qsizetype(source.below(quint32(length))));
        c.changes << one_of_kind(c.file, source, at, source.chance(25));
        break;
    }
    }
    return c;
}

bool Every_Intact_Record_Read(const Record_File &file, const QList<Change> &changes,
                              const QList<QByteArray> &records)
{
    const Changed_Places at = Places_Of(file, changes);
    qsizetype next = 0;
    for (qsizetype i = 0; i < file.records.size(); ++i) {
        if (at.touched[i] || !file.kept[i])
            continue;
        while (next < records.size() && records[next] != file.records[i])
            ++next;
        if (next == records.size())
            return false;
        ++next;
    }
    return true;
}

Shaped_Outcome Read_Shaped_Case(const Shaped_Case &c, const QString &folder)
{
    Shaped_Outcome out;
    const QByteArray damaged = Apply(c.file.bytes, c.changes);
    out.changed = damaged != c.file.bytes;
    const Reading reading = Read_As_The_Program_Does(c.file.kind, damaged, folder, false);
    out.intact_lost = !Every_Intact_Record_Read(c.file, c.changes, reading.records);
    if (!reading.failure.isEmpty()) {
        out.fault = reading.failure;
        return out;
    }
    // Heavier than the true reading: an intact record lost where the true
    // reading is strictly the lightest.
    const Changed_Places at = Places_Of(c.file, c.changes);
    QList<Damage_Stretch> true_unread;
    qsizetype after = 0;
    for (const Place &r : true_spans_of(c.file, at)) {
        if (r.from > after)
            true_unread.append({after, r.from - after});
        after = r.to;
    }
    if (damaged.size() > after)
        true_unread.append({after, damaged.size() - after});
    const Weight chosen = Weigh(c.file.kind, damaged, reading.report.stretches);
    const Weight truth = Weigh(c.file.kind, damaged, true_unread);
    if (chosen.weight > truth.weight)
        out.fault = QStringLiteral("%1 file, %2: the reading (%3) is heavier than reading every "
                                   "intact record (%4)")
                        .arg(QLatin1String(Kind_Name(c.file.kind)), Describe(c.changes),
                             chosen.Describe(), truth.Describe());
    else
        out.fault = Check_Against_Every_Way(c.file, c.changes, reading);

    // The records read that the loading keeps and that are no record of the
    // file at its place: made of bytes the damage did not touch, or over a
    // record the loading skips that it did not touch (shown as a live one).
    QSet<std::pair<qsizetype, qsizetype>> as_written;
    QList<Place> skipped_intact, not_live_intact;
    for (qsizetype i = 0, u = 0; i < c.file.records.size(); ++i) {
        if (at.touched[i])
            continue;
        const Place r = at.untouched[u++];
        as_written.insert({r.from, r.to});
        // Only a record the loading skips that holds its place as a kept one
        // (a contact marked deleted) is sure never to be read out of step: a
        // collection record not live is found by chance, and may be.
        if (!c.file.kept[i] && Rule_Of(c.file.kind).skipped_holds_place)
            skipped_intact << r;
        else if (!c.file.kept[i])
            not_live_intact << r;
    }
    const Record_Rule rule = Rule_Of(c.file.kind);
    for (const Place &s : read_spans(c.file.kind, damaged, reading.report.stretches)) {
        if (as_written.contains({s.from, s.to}))
            continue;
        Record_Reader in(damaged, s.from);
        if (rule.found(in) != Record_Found::Kept)
            continue;
        out.made_up = out.made_up || std::none_of(at.changed.cbegin(), at.changed.cend(),
                                                  [&](const Place &ch) { return overlaps(s, ch); });
        out.skipped_shown =
            out.skipped_shown ||
            std::any_of(not_live_intact.cbegin(), not_live_intact.cend(), [&](const Place &d) {
                return 2 * (std::min(s.to, d.to) - std::max(s.from, d.from)) > d.to - d.from;
            });
        // Its id read as one of the live one's texts.
        const auto over =
            std::find_if(skipped_intact.cbegin(), skipped_intact.cend(),
                         [&](const Place &d) { return s.from < d.from && d.from < s.to; });
        if (over != skipped_intact.cend() && out.fault.isEmpty())
            out.fault = QStringLiteral("%1 file, %2: the record the loading skips at bytes %3 to "
                                       "%4, untouched, was shown as one it keeps (bytes %5 to %6 "
                                       "read)")
                            .arg(QLatin1String(Kind_Name(c.file.kind)), Describe(c.changes))
                            .arg(over->from)
                            .arg(over->to - 1)
                            .arg(s.from)
                            .arg(s.to - 1);
    }
    return out;
}

} // namespace record_damage
