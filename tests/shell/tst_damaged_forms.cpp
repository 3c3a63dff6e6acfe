// The editor's documents, the collection forms, the contacts book, a disc's
// tracks, the calendar's days and notes pages met damaged by the forms that
// open them: the file is copied byte for byte into the backup folder before
// anything is written, the user is told once with the count of what could be
// read (deleted records not counted) and where the file could not be read,
// every record outside the damage is on show, and the saves on leaving and
// Save All write every one of them back.

#include "test_env.h"
#include "test_files.h"

#include "damaged_cases.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "controls/zel_button.h"
#include "collections/music.h"
#include "shell/collection_form.h"
#include "contacts/adr.h"
#include "contacts/cal.h"
#include "details/editor.h"
#include "dressing/messages.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_reader.h"
#include "store/cal_data.h"
#include "store/contact_rec.h"
#include "store/day_rec.h"
#include "store/item_rec.h"
#include "store/record_io.h"
#include "store/state/cal_state.h"
#include "store/state/contacts_state.h"
#include "store/state/details_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"
#include "store/track_rec.h"

#include <QDir>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace {

QByteArray noise(int size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator random(20261213);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

QByteArray contacts_bytes(const QStringList &surnames)
{
    Record_Writer out;
    for (const QString &name : surnames) {
        Contact_Rec c;
        // "*" marks a contact deleted but not yet saved away.
        c.Contact_Id = name.startsWith('*') ? QStringLiteral("*") : QStringLiteral("1");
        c.Surname = name.startsWith('*') ? name.mid(1) : name;
        Write_Contact(out, c);
    }
    return out.bytes();
}

QByteArray tracks_bytes(const QStringList &titles)
{
    Record_Writer out;
    qint16 number = 0;
    for (const QString &title : titles) {
        Track_Rec t;
        t.Disc_Name = QStringLiteral("Disc");
        // No save writes a track numbered 0: it is damage.
        t.Track_No = title.startsWith('*') ? 0 : ++number;
        t.Track_Title = title.startsWith('*') ? title.mid(1) : title;
        Write_Track(out, t);
    }
    return out.bytes();
}

QStringList nonempty(const QStringList &pages)
{
    QStringList out;
    for (const QString &p : pages.mid(0, k_cal_saved))
        if (!p.isEmpty())
            out << p;
    return out;
}

// The plain text of a document, as one item, none when it is empty.
QStringList document_text(const QString &plain)
{
    const QString t = plain.trimmed();
    return t.isEmpty() ? QStringList() : QStringList{t};
}

QStringList files_in(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

// The messages of the message box (not the input box) since the last reset.
QStringList messages()
{
    QStringList texts;
    for (const Msg_Script::Asked &a : Msg_Script::Asked_List())
        if (a.icon >= 0)
            texts << a.text;
    return texts;
}

// A data file as users have it: records back to back, each with a key of its
// own, one of them holding a long text, and every record ending in bytes
// that are not zero (so that zeros over any record's end change it).
struct Record_File {
    QByteArray bytes;
    QList<qsizetype> starts; // record i is bytes[starts[i], starts[i + 1])
    QStringList keys;
    qsizetype long_text = 0; // where the long text's characters begin

    qsizetype end_of(int i) const { return i + 1 < starts.size() ? starts[i + 1] : bytes.size(); }
    template <class Rec, class Write> void add(const Rec &rec, const QString &key, Write write)
    {
        Record_Writer out;
        write(out, rec);
        starts << bytes.size();
        keys << key;
        bytes += out.bytes();
    }
};

constexpr int k_long = 6000;

// Where the long text of record i begins, found by its characters.
qsizetype long_text_in(const Record_File &f, int i)
{
    const qsizetype at = f.bytes.indexOf(QByteArray(64, 'L'), f.starts[i]);
    return at >= 0 && at < f.end_of(i) ? at : -1;
}

Item_Rec item(const QString &key, int sort_slot, const QString &sort_text)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[0] = key;
    r.Fields[size_t(sort_slot)] = sort_text;
    r.Amounts[1] = 125000;
    return r;
}

// n records made by make(i, long_text), each with its key, written by
// write: the long text is empty but for the record two thirds in, which
// keeps it in one of its texts.
template <class Make, class Write> Record_File records_file(int n, Make make, Write write)
{
    Record_File f;
    const int with_long = n * 2 / 3;
    for (int i = 0; i < n; ++i) {
        const auto [rec, key] =
            make(i, i == with_long ? QString(k_long, QLatin1Char('L')) : QString());
        f.add(rec, key, write);
    }
    f.long_text = long_text_in(f, with_long);
    return f;
}

// A record as a whole, every member: its key and its bytes.
QString whole(const Item_Rec &r)
{
    return r.Fields[0] + QLatin1Char(' ') + QString::fromLatin1(Item_To_Bytes(r).toBase64());
}

// n items in the order their form sorts them (sort_slot ascending), the long
// text in the record two thirds in.
Record_File items_file(int n, const char *prefix, int sort_slot,
                       const std::function<void(Item_Rec &)> &dress)
{
    return records_file(
        n,
        [&](int i, const QString &long_text) {
            const QString key = QStringLiteral("%1%2").arg(prefix).arg(i, 5, 10, QChar('0'));
            Item_Rec r = item(key, sort_slot, QStringLiteral("Sort %1").arg(i, 5, 10, QChar('0')));
            dress(r);
            if (!long_text.isEmpty())
                r.Fields[30] = long_text;
            return std::pair{r, whole(r)};
        },
        Write_Item);
}

Record_File contacts_file(int n)
{
    return records_file(
        n,
        [](int i, const QString &long_text) {
            Contact_Rec c;
            c.Contact_Id = QString::number(i + 1);
            c.Surname = QStringLiteral("Surname %1").arg(i, 4, 10, QChar('0'));
            c.First_Name = QStringLiteral("Ann");
            c.More[Contact_More::Mail_Country] = QStringLiteral("Norway");
            if (!long_text.isEmpty())
                c.Remarks = long_text;
            return std::pair{c, c.Surname};
        },
        Write_Contact);
}

// Discs of ten tracks each.
Record_File tracks_file(int n)
{
    return records_file(
        n,
        [](int i, const QString &long_text) {
            Track_Rec t;
            t.Disc_Name = QStringLiteral("Disc %1").arg(i / 10, 3, 10, QChar('0'));
            t.Track_Title = QStringLiteral("Track %1").arg(i, 4, 10, QChar('0'));
            t.Artist = QStringLiteral("Artist");
            if (!long_text.isEmpty())
                t.Composer = long_text;
            t.Track_No = qint16(i % 10 + 1);
            t.Track_Length = 180 + i;
            return std::pair{t, t.Track_Title};
        },
        Write_Track);
}

// Days from 150 days ago on, each with a reminder and its last cell filled.
Record_File days_file(int n)
{
    const QDate first = QDate::currentDate().addDays(-150);
    return records_file(
        n,
        [&](int i, const QString &long_text) {
            Day_Rec d;
            d.Day = Day_Serial(first.addDays(i));
            const QString key = QStringLiteral("Call %1").arg(i, 4, 10, QChar('0'));
            d.Cells(20, Day_Rec::k_reminder) = key;
            d.Cells(48, Day_Rec::k_reminder) = QStringLiteral("end");
            if (!long_text.isEmpty())
                d.Cells(30, Day_Rec::k_appointment) = long_text;
            return std::pair{d, key};
        },
        [](Record_Writer &out, const Day_Rec &rec) { Write_Day_Rec(out, rec); });
}

QByteArray random_bytes(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator random(seed);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// The stretches a damage message names, as [from, to) counted from 0.
QList<std::pair<qint64, qint64>> named_stretches(const QString &message)
{
    QList<std::pair<qint64, qint64>> out;
    static const QRegularExpression re(
        QStringLiteral(R"([Bb]ytes (\d+) to (\d+) \((\d+) bytes\))"));
    for (auto it = re.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qint64 from = m.captured(1).toLongLong() - 1;
        const qint64 to = m.captured(2).toLongLong();
        [&] { QCOMPARE(m.captured(3).toLongLong(), to - from); }();
        out.append({from, to});
    }
    return out;
}

bool contains_all(const QStringList &have, const QStringList &wanted)
{
    const QSet<QString> set(have.cbegin(), have.cend());
    return std::all_of(wanted.cbegin(), wanted.cend(),
                       [&](const QString &k) { return set.contains(k); });
}

// How many of keys are none of known: records made of damaged bytes.
qsizetype unknown(const QStringList &keys, const QStringList &known)
{
    const QSet<QString> set(known.cbegin(), known.cend());
    return std::count_if(keys.cbegin(), keys.cend(),
                         [&](const QString &k) { return !set.contains(k); });
}

} // namespace

class Tst_Damaged_Forms : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // One form over one file: where the file lies, opening the form as the
    // user does, what it has on show, leaving it with its save, and the
    // items of the file it wrote.
    struct Form_Kind {
        std::function<QString()> file;
        std::function<void()> open;
        std::function<QStringList()> shown;
        std::function<void()> leave;
        std::function<QStringList(const QByteArray &)> items;
    };

    std::unique_ptr<Editor> editor;
    std::unique_ptr<Music> music;
    QPointer<Cal> cal;

    Form_Kind editor_kind(const QString &name)
    {
        return {[name] { return G_Data_Dir + name; },
                [this, name] {
                    G_Kind = "S";
                    G_Edit_Wish = name == "SWish.zel";
                    G_Edit_Notes = name == "SNotes.zel";
                    G_Edit_Front = name == "SIndCat.rtf";
                    // The individual catalogue's page is asked for first.
                    if (G_Edit_Front) {
                        Msg_Script::Reset();
                        Msg_Script::Queue({"1", "4", "4"});
                    }
                    editor = std::make_unique<Editor>();
                    QVERIFY(editor->Form_Load());
                },
                [this] { return document_text(editor->Text1()->toPlainText()); },
                [this] {
                    editor->F_Exit();
                    QVERIFY(editor->Unloaded());
                },
                [](const QByteArray &bytes) {
                    const QString text = rtf::fromFileBytes(bytes);
                    // Written as a proper document.
                    [&] { QVERIFY(rtf::isRtf(text)); }();
                    return document_text(rtf::plainText(text));
                }};
    }

    Form_Kind kind(const QString &name)
    {
        if (name == "contacts")
            return {[] { return Contacts_Path(); }, [] { QVERIFY(Load_Adr()); },
                    [] {
                        QStringList s;
                        for (int i = 0; i <= G_Adr_Last; ++i)
                            s << G_Contacts[i].Surname;
                        return s;
                    },
                    [] { Adr_Form()->Quit(); },
                    [](const QByteArray &bytes) {
                        QStringList s;
                        Record_Reader in(bytes);
                        Contact_Rec c;
                        while (!in.at_end() && Read_Contact(in, &c))
                            s << c.Surname;
                        return s;
                    }};
        if (name == "tracks")
            return {[] { return Tracks_Path(); },
                    [this] {
                        G_Records = {Item_Rec()};
                        G_Records[0].Fields[7] = "Disc";
                        G_Cur_Rec = 0;
                        music = std::make_unique<Music>();
                        music->Form_Load();
                    },
                    [] {
                        QStringList s;
                        for (int i = 1; i <= G_Cd_Tracks; ++i)
                            if (G_Tracks[i].Track_No >= 1)
                                s << G_Tracks[i].Track_Title;
                        return s;
                    },
                    [this] { music->Exit(); },
                    [](const QByteArray &bytes) {
                        QStringList s;
                        Record_Reader in(bytes);
                        Track_Rec t;
                        while (!in.at_end() && Read_Track(in, &t))
                            s << t.Track_Title;
                        return s;
                    }};
        if (name == "notes pages")
            return {[] { return Notes_File_Path(); },
                    [this] {
                        cal = new Cal;
                        cal->Form_Load();
                    },
                    [] { return nonempty(G_Cal_Notes); }, [this] { cal->Quit(); },
                    [](const QByteArray &bytes) {
                        QStringList pages;
                        [&] { QVERIFY(Notes_From_Bytes(bytes, &pages)); }();
                        return nonempty(pages);
                    }};
        return editor_kind(name);
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/data/";
        G_Adr_Dir = dir->path() + "/adr/";
        G_People_Dir = dir->path() + "/people/";
        G_Back_Dir = dir->path() + "/back/";
        G_Pic_Dir = dir->path() + "/pics/";
        for (const QString &d : {G_Data_Dir, G_Adr_Dir, G_People_Dir})
            QVERIFY(QDir().mkpath(d));
        G_Stand_Ins.online = [] { return false; };
        G_Stand_Ins.dial_up = [] { return false; };
        G_Stand_Ins.modem_settle_ms = 0;
    }

    void cleanup()
    {
        if (collection) {
            Msg_Script::Queue({"1", "4", "4"});
            collection->close();
            delete collection.data();
        }
        editor.reset();
        music.reset();
        delete cal.data();
        delete G_Adr_Form.data();
        Msg_Script::Reset();
    }

    void copied_told_shown_and_saved_data()
    {
        if (!Test_Part("other_files"))
            QSKIP("run by the part of the other files");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("shown");

        const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Penny Black\\par}";
        QTest::newRow("wish list of random bytes")
            << "SWish.zel" << noise(4096) << "Nothing of it could be read." << QStringList();
        QTest::newRow("notes with six stray bytes before the document")
            << "SNotes.zel" << QByteArray("\x01\xFE\x00\x7F\x1B\x03", 6) + rtf
            << "What could be read of it is shown." << QStringList{"Penny Black"};
        QTest::newRow("front page of plain text")
            << "SIndCat.rtf" << QByteArray("Stamps of the world, caf\xE9 edition\r\n")
            << "What could be read of it is shown."
            << QStringList{QString::fromUtf8("Stamps of the world, café edition")};

        const QByteArray contacts = contacts_bytes({"Abel", "*Dead", "Bond", "Cole"});
        QTest::newRow("contacts of random bytes")
            << "contacts" << noise(4096) << "No record could be read."
            << QStringList{"Blank Record"};
        QTest::newRow("contacts cut short, a deleted one among them")
            << "contacts" << contacts.left(contacts.size() - 7) << "2 records could be read."
            << QStringList{"Abel", "Bond"};

        const QByteArray tracks = tracks_bytes({"One", "*Gone", "Two", "Three"});
        QTest::newRow("tracks of random bytes")
            << "tracks" << noise(4096) << "No record could be read." << QStringList();
        QTest::newRow("tracks cut short, one numbered 0 among them")
            << "tracks" << tracks.left(tracks.size() - 3) << "2 records could be read."
            << QStringList{"One", "Two"};

        QTest::newRow("notes pages of random bytes")
            << "notes pages" << noise(65536) << "No page could be read." << QStringList();
        QTest::newRow("notes pages cut short")
            << "notes pages" << QByteArray("\"page A\"\r\n\"page B\"\r\n\"page C, half of it")
            << "2 pages could be read." << QStringList{"page A", "page B", "page C, half of it"};
        QTest::newRow("notes pages with text outside the pages")
            << "notes pages" << QByteArray("\"page A\"\r\nstray words\r\n\"page B\"\r\n")
            << "1 page could be read." << QStringList{"page A"};
    }

    void copied_told_shown_and_saved()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        QFETCH(QStringList, shown);
        const Form_Kind k = this->kind(kind);
        const QString path = k.file();
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();

        Msg_Script::Queue({"4", "4", "4"});
        k.open();
        if (QTest::currentTestFailed())
            return;

        // One message: the file, what could be read, where its copy is.
        const QStringList said = messages();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(path + "\r\nis damaged. " + told + "\r\n"), qPrintable(said[0]));
        const QStringList copies = files_in(G_Back_Dir);
        QCOMPARE(copies.size(), 1);
        const QString copy = G_Back_Dir + copies[0];
        QVERIFY2(said[0].endsWith("kept in\r\n" + copy), qPrintable(said[0]));
        // Byte for byte the file as it was, whatever the form wrote since.
        QCOMPARE(Read_File(copy), bytes);
        QCOMPARE(k.shown(), shown);

        // Leaving saves what is on show, with no complaint; the copy stays.
        Msg_Script::Reset();
        Msg_Script::Queue({"4", "4"});
        k.leave();
        QCOMPARE(messages(), QStringList());
        QCOMPARE(k.items(Read_File(path)), shown);
        QCOMPARE(files_in(G_Back_Dir), copies);
        QCOMPARE(Read_File(copy), bytes);
    }

    // A whole file is opened without a word and without a copy.
    void whole_files_are_neither_told_nor_copied_data()
    {
        if (!Test_Part("other_files"))
            QSKIP("run by the part of the other files");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("wish list") << "SWish.zel" << QByteArray("{\\rtf1\\ansi Wanted\\par}");
        QTest::newRow("empty notes") << "SNotes.zel" << QByteArray();
        QTest::newRow("contacts") << "contacts" << contacts_bytes({"Abel", "Bond"});
        QTest::newRow("tracks") << "tracks" << tracks_bytes({"One", "Two"});
        QTest::newRow("notes pages") << "notes pages" << Notes_To_Bytes({"a", "b"});
    }
    void whole_files_are_neither_told_nor_copied()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        const Form_Kind k = this->kind(kind);
        QFile f(k.file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        k.open();
        QCOMPARE(messages(), QStringList());
        QVERIFY(files_in(G_Back_Dir).isEmpty());
    }

private:
    // One kind of record file met by its form: the file, the records of the
    // file the user has on show (a disc's tracks are shown by disc), the
    // ways a save is made (Save All where the form has one, and Quit), and
    // the keys of the records in a file's bytes (which must read whole).
    struct Record_Form {
        Record_File file;
        std::function<QString()> path;
        std::function<void()> open;
        std::function<QStringList()> shown;
        std::function<bool(const QString &)> on_show;
        std::function<void()> save_all; // empty: the form has none
        std::function<void()> quit;
        std::function<QStringList(const QByteArray &)> keys;
    };

    QPointer<Collection_Form_Base> collection;

    Record_Form collection_form(const char *code, const char *file_name, Record_File file)
    {
        Record_Form k;
        k.file = std::move(file);
        k.path = [file_name] { return G_Data_Dir + file_name; };
        k.open = [this, code] {
            collection = Show_Collection_Form(QString::fromLatin1(code));
            QVERIFY(collection);
        };
        k.shown = [] {
            QStringList s;
            for (const Item_Rec &r : std::as_const(G_Records))
                s << whole(r);
            return s;
        };
        k.on_show = [](const QString &) { return true; };
        k.save_all = [this] {
            QTest::mouseClick(collection->DMBX1(Collection_Form::Btn_Save_All), Qt::LeftButton);
        };
        k.quit = [this] {
            QTest::mouseClick(collection->DMBX1(Collection_Form::Btn_Quit), Qt::LeftButton);
            QVERIFY(!collection || !collection->isVisible());
            delete collection.data();
        };
        k.keys = [](const QByteArray &bytes) {
            QList<Item_Rec> records;
            [&] { QVERIFY(Parse_Items(bytes, &records)); }();
            QStringList s;
            for (const Item_Rec &r : std::as_const(records))
                s << whole(r);
            return s;
        };
        return k;
    }

    // The keys of a file written by a save, which reads whole.
    template <class Rec, class Read>
    static QStringList keys_in(const QByteArray &bytes, Read read,
                               const std::function<QString(const Rec &)> &key)
    {
        QStringList s;
        Record_Reader in(bytes);
        while (!in.at_end()) {
            Rec rec;
            if (!read(in, &rec)) {
                [] { QFAIL("a saved file does not read whole"); }();
                break;
            }
            s << key(rec);
        }
        return s;
    }

    Record_Form record_form(const QString &name)
    {
        // A kind's file is the same for each of its rows: made once.
        static QHash<QString, Record_File> made;
        const auto file = [&](const auto &make) {
            auto it = made.constFind(name);
            if (it == made.constEnd())
                it = made.insert(name, make());
            return *it;
        };
        // As many records as a damage of 4 KB in three places and a long text
        // take; the stamps over two of the pieces the file is read in too.
        if (name == "stamps" || name == "stamps over two read pieces")
            return collection_form("S", "Stamps.zel", file([&] {
                                       return items_file(
                                           name == "stamps" ? 240 : 4200, "S", 7, [](Item_Rec &r) {
                                               r.Fields[10] = QStringLiteral("1");
                                               // As the form stores the issue date.
                                               r.Fields[11] = QStringLiteral("01-Jan-1999");
                                           });
                                   }));
        if (name == "coins")
            return collection_form(
                "C", "Coins.zel", file([&] { return items_file(160, "C", 4, [](Item_Rec &) {}); }));
        // Every record of yellow memo colour and without dates: read six bytes
        // early (three empty texts made of the zero flags ending the record
        // before), each passes every check.
        if (name == "stamps, yellow memo")
            return collection_form(
                "S", "Stamps.zel", file([&] {
                    return items_file(60, "Y", 7, [](Item_Rec &r) { r.Memo_Color() = 0x00FFFF; });
                }));
        // Records whose last texts are empty, after which a reading six bytes
        // early (three empty texts made of the zero flags ending the record
        // before) puts the memo colour's low half under Live: white as the
        // picture import stores it, and the pale colour of a new record.
        if (name == "stamps, white memo")
            return collection_form("S", "Stamps.zel", file([&] {
                                       return items_file(40, "W", 7, [](Item_Rec &r) {
                                           r.Memo_Color() = 0xFFFFFF;
                                           r.Fields[3] = QStringLiteral("Penny Black");
                                           r.Fields[8] = r.Fields[0] + QStringLiteral(".jpg");
                                       });
                                   }));
        if (name == "coins, pale memo")
            return collection_form("C", "Coins.zel", file([&] {
                                       return items_file(40, "P", 4, [](Item_Rec &r) {
                                           r.Memo_Color() = 0xF8FFFF;
                                           r.Purchase_Date() = 45000;
                                           r.Entered_Date() = 45000.4375;
                                       });
                                   }));
        Record_Form k;
        if (name == "contacts") {
            k.file = file([] { return contacts_file(120); });
            k.path = [] { return Contacts_Path(); };
            k.open = [] { QVERIFY(Load_Adr()); };
            k.shown = [] {
                QStringList s;
                for (int i = 0; i <= G_Adr_Last; ++i)
                    s << G_Contacts[i].Surname;
                return s;
            };
            k.on_show = [](const QString &) { return true; };
            k.save_all = [] { Adr_Form()->DMBX1_MouseUp(Collection_Form::Btn_Save_All); };
            k.quit = [] {
                Adr_Form()->Quit();
                delete G_Adr_Form.data();
            };
            k.keys = [](const QByteArray &bytes) {
                return keys_in<Contact_Rec>(bytes, Read_Contact,
                                            [](const Contact_Rec &c) { return c.Surname; });
            };
        } else if (name == "tracks") {
            k.file = file([] { return tracks_file(400); });
            k.path = [] { return Tracks_Path(); };
            // The last disc is on show: the save writes it last, so an
            // undamaged file keeps its order.
            k.open = [this] {
                G_Records = {Item_Rec()};
                G_Records[0].Fields[7] = "Disc 039";
                G_Cur_Rec = 0;
                music = std::make_unique<Music>();
                music->Form_Load();
            };
            k.shown = [] {
                QStringList s;
                for (int i = 1; i <= G_Cd_Tracks; ++i)
                    s << G_Tracks[i].Track_Title;
                return s;
            };
            k.on_show = [](const QString &key) {
                const int i = key.mid(6).toInt();
                return i / 10 == 39;
            };
            k.quit = [this] {
                music->Exit();
                music.reset();
            };
            k.keys = [](const QByteArray &bytes) {
                return keys_in<Track_Rec>(bytes, Read_Track,
                                          [](const Track_Rec &t) { return t.Track_Title; });
            };
        } else {
            k.file = file([] { return days_file(200); });
            k.path = [] { return Day_File_Path(); };
            k.open = [this] {
                cal = new Cal;
                cal->Form_Load();
            };
            k.shown = [] {
                QStringList s;
                for (const Day_Rec &d : std::as_const(G_Days))
                    s << d.Cells(20, Day_Rec::k_reminder);
                return s;
            };
            k.on_show = [](const QString &) { return true; };
            k.quit = [this] {
                cal->Quit();
                delete cal.data();
            };
            k.keys = [](const QByteArray &bytes) {
                return keys_in<Day_Rec>(
                    bytes, [](Record_Reader &in, Day_Rec *d) { return Read_Day_Rec(in, *d); },
                    [](const Day_Rec &d) { return d.Cells(20, Day_Rec::k_reminder); });
            };
        }
        return k;
    }

    // Writes bytes as the form's file, opens the form (OK to every message),
    // and answers the messages it showed.
    QStringList open_on(const Record_Form &k, const QByteArray &bytes)
    {
        QFile f(k.path());
        [&] {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(bytes), bytes.size());
        }();
        f.close();
        Msg_Script::Reset();
        Msg_Script::Queue({"4", "4", "4"});
        k.open();
        return messages();
    }

    // Save All, then Quit, and Quit alone on a second opening: after each the
    // file holds every record wanted.
    void saves_keep(const Record_Form &k, const QByteArray &damaged, const QStringList &wanted,
                    const QStringList &all, qsizetype touched)
    {
        const auto file_holds_them = [&](const char *after) {
            const QStringList in_file = k.keys(Read_File(k.path()));
            QVERIFY2(contains_all(in_file, wanted), after);
            QVERIFY2(unknown(in_file, all) <= touched, after);
        };
        if (k.save_all) {
            Msg_Script::Reset();
            Msg_Script::Queue({"4", "4"});
            k.save_all();
            file_holds_them("Save All");
            if (QTest::currentTestFailed())
                return;
        }
        Msg_Script::Reset();
        Msg_Script::Queue({"4", "4", "4"});
        k.quit();
        file_holds_them("Quit after Save All");
        if (!k.save_all || QTest::currentTestFailed())
            return;
        open_on(k, damaged);
        if (QTest::currentTestFailed())
            return;
        Msg_Script::Reset();
        Msg_Script::Queue({"4", "4", "4"});
        k.quit();
        file_holds_them("Quit alone");
    }

private Q_SLOTS:
    void damage_anywhere_keeps_every_record_outside_it_data()
    {
        if (!Test_Part("stamps") && !Test_Part("coins") && !Test_Part("other_damage"))
            QSKIP("run by the parts of the stamps, the coins and the other files' damage");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QByteArray>("damage");
        const struct {
            const char *name;
            QByteArray bytes;
        } damages[] = {
            {"512 zeros", QByteArray(512, '\0')},
            {"4 KB of zeros", QByteArray(4096, '\0')},
            {"512 random bytes", random_bytes(512, 20261214)},
            {"4 KB of random bytes", random_bytes(4096, 20261215)},
        };
        // The stamps, the coins and the other files are three parts of the test.
        QStringList kinds;
        if (Test_Part("stamps"))
            kinds << "stamps"
                  << "stamps, white memo";
        if (Test_Part("coins"))
            kinds << "coins"
                  << "coins, pale memo";
        if (Test_Part("other_damage"))
            kinds << "contacts"
                  << "tracks"
                  << "days";
        for (const QString &kind : std::as_const(kinds)) {
            const QByteArray name = kind.toLatin1();
            QTest::addRow("%s, undamaged", name.constData()) << kind << "none" << QByteArray();
            for (const char *place : {"at the start", "inside a record", "at a record boundary",
                                      "inside a long text", "at the end", "after the end"})
                for (const auto &d : damages)
                    QTest::addRow("%s, %s %s", name.constData(), d.name, place)
                        << kind << place << d.bytes;
        }
        if (!Test_Part("stamps"))
            return;
        // Damage in the second of the pieces a large collection is read in.
        const char *big = "stamps over two read pieces";
        QTest::addRow("%s, undamaged", big) << big << "none" << QByteArray();
        QTest::addRow("%s, %s at the end", big, damages[2].name)
            << big << "at the end" << damages[2].bytes;
    }

    void damage_anywhere_keeps_every_record_outside_it()
    {
        QFETCH(QString, kind);
        QFETCH(QString, place);
        QFETCH(QByteArray, damage);
        QVERIFY(QDir().mkpath(G_Pic_Dir + "S") && QDir().mkpath(G_Pic_Dir + "C"));
        const Record_Form k = record_form(kind);
        const Record_File &f = k.file;
        QVERIFY(f.long_text > 0);
        const int n = int(f.starts.size());

        if (place == "none") {
            // No alarm, no copy, and every save writes the file as it was.
            QCOMPARE(open_on(k, f.bytes), QStringList());
            QCOMPARE(k.shown().size(), kind == "tracks" ? 10 : n);
            // The contacts book stores the contact on show from the screen
            // (its remarks as rich text): the others stay byte for byte.
            const auto as_it_was = [&] {
                const QByteArray now = Read_File(k.path());
                if (kind != "contacts")
                    return now == f.bytes;
                return k.keys(now) == f.keys && now.endsWith(f.bytes.sliced(f.starts[1]));
            };
            if (k.save_all) {
                Msg_Script::Queue({"4", "4"});
                k.save_all();
                QVERIFY(as_it_was());
            }
            Msg_Script::Queue({"4", "4", "4"});
            k.quit();
            QVERIFY(as_it_was());
            QVERIFY(files_in(G_Back_Dir).filter(QFileInfo(k.path()).completeBaseName()).isEmpty() ||
                    kind == "days");
            return;
        }

        qsizetype at = 0;
        if (place == "inside a record")
            at = f.starts[n / 2] + 5;
        else if (place == "at a record boundary")
            at = f.starts[n / 3];
        else if (place == "inside a long text")
            at = f.long_text + 100;
        else if (place == "at the end")
            at = f.bytes.size() - damage.size();
        else if (place == "after the end") // a file a crash extended
            at = f.bytes.size();
        const qsizetype to = at + damage.size();
        if (place == "inside a long text") {
            QVERIFY(to <= f.long_text + k_long);
            // Random bytes without a NUL would be a text like any other.
            QVERIFY(damage.contains('\0'));
        }
        QByteArray bytes = f.bytes;
        bytes.replace(at, damage.size(), damage);
        QVERIFY(bytes.size() == qMax(to, f.bytes.size()));

        QStringList wanted, touched;
        qsizetype touched_from = -1, touched_to = 0;
        for (int i = 0; i < n; ++i) {
            if (f.end_of(i) <= at || f.starts[i] >= to) {
                wanted << f.keys[i];
            } else {
                touched << f.keys[i];
                if (touched_from < 0)
                    touched_from = f.starts[i];
                touched_to = f.end_of(i);
            }
        }

        if (touched_from < 0) {
            touched_from = at;
            touched_to = to;
        }

        const QStringList said = open_on(k, bytes);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(said.size(), 1);
        const QString &m = said[0];
        QVERIFY2(m.contains(k.path() + "\r\nis damaged. "), qPrintable(m));
        static const QRegularExpression count_re(QStringLiteral(R"((\d+) records? could be read)"));
        const QRegularExpressionMatch count = count_re.match(m);
        QVERIFY2(count.hasMatch(), qPrintable(m));
        QVERIFY2(count.captured(1).toInt() >= wanted.size() && count.captured(1).toInt() <= n,
                 qPrintable(m));
        // The stretches named lie among the records the damage touched, and
        // one of them is in the damage.
        const auto stretches = named_stretches(m);
        QVERIFY2(!stretches.isEmpty(), qPrintable(m));
        bool holds_damage = false;
        for (const auto &[from, upto] : stretches) {
            QVERIFY2(from >= touched_from && upto <= touched_to, qPrintable(m));
            holds_damage = holds_damage || (from < to && at < upto);
        }
        QVERIFY2(holds_damage, qPrintable(m));
        // The copy is the damaged file byte for byte.
        static const QRegularExpression copy_re(QStringLiteral("kept in\r\n(.*)$"));
        const QRegularExpressionMatch copy = copy_re.match(m);
        QVERIFY2(copy.hasMatch(), qPrintable(m));
        QVERIFY(Read_File(copy.captured(1)) == bytes);

        QStringList on_show;
        for (const QString &key : std::as_const(wanted))
            if (k.on_show(key))
                on_show << key;
        const QStringList shown = k.shown();
        QVERIFY(contains_all(shown, on_show));
        // A record the damage touched may show what of it could be read.
        QVERIFY(unknown(shown, f.keys) <= touched.size());

        saves_keep(k, bytes, wanted, f.keys, touched.size());
        QVERIFY(Read_File(copy.captured(1)) == bytes);
    }

    // Record-shaped bytes inside the damage, where a reading gets out of
    // step: bytes inserted between two records, a copy of an earlier stretch
    // written over a later one, a text's length set to its largest, 0xFF at a
    // record's start, a damaged record among the last three. Every record
    // wholly outside the changed bytes is on show and in the file after Save
    // All and after a plain Quit, no record is shown that was not in the file
    // but those the damage touched, and the message names the change's place.
    void record_shaped_damage_keeps_every_record_outside_it_data()
    {
        if (!Test_Part("other_files"))
            QSKIP("run by the part of the other files");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("damage");
        for (const char *kind : {"stamps", "stamps, yellow memo", "contacts", "tracks", "days"})
            for (const char *damage :
                 {"2 zero bytes inserted between two records",
                  "6 zero bytes inserted between two records",
                  "a copy of an earlier stretch written over a later one",
                  "an empty text's length set to ff ff", "two bytes of 0xFF at a record's start",
                  "zeros inside the second to last record"})
                QTest::addRow("%s, %s", kind, damage) << kind << damage;
    }

    void record_shaped_damage_keeps_every_record_outside_it()
    {
        QFETCH(QString, kind);
        QFETCH(QString, damage);
        const Record_Form k = record_form(kind);
        const Record_File &f = k.file;
        const int n = int(f.starts.size());
        // The change: its place in the file as it was, its bytes, and whether
        // they are inserted or written over the bytes there.
        const qsizetype mid = f.starts[n / 2];
        qsizetype at = mid;
        QByteArray bytes;
        bool inserted = false;
        if (damage.startsWith("2 zero") || damage.startsWith("6 zero")) {
            bytes = QByteArray(damage.left(1).toInt(), '\0');
            inserted = true;
        } else if (damage.startsWith("a copy")) {
            at = mid + 9;
            bytes = f.bytes.sliced(f.starts[2] + 5, f.starts[n / 4] - f.starts[2]);
        } else if (damage.startsWith("an empty text")) {
            at = f.bytes.indexOf(QByteArray(2, '\0'), mid);
            QVERIFY(at >= 0 && at + 2 <= f.end_of(n / 2));
            bytes = QByteArray(2, '\xFF');
        } else if (damage.startsWith("two bytes")) {
            bytes = QByteArray(2, '\xFF');
        } else {
            at = f.starts[n - 2] + 3;
            bytes = QByteArray(20, '\0');
        }
        QByteArray damaged = f.bytes;
        if (inserted)
            damaged.insert(at, bytes);
        else
            damaged.replace(at, bytes.size(), bytes);
        const qsizetype to = at + bytes.size();

        // The records the change touches, and their stretch of the damaged
        // file.
        QStringList wanted, touched;
        qsizetype hull_from = at, hull_to = to;
        for (int i = 0; i < n; ++i) {
            const bool hit = inserted ? f.starts[i] < at && at < f.end_of(i)
                                      : f.starts[i] < to && at < f.end_of(i);
            if (!hit) {
                wanted << f.keys[i];
                continue;
            }
            touched << f.keys[i];
            hull_from = std::min(hull_from, f.starts[i]);
            hull_to = std::max(hull_to, f.end_of(i) + (inserted ? bytes.size() : 0));
        }

        const QStringList said = open_on(k, damaged);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(said.size(), 1);
        const QString &m = said[0];
        QVERIFY2(m.contains(k.path() + "\r\nis damaged. "), qPrintable(m));
        const auto stretches = named_stretches(m);
        QVERIFY2(!stretches.isEmpty(), qPrintable(m));
        for (const auto &[from, upto] : stretches)
            QVERIFY2(from >= hull_from && upto <= hull_to, qPrintable(m));

        const QStringList shown = k.shown();
        for (const QString &key : std::as_const(wanted))
            QVERIFY2(!k.on_show(key) || shown.contains(key), qPrintable(key + " is not on show"));
        QVERIFY(unknown(shown, f.keys) <= touched.size());
        saves_keep(k, damaged, wanted, f.keys, touched.size());
    }

    // Without a copy nothing is written over the file: the user is told why.
    void without_its_copy_the_document_is_kept()
    {
        if (!Test_Part("other_files"))
            QSKIP("run by the part of the other files");
        const QString path = G_Data_Dir + "SWish.zel";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("plain wishes");
        f.close();
        // A file where the backup folder should be.
        QFile blocker(dir->path() + "/back");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        Msg_Script::Queue({"4", "4"});
        const Form_Kind k = kind("SWish.zel");
        k.open();
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages()[0].contains("No copy of it could be made"), qPrintable(messages()[0]));
        QCOMPARE(k.shown(), QStringList{"plain wishes"});
        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        editor->F_Exit();
        QVERIFY(!editor->Unloaded());
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages()[0].startsWith("The document could not be saved"),
                 qPrintable(messages()[0]));
        QCOMPARE(Read_File(path), QByteArray("plain wishes"));
    }

    // Files users had damaged (tests/store/damaged), met by the contacts book,
    // the stamps form and the music form: every intact record is on show and in the file
    // after a save, none is shown that was not in the file but those the
    // damage touched, and the message names the damage's places.
    void damaged_files_of_users_show_every_intact_record_data()
    {
        if (!Test_Part("other_files"))
            QSKIP("run by the part of the other files");
        QTest::addColumn<QString>("name");
        // The files a record form opens (day pages are the calendar's).
        for (const QString &name : Damaged_Case_Names())
            if (!name.startsWith(QLatin1String("days_")))
                QTest::newRow(qPrintable(name)) << name;
    }

    void damaged_files_of_users_show_every_intact_record()
    {
        QFETCH(QString, name);
        const std::optional<Damaged_Case> c = Damaged_Case_Named(name);
        QVERIFY2(c, "the case's files are missing or do not match its changes");
        const bool contacts = c->kind == record_damage::File_Kind::Contacts;
        const bool stamps = c->kind == record_damage::File_Kind::Collection;
        Record_Form k = record_form(contacts ? "contacts" : stamps ? "stamps" : "tracks");
        if (!contacts && !stamps) {
            // The file's one disc on show.
            k.open = [this] {
                G_Records = {Item_Rec()};
                G_Records[0].Fields[7] = "Disc 0";
                G_Cur_Rec = 0;
                music = std::make_unique<Music>();
                music->Form_Load();
            };
            k.on_show = [](const QString &) { return true; };
        }
        // Each record's key, as the form shows it.
        QStringList keys;
        for (const QByteArray &rec : c->file.records)
            keys << k.keys(rec).value(0);
        const record_damage::Changed_Places at = record_damage::Places_Of(c->file, c->changes);
        QStringList wanted;
        // Every intact record the loading keeps (not one marked deleted).
        for (qsizetype i = 0; i < keys.size(); ++i)
            if (!at.touched[i] && c->file.kept[i])
                wanted << keys[i];
        const qsizetype touched = std::count(at.touched.cbegin(), at.touched.cend(), true);

        const QStringList said = open_on(k, c->damaged);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(k.path() + "\r\nis damaged. "), qPrintable(said[0]));
        const auto stretches = named_stretches(said[0]);
        QVERIFY2(!stretches.isEmpty(), qPrintable(said[0]));
        // In one file, the lightest reading names the end of an intact
        // contact with the damaged one after it, and in others a stamp not
        // live right after the damage, which no record read comes before
        // (see Damaged_Case and the damaged readings' test): their places are
        // checked there.
        // Changes whose records meet hold a stretch across them all.
        QList<record_damage::Place> hulls;
        for (const record_damage::Place &h : at.hulls)
            if (!hulls.isEmpty() && h.from <= hulls.last().to)
                hulls.last().to = std::max(hulls.last().to, h.to);
            else
                hulls << h;
        if (name != "contacts_inserted_copy_then_overwritten" && !c->skipped_unread)
            for (const auto &[from, upto] : stretches)
                QVERIFY2(std::any_of(hulls.cbegin(), hulls.cend(),
                                     [&](const record_damage::Place &h) {
                                         return from >= h.from && upto <= h.to;
                                     }),
                         qPrintable(said[0]));
        const QStringList shown = k.shown();
        QVERIFY2(contains_all(shown, wanted), qPrintable(shown.join(", ")));
        QVERIFY(unknown(shown, keys) <= touched);
        saves_keep(k, c->damaged, wanted, keys, touched);
    }

    // A file holding a record the loading skips (a stamp marked deleted, a
    // contact marked "*") opens without a word and without a copy, shows
    // every other record, and a save leaves the skipped one out, the file as
    // it was kept in the backup folder first.
    void records_the_loading_skips_open_without_a_word_data()
    {
        if (!Test_Part("other_files"))
            QSKIP("run by the part of the other files");
        QTest::addColumn<QString>("kind");
        QTest::newRow("stamps") << "stamps";
        QTest::newRow("contacts") << "contacts";
    }

    void records_the_loading_skips_open_without_a_word()
    {
        QFETCH(QString, kind);
        const Record_Form k = record_form(kind);
        const Record_File &f = k.file;
        Record_Writer skipped;
        if (kind == "stamps") {
            Item_Rec r = item(QStringLiteral("DELETED"), 7, QStringLiteral("Sort 00003"));
            r.Live() = 0;
            Write_Item(skipped, r);
        } else {
            Contact_Rec c;
            c.Contact_Id = QStringLiteral("*");
            c.Surname = QStringLiteral("Deleted");
            Write_Contact(skipped, c);
        }
        QByteArray bytes = f.bytes;
        bytes.insert(f.starts[3], skipped.bytes());

        QCOMPARE(open_on(k, bytes), QStringList());
        QVERIFY(files_in(G_Back_Dir).isEmpty());
        QCOMPARE(k.shown(), f.keys);
        saves_keep(k, bytes, f.keys, f.keys, 0);
        QCOMPARE(k.keys(Read_File(k.path())), f.keys);
        // The file was opened twice holding the skipped record: the first
        // save after each opening kept it, and no other save did.
        const QStringList copies = files_in(G_Back_Dir);
        QCOMPARE(copies.size(), 2);
        for (const QString &copy : copies)
            QCOMPARE(Read_File(G_Back_Dir + copy), bytes);
    }
};

TAVRO_TEST_MAIN(Tst_Damaged_Forms)
#include "tst_damaged_forms.moc"
