// Whatever closes a form that edits data, the change on screen is kept: a
// text typed into a box and a change made with the mouse only (a toggle, a
// list pick, a paste) reach the file, or the form asks what its own Quit
// asks. Each form is opened as the program opens it (the main menu's
// buttons and the hand-overs the wiring registers), changed, and closed in
// one of two ways: as a window manager closes a window (close()), and through
// the main menu's Exit, which closes every open form before the program ends
// at once. Each row runs in a child process, since Exit ends the process;
// what reached the disk is read back here.

#include "child_process.h"
#include "modal_driver.h"
#include "test_env.h"
#include "test_files.h"

#include "contacts/adr.h"
#include "controls/zel_toggle.h"
#include "dressing/messages.h"
#include "shell/start.h"
#include "store/contact_rec.h"
#include "store/state/contacts_state.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

enum class Way { Window_Close, Program_Exit };
enum class Form { Contacts };

// What the child says when the program ended, as Exit ends it.
const QString k_ended = QStringLiteral("the program ended");
// What it says when the form closed and the row ran to its end.
const QString k_closed = QStringLiteral("closed");

void click(QWidget *w, QPoint at = {})
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

// Puts the text cursor at the end of the box with a click, as a user does,
// and types there.
void type_at_end(QLineEdit *box, const QString &text)
{
    click(box);
    box->end(false);
    QTest::keyClicks(box, text);
}

} // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Form)

class Tst_Close_Keeps_Changes : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // The way out, on the form the user was working in. The window way
    // closes it as a window manager does; Exit is the main menu's, answered
    // "No" (end the program rather than minimise it), and ends the child.
    static QString leave(Way way, QWidget *form, Start &menu)
    {
        if (way == Way::Window_Close) {
            form->close();
            return k_closed;
        }
        Msg_Script::Queue({QStringLiteral("3")});
        menu.MBX1_MouseUp(int(Menu_Button::Exit));
        return QStringLiteral("the program went on; asked: ") + Asked_Texts().join(" | ");
    }

    // In the child: the program's main menu and wiring, the form opened from
    // it, changed and closed the row's way.
    static QString run(Form form, Way way)
    {
        Wire_Program();
        Start menu;
        menu.show();
        Msg_Script::Queue({});
        Modal_Driver driver;
        QString result = QStringLiteral("the form did not come up");
        switch (form) {
        case Form::Contacts:
            driver.Next<ADR>([&](ADR &book) {
                type_at_end(book.Text1(21), QStringLiteral("a")); // Position
                click(book.ZELToggle1(0));                        // Male
                result = leave(way, &book, menu);
            });
            menu.MBX1_MouseUp(int(Menu_Button::Contacts));
            break;
        }
        return result;
    }

    // The files the form starts from.
    static void write_files(Form form)
    {
        switch (form) {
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
        }
    }

    // What the files must hold afterwards: the whole change.
    static void check_files(Form form)
    {
        switch (form) {
        case Form::Contacts: {
            QCOMPARE(Load_Contacts(), 0);
            const Contact_Rec &c = G_Contacts[0];
            QCOMPARE(c.More[Contact_More::Position], QStringLiteral("PosD1a"));
            QCOMPARE(c.Is_Male, qint16(-1));
            QCOMPARE(c.Is_Female, qint16(0));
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
    }

    void cleanup() { Msg_Script::Reset(); }

    void every_way_out_keeps_the_change_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<Way>("way");
        const QList<QPair<Form, const char *>> forms = {
            {Form::Contacts, "contacts book"},
        };
        for (const auto &f : forms) {
            QTest::addRow("%s, window closed", f.second) << f.first << Way::Window_Close;
            QTest::addRow("%s, program's Exit", f.second) << f.first << Way::Program_Exit;
        }
    }
    void every_way_out_keeps_the_change()
    {
        QFETCH(Form, form);
        QFETCH(Way, way);
        write_files(form);
        const QString said = Child_Text([&] { return run(form, way); }, k_ended);
        QCOMPARE(said, way == Way::Window_Close ? k_closed : k_ended);
        check_files(form);
    }
};

TAVRO_TEST_MAIN(Tst_Close_Keeps_Changes)
#include "tst_close_keeps_changes.moc"
