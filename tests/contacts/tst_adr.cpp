// The contacts book: a first load without a file, paging, New, Save All,
// Delete and undelete, Quit, the date and time boxes, Find in the find
// order, F12 to the editor and back, the book over the accounts form, the
// lists, the pictures, and renderings of the dressed book.

#include "test_env.h"

#include "accounts_paths.h"
#include "child_process.h"
#include "modal_driver.h"
#include "pdf_text.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "contacts/account.h"
#include "contacts/adr.h"
#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "controls/zel_zoom.h"
#include "details/comment.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "platform/ole_color.h"
#include "platform/persistent_canvas.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "printtools/grid.h"
#include "reports/preview.h"
#include "shell/open_forms.h"
#include "store/contact_rec.h"
#include "store/damaged_files.h"
#include "store/record_mail.h"
#include "store/sorts.h"
#include "store/state/contacts_state.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QAction>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>
#include <new>
#include <vector>

namespace {

Contact_Rec contact(const QString &surname, const QString &first = {},
                    const QString &organisation = {})
{
    Contact_Rec c;
    c.Contact_Id = QStringLiteral("1");
    c.Surname = surname;
    c.First_Name = first;
    c.Organisation = organisation;
    return c;
}

// Writes the contacts file with these contacts, in this order.
void write_contacts(const QList<Contact_Rec> &list)
{
    G_Contacts = list;
    G_Adr_Last = int(list.size()) - 1;
    QVERIFY(Save_Contacts());
    G_Contacts.clear();
    G_Adr_Last = -1;
}

QByteArray file_bytes()
{
    QFile f(Contacts_Path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList asked_texts()
{
    QStringList texts;
    for (const Msg_Script::Asked &a : Msg_Script::Asked_List())
        texts << a.text;
    return texts;
}

QString record_box(ADR *f)
{
    return f->Text1(19)->text();
}

void make_picture(const QString &path, QColor colour)
{
    QImage img(320, 400, QImage::Format_RGB32);
    img.fill(colour);
    QPainter p(&img);
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(80, 60, 160, 200));
    p.end();
    QVERIFY(img.save(path, "JPG"));
}

// The contacts of the file, each as "surname/first names/work phone/picture",
// in sorted order: what the file holds, counted and compared by the details.
QStringList contacts_in_file()
{
    QStringList out;
    for (const Contact_Rec &c : Read_Contacts_File())
        out << QStringList{c.Surname, c.First_Name, c.Phone_Work, c.Picture}.join('/');
    out.sort();
    return out;
}

} // namespace

class Tst_Adr : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    ADR *book()
    {
        ADR *f = Load_Adr();
        return f;
    }

private slots:
    // The readings back of a contact of tens of megabytes are most of the
    // test's time: they run as a part of their own (tests/CMakeLists.txt),
    // beside the rest.
    void init()
    {
        const bool memory = QByteArray(QTest::currentTestFunction()) ==
                            "reading_back_what_memory_cannot_hold_is_told";
        if (!Test_Part(memory ? "memory" : "book"))
            QSKIP("run by another part");
        Reset_Globals();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Adr_Dir = dir->path() + "/";
        QDir().mkpath(dir->path() + "/people");
        G_People_Dir = dir->path() + "/people/";
        G_Stand_Ins.modem_settle_ms = 0;
        G_Stand_Ins.dial_up = [] { return false; };
        // No printer installed: the listings printed go to their PDF, never
        // to the machine's own print system, running or not.
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        settings::remove("init", "findsort");
    }

    void cleanup()
    {
        delete G_Adr_Form.data();
        Msg_Script::Reset();
    }

    void no_file_opens_on_one_blank_contact_written_to_the_file()
    {
        G_Kind = "MAIN";
        ADR *f = book();
        QCOMPARE(f->Text1(1)->text(), QString("Blank Record"));
        QCOMPARE(f->Text1(2)->text(), QString("Blank Record"));
        QCOMPARE(record_box(f), QString("1 of 1"));
        QCOMPARE(G_Kind, QString("ADR"));
        QCOMPARE(G_Return_Kind, QString("MAIN"));
        QVERIFY(f->DMBX1(0)->Disabled());
        QVERIFY(f->DMBX1(6)->Disabled());
        QCOMPARE(Load_Contacts(), 0);
        QCOMPARE(G_Contacts[0].Contact_Id, QString("0"));
        QCOMPARE(G_Contacts[0].Surname, QString("Blank Record"));
        // The other program's caption without a program set.
        QCOMPARE(f->Menu_Item("MNU_OtherComm")->text(),
                 QString("Other Communication : None Specified"));
    }

    void set_up_close_and_the_main_menu_show_the_same_book()
    {
        write_contacts({contact("Abel"), contact("Bond")});
        Wire_Program();
        G_Pic_Original = true;
        QVERIFY(!Adr_Form());
        G_Kind = "ADR";
        G_Handovers.contacts_schema();
        ADR *f = Adr_Form();
        QVERIFY(f && !f->isVisible());
        QCOMPARE(f->My_Zoom1()->INC(), qint16(1000)); // one step a press
        G_Pic_Original = false;
        G_Handovers.contacts_schema();
        QCOMPARE(f->My_Zoom1()->INC(), qint16(30));
        QCOMPARE(Adr_Form(), f);

        Modal_Driver driver;
        QString shown;
        driver.Next<ADR>([&](ADR &book) {
            shown = book.Text1(1)->text();
            book.DMBX1_MouseUp(8);
        });
        G_Adr_Menu = true;
        G_Kind = "ADR";
        G_Handovers.menu[size_t(Menu_Button::Contacts)](nullptr);
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(shown, QString("Abel"));
        QCOMPARE(G_Kind, QString("MAIN"));
        QVERIFY(!f->isVisible());
    }

    void paging_wraps_at_both_ends_by_buttons_and_ctrl_keys()
    {
        write_contacts({contact("Cole"), contact("Abel"), contact("Bond")});
        ADR *f = book();
        // Sorted by surname at the load.
        QCOMPARE(f->Text1(1)->text(), QString("Abel"));
        QCOMPARE(record_box(f), QString("1 of 3"));
        QVERIFY(f->DMBX1(0)->Disabled());
        f->DMBX1_MouseUp(1); // previous from the first: the last
        QCOMPARE(record_box(f), QString("3 of 3"));
        QCOMPARE(f->Text1(1)->text(), QString("Cole"));
        QVERIFY(f->DMBX1(6)->Disabled());
        QVERIFY(!f->DMBX1(0)->Disabled());
        f->DMBX1_MouseUp(5); // next from the last: the first
        QCOMPARE(record_box(f), QString("1 of 3"));
        // Ctrl+Up runs "last" though the form is not shown; Ctrl+Down the first.
        QTest::keyClick(f->Text1(0), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(G_Cur_Adr, 2);
        QTest::keyClick(f->Text1(0), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(G_Cur_Adr, 0);
        // A key copies the screen into the contact first.
        f->Text1(3)->setText("Typed Org");
        QTest::keyClick(f->Text1(3), Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(G_Contacts[0].Organisation, QString("Typed Org"));
        QCOMPARE(G_Cur_Adr, 1);
        f->DMBX1_MouseUp(1);
        QCOMPARE(f->ZELToggle1(6)->Value(), 1); // the organisation toggle follows
    }

    void new_contact_then_save_all_sorts_it_in()
    {
        QList<Contact_Rec> nine;
        for (const char *name :
             {"Ash", "Birch", "Cedar", "Elm", "Fir", "Hazel", "Larch", "Oak", "Yew"})
            nine << contact(name);
        nine[3].Picture = "elm.jpg";
        write_contacts(nine);
        ADR *f = book();
        G_Cur_Adr = 3;
        f->Get_Record(3);
        QCOMPARE(record_box(f), QString("4 of 9"));
        QCOMPARE(f->My_Zoom1()->Picture(), G_People_Dir + "elm.jpg");
        f->ZELToggle1(0)->Set_Value(1);
        f->DMBX1_MouseUp(2);
        QCOMPARE(record_box(f), QString("10 of 10"));
        QCOMPARE(G_Contacts[9].Contact_Id, QString("9"));
        QCOMPARE(f->Text1(1)->text(), QString());
        QCOMPARE(f->ZELToggle1(0)->Value(), 0);
        QCOMPARE(f->RText1()->BackColor(), translateOleColor(0xF8FFFF));
        QCOMPARE(f->My_Zoom1()->Picture(), QString());
        QCOMPARE(f->My_Zoom1()->Start_SizeX(), qint16(3000));

        f->Text1(1)->setText("Dogwood");
        Msg_Script::Queue({"4"});
        f->DMBX1_MouseUp(3);
        QCOMPARE(asked_texts(), QStringList{"All Records Saved"});
        QCOMPARE(G_Adr_Last, 9);
        QCOMPARE(G_Contacts[3].Surname, QString("Dogwood"));
        QCOMPARE(G_Contacts[4].Surname, QString("Elm"));
        QCOMPARE(record_box(f), QString("1 of 10"));
        QCOMPARE(f->Text1(1)->text(), QString("Ash"));
    }

    // Save All, and Quit, write the contacts and read them back. Where the
    // reading back runs out of memory, the user is told which file and why,
    // as when a book too large is opened, and nothing is written over the
    // file, which the save wrote whole: not the blank contact the book is
    // given for want of any. A contact holds a text of 48 MB (96 MB once
    // read), kept by a second holder too, so that freeing the array makes no
    // room; it is the last text of the file, so that the save writes it into
    // one block of 48 MB. Memory this process freed before is taken up, so that blocks of
    // a megabyte and more come only from new address space, and that is held
    // to 100 MB more than the program has: room for the save, not for the
    // reading back, which maps the file's 48 MB and reads the text into 96 MB.
    void reading_back_what_memory_cannot_hold_is_told_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("save all") << false;
        QTest::newRow("quit") << true;
    }

    void reading_back_what_memory_cannot_hold_is_told()
    {
        QFETCH(bool, quit);
        G_Back_Dir = dir->path() + "/back/";
        const QString big_text(qsizetype(48) << 20, QLatin1Char('b'));
        {
            Contact_Rec abel = contact("Abel");
            abel.Contact_Id = "0";
            Contact_Rec zed = contact("Zed");
            zed.More[Contact_More::Mail_Country] = big_text;
            write_contacts({abel, zed});
        }
        // Saved once with room to spare: the file as the book writes it, which
        // the save held short of memory writes again.
        ADR *f = book();
        Msg_Script::Queue({"4"});
        f->DMBX1_MouseUp(3);
        QCOMPARE(asked_texts(), QStringList{"All Records Saved"});
        QCOMPARE(G_Contacts.size(), 2);
        Msg_Script::Reset();
        const QByteArray before =
            QCryptographicHash::hash(file_bytes(), QCryptographicHash::Sha256);
        const QString told = Child_Text(
            [&] {
                Msg_Script::Queue({"4", "4"});
                const QList<Contact_Rec> held = G_Contacts;
                const qint64 start = Address_Space();
                if (start < 0)
                    return QStringLiteral("the address space could not be read");
                std::vector<std::unique_ptr<char[]>> taken_up;
                while (Address_Space() == start)
                    taken_up.emplace_back(new char[1 << 20]);
                if (!Hold_Address_Space(qint64(100) << 20))
                    return QStringLiteral("the address space could not be held");
                try {
                    f->DMBX1_MouseUp(quit ? 8 : 3);
                } catch (const std::bad_alloc &) {
                    return QStringLiteral("memory ran out in the save itself, before the reading "
                                          "back (the save does not catch it)");
                }
                Child_Checks check;
                // The file left alone first: the reading back did run out.
                check(!Write_Allowed(Contacts_Path()), "the file was read back whole");
                const QStringList asked = asked_texts();
                check(asked.size() == (quit ? 1 : 2) &&
                          asked[0].contains(QDir::toNativeSeparators(Contacts_Path())) &&
                          asked[0].contains("not enough memory") && !asked[0].contains("damaged") &&
                          !asked[0].startsWith("The contacts could not be saved") &&
                          (quit || asked[1] == "All Records Saved"),
                      "told: " + asked.join(" | "));
                check(G_Adr_Last == 0 && G_Contacts.size() == 1 &&
                          G_Contacts[0].Surname == "Blank Record",
                      "the book has not its blank contact");
                check(!QFileInfo::exists(G_Back_Dir), "a copy was made");
                return check.result();
            },
            QStringLiteral("the child ended without a word"));
        QCOMPARE(told, Child_Checks::done);
        QCOMPARE(QCryptographicHash::hash(file_bytes(), QCryptographicHash::Sha256), before);
        QCOMPARE(Load_Contacts(), 1);
        QCOMPARE(G_Contacts[0].Surname, QStringLiteral("Abel"));
        QVERIFY2(G_Contacts[1].More[Contact_More::Mail_Country] == big_text,
                 "the long text was not written whole");
    }

    void delete_undelete_and_cannot_delete()
    {
        write_contacts({contact("Abel"), contact("Bond"), contact("Cole")});
        ADR *f = book();
        f->DMBX1_MouseUp(5); // Bond
        const QByteArray before = file_bytes();

        // Only an explicit Yes deletes.
        Msg_Script::Queue({"0"});
        f->DMBX1_MouseUp(4);
        QCOMPARE(G_Contacts[1].Contact_Id, QString("1"));

        Msg_Script::Queue({"1"});
        f->DMBX1_MouseUp(4);
        QCOMPARE(record_box(f), QString("Deleted"));
        f->DMBX1_MouseUp(5);
        f->DMBX1_MouseUp(1);
        QCOMPARE(record_box(f), QString("Deleted"));

        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        f->DMBX1_MouseUp(4);
        QCOMPARE(asked_texts(), QStringList{"Cannot Delete, Record already Deleted"});
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 0);

        // Undelete: the count comes back and the file is not written.
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        f->DMBX1_MouseUp(3);
        QCOMPARE(asked_texts(), QStringList{"Undelete Record ?"});
        QCOMPARE(record_box(f), QString("2 of 3"));
        QCOMPARE(file_bytes(), before);

        // Deleted again and saved with No: the file loses it.
        Msg_Script::Reset();
        Msg_Script::Queue({"1", "3", "4"});
        f->DMBX1_MouseUp(4);
        f->DMBX1_MouseUp(3);
        QCOMPARE(asked_texts(), (QStringList{"Are you certain you wish to delete this record ?",
                                             "Undelete Record ?", "All Records Saved"}));
        QCOMPARE(G_Adr_Last, 1);
        QCOMPARE(G_Contacts[1].Surname, QString("Cole"));
        QCOMPARE(record_box(f), QString("1 of 2"));
        QCOMPARE(Load_Contacts(), 1);
    }

    void failed_save_all_keeps_the_array_and_says_so()
    {
        write_contacts({contact("Abel"), contact("Bond")});
        ADR *f = book();
        f->Text1(1)->setText("Changed");
        const QByteArray before = file_bytes();
        {
            Read_Only_Folder locked(dir->path());
            if (!locked.ok())
                QSKIP("the folder cannot be made read-only here");
            Msg_Script::Queue({"4"});
            f->DMBX1_MouseUp(3);
        }
        QCOMPARE(asked_texts().size(), 1);
        QVERIFY(asked_texts()[0].startsWith("The contacts could not be saved"));
        QCOMPARE(G_Contacts[0].Surname, QString("Changed"));
        QCOMPARE(file_bytes(), before);
    }

    void quit_after_deleting_contact_0_stays_in_range()
    {
        write_contacts({contact("Abel"), contact("Bond"), contact("Cole")});
        G_Kind = "S";
        ADR *f = book();
        Msg_Script::Queue({"1"});
        f->DMBX1_MouseUp(4); // Abel
        f->DMBX1_MouseUp(8);
        QCOMPARE(G_Adr_Last, 1);
        QVERIFY(G_Cur_Adr >= 0 && G_Cur_Adr <= G_Adr_Last);
        QCOMPARE(G_Kind, QString("S"));
        QVERIFY(!f->isVisible());
        // The book stays loaded: the next use finds the same form.
        QCOMPARE(Load_Adr(), f);
    }

    void date_and_time_boxes()
    {
        Contact_Rec c = contact("Abel");
        c.Birth_Date = "25/3/1961";
        c.Birth_Time = "9:5";
        Contact_Rec d = contact("Bond");
        d.Birth_Date = "sometime";
        d.Birth_Time = "teatime";
        write_contacts({c, d});
        ADR *f = book();
        QCOMPARE(f->Text1(13)->text(), QString("25-Mar-1961"));
        QCOMPARE(f->Text1(15)->text(), QString("09:05"));
        f->DMBX1_MouseUp(5);
        QCOMPARE(f->Text1(13)->text(), QString("sometime"));
        QCOMPARE(f->Text1(15)->text(), QString("teatime"));

        // Leaving the date box, through the focus of the shown form.
        f->show();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        struct Case {
            QString typed;
            bool refused;
        };
        for (const Case &k : {Case{"31/02/1960", true}, Case{"abc", true}, Case{"", false},
                              Case{"   ", false}, Case{"25/3/1961", false}}) {
            Msg_Script::Reset();
            Msg_Script::Queue({"4"});
            f->Text1(13)->setFocus();
            f->Text1(13)->setText(k.typed);
            f->Text1(14)->setFocus();
            QCOMPARE(asked_texts(),
                     k.refused ? QStringList{"Please enter a valid Date"} : QStringList{});
            QCOMPARE(f->Text1(13)->text(), k.refused ? QString(" ") : k.typed);
            QCOMPARE(f->Text1(13)->hasFocus(), k.refused);
        }
        // The valid date is stored as typed.
        QTest::keyClick(f->Text1(14), Qt::Key_Shift);
        QCOMPARE(G_Contacts[G_Cur_Adr].Birth_Date, QString("25/3/1961"));
        f->hide();
    }

    void find_in_the_find_order()
    {
        write_contacts({contact("smith", "zoe"), contact("Adams", "Bob"), contact("SMITH", "anne"),
                        contact("Baker", "Al")});
        settings::setValue("init", "findsort", "2");
        QStringList listed;
        QString answer;
        int picked = 0;
        G_Handovers.record_picker = [&](QWidget *) {
            ++picked;
            listed.clear();
            for (int r = 0; r <= int(G_Rows); ++r)
                listed << G_Table(r, 2) + "," + G_Table(r, 3);
            G_Answer = answer;
        };
        ADR *f = book(); // sorted Adams, Baker, smith/SMITH by surname then first name
        f->DMBX1_MouseUp(6);
        QCOMPARE(G_Cur_Adr, 3);

        answer = "";
        f->DMBX1_MouseUp(7);
        QCOMPARE(listed, (QStringList{"Adams,Bob", "Baker,Al", "SMITH,anne", "smith,zoe"}));
        QCOMPARE(G_Cur_Adr, 3); // Esc leaves the contact on show
        QCOMPARE(G_Col_Head[2], QString("Surname"));

        answer = "-1";
        f->DMBX1_MouseUp(7);
        QCOMPARE(G_Cur_Adr, 0);
        QCOMPARE(record_box(f), QString("1 of 4"));

        // The key of the row picked: column 6, the contact's index.
        answer = "2";
        f->DMBX1_MouseUp(7);
        QCOMPARE(f->Text1(2)->text(), QString("anne"));
        QCOMPARE(picked, 3);
    }

    void find_with_one_contact_does_nothing()
    {
        write_contacts({contact("Abel")});
        int picked = 0;
        G_Handovers.record_picker = [&](QWidget *) { ++picked; };
        ADR *f = book();
        QVERIFY(f->DMBX1(0)->Disabled());
        QVERIFY(f->DMBX1(6)->Disabled());
        f->DMBX1_MouseUp(5);
        QCOMPARE(record_box(f), QString("1 of 1"));
        f->DMBX1_MouseUp(7);
        QCOMPARE(picked, 0);
    }

    // Find through the real picker, contacts of one name told apart by their
    // titles: the list holds each contact once, and each row picked shows
    // the contact it names.
    void find_lists_each_contact_once_data()
    {
        QTest::addColumn<QStringList>("contacts"); // "title/surname/first name/organisation"
        QTest::addColumn<QString>("findsort");
        // The book holds its contacts by surname; each find order here lists
        // them otherwise.
        QTest::newRow("two, by first name") << QStringList{"Mr/Abel/Zoe/", "Dr/Young/Ann/"} << "1";
        QTest::newRow("several of equal names, by first name")
            << QStringList{"Mr/Smith/Ann/", "Dr/Smith/Ann/", "Ms/Jones/Bob/", "Mrs/Smith/Ann/",
                           "Prof/smith/ann/"}
            << "1";
        QTest::newRow("several of one organisation and name, by organisation")
            << QStringList{"Mr/Abel/Zed/Acme", "Dr/Lee/Ann/Acme", "Ms/Moss/Cy/", "Mrs/Lee/Ann/Acme",
                           "Rev/Young/Ann/Acme"}
            << "3";
    }
    void find_lists_each_contact_once()
    {
        QFETCH(QStringList, contacts);
        QFETCH(QString, findsort);
        QList<Contact_Rec> list;
        for (const QString &text : contacts) {
            const QStringList parts = text.split('/');
            Contact_Rec c = contact(parts[1], parts[2], parts[3]);
            c.Contact_Title = parts[0];
            list << c;
        }
        write_contacts(list);
        settings::setValue("init", "findsort", findsort);
        Wire_Program();
        ADR *f = book();
        const int count = int(contacts.size());
        Modal_Driver driver;
        QSet<QString> shown;
        for (int row = 0; row < count; ++row) {
            int listed = -1;
            QString named;
            driver.Next<Grid>([&](Grid &g) {
                // A row is listed where the picker drew text on it.
                const QImage rows = persistentCanvas::imageOf(g.Picture1());
                listed = 0;
                for (int r = 0; r <= g.Visible_Rows(); ++r) {
                    const int top = Twips_To_Pixels(g.Header_Height() + r * g.Line_Height());
                    const int bottom =
                        Twips_To_Pixels(g.Header_Height() + (r + 1) * g.Line_Height());
                    bool ink = false;
                    for (int y = top + 1; y < bottom - 1 && !ink; ++y)
                        for (int x = 0; x < rows.width() && !ink; ++x)
                            ink = rows.pixelColor(x, y).lightness() < 100;
                    listed += ink ? 1 : 0;
                }
                QStringList cells;
                for (int c = 1; c <= 4; ++c)
                    cells << G_Table(row, c);
                named = cells.join('/');
                const int y = Twips_To_Pixels(g.Header_Height() + (row + 0.5) * g.Line_Height());
                QTest::mouseClick(g.Picture1(), Qt::LeftButton, {}, QPoint(50, y));
            });
            f->DMBX1_MouseUp(7);
            QCOMPARE(driver.Acted(), row + 1);
            QVERIFY2(listed == count,
                     qPrintable(
                         QStringLiteral("%1 rows listed for %2 contacts").arg(listed).arg(count)));
            const QString on_show = QStringList{f->Text1(0)->text(), f->Text1(1)->text(),
                                                f->Text1(2)->text(), f->Text1(3)->text()}
                                        .join('/');
            QCOMPARE(on_show, named);
            shown << on_show;
        }
        QCOMPARE(shown.size(), count);
    }

    void f12_edits_the_remarks_from_the_menu_only()
    {
        write_contacts({contact("Abel")});
        Wire_Program();
        int edits = 0;
        G_Handovers.editor = [&](QWidget *) {
            ++edits;
            QCOMPARE(G_Edit_Title, QString("My Contacts - Remarks"));
            QCOMPARE(G_Edit_Source, 1);
            G_Handovers.edit_returns[1](
                "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Edited remarks\\par}", 0xC0E0FF);
        };
        G_Adr_Menu = true;
        ADR *f = book();
        QTest::keyClick(f->Text1(0), Qt::Key_F12);
        QCOMPARE(edits, 1);
        QVERIFY(f->RText1()->Text().contains("Edited remarks"));
        QVERIFY(G_Contacts[0].Remarks.contains("Edited remarks"));
        QCOMPARE(f->RText1()->BackColor(), translateOleColor(0xC0E0FF));
        // The next copy of the screen keeps the colour.
        QTest::keyClick(f->Text1(0), Qt::Key_Shift);
        QCOMPARE(G_Contacts[0].More[0], QString::number(0xC0E0FF));

        G_Adr_Menu = false;
        QTest::keyClick(f->Text1(0), Qt::Key_F12);
        QCOMPARE(edits, 1);
    }

    void over_the_accounts_form_menus_off_and_new_contact_listed()
    {
        write_contacts({contact("Abel", "Ann")});
        Wire_Program();
        int edits = 0;
        G_Handovers.editor = [&](QWidget *) { ++edits; };
        G_Kind = "S";
        G_Records = {Item_Rec{}};
        G_Cur_Rec = 0;
        Account account;
        Modal_Driver driver;
        bool menus_off = false;
        driver.Next<ADR>([&](ADR &f) {
            menus_off = !f.Menu_Item("mnu_L")->isEnabled() &&
                        !f.Menu_Item("m_Communicate")->isEnabled() &&
                        !f.Menu_Item("mnu_picblank")->isEnabled();
            QTest::keyClick(f.Text1(0), Qt::Key_F12);
            f.DMBX1_MouseUp(2);
            f.Text1(1)->setText("Zed");
            f.Text1(2)->setText("Zoe");
            f.DMBX1_MouseUp(8);
        });
        account.Adr_Get_info();
        QCOMPARE(driver.Acted(), 1);
        QVERIFY(menus_off);
        QCOMPARE(edits, 0);
        QVERIFY(account.Entries(1).join("|").contains("Zoe Zed"));
        QCOMPARE(G_Kind, QString("S"));
        // Shown from the main menu afterwards, the menus are back.
        QVERIFY(Adr_Form()->Menu_Item("mnu_L")->isEnabled());
    }

    // The book is kept between showings: each show makes the window it is
    // shown over its owner (a window manager keeps it above that one), the
    // main menu, the accounts form and the mail routine's window in turn.
    void the_book_takes_its_owner_anew_at_every_show()
    {
        write_contacts({contact("Abel")});
        Wire_Program();
        G_Kind = "S";
        G_Records = {Item_Rec{}};
        G_Cur_Rec = 0;
        QWidget menu;
        QWidget mail;
        for (QWidget *w : {&menu, &mail}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        Account account;
        account.show();
        QVERIFY(QTest::qWaitForWindowExposed(&account));
        QList<const QWidget *> owners;
        QList<Qt::WindowType> types;
        Modal_Driver driver;
        const auto note_owner = [&](ADR &book) {
            owners << Owner_Window(&book);
            types << book.windowType();
            book.DMBX1_MouseUp(8);
        };
        for (int show = 0; show < 4; ++show)
            driver.Next<ADR>(note_owner);
        G_Handovers.menu[size_t(Menu_Button::Contacts)](&menu);
        account.Adr_Get_info();
        G_Handovers.contacts_mail(&mail, Read_Contacts_File(), 0);
        G_Handovers.menu[size_t(Menu_Button::Contacts)](&menu);
        QCOMPARE(driver.Acted(), 4);
        QCOMPARE(owners, (QList<const QWidget *>{&menu, &account, &mail, &menu}));
        // A dialog, so that its owner reaches the window manager too.
        QCOMPARE(types, QList<Qt::WindowType>(4, Qt::Dialog));
    }

    // The mail routine opens the book on the row the user chose in the
    // contacts file. Ids repeat here and the book sorts the contacts
    // otherwise than the file holds them; the address typed goes into the
    // chosen contact and no other.
    void mail_routine_opens_the_chosen_contact_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("surname");
        QTest::newRow("first row") << 0 << "Zed";
        QTest::newRow("second row") << 1 << "Abel";
        QTest::newRow("last row") << 2 << "Moss";
    }
    void mail_routine_opens_the_chosen_contact()
    {
        QFETCH(int, row);
        QFETCH(QString, surname);
        write_contacts({contact("Zed"), contact("Abel"), contact("Moss")});
        Wire_Program();
        Modal_Driver driver;
        QString shown;
        bool focus = false, menus_off = false;
        driver.Next<ADR>([&](ADR &f) {
            shown = f.Text1(1)->text();
            focus = f.focusWidget() == f.Text1(11);
            menus_off = !f.Menu_Item("m_Communicate")->isEnabled();
            f.Text1(11)->setText("chosen@example.org");
            QTest::keyClick(f.Text1(11), Qt::Key_Q, Qt::ControlModifier);
        });
        const QList<Contact_Rec> file = Read_Contacts_File();
        QCOMPARE(file.value(row).Surname, surname);
        G_Handovers.contacts_mail(nullptr, file, row);
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(shown, surname);
        QVERIFY(focus);
        QVERIFY(menus_off);
        Load_Contacts();
        QCOMPARE(G_Contacts.size(), 3);
        for (const Contact_Rec &c : G_Contacts)
            QCOMPARE(c.Email, c.Surname == surname ? QString("chosen@example.org") : QString());
    }

    void same_names_kept_past_the_accounts_form_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("scan");
        QTest::addColumn<QString>("shown_again");
        QTest::newRow("accounts from the collection form") << "collection" << false << "2 of 4";
        QTest::newRow("accounts from the details") << "details" << false << "2 of 4";
        QTest::newRow("a picture scanned after the accounts form")
            << "collection" << true << "2 of 4";
        // Whatever moves the contacts under the hidden book, it finds the
        // contact it showed by who it is.
        QTest::newRow("the array sorted otherwise meanwhile") << "sorted" << true << "1 of 4";
    }
    // Two contacts of the same name, the first of them on show as the book
    // is quit; the accounts form then lists the contacts. Shown again, the
    // book shows that contact, a scanned picture goes to it, and its Quit
    // writes it and no other: every contact stays in the file as typed.
    void same_names_kept_past_the_accounts_form()
    {
        QFETCH(QString, from);
        QFETCH(bool, scan);
        QFETCH(QString, shown_again);
        Wire_Program();
        make_picture(G_People_Dir + "scan.jpg", QColor(40, 90, 160));
        G_Handovers.scan_form = [](QWidget *) { G_Answer = QStringLiteral("scan.jpg"); };
        Modal_Driver driver;
        const auto show_book = [&](std::function<void(ADR &)> act) {
            driver.Next<ADR>(std::move(act));
            G_Adr_Menu = true;
            G_Kind = "MAIN";
            G_Handovers.menu[size_t(Menu_Button::Contacts)](nullptr);
        };
        struct Typed {
            const char *surname, *first, *phone;
        };
        const Typed typed[] = {
            {"Smith", "", "111-AAA"}, {"Smith", "", "222-BBB"}, {"Young", "Ann", ""}};
        QString shown[2];
        show_book([&](ADR &book) {
            for (const Typed &t : typed) {
                book.DMBX1_MouseUp(2); // New
                book.Text1(1)->setText(t.surname);
                book.Text1(2)->setText(t.first);
                book.Text1(8)->setText(t.phone);
            }
            Msg_Script::Queue({"4"});
            book.DMBX1_MouseUp(3); // Save All
            book.DMBX1_MouseUp(0); // First: the blank contact of the first load
            book.DMBX1_MouseUp(5); // Next: the first Smith
            shown[0] = record_box(&book) + ' ' + book.Text1(8)->text();
            book.DMBX1_MouseUp(8);
        });
        QCOMPARE(shown[0], QString("2 of 4 111-AAA"));
        if (from == "sorted")
            Sort_Contacts(G_Adr_Last, 2); // by first names: the Smiths, with none, first
        else {
            G_Pic_Dir = G_Data_Dir + "pics/";
            Accounts_Form_Seen(from);
        }
        show_book([&](ADR &book) {
            shown[1] = record_box(&book) + ' ' + book.Text1(8)->text();
            if (scan)
                book.Menu_Item("mnu_sc_click")->trigger();
            book.DMBX1_MouseUp(8);
        });
        QCOMPARE(driver.Acted(), 2);
        QCOMPARE(shown[1], shown_again + " 111-AAA");
        const QString picture = scan ? "scan.jpg" : "";
        QCOMPARE(contacts_in_file(),
                 (QStringList{"Blank Record/Blank Record//", "Smith//111-AAA/" + picture,
                              "Smith//222-BBB/", "Young/Ann//"}));
        QCOMPARE(asked_texts(), QStringList{"All Records Saved"});
    }

    void short_lists_in_each_find_order()
    {
        // Ann sorts before anna by first name whatever their surnames.
        Contact_Rec c[5] = {contact("Young", "anna", "Acme"), contact("Zulu", "Ann", ""),
                            contact("Xeno", "Carl", "Beta Ltd"), contact("Abbot", "Dora", "Zeta"),
                            contact("Moss", "Eve", "Corp")};
        c[0].Phone_Work = "111";
        c[0].Phone_Home = "222";
        c[0].Mobile = "333";
        write_contacts({c[0], c[1], c[2], c[3], c[4]});
        struct Seen {
            int sel_last;
            QStringList col1, col2;
            QString sub, title, head1, head2;
        } seen;
        G_Handovers.preview = [&](QWidget *) {
            QCOMPARE(G_Report_Kind, QString("Short_ADR"));
            seen = {G_Sel_Last, {}, {}, G_Report_Sub, G_Report_Title, G_Col_Head[1], G_Col_Head[2]};
            for (int r = 0; r <= G_Sel_Last; ++r) {
                seen.col1 << G_Table(r, 1);
                seen.col2 << G_Table(r, 2);
            }
        };
        ADR *f = book();
        QVERIFY(f->Menu_Item("mnu_ListAll")->isEnabled());
        QVERIFY(f->Menu_Item("mnu_LongList")->isEnabled());
        QVERIFY(f->Menu_Item("mnu_PersNo")->isEnabled());
        QVERIFY(!f->Menu_Item("mnu_PicPrint")->isEnabled());
        f->DMBX1_MouseUp(6);
        const int shown = G_Cur_Adr;

        struct Order {
            int order;
            QStringList col1, col2;
            QString sub, head1;
        };
        const Order orders[] = {
            {1,
             {"Ann Zulu", "anna Young", "Carl Xeno", "Dora Abbot", "Eve Moss", ""},
             {"", "Acme", "Beta Ltd", "Zeta", "Corp", ""},
             "Full Listing - First Name sorted",
             "Name"},
            {2,
             {"Abbot Dora", "Moss Eve", "Xeno Carl", "Young anna", "Zulu Ann", ""},
             {"Zeta", "Corp", "Beta Ltd", "Acme", "", ""},
             "Full Listing - Surname sorted",
             "Name"},
            {3,
             {"", "Acme", "Beta Ltd", "Corp", "Zeta", ""},
             {"Ann Zulu", "anna Young", "Carl Xeno", "Eve Moss", "Dora Abbot", ""},
             "Full Listing - Organisation sorted",
             "Organization"},
        };
        for (const Order &o : orders) {
            f->Menu_Item(o.order == 1   ? "mnu_SortFirst"
                         : o.order == 2 ? "mnu_SortSur"
                                        : "mnu_SortOrg")
                ->trigger();
            QCOMPARE(settings::value("init", "findsort"), QString::number(o.order));
            f->Menu_Item("mnu_ListAll")->trigger();
            QCOMPARE(seen.sel_last, 5); // five contacts, six rows
            QCOMPARE(seen.col1, o.col1);
            QCOMPARE(seen.col2, o.col2);
            QCOMPARE(seen.sub, o.sub);
            QCOMPARE(seen.head1, o.head1);
            QCOMPARE(seen.title, QString("The Contact Listing"));
            QCOMPARE(G_Cur_Adr, shown);
        }
        QVERIFY(f->Menu_Item("mnu_SortOrg")->isChecked());
        QVERIFY(!f->Menu_Item("mnu_SortSur")->isChecked());

        // Printed: the rows as the table holds them.
        G_Handovers.preview = [](QWidget *) {
            Preview p;
            p.SelCase(*p.Pic, -1);
            Msg_Script::Queue({"1", "1"});
            p.ZelButton2_MouseUp();
        };
        f->Menu_Item("mnu_SortSur")->trigger();
        const QString pdf = QDir(Test_Env::renderings_dir()).filePath("contacts_short_list.pdf");
        QDir().mkpath(Test_Env::renderings_dir());
        const QStringList pages =
            Print_And_Read_Back(pdf, [&] { f->Menu_Item("mnu_ListAll")->trigger(); });
        QCOMPARE(pages.size(), 1);
        const QString text = pages[0];
        for (const QString &want : {"The Contact Listing", "Full Listing - Surname sorted",
                                    "Work Phone", "Home Phone", "Mobile", "Abbot Dora"})
            QVERIFY2(text.contains(want), qPrintable(want));
        QVERIFY(text.indexOf("Abbot Dora") < text.indexOf("Moss Eve"));
        QVERIFY(text.indexOf("Young anna") < text.indexOf("Zulu Ann"));
        const QString young = text.mid(text.indexOf("Young anna")).section('\n', 0, 0);
        QVERIFY2(young.contains("Acme") && young.contains("111") && young.contains("222") &&
                     young.contains("333"),
                 qPrintable(young));
    }

    void review_asks_the_preview_and_shows_the_first_contact()
    {
        write_contacts({contact("Abel"), contact("Bond")});
        QString kind, report;
        G_Handovers.preview = [&](QWidget *) {
            kind = G_Kind;
            report = G_Report_Kind;
        };
        ADR *f = book();
        f->DMBX1_MouseUp(6);
        f->Text1(3)->setText("Typed");
        f->Menu_Item("mnu_Review")->trigger();
        QCOMPARE(kind, QString("ADR"));
        QCOMPARE(report, QString("Review"));
        QCOMPARE(G_Contacts[1].Organisation, QString("Typed"));
        QCOMPARE(G_Cur_Adr, 0);
        QCOMPARE(f->Text1(1)->text(), QString("Abel"));
    }

    // One contact a page in the find order, the screen stored first, printed
    // through the real preview; the first contact is shown afterwards.
    void comprehensive_list_one_contact_a_page()
    {
        write_contacts({contact("Moss", "Eve"), contact("Abbot", "Dora"), contact("Young", "Ann")});
        QString caption, kind, title, sub;
        int sel_last = -1;
        G_Handovers.preview = [&](QWidget *) {
            kind = G_Report_Kind;
            title = G_Report_Title;
            sub = G_Report_Sub;
            sel_last = G_Sel_Last;
            Preview p;
            p.SelCase(*p.Pic, -1);
            caption = p.ZelLabel1->Caption();
            Msg_Script::Queue({"1", "3"});
            p.ZelButton2_MouseUp();
        };
        G_Handovers.preview_draws = Preview_Draws;
        ADR *f = book();
        QVERIFY(f->Menu_Item("mnu_LongList")->isEnabled());
        f->Menu_Item("mnu_SortSur")->trigger();
        f->DMBX1_MouseUp(6);
        f->Text1(3)->setText("Typed");
        const QString pdf = QDir(Test_Env::renderings_dir()).filePath("contacts_long_list.pdf");
        QDir().mkpath(Test_Env::renderings_dir());
        const QStringList pages =
            Print_And_Read_Back(pdf, [&] { f->Menu_Item("mnu_LongList")->trigger(); });
        QCOMPARE(kind, QString("Long_ADR"));
        QCOMPARE(title, QString(" My Contacts"));
        QCOMPARE(sub, QString("Surname sorted"));
        QCOMPARE(sel_last, 2);
        QCOMPARE(caption, QString(" My Contacts Page 1 of 3"));
        QCOMPARE(pages.size(), 3);
        const char *order[] = {"Abbot", "Moss", "Young"};
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(pages[i].contains(order[i]), order[i]);
            QVERIFY(pages[i].contains(QStringLiteral("Page %1").arg(i + 1)));
        }
        QVERIFY(pages.join("").contains("Typed"));
        QCOMPARE(G_Cur_Adr, 0);
        QCOMPARE(f->Text1(1)->text(), G_Contacts[0].Surname);
    }

    // The personal sheet of the contact on show, the screen stored first,
    // with or without the background.
    void personal_report_of_the_contact_on_show()
    {
        write_contacts({contact("Abel"), contact("Bond")});
        QList<std::pair<QString, bool>> asked;
        G_Handovers.preview = [&](QWidget *) {
            QCOMPARE(G_Kind, QString("ADR"));
            QCOMPARE(G_Report_Layout, QString("Personal_Report"));
            asked << std::pair(G_Report_Kind, G_With_Back);
        };
        ADR *f = book();
        f->DMBX1_MouseUp(6);
        f->Text1(3)->setText("Typed");
        f->Menu_Item("mnu_persW")->trigger();
        QCOMPARE(G_Contacts[1].Organisation, QString("Typed"));
        f->Menu_Item("mnu_PersNo")->trigger();
        QCOMPARE(asked,
                 (QList<std::pair<QString, bool>>{{"Individual", true}, {"Individual", false}}));
        QCOMPARE(G_Cur_Adr, 1);
        QCOMPARE(G_Kind, QString("ADR"));
    }

    void picture_items()
    {
        write_contacts({contact("Abel"), contact("Bond")});
        make_picture(G_People_Dir + "abel.jpg", QColor(40, 90, 160));
        Wire_Program();
        QString chooser_answer;
        G_Handovers.picture_chooser = [&](QWidget *) {
            G_Answer = chooser_answer;
            G_Conv_Path = G_Folder + chooser_answer;
        };
        QList<Launch_Request> launched;
        G_Stand_Ins.launcher = [&](const Launch_Request &r, QString *error) {
            launched << r;
            *error = "no such program";
            return false;
        };
        int printed = 0;
        G_Handovers.photo_print = [&](QWidget *) { ++printed; };
        ADR *f = book();

        // Nothing to delete, edit or print yet.
        Msg_Script::Queue({"4", "4", "4"});
        f->Menu_Item("mnu_delpic")->trigger();
        G_Draw_Prog = "/opt/My Draw/draw";
        f->Menu_Item("mnu_Edit")->trigger();
        f->mnu_PicPrint_Click();
        QCOMPARE(asked_texts(), (QStringList{"Cannot Delete - No Picture Loaded",
                                             "Cannot Edit - No Picture Loaded",
                                             "Cannot print - No Picture Loaded"}));

        // Add Picture left without a choice changes nothing.
        Msg_Script::Reset();
        chooser_answer = "";
        f->Menu_Item("mnu_addpic")->trigger();
        QCOMPARE(G_Contacts[0].Picture, QString());
        chooser_answer = "abel.jpg";
        f->Menu_Item("mnu_addpic")->trigger();
        QCOMPARE(G_Contacts[0].Picture, QString("abel.jpg"));
        QCOMPARE(f->My_Zoom1()->Picture(), G_People_Dir + "abel.jpg");
        QCOMPARE(G_Kind, QString("ADR"));

        // Edit: the setting read as a launcher's command, the picture's path
        // one argument after its options, the window asked maximised.
        G_Draw_Prog = "\"/opt/My Draw/draw\" -n";
        Msg_Script::Queue({"4"});
        f->Menu_Item("mnu_Edit")->trigger();
        QCOMPARE(launched.size(), 1);
        QCOMPARE(launched[0].program, QString("/opt/My Draw/draw"));
        QCOMPARE(launched[0].arguments, (QStringList{"-n", G_People_Dir + "abel.jpg"}));
        QVERIFY(launched[0].maximised);
        QVERIFY(asked_texts().last().contains("no such program"));
        G_Draw_Prog = "  ";
        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        f->Menu_Item("mnu_Edit")->trigger();
        QCOMPARE(asked_texts(), QStringList{"Cannot Edit - No Editor Specified\r\nPlease specify "
                                            "in the Set Up section"});

        // Print Picture Only hands over the full path.
        f->mnu_PicPrint_Click();
        QCOMPARE(printed, 1);
        QCOMPARE(G_Print_Pic, G_People_Dir + "abel.jpg");

        // Delete Picture: No keeps it, Yes drops the name and resets the size.
        Msg_Script::Reset();
        Msg_Script::Queue({"3"});
        f->Menu_Item("mnu_delpic")->trigger();
        QCOMPARE(G_Contacts[0].Picture, QString("abel.jpg"));
        Msg_Script::Queue({"1"});
        f->My_Zoom1()->Set_Start_SizeX(3400);
        f->Menu_Item("mnu_delpic")->trigger();
        QCOMPARE(G_Contacts[0].Picture, QString());
        QCOMPARE(f->My_Zoom1()->Picture(), QString());
        QCOMPARE(f->My_Zoom1()->Start_SizeX(), qint16(3000));
        QVERIFY(QFile::exists(G_People_Dir + "abel.jpg"));

        // Refresh without a picture.
        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        f->Menu_Item("mnu_refresh")->trigger();
        QCOMPARE(asked_texts(), QStringList{"Cannot Refresh - No Picture Loaded"});

        // The camera import: Cancel keeps the contact as it was; a picture
        // taken is shown from the people folder.
        G_Contacts[0].Picture = "kept.jpg";
        chooser_answer = "";
        Msg_Script::Queue({"4", "4", "4"});
        f->Menu_Item("mnu_ICamera")->trigger();
        QCOMPARE(G_Contacts[0].Picture, QString("kept.jpg"));
        chooser_answer = "abel.jpg";
        Msg_Script::Queue({"4", "4", "4"});
        f->Menu_Item("mnu_ICamera")->trigger();
        QCOMPARE(G_Contacts[0].Picture, QString("abel.jpg"));
        QCOMPARE(f->My_Zoom1()->Picture(), G_People_Dir + "abel.jpg");
    }

    void renderings_at_two_schemes()
    {
        Contact_Rec c = contact("Abel", "Ann", "Abel & Daughters");
        c.Contact_Title = "Dr";
        c.Email = "ann@example.org";
        c.Phone_Work = "02 9876 5432";
        c.Birth_Date = "25-Mar-1961";
        c.Is_Female = -1;
        c.Is_Married = -1;
        c.Picture = "ann.jpg";
        c.Remarks = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Prefers calls before noon.\\par}";
        c.More[5] = "Sydney";
        write_contacts({c, contact("Bond", "Jim")});
        make_picture(G_People_Dir + "ann.jpg", QColor(150, 60, 40));
        G_Schema = 1;
        ADR *f = book();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QImage first;
        for (const int scheme : {1, 12}) {
            G_Schema = scheme;
            Store_G::Set_Back(QImage()); // the new scheme's background, as set-up leaves it
            f->set_schema();
            f->Get_Record(0);
            QCoreApplication::processEvents();
            const QImage shot = f->grab().toImage();
            QDir().mkpath(Test_Env::renderings_dir());
            QVERIFY(shot.save(Test_Env::renderings_dir() +
                              QString("/contacts_book_scheme_%1.png").arg(scheme)));
            QCOMPARE(f->Text1(1)->text(), QString("Abel"));
            QCOMPARE(f->Text1(19)->text(), QString("1 of 2"));
            QCOMPARE(f->ZELToggle1(1)->Value(), 1);
            QCOMPARE(f->ZELToggle1(6)->Value(), 1);
            QCOMPARE(f->My_Zoom1()->Picture(), G_People_Dir + "ann.jpg");
            // The picture's reddish face shows inside the picture control.
            const QImage zoom = f->My_Zoom1()->grab().toImage();
            int reddish = 0;
            for (int y = 0; y < zoom.height(); y += 4)
                for (int x = 0; x < zoom.width(); x += 4) {
                    const QColor px = zoom.pixelColor(x, y);
                    reddish += px.red() > 120 && px.green() < 100 && px.blue() < 90;
                }
            QVERIFY2(reddish > 20, qPrintable(QString::number(reddish)));
            if (first.isNull())
                first = shot;
            else
                QVERIFY(shot != first); // the schemes dress it differently
        }
        f->hide();
    }
};

TAVRO_TEST_MAIN(Tst_Adr)
#include "tst_adr.moc"
