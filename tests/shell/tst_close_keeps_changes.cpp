// Whatever closes a form that edits data, the change on screen is kept: a
// text typed into a box and a change made with the mouse only (a toggle, a
// list pick, a paste, a picture loaded) reach the file, or the form asks what
// its own Quit asks. Each form is opened as the program opens it (the main
// menu's buttons, the collection forms' buttons and menus, the hand-overs the
// wiring registers), changed, and closed in one of two ways: as a window
// manager closes a window (close()), and through the main menu's Exit, which
// closes every open form before the program ends at once. Each row runs in a
// child process, since Exit ends the process; what reached the disk is read
// back here.

#include "chooser_driver.h"
#include "child_process.h"
#include "modal_driver.h"
#include "test_env.h"
#include "test_files.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "collections/kinds/kind_definition.h"
#include "collections/music.h"
#include "contacts/account.h"
#include "contacts/adr.h"
#include "contacts/cal.h"
#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "details/comment.h"
#include "details/comment2.h"
#include "details/editor.h"
#include "dressing/messages.h"
#include "platform/form_controls.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "setup/def_grad.h"
#include "setup/set_up.h"
#include "shell/start.h"
#include "slideshow/map_make.h"
#include "store/cal_data.h"
#include "store/contact_rec.h"
#include "store/day_rec.h"
#include "store/item_rec.h"
#include "store/kind_slots.h"
#include "store/kinds.h"
#include "store/pick_list_file.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "store/track_rec.h"
#include "wiring.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <functional>
#include <memory>
#include <unistd.h>

namespace {

enum class Way { Window_Close, Program_Exit };
enum class Form {
    Contacts,
    Calendar,
    Collection, // one row a kind
    Tracks,
    Details,
    Glass_Details,
    Accounts,
    Pick_List,
    Editor_Notes,
    Set_Up,
    Map_Assembly,
};

// What the child says when the program ended, as Exit ends it.
const QString k_ended = QStringLiteral("the program ended");
// What it says when the form closed and the row ran to its end.
const QString k_closed = QStringLiteral("closed");

const QString k_typed = QStringLiteral(" typed");
const QString k_pasted = QStringLiteral("pasted words");
const QStringList k_entries = {QStringLiteral("Alpha"), QStringLiteral("Beta")};

void click(QWidget *w, QPoint at = {})
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

// Puts the text cursor at the end of the box with a click, as a user does,
// and types there.
void type_at_end(QLineEdit *box, const QString &text)
{
    click(box);
    box->deselect();
    box->end(false);
    QTest::keyClicks(box, text);
}

// Types the box's text anew: a click into it, its text chosen with the keys.
void retype(QLineEdit *box, const QString &text)
{
    click(box);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(box, text);
}

// What a paste from the box's own menu does: the clipboard's text goes in.
void paste_into(QWidget *box)
{
    QGuiApplication::clipboard()->setText(k_pasted);
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->selectAll();
        line->paste();
    } else if (auto *rich = qobject_cast<QTextEdit *>(box)) {
        rich->moveCursor(QTextCursor::End);
        rich->paste();
    }
}

// Picks the list's entry with the mouse: the arrow opens the list, a click
// on the entry's row picks it (row 0 is the text shown, 1 the first entry).
void pick(ZelCombo *list, int entry)
{
    click(list, list->Arrow_Rect().center().toPoint() / 15);
    const int rh = list->Row_Height();
    click(list, QPoint(20, (entry * rh + rh / 2) / 15));
}

template <class T> T *shown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// A collection kind's first field of that control: a plain text box, or a
// list with a pick-list file.
const Field_Spec *first_field(const Kind_Definition &kind, Field_Control control)
{
    for (const Field_Spec &f : kind.form.fields)
        if (f.control == control && f.slot >= 0 && (control != Field_Control::Combo || f.pick_list))
            return &f;
    return nullptr;
}

// The toggle of a kind whose flag a click sets, where the kind has one: its
// name and index (-1 for none; a five-picture form's picture toggles share
// the name, indexed 0 to 4).
struct Kind_Toggle {
    const char *code;
    const char *name;
    int index;
    int flag;
};
constexpr Kind_Toggle k_kind_toggles[] = {
    {"S", "ZELToggle1", -1, Stamp_Flag::Hinged},
    {"B", "ZELToggle1", 5, Book_Flag::First_Edition},
    {"V", "ZELToggle2", -1, Video_Flag::Colour},
};

const Kind_Toggle *toggle_of(const QString &code)
{
    for (const Kind_Toggle &t : k_kind_toggles)
        if (code == QLatin1String(t.code))
            return &t;
    return nullptr;
}

Item_Rec live_record()
{
    Item_Rec r;
    r.Live() = -1;
    return r;
}

QString record_file(const QString &code)
{
    return G_Data_Dir + QLatin1String(Find_Kind(code)->file);
}

} // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Form)

class Tst_Close_Keeps_Changes : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // ---- in the child

    // The way out, on the form the user was working in. The window way
    // closes it as a window manager does; Exit is the main menu's, answered
    // "No" (end the program rather than minimise it), and ends the child.
    // The answers the form's own way out asks for come after. A form that
    // stays open is taken out its own way (out), so the child ends.
    static QString leave(Way way, QWidget *form, Start &menu, const std::function<void()> &out,
                         const QStringList &answers = {})
    {
        QPointer<QWidget> f = form;
        QString said;
        if (way == Way::Window_Close) {
            Msg_Script::Queue(answers);
            f->close();
            said = f && f->isVisible() ? QStringLiteral("the form stayed open") : k_closed;
        } else {
            Msg_Script::Queue(QStringList{QStringLiteral("3")} + answers);
            menu.MBX1_MouseUp(int(Menu_Button::Exit));
            said = QStringLiteral("the program went on; asked: ") + Asked_Texts().join(" | ");
        }
        if (f && f->isVisible())
            out();
        if (f && f->isVisible())
            qWarning("the form would not go: %s", qPrintable(Asked_Texts().join(" | ")));
        return said;
    }

    // A modal form: the change and the way out run in its own loop.
    template <class T>
    static QString in_loop(Modal_Driver &driver, const std::function<QString(T &)> &act,
                           const std::function<void()> &open)
    {
        QString said = QStringLiteral("the form did not come up");
        driver.Next<T>([&](T &form) { said = act(form); });
        open();
        return said;
    }

    // The collection form of the kind, opened from the main menu's button.
    static Collection_Form_Base *open_kind(Start &menu, const QString &code)
    {
        menu.MBX1_MouseUp(int(Find_Kind_Definition(code)->menu_button));
        return Open_Collection_Form();
    }

    // After a form over a collection form closed by the window, the
    // collection form's own Quit writes the record file.
    static QString quit_kind(Collection_Form_Base *form, const QString &said)
    {
        if (said == k_closed && form)
            click(form->DMBX1(Collection_Form::Btn_Quit));
        return said;
    }

    static QString run(Form which, Way way, const QString &code)
    {
        Wire_Program();
        Start menu;
        menu.show();
        Msg_Script::Queue({});
        Modal_Driver driver;
        switch (which) {
        case Form::Contacts:
            return in_loop<ADR>(
                driver,
                [&](ADR &book) {
                    type_at_end(book.Text1(21), QStringLiteral("a")); // Position
                    click(book.RText1());                             // Remarks
                    QTest::keyClicks(book.RText1(), k_typed);
                    click(book.ZELToggle1(0)); // Male
                    return leave(way, &book, menu,
                                 [&] { book.DMBX1_MouseUp(Collection_Form::Btn_Quit); });
                },
                [&] { menu.MBX1_MouseUp(int(Menu_Button::Contacts)); });
        case Form::Calendar: {
            menu.MBX1_MouseUp(int(Menu_Button::Appointments));
            Cal *cal = shown<Cal>();
            if (!cal)
                return QStringLiteral("the calendar did not come up");
            click(cal->Usercontrol15[0]); // the first notes page
            click(cal->Text1);
            QTest::keyClicks(cal->Text1, QStringLiteral("Pack the maps"));
            // An appointment: a click on its half hour, the box answered.
            Msg_Script::Queue({QStringLiteral("Dentist")});
            QTableWidgetItem *half_hour = cal->Flex->item(20, 1);
            cal->Flex->scrollToItem(half_hour);
            click(cal->Flex->viewport(), cal->Flex->visualItemRect(half_hour).center());
            return leave(way, cal, menu, [&] { cal->Quit(); });
        }
        case Form::Collection: {
            Collection_Form_Base *form = open_kind(menu, code);
            if (!form)
                return QStringLiteral("the form did not come up");
            const Kind_Definition &kind = *Find_Kind_Definition(code);
            type_at_end(qobject_cast<QLineEdit *>(
                            form->Text1(first_field(kind, Field_Control::Text)->index)),
                        k_typed);
            pick(form->Combo(first_field(kind, Field_Control::Combo)->index), 2);
            if (const Kind_Toggle *t = toggle_of(code))
                for (ZELToggle *toggle : form->findChildren<ZELToggle *>(QLatin1String(t->name)))
                    if (toggle->property("Index").toInt(nullptr) == t->index ||
                        (t->index < 0 && !toggle->property("Index").isValid()))
                        click(toggle);
            return leave(way, form, menu, [&] { click(form->DMBX1(Collection_Form::Btn_Quit)); });
        }
        case Form::Tracks:
            // As the video form hands a music disc over.
            G_Records = {live_record()};
            G_Records[0].Fields[7] = QStringLiteral("Blue Disc");
            G_Cur_Rec = 0;
            return in_loop<Music>(
                driver,
                [&](Music &m) {
                    type_at_end(m.Text1(2), k_typed); // the first track's title
                    paste_into(m.Text1(0));           // its artist
                    return leave(way, &m, menu, [&] { m.Exit(); });
                },
                [&] { G_Handovers.music(&menu); });
        case Form::Details:
        case Form::Glass_Details: {
            Collection_Form_Base *form = open_kind(menu, code);
            if (!form)
                return QStringLiteral("the form did not come up");
            QString said;
            if (which == Form::Details) {
                const Comment_Kind &kind = *Find_Comment_Kind(code);
                QList<int> tabs;
                for (int k = 0; k < 6; ++k)
                    if (kind.tabs[size_t(k)].caption)
                        tabs << k;
                said = in_loop<Comment>(
                    driver,
                    [&](Comment &c) {
                        click(c.MBX3(tabs[0]));
                        QTest::keyClicks(c.RT(tabs[0] + 1), QStringLiteral("Torn corner"));
                        click(c.MBX3(tabs[1]));
                        paste_into(c.RT(tabs[1] + 1));
                        return leave(way, &c, menu, [&] { c.MBX2_MouseUp(); });
                    },
                    [&] { click(form->MBX1(10)); });
            } else {
                said = in_loop<Comment2>(
                    driver,
                    [&](Comment2 &c) {
                        type_at_end(c.Line(QStringLiteral("T7")), k_typed); // Impressed
                        pick(c.C(1), 2);                                    // the first book
                        return leave(way, &c, menu, [&] { c.MBX2_MouseUp(); });
                    },
                    [&] { click(form->MBX1(10)); });
            }
            return quit_kind(form, said);
        }
        case Form::Accounts: {
            Collection_Form_Base *form = open_kind(menu, code);
            if (!form)
                return QStringLiteral("the form did not come up");
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
            const QString said = in_loop<Account>(
                driver,
                [&](Account &a) {
                    retype(a.Text1(11), QStringLiteral("250.00")); // the insured value
                    click(a.ZELToggle1());                         // back from its loan
                    return leave(way, &a, menu, [&] { a.MBX1_MouseUp(); });
                },
                [&] { click(form->MBX2()); });
            return quit_kind(form, said);
        }
        case Form::Pick_List:
            return in_loop<DefGrad>(
                driver,
                [&](DefGrad &ed) {
                    QListWidgetItem *first = ed.ListBox1->item(0);
                    click(ed.ListBox1->viewport(), ed.ListBox1->visualItemRect(first).center());
                    type_at_end(ed.Text1, k_typed);
                    QTest::mousePress(ed.UDDown, Qt::LeftButton); // one place down
                    QTest::mouseRelease(ed.UDDown, Qt::LeftButton);
                    return leave(way, &ed, menu, [&] { ed.Quit(); });
                },
                [&] {
                    G_Handovers.pick_list_editor(&menu, G_Data_Dir + QStringLiteral("SCat.zel"),
                                                 QStringLiteral("Currently Defined Categories"),
                                                 QStringLiteral("Category"));
                });
        case Form::Editor_Notes: {
            Collection_Form_Base *form = open_kind(menu, code);
            if (!form)
                return QStringLiteral("the form did not come up");
            const QString said = in_loop<Editor>(
                driver,
                [&](Editor &e) {
                    QTest::keyClicks(e.Text1(), QStringLiteral("Ask about the perforation."));
                    // The paragraph centred with the toolbar's button.
                    for (QAction *a : e.Toolbar1()->actions())
                        if (a->objectName() == QLatin1String("center"))
                            click(e.Toolbar1()->widgetForAction(a));
                    return leave(way, &e, menu, [&] { e.F_Exit(); });
                },
                [&] { form->Menu_Item(QStringLiteral("mnu_Notes"))->trigger(); });
            return quit_kind(form, said);
        }
        case Form::Set_Up: {
            menu.MBX1_MouseUp(int(Menu_Button::Set_Up));
            SetUp *set_up = shown<SetUp>();
            if (!set_up)
                return QStringLiteral("set-up did not come up");
            retype(set_up->Text2, QStringLiteral("7")); // the COM port
            click(set_up->ZELToggle1);                  // text to the left
            return leave(way, set_up, menu, [&] { set_up->Quit(); });
        }
        case Form::Map_Assembly: {
            G_Kind = QStringLiteral("M");
            Chooser_Driver chooser({Chooser_Driver::Pick(QStringLiteral("town.bmp"), false)});
            // Close asks for the name the map is saved under.
            return in_loop<MapMake>(
                driver,
                [&](MapMake &m) {
                    click(m.MBX3); // Load Map, the town chosen
                    return leave(way, &m, menu, [&] { m.MBX1_MouseDown(); },
                                 {QStringLiteral("assembled")});
                },
                [&] { G_Handovers.map_make(&menu); });
        }
        }
        return {};
    }

    // In the child: the accounts form, its current value typed without the
    // date it needs, closed the row's way; its Quit refuses the store and
    // asks whether to close without it. "No" keeps the form, and what was
    // typed, and keeps the program running; a Quit then answered "Yes"
    // closes it.
    static QString refused(Way way)
    {
        Wire_Program();
        Start menu;
        menu.show();
        Msg_Script::Queue({});
        Modal_Driver driver;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Collection_Form_Base *form = open_kind(menu, QStringLiteral("S"));
        if (!form)
            return QStringLiteral("the form did not come up");
        Child_Checks check;
        in_loop<Account>(
            driver,
            [&](Account &a) {
                retype(a.Text1(14), QStringLiteral("5.00")); // the current value
                // The refusal told ("OK"), then "No"; Exit's own question
                // first, answered "end the program".
                if (way == Way::Window_Close) {
                    Msg_Script::Queue({QStringLiteral("4"), QStringLiteral("3")});
                    a.close();
                } else {
                    Msg_Script::Queue(
                        {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("3")});
                    menu.MBX1_MouseUp(int(Menu_Button::Exit));
                }
                const QStringList asked = Asked_Texts();
                check(asked.size() >= 2 &&
                          asked[asked.size() - 2] ==
                              QStringLiteral("Please enter a Current Date\r\nor delete the "
                                             "Current Value") &&
                          asked.last() == QStringLiteral("The changes could not be saved. "
                                                         "Close without saving them?"),
                      QStringLiteral("asked: ") + asked.join(QStringLiteral(" | ")));
                check(a.isVisible() && a.Text1(14)->text() == QStringLiteral("5.00"),
                      QStringLiteral("the form and what was typed stayed"));
                check(menu.isVisible(), QStringLiteral("the program went on"));
                Msg_Script::Queue({QStringLiteral("4"), QStringLiteral("1")});
                a.MBX1_MouseUp();
                check(!a.isVisible(), QStringLiteral("closed on Yes"));
                return QString();
            },
            [&] { click(form->MBX2()); });
        return check.result();
    }

    // ---- here

    // The files the form starts from.
    static void write_files(Form which, const QString &code)
    {
        switch (which) {
        case Form::Contacts: {
            Contact_Rec c;
            c.Contact_Id = QStringLiteral("1");
            c.Surname = QStringLiteral("Abel");
            c.More[Contact_More::Position] = QStringLiteral("PosD1");
            G_Contacts = {c};
            G_Adr_Last = 0;
            QVERIFY(Save_Contacts());
            break;
        }
        case Form::Calendar:
        case Form::Set_Up:
            break;
        case Form::Collection: {
            const Kind_Definition &kind = *Find_Kind_Definition(code);
            const Field_Spec *text = first_field(kind, Field_Control::Text);
            const Field_Spec *list = first_field(kind, Field_Control::Combo);
            QVERIFY(text && list);
            Item_Rec r = live_record();
            r.Fields[size_t(text->slot)] = QStringLiteral("Ref");
            r.Fields[size_t(list->slot)] = QStringLiteral("Alpha");
            Write_Records(record_file(code), {r});
            QVERIFY(Write_Pick_List(G_Data_Dir + QLatin1String(list->pick_list), k_entries));
            break;
        }
        case Form::Tracks: {
            G_Records = {live_record()};
            G_Records[0].Fields[7] = QStringLiteral("Blue Disc");
            G_Cur_Rec = 0;
            G_Tracks = QList<Track_Rec>(3);
            for (int i = 1; i <= 2; ++i) {
                G_Tracks[i].Disc_Name = QStringLiteral("Blue Disc");
                G_Tracks[i].Track_No = qint16(i);
                G_Tracks[i].Track_Title = QStringLiteral("t%1").arg(i);
            }
            G_Cd_Tracks = 2;
            QVERIFY(Save_Tracks());
            break;
        }
        case Form::Details:
        case Form::Accounts:
        case Form::Editor_Notes:
        case Form::Glass_Details: {
            Item_Rec r = live_record();
            if (which == Form::Accounts) {
                r.On_Loan() = -1;
                r.Loaned_To() = QStringLiteral("Ann");
                r.Loan_Date() = 45000;
                r.Return_Date() = 45100;
            }
            Write_Records(record_file(code), {r});
            if (which == Form::Glass_Details)
                QVERIFY(Write_Pick_List(G_Data_Dir + QStringLiteral("KBook.zel"), k_entries));
            break;
        }
        case Form::Pick_List:
            QVERIFY(Write_Pick_List(G_Data_Dir + QStringLiteral("SCat.zel"),
                                    k_entries + QStringList{QStringLiteral("Gamma")}));
            break;
        case Form::Map_Assembly:
            QVERIFY(QDir().mkpath(G_Pic_Dir + "M"));
            Write_Picture(G_Pic_Dir + "M/town.bmp", QSize(300, 200), QColor(30, 60, 200));
            break;
        }
    }

    // The one record of the kind's file, read back. Parsed here on this
    // thread: the record files' own reader decodes on a pool whose threads a
    // child of this process would not have.
    static Item_Rec stored(const QString &code)
    {
        QList<Item_Rec> records;
        if (!Parse_Items(Read_File(record_file(code)), &records) || records.size() != 1)
            return {};
        return records[0];
    }

    // What the files must hold afterwards: the whole change.
    static void check_files(Form which, const QString &code)
    {
        switch (which) {
        case Form::Contacts: {
            QCOMPARE(Load_Contacts(), 0);
            const Contact_Rec &c = G_Contacts[0];
            QCOMPARE(c.More[Contact_More::Position], QStringLiteral("PosD1a"));
            QVERIFY2(c.Remarks.contains(k_typed), qPrintable(c.Remarks));
            QCOMPARE(c.Is_Male, qint16(-1));
            QCOMPARE(c.Is_Female, qint16(0));
            break;
        }
        case Form::Calendar: {
            QVERIFY(Read_File(Notes_File_Path()).contains("Pack the maps"));
            QCOMPARE(Days_From_Bytes(Read_File(Day_File_Path())).value(0).Cells(20, 1),
                     QStringLiteral("Dentist"));
            break;
        }
        case Form::Collection: {
            const Kind_Definition &kind = *Find_Kind_Definition(code);
            const Item_Rec r = stored(code);
            QCOMPARE(r.Fields[size_t(first_field(kind, Field_Control::Text)->slot)],
                     QStringLiteral("Ref") + k_typed);
            QCOMPARE(r.Fields[size_t(first_field(kind, Field_Control::Combo)->slot)],
                     QStringLiteral("Beta"));
            if (const Kind_Toggle *t = toggle_of(code))
                QCOMPARE(r.Flags[size_t(t->flag)], qint16(-1));
            break;
        }
        case Form::Tracks: {
            QCOMPARE(Load_Tracks(QStringLiteral("Blue Disc")), 2);
            QCOMPARE(G_Tracks[1].Track_Title, QStringLiteral("t1") + k_typed);
            QCOMPARE(G_Tracks[1].Artist, k_pasted);
            QCOMPARE(G_Tracks[2].Track_Title, QStringLiteral("t2"));
            break;
        }
        case Form::Details: {
            const Comment_Kind &kind = *Find_Comment_Kind(code);
            QList<int> fields;
            for (const Comment_Tab &t : kind.tabs)
                if (t.caption)
                    fields << t.field;
            const Item_Rec r = stored(code);
            QVERIFY(r.Fields[size_t(fields[0])].contains("Torn corner"));
            QVERIFY(r.Fields[size_t(fields[1])].contains(k_pasted));
            break;
        }
        case Form::Glass_Details: {
            const Item_Rec r = stored(code);
            QCOMPARE(r.Fields[14], k_typed); // Impressed, empty before
            QCOMPARE(r.Fields[Ceramic_Glass_Field::First_Book], QStringLiteral("Beta"));
            break;
        }
        case Form::Accounts: {
            const Item_Rec r = stored(code);
            QCOMPARE(r.Insured_Value(), Money(2500000));
            QCOMPARE(r.On_Loan(), qint16(0));
            break;
        }
        case Form::Pick_List: {
            QStringList entries;
            QVERIFY(Read_Pick_List(G_Data_Dir + QStringLiteral("SCat.zel"), &entries));
            // The editor puts "None" into every list that lacks it.
            QCOMPARE(entries, (QStringList{"Beta", "Alpha" + k_typed, "Gamma", "None"}));
            break;
        }
        case Form::Editor_Notes: {
            const QByteArray notes = Read_File(G_Data_Dir + code + QStringLiteral("Notes.zel"));
            QVERIFY(notes.contains("Ask about the perforation."));
            QVERIFY(notes.contains("\\qc"));
            break;
        }
        case Form::Set_Up:
            QCOMPARE(settings::readBack(QStringLiteral("init"), QStringLiteral("com")),
                     QStringLiteral("7"));
            QCOMPARE(settings::readBack(QStringLiteral("init"), QStringLiteral("Align")),
                     QStringLiteral("0"));
            break;
        case Form::Map_Assembly: {
            QImageReader saved(G_Pic_Dir + QStringLiteral("M/assembled.jpg"));
            QCOMPARE(saved.size(), QSize(300, 200));
            break;
        }
        }
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        const QString root = dir->path() + QLatin1Char('/');
        G_Data_Dir = root + "data/";
        G_Adr_Dir = root + "data/";
        G_Pic_Dir = root + "pics/";
        G_People_Dir = root + "people/";
        G_Back_Dir = root + "back/";
        for (const QString &folder : {G_Data_Dir, G_Pic_Dir, G_People_Dir, G_Back_Dir})
            QVERIFY(QDir().mkpath(folder));
        // No modem, no line, no printer of the machine's own.
        G_Stand_Ins.modem_settle_ms = 0;
        G_Stand_Ins.dial_up = [] { return false; };
        G_Stand_Ins.online = [] { return false; };
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        settings::remove(QStringLiteral("init"), QStringLiteral("com"));
        settings::remove(QStringLiteral("init"), QStringLiteral("Align"));
    }

    void cleanup() { Msg_Script::Reset(); }

    void every_way_out_keeps_the_change_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<Way>("way");
        struct Row {
            Form form;
            QString code;
            QString name;
        };
        // The other forms run as one part, the collection forms as two more,
        // each taking every other kind.
        QList<Row> rows;
        if (Test_Part("forms"))
            rows = {
                {Form::Contacts, {}, "contacts book"},
                {Form::Calendar, {}, "calendar"},
                {Form::Tracks, {}, "track list"},
                {Form::Details, "S", "details"},
                {Form::Glass_Details, "K", "carnival glass details"},
                {Form::Accounts, "S", "accounts"},
                {Form::Pick_List, {}, "pick-list editor"},
                {Form::Editor_Notes, "S", "editor's notes"},
                {Form::Set_Up, {}, "set-up"},
                {Form::Map_Assembly, {}, "map assembly"},
            };
        const auto kinds = All_Kinds();
        for (size_t k = 0; k < kinds.size(); ++k)
            if (Test_Part(k % 2 == 0 ? "collection forms" : "collection forms 2"))
                rows.append({Form::Collection, QLatin1String(kinds[k]->form.code),
                             QStringLiteral("collection form %1").arg(kinds[k]->form.code)});
        for (const Row &r : std::as_const(rows)) {
            QTest::addRow("%s, window closed", qPrintable(r.name))
                << r.form << r.code << Way::Window_Close;
            QTest::addRow("%s, program's Exit", qPrintable(r.name))
                << r.form << r.code << Way::Program_Exit;
        }
    }
    void every_way_out_keeps_the_change()
    {
        QFETCH(Form, form);
        QFETCH(QString, code);
        QFETCH(Way, way);
        write_files(form, code);
        // A form that holds the child in its loop fails the row, saying where.
        const QString said = Child_Text([&] { return run(form, way, code); }, k_ended, 20);
        QCOMPARE(said, way == Way::Window_Close ? k_closed : k_ended);
        check_files(form, code);
    }

    // A form whose Quit refuses the store asks, closed from outside, what its
    // Quit asks, and "No" goes back to it: the window stays, and the
    // program's Exit stops.
    void a_refused_store_asks_and_stays_data()
    {
        if (!Test_Part("forms"))
            QSKIP("run by the part of the other forms");
        QTest::addColumn<Way>("way");
        QTest::newRow("accounts, window closed") << Way::Window_Close;
        QTest::newRow("accounts, program's Exit") << Way::Program_Exit;
    }
    void a_refused_store_asks_and_stays()
    {
        QFETCH(Way, way);
        Write_Records(record_file(QStringLiteral("S")), {live_record()});
        const QByteArray before = Read_File(record_file(QStringLiteral("S")));
        QCOMPARE(Child_Text([&] { return refused(way); }, k_ended, 20), Child_Checks::done);
        QCOMPARE(Read_File(record_file(QStringLiteral("S"))), before);
    }
};

TAVRO_TEST_MAIN(Tst_Close_Keeps_Changes)
#include "tst_close_keeps_changes.moc"
