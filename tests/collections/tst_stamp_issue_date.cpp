// The stamp form's Issue Date as a collector browses and mistypes it: an
// existing record without a date stays without one however it is shown and
// stored, a date that is no date gives way to the record's own date again,
// and only a new record starts with today. The file is written back byte for
// byte where nothing was typed.

#include "test_env.h"
#include "test_files.h"

#include "collections/collection_opener.h"
#include "collections/stamp.h"
#include "controls/zel_button.h"
#include "dressing/messages.h"
#include "store/item_rec.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

namespace {

Item_Rec stamp(const QString &country, const QString &issued)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[7] = country;
    r.Fields[10] = QStringLiteral("1 Krone");
    r.Fields[4] = country.left(1) + QStringLiteral("1");
    r.Fields[11] = issued;
    return r;
}

QString today()
{
    return QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy"));
}

// How the screen of the record on show is left.
enum class Leave { Next, Save_All, Box_Left, New };

void flush_deletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

Q_DECLARE_METATYPE(Leave)

class Tst_Stamp_Issue_Date : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QPointer<Stamp> form_;

    QString file() const { return G_Data_Dir + "Stamps.zel"; }
    QLineEdit *date_box() const { return qobject_cast<QLineEdit *>(form_->Text1(4)); }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        dir_ = std::make_unique<QTemporaryDir>();
        G_Data_Dir = dir_->path() + "/";
        G_Pic_Dir = dir_->path() + "/pics/";
        QDir().mkpath(G_Pic_Dir + "S");
    }

    void cleanup()
    {
        if (form_) {
            Msg_Script::Queue({"4", "4", "1"});
            form_->close();
        }
        flush_deletes();
        Msg_Script::Reset();
        QLocale::setDefault(QLocale::c());
    }

    void issue_date_data()
    {
        QTest::addColumn<QString>("stored"); // the record's date in the file
        QTest::addColumn<QString>("typed");  // null: nothing typed
        QTest::addColumn<Leave>("leave");
        QTest::addColumn<bool>("refused");  // "Please enter a Valid Date"
        QTest::addColumn<QString>("shown"); // the box afterwards
        QTest::addColumn<QString>("kept");  // the record's date afterwards
        QTest::newRow("no date, paged") << "" << QString() << Leave::Next << false << ""
                                        << "";
        QTest::newRow("no date, Save All") << "" << QString() << Leave::Save_All << false << ""
                                           << "";
        QTest::newRow("no date, the box left") << "" << QString() << Leave::Box_Left << false << ""
                                               << "";
        QTest::newRow("a bad date over 1913, the box left")
            << "01-Jan-1913"
            << "31-02-2001" << Leave::Box_Left << true << "01-Jan-1913"
            << "01-Jan-1913";
        QTest::newRow("a bad date over 1913, paged")
            << "01-Jan-1913"
            << "not a date" << Leave::Next << true << "01-Jan-1913"
            << "01-Jan-1913";
        QTest::newRow("a bad date over 1913, Save All")
            << "01-Jan-1913"
            << "1913-13-45" << Leave::Save_All << true << "01-Jan-1913"
            << "01-Jan-1913";
        QTest::newRow("a new record")
            << "01-Jan-1913" << QString() << Leave::New << false << today() << today();
    }
    void issue_date()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(Leave, leave);
        QFETCH(bool, refused);
        QFETCH(QString, shown);
        QFETCH(QString, kept);
        const QList<Item_Rec> fixture = {stamp("Austria", stored), stamp("Belgium", "02-Feb-1902")};
        Write_Records(file(), fixture);
        const QByteArray old = Read_File(file());
        form_ = static_cast<Stamp *>(Show_Collection_Form("S"));
        QVERIFY(form_);
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
        QCOMPARE(date_box()->text(), stored);

        if (!typed.isNull()) {
            date_box()->setFocus(Qt::MouseFocusReason);
            date_box()->selectAll();
            QTest::keyClicks(date_box(), typed);
        }
        Msg_Script::Queue({"4"});
        // The keys store the screen while the focus is still in the box.
        switch (leave) {
        case Leave::Next:
            QTest::keyClick(date_box(), Qt::Key_Right, Qt::ControlModifier);
            break;
        case Leave::Save_All:
            QTest::keyClick(date_box(), Qt::Key_S, Qt::ControlModifier);
            break;
        case Leave::Box_Left:
            date_box()->setFocus(Qt::MouseFocusReason);
            form_->Text1(6)->setFocus(Qt::MouseFocusReason);
            break;
        case Leave::New:
            QTest::mouseClick(form_->DMBX1(Collection_Form::Btn_New), Qt::LeftButton);
            break;
        }
        if (refused) {
            QCOMPARE(Asked_Texts(), QStringList{"Please enter a Valid Date"});
            QVERIFY(date_box()->hasFocus());
            QCOMPARE(G_Cur_Rec, 0); // a refused store stops the move
        } else if (leave == Leave::Save_All) {
            QCOMPARE(Asked_Texts(), QStringList{"All Records Saved"});
        } else {
            QVERIFY(Asked_Texts().isEmpty());
        }
        if (leave == Leave::Next && !refused) {
            // Back to the record: as it was shown first.
            QTest::mouseClick(form_->DMBX1(Collection_Form::Btn_Previous), Qt::LeftButton);
        }
        QCOMPARE(date_box()->text(), shown);
        // The next store keeps the date the box shows now.
        QVERIFY(form_->Save_Record(G_Cur_Rec));
        QCOMPARE(G_Records[G_Cur_Rec].Fields[11], kept);

        // Nothing typed or nothing accepted: the file comes back as it was.
        if (leave != Leave::New) {
            Msg_Script::Reset();
            Msg_Script::Queue({"4"});
            QTest::mouseClick(form_->DMBX1(Collection_Form::Btn_Save_All), Qt::LeftButton);
            QCOMPARE(Asked_Texts(), QStringList{"All Records Saved"});
            QCOMPARE(Read_File(file()), old);
        }
    }
};

TAVRO_TEST_MAIN(Tst_Stamp_Issue_Date)
#include "tst_stamp_issue_date.moc"
