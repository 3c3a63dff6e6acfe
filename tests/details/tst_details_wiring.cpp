// "Det&ails" and "Accoun&ts" on the collection forms open the real details
// and accounts forms, by button and by Ctrl key, with each kind's steps.

#include "modal_driver.h"
#include "test_env.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "contacts/account.h"
#include "controls/zel_button.h"
#include "details/comment.h"
#include "details/comment2.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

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
};

TAVRO_TEST_MAIN(Tst_Details_Wiring)
#include "tst_details_wiring.moc"
