// The editor's documents, the contacts book, a disc's tracks and the
// calendar's notes pages met damaged by the forms that open them: the file is
// copied byte for byte into the backup folder before anything is written, the
// user is told once with the count of what could be read (deleted records not
// counted), what could be read is on show, and the save on leaving then works.

#include "test_env.h"
#include "test_files.h"

#include "collections/music.h"
#include "contacts/adr.h"
#include "contacts/cal.h"
#include "details/editor.h"
#include "dressing/messages.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_reader.h"
#include "store/cal_data.h"
#include "store/contact_rec.h"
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
        // A track numbered 0 is deleted.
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
        for (const QString &d : {G_Data_Dir, G_Adr_Dir, G_People_Dir})
            QVERIFY(QDir().mkpath(d));
        G_Stand_Ins.online = [] { return false; };
        G_Stand_Ins.dial_up = [] { return false; };
        G_Stand_Ins.modem_settle_ms = 0;
    }

    void cleanup()
    {
        editor.reset();
        music.reset();
        delete cal.data();
        delete G_Adr_Form.data();
        Msg_Script::Reset();
    }

    void copied_told_shown_and_saved_data()
    {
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
        QTest::newRow("tracks cut short, a deleted one among them")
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
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("wish list") << "SWish.zel" << QByteArray("{\\rtf1\\ansi Wanted\\par}");
        QTest::newRow("empty notes") << "SNotes.zel" << QByteArray();
        QTest::newRow("contacts") << "contacts" << contacts_bytes({"Abel", "*Dead"});
        QTest::newRow("tracks") << "tracks" << tracks_bytes({"One", "*Gone"});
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

    // Without a copy nothing is written over the file: the user is told why.
    void without_its_copy_the_document_is_kept()
    {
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
};

TAVRO_TEST_MAIN(Tst_Damaged_Forms)
#include "tst_damaged_forms.moc"
