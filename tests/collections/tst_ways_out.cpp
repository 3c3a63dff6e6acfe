// No form can hold the user after a save that failed: on a real full file
// system, under a lowered file-size limit and in a read-only folder, the
// collection form, the track form, the calendar, the editor's documents and
// the DVD branch of the video form each say what failed, naming the file once
// with the system's reason, and offer to close without saving. No goes back
// with everything typed still there; Yes closes the form and leaves the old
// file byte for byte as it was. Each case ends with its form closed by a
// scripted answer. The accounts form gets the same way out of a refused store.
//
// Each case runs in a child process of its own: the forms are opened there,
// so nothing the test process holds is written, and a DVD branch that ended
// the program in spite of the failure would be seen as such.

#include "child_process.h"
#include "full_disk.h"
#include "test_env.h"
#include "test_files.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "collections/music.h"
#include "collections/video.h"
#include "contacts/account.h"
#include "contacts/adr.h"
#include "contacts/cal.h"
#include "controls/zel_button.h"
#include "details/editor.h"
#include "dressing/messages.h"
#include "platform/rich_text_box.h"
#include "store/cal_data.h"
#include "store/contact_rec.h"
#include "store/item_rec.h"
#include "store/state/cal_state.h"
#include "store/state/details_state.h"
#include "store/state/reset_globals.h"
#include "store/state/setup_state.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "store/track_rec.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

const QString k_question =
    QStringLiteral("The changes could not be saved. Close without saving them?");
// What a case returns when every check held and it ran to its end.

// A text long enough that a file holding it outgrows the room left.
QString long_text(const QString &word)
{
    return (word + QLatin1Char(' ')).repeated(2000);
}

enum class Way { Full_Tmpfs, Size_Limit, Read_Only };
enum class Case {
    Stamp_Quit,
    Stamp_Ctrl_Q,
    Stamp_Window_Close,
    Track_Exit_And_Index,
    Calendar_Quit,
    Contacts_Quit,
    Editor_Wish_Quit,
    Editor_Notes_Esc,
    Editor_Front_Window_Close,
    Dvd_Play_Media,
};

// Runs work in a child process and hands back what it returned; a child
// that ended without returning (the program ended) answers so.
QString in_child(const std::function<QString()> &work)
{
    return Child_Text(work, QStringLiteral("the program ended"));
}

void flush_deletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The checks of one case, collected in the child.
using Checks = Child_Checks;

// The message says why the save of file failed: the file once, with the
// system's reason.
bool told_why(const QString &message, const QString &file, const QString &reason)
{
    return message.count(QDir::toNativeSeparators(file)) == 1 &&
           message.contains(QStringLiteral(": ") + reason + QStringLiteral("\r\n"));
}

// The way out was asked for, last, after what failed and why.
bool asked_the_way_out(const QString &failed_start, const QString &file, const QString &reason)
{
    const QStringList asked = Asked_Texts();
    return !asked.isEmpty() && asked.last().startsWith(failed_start + QStringLiteral("\r\n")) &&
           told_why(asked.last(), file, reason) && asked.last().endsWith(k_question) &&
           Msg_Script::Asked_List().last().layout == 3;
}

Item_Rec record(int slot, const QString &text)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[size_t(slot)] = text;
    // Carried unchanged by every form, and long, so the file is large.
    r.Fields[49] = long_text(text);
    return r;
}

} // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Case)

class Tst_Ways_Out : public QObject {
    Q_OBJECT

    QString reason; // the system's words for the failure of the case's way

    QString file_of(Case c) const
    {
        switch (c) {
        case Case::Stamp_Quit:
        case Case::Stamp_Ctrl_Q:
        case Case::Stamp_Window_Close:
            return G_Data_Dir + "Stamps.zel";
        case Case::Track_Exit_And_Index:
            return G_Data_Dir + "musik.zel";
        case Case::Calendar_Quit:
            return G_Data_Dir + "N.zel";
        case Case::Contacts_Quit:
            return G_Adr_Dir + "Students.zel";
        case Case::Editor_Wish_Quit:
            return G_Data_Dir + "SWish.zel";
        case Case::Editor_Notes_Esc:
            return G_Data_Dir + "SNotes.zel";
        case Case::Editor_Front_Window_Close:
            return G_Data_Dir + "SIndCat.rtf";
        case Case::Dvd_Play_Media:
            return G_Data_Dir + "Videos.zel";
        }
        return {};
    }

    // The old file, written while there is room.
    void write_old_file(Case c)
    {
        QList<Track_Rec> tracks;
        switch (c) {
        case Case::Stamp_Quit:
        case Case::Stamp_Ctrl_Q:
        case Case::Stamp_Window_Close:
            Write_Records(file_of(c), {record(7, "Austria"), record(7, "Belgium")});
            break;
        case Case::Track_Exit_And_Index:
            for (int i = 1; i <= 12; ++i) {
                Track_Rec t;
                t.Disc_Name = "Blue Disc";
                t.Track_No = qint16(i);
                t.Track_Title = long_text(QStringLiteral("title%1").arg(i)).left(500);
                tracks << t;
            }
            G_Tracks = QList<Track_Rec>(1) + tracks;
            G_Cd_Tracks = int(tracks.size());
            G_Records = {record(7, "Blue Disc")};
            G_Cur_Rec = 0;
            QVERIFY(Save_Tracks());
            break;
        case Case::Calendar_Quit: {
            QFile f(file_of(c));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("\"{\\rtf1 old page}\"\r\n");
            break;
        }
        case Case::Contacts_Quit:
            G_Contacts = QList<Contact_Rec>(2);
            for (int i = 0; i < 2; ++i) {
                G_Contacts[i].Contact_Id = QString::number(i + 1);
                G_Contacts[i].Surname = i == 0 ? "Abel" : "Bond";
                G_Contacts[i].Remarks = long_text("remark");
            }
            G_Adr_Last = 1;
            QVERIFY(Save_Contacts());
            break;
        case Case::Editor_Wish_Quit:
        case Case::Editor_Notes_Esc:
        case Case::Editor_Front_Window_Close: {
            QFile f(file_of(c));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\\rtf1\\ansi old document\\par}");
            break;
        }
        case Case::Dvd_Play_Media: {
            Item_Rec dvd = record(7, "A Film");
            dvd.Numbers[2] = 1;
            dvd.Numbers[1] = 1;
            dvd.Numbers[5] = 0xF8FFFF;
            Item_Rec other = record(7, "B Film");
            other.Numbers[2] = 1;
            other.Numbers[1] = 2;
            other.Numbers[5] = 0xF8FFFF;
            Write_Records(file_of(c), {dvd, other});
            break;
        }
        }
    }

    // Opens the case's form, with work typed into it; answers the way out
    // (what a way out is for the case) and checks what it must keep.
    struct Form_Case {
        std::function<void()> leave;          // the way out as the user takes it
        std::function<bool()> open;           // the form is still there
        std::function<bool()> kept;           // what was typed is still there
        QString failed_start;                 // how the message names what failed
        std::function<void(Checks &)> before; // steps before the way out (Index, Play Media)
    };

    Form_Case open_case(Case c)
    {
        Form_Case f;
        const QString typed = long_text(QStringLiteral("typed"));
        switch (c) {
        case Case::Stamp_Quit:
        case Case::Stamp_Ctrl_Q:
        case Case::Stamp_Window_Close: {
            QPointer<Collection_Form_Base> form = Show_Collection_Form("S");
            auto *box = qobject_cast<QLineEdit *>(form->Text1(0));
            box->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(box, "typed on the stamp form");
            f.leave = [form, c] {
                if (!form)
                    return;
                if (c == Case::Stamp_Quit)
                    QTest::mouseClick(form->DMBX1(Collection_Form::Btn_Quit), Qt::LeftButton);
                else if (c == Case::Stamp_Ctrl_Q)
                    QTest::keyClick(form->Text1(0), Qt::Key_Q, Qt::ControlModifier);
                else
                    form->close();
                flush_deletes();
            };
            f.open = [form] { return form && !form->Quitting() && form->isVisible(); };
            f.kept = [form] {
                return form->Text1_Text(0) == "typed on the stamp form" &&
                       G_Records[0].Fields[0] == "typed on the stamp form";
            };
            f.failed_start = "The records could not be saved:";
            break;
        }
        case Case::Track_Exit_And_Index: {
            G_Records = {record(7, "Blue Disc")};
            G_Cur_Rec = 0;
            auto *music = new Music;
            music->Form_Load();
            music->show();
            QPointer<Music> m = music;
            m->Text1(2)->setText("typed title");
            f.before = [this, m](Checks &check) {
                // Index writes the list first: refused, the list stays.
                const QList<Track_Rec> before = G_Tracks;
                Msg_Script::Queue({"4"});
                m->Index();
                check(Asked_Texts().last().startsWith("The tracks could not be saved:\r\n") &&
                          told_why(Asked_Texts().last(), file_of(Case::Track_Exit_And_Index),
                                   reason) &&
                          Asked_Texts().last().endsWith("the tracks are kept."),
                      "Index told: " + Asked_Texts().join(" | "));
                check(G_Tracks == before && G_Cd_Tracks == 12, "Index kept the list");
                check(m->Text1(2)->text() == "typed title", "Index kept the box");
            };
            f.leave = [m] {
                if (m)
                    m->Exit();
            };
            f.open = [m] { return m && m->isVisible(); };
            f.kept = [m] {
                return m->Text1(2)->text() == "typed title" &&
                       G_Tracks[1].Track_Title == "typed title";
            };
            f.failed_start = "The tracks could not be saved:";
            break;
        }
        case Case::Calendar_Quit: {
            auto *cal = new Cal;
            cal->Form_Load();
            cal->show();
            QPointer<Cal> form = cal;
            cal->Tab_Click(0);
            cal->Text1->setPlainText(typed);
            f.leave = [form] {
                if (form)
                    QTest::mouseClick(form->MBX2, Qt::LeftButton);
                flush_deletes();
            };
            f.open = [form] { return form && form->isVisible(); };
            f.kept = [form, typed] {
                return form->Text1->toPlainText().trimmed() == typed.trimmed() &&
                       G_Cal_Notes[0].contains("typed typed");
            };
            f.failed_start = "The calendar could not be saved:";
            break;
        }
        case Case::Contacts_Quit: {
            QPointer<ADR> book = Load_Adr();
            book->show();
            book->Text1(1)->setText("Changed");
            f.leave = [book] {
                if (book && book->isVisible())
                    book->DMBX1_MouseUp(Collection_Form::Btn_Quit);
            };
            f.open = [book] { return book && book->isVisible(); };
            f.kept = [book] { return book->Text1(1)->text() == "Changed"; };
            f.failed_start = "The contacts could not be saved:";
            break;
        }
        case Case::Editor_Wish_Quit:
        case Case::Editor_Notes_Esc:
        case Case::Editor_Front_Window_Close: {
            G_Kind = "S";
            bool *flag = c == Case::Editor_Wish_Quit   ? &G_Edit_Wish
                         : c == Case::Editor_Notes_Esc ? &G_Edit_Notes
                                                       : &G_Edit_Front;
            *flag = true;
            if (c == Case::Editor_Front_Window_Close)
                Msg_Script::Queue({"1"}); // the individual catalogue's page
            auto *editor = new Editor;
            editor->Form_Load();
            editor->show();
            QPointer<Editor> e = editor;
            e->Text1()->setPlainText(typed);
            f.leave = [e, c] {
                if (!e || e->Unloaded())
                    return;
                if (c == Case::Editor_Wish_Quit)
                    QTest::mouseClick(e->MBX(2), Qt::LeftButton);
                else if (c == Case::Editor_Notes_Esc)
                    QTest::keyClick(e->Text1(), Qt::Key_Escape);
                else
                    e->close();
            };
            f.open = [e, flag] { return e && !e->Unloaded() && e->isVisible() && *flag; };
            f.kept = [e, typed] { return e->Text1()->toPlainText().trimmed() == typed.trimmed(); };
            f.failed_start = "The document could not be saved:";
            break;
        }
        case Case::Dvd_Play_Media: {
            QPointer<Collection_Form_Base> form = Show_Collection_Form("V");
            auto *box = qobject_cast<QLineEdit *>(form->Text1(1));
            box->setFocus(Qt::MouseFocusReason);
            box->selectAll();
            QTest::keyClicks(box, "typed title");
            f.before = [this, form](Checks &check) {
                // "The program will now end": OK; then the save fails, is
                // told, and nothing ends.
                Msg_Script::Queue({"4", "4"});
                form->DMBX1_MouseUp(Video::Btn_Play_Media);
                const QStringList asked = Asked_Texts();
                check(asked.size() >= 2 && asked.first().startsWith("The program will now end") &&
                          asked.last().startsWith("The records could not be saved:\r\n") &&
                          told_why(asked.last(), file_of(Case::Dvd_Play_Media), reason),
                      "Play Media told: " + asked.join(" | "));
                check(form && form->isVisible() && G_Records[0].Fields[7] == "typed title",
                      "the video form kept the typed title");
            };
            f.leave = [form] {
                if (form)
                    QTest::mouseClick(form->DMBX1(Collection_Form::Btn_Quit), Qt::LeftButton);
                flush_deletes();
            };
            f.open = [form] { return form && !form->Quitting() && form->isVisible(); };
            f.kept = [form] { return G_Records[0].Fields[7] == "typed title"; };
            f.failed_start = "The records could not be saved:";
            break;
        }
        }
        return f;
    }

    // In the child: the form opened, then the failure met on the way out. The
    // form opens where the failure is met, so that a process made for it
    // (the file-size limit's) starts the threads its media player needs.
    QString run_case(Case c, const std::function<QString(const std::function<QString()> &)> &fail,
                     const QByteArray &old)
    {
        return fail([&]() -> QString {
            Form_Case f = open_case(c);
            Checks check;
            Msg_Script::Reset();
            if (f.before)
                f.before(check);
            // No: back to the form, with everything typed.
            Msg_Script::Reset();
            Msg_Script::Queue({"3"});
            f.leave();
            check(asked_the_way_out(f.failed_start, file_of(c), reason),
                  "asked: " + Asked_Texts().join(" | "));
            check(f.open(), "the form stayed open on No");
            check(f.open() && f.kept(), "what was typed is kept on No");
            // Yes: closed, the old file as it was.
            Msg_Script::Reset();
            Msg_Script::Queue({"1"});
            f.leave();
            flush_deletes();
            check(asked_the_way_out(f.failed_start, file_of(c), reason),
                  "asked again: " + Asked_Texts().join(" | "));
            check(!f.open(), "the form closed on Yes");
            check(Read_File(file_of(c)) == old, "the old file is unchanged");
            return check.result();
        });
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        G_Stand_Ins.online = [] { return false; };
    }

    void cleanup()
    {
        Msg_Script::Reset();
        QLocale::setDefault(QLocale::c());
    }

    void every_way_out_after_a_failed_save_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<Case>("which");
        // Each way runs as a part of its own beside the others.
        QList<QPair<Way, const char *>> ways;
        for (Full_Disk::Method m : Full_Disk::Methods())
            if (Test_Part(m == Full_Disk::Tmpfs ? "full tmpfs" : "size limit"))
                ways << qMakePair(m == Full_Disk::Tmpfs ? Way::Full_Tmpfs : Way::Size_Limit,
                                  Full_Disk::Name(m));
        if (Test_Part("read only"))
            ways << qMakePair(Way::Read_Only, "read-only folder");
        if (ways.isEmpty())
            QSKIP("run by another part");
        const QList<QPair<Case, const char *>> cases = {
            {Case::Stamp_Quit, "collection form, Quit"},
            {Case::Stamp_Ctrl_Q, "collection form, Ctrl+Q"},
            {Case::Stamp_Window_Close, "collection form, window closed"},
            {Case::Track_Exit_And_Index, "track form, Index and Exit"},
            {Case::Calendar_Quit, "calendar, Quit"},
            {Case::Contacts_Quit, "contacts book, Quit"},
            {Case::Editor_Wish_Quit, "editor's wish list, Quit"},
            {Case::Editor_Notes_Esc, "editor's notes, Esc"},
            {Case::Editor_Front_Window_Close, "editor's front page, window closed"},
            {Case::Dvd_Play_Media, "video form, Play Media on a DVD"},
        };
        for (const auto &w : ways)
            for (const auto &c : cases)
                QTest::addRow("%s, %s", c.second, w.second) << w.first << c.first;
    }
    void every_way_out_after_a_failed_save()
    {
        QFETCH(Way, way);
        QFETCH(Case, which);
        std::unique_ptr<Full_Disk> disk;
        QTemporaryDir plain;
        // The backup folder is set as every start sets it, beside the full
        // or read-only one: the copies a save keeps there (the day file's)
        // would otherwise go to the working folder.
        QTemporaryDir back;
        QVERIFY(back.isValid());
        G_Back_Dir = back.path() + "/";
        if (way == Way::Read_Only) {
            QVERIFY(plain.isValid());
            G_Data_Dir = plain.path() + "/";
        } else {
            disk = std::make_unique<Full_Disk>(
                way == Way::Full_Tmpfs ? Full_Disk::Tmpfs : Full_Disk::Size_Limit, 4096);
            QVERIFY(disk->ok());
            G_Data_Dir = disk->path() + "/";
        }
        G_Adr_Dir = G_Data_Dir;
        G_Pic_Dir = G_Data_Dir + "pics/";
        G_DVD_Prog = "/bin/true";
        G_CD_Drive = G_Data_Dir + "disc";
        for (const QString &folder : {G_Pic_Dir + "S", G_Pic_Dir + "V", G_CD_Drive + "/VIDEO_TS"})
            QVERIFY(QDir().mkpath(folder));
        QFile ifo(G_CD_Drive + "/VIDEO_TS/VTS_01_0.IFO");
        QVERIFY(ifo.open(QIODevice::WriteOnly));
        ifo.close();
        write_old_file(which);
        const QByteArray old = Read_File(file_of(which));
        QVERIFY(!old.isEmpty());

        std::unique_ptr<Read_Only_Folder> lock;
        if (way == Way::Read_Only) {
            lock = std::make_unique<Read_Only_Folder>(G_Data_Dir);
            if (!lock->ok())
                QSKIP("the folder cannot be made read-only here");
            reason = lock->Reason();
        } else {
            reason = disk->Reason();
        }
        QVERIFY(!reason.isEmpty());
        const QString result = in_child([&] {
            return run_case(
                which,
                [&](const std::function<QString()> &work) {
                    return disk ? disk->Run(work) : work();
                },
                old);
        });
        QCOMPARE(result, Checks::done);
        QCOMPARE(Read_File(file_of(which)), old);
    }

    // The accounts form refuses a current value without its date on every
    // Quit; the way out leaves the record exactly as it was when it opened.
    void accounts_form_quits_without_the_refused_store()
    {
        if (!Test_Part("read only"))
            QSKIP("run by another part");
        Item_Rec rec;
        rec.Live() = -1;
        rec.Purchase_Price() = 120000;
        rec.Acquired_From() = "Ann";
        rec.Purchase_Date() = 36526; // 1 January 2000
        G_Records = {rec};
        G_Cur_Rec = 0;
        G_Kind = "S";
        Account form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Text1(4)->setText("99.00");
        form.Text1(14)->setText("5.00");
        for (int round = 0; round < 2; ++round) {
            Msg_Script::Reset();
            Msg_Script::Queue({"4", "3"});
            form.MBX1_MouseUp();
            const QStringList asked = Asked_Texts();
            QCOMPARE(asked.size(), 2);
            QCOMPARE(asked[0],
                     QString("Please enter a Current Date\r\nor delete the Current Value"));
            QCOMPARE(asked[1], k_question);
            QVERIFY(!form.Closed());
            QCOMPARE(form.Text1(14)->text(), QString("5.00"));
        }
        // The store went part of the way (the purchase price) before it was
        // refused; leaving without saving puts the record back as it came.
        QCOMPARE(G_Records[0].Purchase_Price(), Money(990000));
        Msg_Script::Reset();
        Msg_Script::Queue({"4", "1"});
        form.MBX1_MouseUp();
        QVERIFY(form.Closed());
        QVERIFY(G_Records[0] == rec);
    }
};

TAVRO_TEST_MAIN(Tst_Ways_Out)
#include "tst_ways_out.moc"
