/*
 * Queues the handlers for the modal forms before the click that leads to them, counts how many
 * acted, then checks through a guarded pointer that the quit collection form is destroyed.
 */
#include "accounts_paths.h"

#include "modal_driver.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "contacts/account.h"
#include "details/comment.h"
#include "store/state/shell_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTest>

void Accounts_Form_Seen(const QString &from)
{
    QVERIFY(QDir().mkpath(G_Pic_Dir + "S"));
    Modal_Driver driver;
    const auto quit_accounts = [](Account &a) { QVERIFY(a.Key_Down(Qt::Key_Q, 2)); };
    QPointer<Collection_Form_Base> stamps = Show_Collection_Form(QStringLiteral("S"));
    QVERIFY(stamps);
    if (from == QLatin1String("details")) {
        driver.Next<Comment>([](Comment &details) {
            details.MBX1_MouseUp();
            details.MBX2_MouseUp();
        });
        driver.Next<Account>(quit_accounts);
        stamps->MBX1_MouseUp(10);
        // One for the details form and one for the accounts form.
        QCOMPARE(driver.Acted(), 2);
    } else {
        driver.Next<Account>(quit_accounts);
        stamps->MBX2_MouseUp();
        QCOMPARE(driver.Acted(), 1);
    }
    stamps->DMBX1_MouseUp(8);
    // Delivers pending deferred deletions at once, without waiting for an event loop; the QPointer
    // is null only once the form is deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!stamps);
}
