// "Det&ails" and "Accoun&ts" on the collection forms open the real details
// and accounts forms, by button and by Ctrl key, with each kind's steps; Alt
// keys type nothing into their boxes, nor pick an entry of a list (the mail
// log-on's too).

#include "modal_driver.h"
#include "test_env.h"
#include "writable_boxes.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "contacts/account.h"
#include "controls/zel_button.h"
#include "details/comment.h"
#include "details/comment2.h"
#include "dressing/messages.h"
#include "platform/rich_text_box.h"
#include "shell/mail_forms.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// The lists of a form that are not editable: they pick an entry by the
// letter typed.
QList<QWidget *> fixed_lists(QWidget *form)
{
    QList<QWidget *> lists;
    for (QComboBox *c : form->findChildren<QComboBox *>())
        if (c->isVisibleTo(form) && c->isEnabled() && !c->isEditable())
            lists << c;
    return lists;
}

// Alt and Alt+Shift with every letter, digit and a few signs into the box:
// what it shows afterwards, if anything changed, and whether a plain key
// then types as always. "" when all is well.
QString alt_keys_into(QWidget *box)
{
    box->setFocus(Qt::MouseFocusReason);
    auto *list = qobject_cast<QComboBox *>(box);
    if (list && list->isEditable())
        list = nullptr;
    const auto shown = [&] { return list ? list->currentText() : Box_Text(box); };
    const QString before = shown();
    QString keys;
    // A list picks by the letters typed in quick succession: the first key
    // is the first letter of another entry.
    for (int i = 0; list && keys.isEmpty() && i < list->count(); ++i)
        if (i != list->currentIndex() && !list->itemText(i).isEmpty())
            keys += list->itemText(i).at(0).toLower();
    for (char c = 'a'; c <= 'z'; ++c)
        keys += QLatin1Char(c);
    keys += QStringLiteral("0123456789.,-/+'");
    for (const QChar c : std::as_const(keys)) {
        QTest::keyClick(box, c.toLatin1(), Qt::AltModifier);
        QTest::keyClick(box, c.toLatin1(), Qt::AltModifier | Qt::ShiftModifier);
    }
    if (shown() != before)
        return box->objectName() + " took \"" + shown() + "\"";
    if (list) {
        // A list still opens on Alt+Down.
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        const bool opened = list->view()->isVisible();
        list->hidePopup();
        return opened ? QString() : list->objectName() + " did not open on Alt+Down";
    }
    QTest::keyClick(box, '7');
    if (!Box_Text(box).contains(QLatin1Char('7')))
        return box->objectName() + " took no plain 7";
    QTest::keyClick(box, Qt::Key_Backspace);
    return {};
}

} // namespace

class Tst_Details_Wiring : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QPointer<Collection_Form_Base> form;

private slots:
    void init()
    {
        Reset_Globals();
        Wire_Program();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Adr_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
    }

    void cleanup()
    {
        if (form)
            delete form.data();
    }

    void buttons_and_keys_open_the_forms_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("comment2");
        QTest::addColumn<bool>("stores_before_accounts");
        QTest::newRow("stamps") << "S" << false << true;
        QTest::newRow("coins") << "C" << false << false;
        QTest::newRow("currency") << "N" << false << false;
        QTest::newRow("carnival glass") << "K" << true << false;
        QTest::newRow("antiques") << "A" << false << false;
    }

    void buttons_and_keys_open_the_forms()
    {
        QFETCH(QString, kind);
        QFETCH(bool, comment2);
        QFETCH(bool, stores_before_accounts);
        form = Show_Collection_Form(kind);
        QVERIFY(form);
        QVERIFY(!form->MBX1(10)->Disabled());
        QVERIFY(!form->MBX2()->Disabled());

        QStringList seen;
        Modal_Driver driver;
        auto details = [&](const char *how) {
            if (comment2)
                driver.Next<Comment2>([&, how](Comment2 &c) {
                    seen << QString("%1 details %2").arg(how, G_Kind);
                    c.MBX2_MouseUp();
                });
            else
                driver.Next<Comment>([&, how](Comment &c) {
                    seen << QString("%1 details %2").arg(how, G_Kind);
                    c.MBX2_MouseUp();
                });
        };
        auto accounts = [&](const char *how) {
            driver.Next<Account>([&, how](Account &a) {
                seen << QString("%1 accounts %2 %3")
                            .arg(how, G_Kind, G_Records[G_Cur_Rec].Fields[0]);
                a.MBX1_MouseUp();
            });
        };
        details("button");
        QTest::mouseClick(form->MBX1(10), Qt::LeftButton);
        details("key");
        QTest::keyClick(form, Qt::Key_A, Qt::ControlModifier);

        // Accounts: what is typed reaches the record first only where the
        // kind stores its screen before.
        G_Kind = "MAIN";
        auto *reference = qobject_cast<QLineEdit *>(form->Text1(0));
        const QString stored_ref = G_Records[G_Cur_Rec].Fields[0];
        if (reference)
            reference->setText("typed ref");
        accounts("button");
        QTest::mouseClick(form->MBX2(), Qt::LeftButton);
        accounts("key");
        QTest::keyClick(form, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(driver.Waiting(), 0);

        const QString ref = reference && stores_before_accounts ? "typed ref" : stored_ref;
        // Carnival glass sets its code before the accounts form opens.
        const QString accounts_kind = comment2 ? "K" : "MAIN";
        QCOMPARE(seen, (QStringList{"button details " + kind, "key details " + kind,
                                    "button accounts " + accounts_kind + " " + ref,
                                    "key accounts " + accounts_kind + " " + ref}));
    }

    // Every box of the details forms (the ceramics and carnival-glass one
    // with its marks) and of the accounts form: Alt or Alt+Shift with a
    // letter, digit or sign types nothing, and the next plain key types.
    void alt_keys_type_nothing_into_a_box_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("form_name");
        QTest::newRow("stamp details") << "S"
                                       << "Comment";
        QTest::newRow("antiques details") << "A"
                                          << "Comment";
        QTest::newRow("ceramics details") << "E"
                                          << "Comment2";
        QTest::newRow("carnival-glass details") << "K"
                                                << "Comment2";
        QTest::newRow("stamp accounts") << "S"
                                        << "Account";
        QTest::newRow("coin accounts") << "C"
                                       << "Account";
        QTest::newRow("mail log-on") << "S"
                                     << "Mail_Sign_On";
    }
    void alt_keys_type_nothing_into_a_box()
    {
        QFETCH(QString, kind);
        QFETCH(QString, form_name);
        form = Show_Collection_Form(kind);
        QVERIFY(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // A box that took a letter would refuse it by message when left.
        Msg_Script::Queue({});
        QStringList faults;
        int boxes = 0;
        const auto into_all = [&](QWidget *shown) {
            for (QWidget *box : Writable_Boxes(shown) + fixed_lists(shown)) {
                ++boxes;
                if (const QString fault = alt_keys_into(box); !fault.isEmpty())
                    faults << fault;
            }
        };
        Modal_Driver driver;
        if (form_name == "Comment") {
            driver.Next<Comment>([&](Comment &c) {
                // One box at a time, under its tab.
                for (int k = 0; k < 6; ++k)
                    if (c.MBX3(k)->isVisibleTo(&c)) {
                        c.MBX3_MouseUp(k);
                        into_all(&c);
                    }
                c.MBX2_MouseUp();
            });
            QTest::keyClick(form, Qt::Key_A, Qt::ControlModifier);
        } else if (form_name == "Comment2") {
            driver.Next<Comment2>([&](Comment2 &c) {
                for (int k = 0; k < 3; ++k) {
                    c.MBX3_MouseUp(k);
                    into_all(&c);
                }
                c.MBX2_MouseUp();
            });
            QTest::keyClick(form, Qt::Key_A, Qt::ControlModifier);
        } else if (form_name == "Mail_Sign_On") {
            driver.Next<Mail_Sign_On_Form>([&](Mail_Sign_On_Form &f) {
                into_all(&f);
                f.reject();
            });
            Mail_Sign_On_Form(form, Mail_Account{}).exec();
        } else {
            driver.Next<Account>([&](Account &a) {
                into_all(&a);
                a.MBX1_MouseUp();
                // A box that took a letter refuses the save: the form goes
                // all the same, so the run reports what was typed.
                if (!a.Closed())
                    a.done(QDialog::Rejected);
            });
            QTest::keyClick(form, Qt::Key_T, Qt::ControlModifier);
        }
        QCOMPARE(driver.Acted(), 1);
        QVERIFY2(boxes >= 2, qPrintable(QString::number(boxes)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        Msg_Script::Reset();
    }
};

TAVRO_TEST_MAIN(Tst_Details_Wiring)
#include "tst_details_wiring.moc"
