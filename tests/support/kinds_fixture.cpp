/*
 * Builds the same records, tracks and contacts on every call, so a test can work out the values it
 * expects from kind, index and position alone. Kind_Records fills the text slots first and then
 * sets pictures, dates, prices and state on top. Write_All points the shared folder globals into a
 * given root and writes everything there as files, while Load_Kind puts one kind's records
 * straight into the shared record globals. The two can be used independently.
 */
#include "kinds_fixture.h"

#include "test_files.h"

#include "platform/values.h"
#include "store/kinds.h"
#include "store/record_io.h"
#include "store/record_pics.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>

namespace kinds_fixture {

namespace {

double day(int y, int m, int d)
{
    return Ole_From_Date(QDate(y, m, d));
}

// Fills slots 0 to 50 with text that names them, then empties the picture slots, so that a record
// without a picture does not seem to name a file. Typed values are set after the text. The index
// is added to the day, so record 2 was entered on 3 January 2020.
Item_Rec self_named(const QString &kind, int index)
{
    Item_Rec r;
    for (int i = 0; i <= 50; ++i)
        r.Fields[size_t(i)] = QStringLiteral("%1%2 f%3").arg(kind).arg(index).arg(i);
    for (int slot : Picture_Slots(kind))
        r.Fields[size_t(slot)].clear();
    r.Live() = -1;
    r.Entered_Date() = day(2020, 1, 1 + index);
    return r;
}

void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed check leaves only this helper; the caller runs on, though the test is marked as
    // failed.
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

QStringList All_Kinds()
{
    return {"S", "C", "N", "K", "A", "R", "E", "B", "MY", "V", "P", "M"};
}

QList<int> Picture_Slots(const QString &kind)
{
    // The place in the list is the picture position less one: position 2 of a front-and-back kind
    // is slot 20, position 5 of a five-picture kind is slot 30.
    switch (Pic_Group_Of(kind)) {
    case Pic_Group::One_Picture:
        return {8};
    case Pic_Group::Front_And_Back:
        return {8, 20};
    case Pic_Group::Five_Pictures:
        return {8, 27, 28, 29, 30};
    default:
        return {};
    }
}

QString Picture_Name(const QString &kind, int index, int position)
{
    return QStringLiteral("%1%2_%3.jpg").arg(kind.toLower()).arg(index).arg(position);
}

QColor Picture_Colour(int index, int position)
{
    // The hue depends on both record and position, so a swapped picture shows: record 1, position
    // 5 gives 70 + 235 = 305. The remainder keeps larger sums within the hue circle.
    return QColor::fromHsv((index * 70 + position * 47) % 360, 180, 220);
}

QList<Item_Rec> Kind_Records(const QString &kind)
{
    const QList<int> pic_slots = Picture_Slots(kind);
    QList<Item_Rec> recs;
    const int count = kind == QLatin1String("V") ? 5 : 3;
    for (int n = 0; n < count; ++n) {
        Item_Rec r = self_named(kind, n);
        for (int p = 1; p <= int(pic_slots.size()); ++p) {
            bool named = true;
            // Applies to record 1 only. Two slots keep position 2, five slots keep 1, 3 and 5, and
            // a single slot fails both tests and stays empty.
            if (n == 1)
                named = pic_slots.size() == 2 ? p == 2 : pic_slots.size() == 5 && p % 2 == 1;
            if (named)
                r.Fields[size_t(pic_slots[p - 1])] = Picture_Name(kind, n, p);
        }
        r.Purchase_Date() = day(2001 + n, 3, 4);
        // Prices differ by record: 10.50, 21.00 and 31.50 for the first three.
        r.Purchase_Price() = Money_From_Double(10.5 * (n + 1));
        // Record 1 is the sold one and gets no current value; the others get a value and no sale,
        // such as 60 for record 2.
        if (n == 1) {
            r.Sale_Date() = day(2010, 6, 7);
            r.Sale_Price() = Money_From_Double(99.25);
        } else {
            r.Current_Value() = Money_From_Double(20 * (n + 1));
            r.Value_Date() = day(2015, 2, 3);
        }
        if (n == 2)
            r.Live() = 0;
        recs << r;
    }
    if (kind == QLatin1String("V")) {
        // One entry per video record, so this list must grow with count.
        const qint32 media[] = {2, 1, 0, 4, 0};
        for (int n = 0; n < count; ++n) {
            recs[n].Media_Type() = media[n];
            recs[n].Video_No() = 100 + n;
        }
    }
    return recs;
}

QList<Track_Rec> Tracks()
{
    QList<Track_Rec> t;
    // Length and names follow from the track number: track 2 lasts 182 and has the file
    // "track2.mp3".
    const auto track = [](const QString &disc, qint16 no, const QString &title) {
        Track_Rec r;
        r.Disc_Name = disc;
        r.Track_No = no;
        r.Track_Title = title;
        r.Artist = QStringLiteral("Artist %1").arg(no);
        r.Composer = QStringLiteral("Composer %1").arg(no);
        r.Track_File = QStringLiteral("track%1.mp3").arg(no);
        r.Track_Length = 180 + no;
        return r;
    };
    // The two discs are interleaved and share track numbers, so a reader has to go by the disc
    // name and not by number or place in the file.
    t << track(QStringLiteral("Other Disc"), 1, QStringLiteral("Elsewhere One"));
    // The name is the text self_named puts into slot 7 of video 0. A change to that pattern must
    // be made in k_disc_name too, or the disc loses its tracks.
    t << track(QString::fromLatin1(k_disc_name), 1, QStringLiteral("Opening"));
    t << track(QString::fromLatin1(k_disc_name), 2, QStringLiteral("Middle Piece"));
    t << track(QStringLiteral("Other Disc"), 2, QStringLiteral("Elsewhere Two"));
    t << track(QString::fromLatin1(k_disc_name), 3, QStringLiteral("Finale"));
    return t;
}

QList<Contact_Rec> Contacts()
{
    Contact_Rec a;
    a.Contact_Id = QStringLiteral("1");
    a.Contact_Title = QStringLiteral("Dr");
    a.Surname = QStringLiteral("Berg");
    a.First_Name = QStringLiteral("Anna");
    a.Organisation = QStringLiteral("Berg Stamps");
    a.Street_Address = QStringLiteral("1 Hill Street");
    a.Mail_Address = QStringLiteral("PO Box 7");
    a.Phone_Work = QStringLiteral("555 0101");
    a.Phone_Home = QStringLiteral("555 0102");
    a.Email = QStringLiteral("anna@example.org");
    a.Birth_Date = QStringLiteral("01/02/1970");
    a.Is_Female = -1;
    a.Is_Married = -1;
    a.Remarks = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Anna "
                               "{\\b collects} stamps.\\par}");
    a.Picture = QStringLiteral("anna.jpg");
    a.More[1] = QStringLiteral("ABN 12");
    a.More[5] = QStringLiteral("Hilltown");

    Contact_Rec b;
    b.Contact_Id = QStringLiteral("2");
    b.Surname = QStringLiteral("Kern");
    b.First_Name = QStringLiteral("Otto");
    b.Phone_Work = QStringLiteral("555 0200");
    b.Is_Male = -1;
    return {a, b};
}

void Write_All(const QString &root)
{
    // absolutePath leaves off a closing slash, and the folder globals are joined to file names by
    // plain concatenation. They are set before the first path below is built.
    const QString base = QDir(root).absolutePath() + QLatin1Char('/');
    G_Data_Dir = base + QStringLiteral("data/");
    G_Pic_Dir = base + QStringLiteral("pics/");
    G_Adr_Dir = base + QStringLiteral("adr/");
    G_People_Dir = base + QStringLiteral("people/");
    for (const QString &d : {G_Data_Dir, G_Pic_Dir, G_Adr_Dir, G_People_Dir})
        QVERIFY(QDir().mkpath(d));

    for (const QString &kind : All_Kinds()) {
        const Collection_Kind *k = Find_Kind(kind);
        QVERIFY(k);
        const QList<Item_Rec> recs = Kind_Records(kind);
        // The file as a save writes it: the deleted record left out.
        QList<Item_Rec> live = recs;
        live.removeIf([](const Item_Rec &r) { return !r.Is_Live(); });
        Write_Records(G_Data_Dir + QString::fromLatin1(k->file), live);
        QVERIFY(QDir().mkpath(Pic_Kind_Folder(kind)));
        const QList<int> pic_slots = Picture_Slots(kind);
        // Runs over recs and not live, so the deleted record's pictures are written as well. Empty
        // slots get no file.
        for (int n = 0; n < int(recs.size()); ++n)
            for (int p = 1; p <= int(pic_slots.size()); ++p)
                if (!recs[n].Fields[size_t(pic_slots[p - 1])].isEmpty())
                    Write_Picture(Pic_Kind_Folder(kind) + Picture_Name(kind, n, p), QSize(60, 45),
                                  Picture_Colour(n, p));
    }

    // One writer collects the tracks back to back, and the file is then written in one go.
    Record_Writer tracks;
    for (const Track_Rec &t : Tracks())
        Write_Track(tracks, t);
    write_bytes(Tracks_Path(), tracks.bytes());

    Record_Writer contacts;
    for (const Contact_Rec &c : Contacts())
        Write_Contact(contacts, c);
    write_bytes(Contacts_Path(), contacts.bytes());
    // Has to match the Picture name of the first contact.
    Write_Picture(G_People_Dir + QStringLiteral("anna.jpg"), QSize(45, 60), QColor(60, 120, 200));
}

void Load_Kind(const QString &kind)
{
    G_Records = Kind_Records(kind);
    // The index of the last record, not the count: 2 for most kinds, 4 for videos.
    G_Rec_Last = int(G_Records.size()) - 1;
    G_Cur_Rec = 0;
    G_Kind = kind;
}

} // namespace kinds_fixture
