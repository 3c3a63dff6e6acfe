// The pick lists of the collection forms, on the stamp form: the edit icons
// and Enter in a list open the pick-list editor on the list's file, and the
// screen comes back with everything typed on it and the list read anew.

#include "modal_driver.h"
#include "test_env.h"
#include "test_files.h"

#include "collections/collection_kinds.h"
#include "collections/collection_opener.h"
#include "collections/stamp.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "platform/form_controls.h"
#include "setup/def_grad.h"
#include "store/state/reset_globals.h"
#include "wiring.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/item_rec.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>

namespace {

void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList entries_of(const ZelCombo *list)
{
    QStringList out;
    for (int i = 1; i <= list->ListItems(); ++i)
        out << list->Item(i);
    return out;
}

// What the editor showed when it opened.
struct Seen {
    bool opened = false;
    QString list_file;
    QString heading;
    QString label;
    QImage icon_face;
};

} // namespace

class Tst_Collection_Pick_Lists : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QPointer<Stamp> form;

    // Runs `work` on the pick-list editor once it is up (it runs modally, so
    // the test acts from inside its loop); nothing happens when none opens.
    void when_editor_opens(Modal_Driver &driver, Seen *seen, std::function<void(DefGrad *)> work)
    {
        driver.Next<DefGrad>([this, seen, work](DefGrad &shown) {
            auto *ed = qobject_cast<DefGrad *>(QApplication::activeModalWidget());
            if (ed != &shown)
                return;
            seen->opened = true;
            seen->list_file = G_List_File;
            seen->heading = ed->Usercontrol11[1]->Caption();
            seen->label = ed->Usercontrol11[0]->Caption();
            if (ImageBox *icon = form->Image(1))
                seen->icon_face = icon->Picture();
            work(ed);
        });
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Wire_Program();
        Msg_Script::Queue({});
        dir = std::make_unique<QTemporaryDir>();
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        QDir().mkpath(G_Pic_Dir + "S");
        Item_Rec r;
        r.Live() = -1;
        r.Fields[7] = "France";
        r.Fields[10] = "1 F";
        Write_Records(G_Data_Dir + "Stamps.zel", {r});
        write_bytes(G_Data_Dir + "SCount.zel", "France\r\nItaly\r\n");
        write_bytes(G_Data_Dir + "STyp.zel", "Airmail\r\nDefinitive\r\n");
        form = static_cast<Stamp *>(Show_Collection_Form(QStringLiteral("S")));
        QVERIFY(form);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup()
    {
        if (form) {
            Msg_Script::Queue({"4", "4", "4"});
            form->close();
        }
        delete form;
        Msg_Script::Reset();
    }

    // Typed text and a changed list survive the editor, the new entry is
    // offered at once, and the editor worked on the country list's file with
    // its heading and word; a click with any button and Enter alike.
    void editor_keeps_the_screen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("left click") << "left";
        QTest::newRow("right click") << "right";
        QTest::newRow("Enter in the list") << "enter";
    }
    void editor_keeps_the_screen()
    {
        QFETCH(QString, how);
        auto *value = qobject_cast<QLineEdit *>(form->Text1(2));
        value->setFocus(Qt::MouseFocusReason);
        value->selectAll();
        QTest::keyClicks(value, "2 F");
        // A list chosen but not yet stored (Down belongs to the form: it
        // moves on to the next field).
        ZelCombo *type = form->Combo(2);
        type->Set_Text(QStringLiteral("Airmail"));
        QCOMPARE(type->Text(), QStringLiteral("Airmail"));

        Seen seen;
        Modal_Driver driver;
        when_editor_opens(driver, &seen, [](DefGrad *ed) {
            ed->New_Or_Save();
            QTest::keyClicks(ed->Text2, "spain");
            ed->New_Or_Save();
            QTest::keyClick(ed->ListBox1, Qt::Key_Return);
        });
        ImageBox *icon = form->Image(1);
        if (how == "enter") {
            ZelCombo *country = form->Combo(5);
            country->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(country, Qt::Key_Return);
            QCOMPARE(seen.icon_face, Store_Start::IL(1)); // the icon stays at rest
        } else {
            const Qt::MouseButton button = how == "left" ? Qt::LeftButton : Qt::RightButton;
            QTest::mousePress(icon, button);
            QCOMPARE(icon->Picture(), Store_Start::IL(2));
            QTest::mouseRelease(icon, button);
        }
        QVERIFY(seen.opened);
        QCOMPARE(seen.list_file, G_Data_Dir + "SCount.zel");
        QCOMPARE(seen.heading, QStringLiteral("Currently Defined Countries"));
        QCOMPARE(seen.label, QStringLiteral("Current Country :"));
        QCOMPARE(icon->Picture(), Store_Start::IL(1));

        QCOMPARE(form->Text1_Text(2), QStringLiteral("2 F"));
        QCOMPARE(form->Combo(2)->Text(), QStringLiteral("Airmail"));
        QCOMPARE(G_Records[0].Fields[10], QStringLiteral("2 F"));
        QCOMPARE(form->Combo(5)->Text(), QStringLiteral("France"));
        QCOMPARE(entries_of(form->Combo(5)), (QStringList{"France", "Italy", "None", "Spain"}));
    }

    // A field the form refuses keeps the editor shut: showing the record
    // again afterwards would throw away what is on the screen.
    void refused_field_keeps_the_editor_shut()
    {
        auto *issued = qobject_cast<QLineEdit *>(form->Text1(4));
        issued->setText("31-02-2001");
        auto *value = qobject_cast<QLineEdit *>(form->Text1(2));
        value->setText("7 F");
        Seen seen;
        Modal_Driver driver;
        when_editor_opens(driver, &seen, [](DefGrad *ed) { ed->Quit(); });
        QTest::mouseClick(form->Image(1), Qt::LeftButton); // a shown editor runs in here
        QVERIFY(!seen.opened);
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QCOMPARE(Msg_Script::Asked_List().first().text,
                 QStringLiteral("Please enter a Valid Date"));
        QCOMPARE(value->text(), QStringLiteral("7 F"));
        QCOMPARE(form->Image(1)->Picture(), Store_Start::IL(1));
    }

    // Every list carries its key code, and each icon of the kind stands beside
    // its list.
    void lists_carry_their_tags()
    {
        const Collection_Form_Kind *kind = Find_Form_Kind("S");
        QCOMPARE(kind->pick_lists.size(), size_t(7));
        for (const Pick_List_Row &row : kind->pick_lists) {
            QCOMPARE(form->Combo(row.combo)->MyTag(), QString::number(row.tag));
            QVERIFY(form->Image(row.icon));
            QVERIFY(form->Image(row.icon)->isEnabled());
        }
    }

    // Focus on the grade list keeps it in front and puts the catalogue and
    // country lists and the "Cat No" box behind every other control.
    void focus_keeps_the_open_list_in_front()
    {
        ZelCombo *grade = form->Combo(1);
        form->Text1(0)->setFocus(Qt::MouseFocusReason);
        grade->setFocus(Qt::TabFocusReason);
        QWidget *parent = grade->parentWidget();
        QList<QWidget *> order;
        for (QObject *o : parent->children())
            if (auto *w = qobject_cast<QWidget *>(o))
                order << w;
        QCOMPARE(order.indexOf(form->Text1(3)), 0);
        QCOMPARE(order.indexOf(form->Combo(5)), 1);
        QCOMPARE(order.indexOf(form->Combo(3)), 2);
        QCOMPARE(order.last(), static_cast<QWidget *>(grade));
    }
};

TAVRO_TEST_MAIN(Tst_Collection_Pick_Lists)
#include "tst_collection_pick_lists.moc"
