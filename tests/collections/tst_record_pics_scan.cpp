// The record scan: the scanning form, shown modally, against SANE's "test"
// backend; its picture filed in the record on show.

#include "dressing/messages.h"
#include "fake_collection_form.h"
#include "sane_test_config.h"
#include "wiring.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "slideshow/scan_form.h"
#include "collections/record_pics_scan.h"
#include "test_env.h"

namespace {

// Presses OK on the scanning form once its picture has arrived, as a user would.
class Auto_Ok : public QObject {
public:
    // The ticks only arrive while an event loop runs, here the one of the modal scanning form, so
    // an Auto_Ok must exist before Scan_Pic is called.
    Auto_Ok()
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *form = qobject_cast<Scan_Form *>(w);
                // Top-level widgets include the collection form and forms already closed, so a key
                // goes only to a scanning form on screen.
                if (!form || !form->isVisible())
                    continue;
                // A path means the picture has arrived. With no path and a scan still running
                // neither branch acts, and the next tick looks again.
                if (!form->Scan_Path().isEmpty()) {
                    ++pressed;
                    QTest::keyClick(form, Qt::Key_Return);
                } else if (!form->Scanning()) {
                    // Waiting for the user with no scan under way: give up.
                    QTest::keyClick(form, Qt::Key_Escape);
                }
            }
        });
        timer_.start();
    }
    // Counts Return presses only. After an Escape it stays 0, so a scan that never came fails the
    // comparison with 1 instead of hanging the test.
    int pressed = 0;

private:
    QTimer timer_;
};

} // namespace

class Tst_Record_Pics_Scan : public QObject {
    Q_OBJECT

    QString pics;
    // Both folder paths end in a slash, so kinds and file names are simply appended.
    QString people;

private slots:
    void initTestCase() { Sane_Test_Config conf(1, {"mode Color", "resolution 10"}); }

    // Qt Test runs this before each test function and each data row; the_replace_question also
    // calls it by hand for every case.
    void init()
    {
        Reset_Globals();
        Wire_Program();
        // Rows of one function share this folder. Without the removal, the scan.jpg of "coin
        // front" would still be there for "coin back" and satisfy its file check.
        const QString root = QDir::home().filePath(QTest::currentTestFunction());
        QDir(root).removeRecursively();
        pics = root + "/pics/";
        people = root + "/people/";
        for (const char *k : {"S", "A", "C", "V"})
            QDir().mkpath(pics + k);
        QDir().mkpath(people);
        G_Pic_Dir = pics;
        G_People_Dir = people;
        // Record 1 is on show and record 0 stays blank as a bystander. The current contact is 2,
        // so "Save 1" and "Save 2" tell a record from a contact.
        G_Records = QList<Item_Rec>(2);
        G_Rec_Last = 1;
        G_Cur_Rec = 1;
        G_Contacts = QList<Contact_Rec>(3);
        G_Adr_Last = 2;
        G_Cur_Adr = 2;
        // The contacts book's screen was filled from that contact.
        Note_Contact_On_Show(G_Cur_Adr);
    }

    void files_the_scan_by_kind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("field"); // -1: the contact's picture
        // %1 stands for the picture folder and %2 for the people folder: Qt Test builds this table
        // before init() sets the paths.
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("stamp") << "S" << 1 << 8 << QStringList{"Save 1", "Zoom 1 %1S/scan.jpg"};
        QTest::newRow("antique slot 2")
            << "A" << 2 << 28 << QStringList{"Save 1", "Zoom 1 %1A/scan.jpg"};
        QTest::newRow("video slot 0")
            << "V" << 0 << 8 << QStringList{"Save 1", "Zoom 1 %1V/scan.jpg"};
        QTest::newRow("coin front")
            << "C" << 1 << 8 << QStringList{"Save 1", "Zoom 1 %1C/scan.jpg", "Get 1", "Show"};
        // Slot 5 is the coin's back: it is expected in zoom 2 and field 20, where the front uses
        // zoom 1 and field 8.
        QTest::newRow("coin back")
            << "C" << 5 << 20 << QStringList{"Save 1", "Zoom 2 %1C/scan.jpg", "Get 1", "Show"};
        // The contact's picture goes straight into the people folder, with no subfolder for the
        // kind, and "Show" comes before "Get" here, the reverse of the coins.
        QTest::newRow("contact") << "ADR" << 1 << -1
                                 << QStringList{"Save 2", "Zoom 1 %2scan.jpg", "Show", "Get 2"};
    }
    void files_the_scan_by_kind()
    {
        QFETCH(QString, kind);
        QFETCH(int, slot);
        QFETCH(int, field);
        QFETCH(QStringList, calls);
        G_Kind = kind;
        Fake_Collection_Form form;
        // Answers the name prompt; the picture is then expected as scan.jpg.
        Msg_Script::Queue({"scan"});
        Auto_Ok ok;
        Scan_Pic(form, kind, slot);
        QCOMPARE(ok.pressed, 1);
        for (QString &c : calls)
            c = c.replace("%1", pics).replace("%2", people);
        QCOMPARE(form.calls, calls);
        if (field < 0) {
            QCOMPARE(G_Contacts[2].Picture, QStringLiteral("scan.jpg"));
            QCOMPARE(G_Folder, people);
            QVERIFY(QFile::exists(people + "scan.jpg"));
        } else {
            QCOMPARE(G_Records[1].Fields[field], QStringLiteral("scan.jpg"));
            QCOMPARE(G_Folder, pics + kind + "/");
            QVERIFY(QFile::exists(pics + kind + "/scan.jpg"));
        }
        // The scan must not spill into the record that is not on show.
        QCOMPARE(G_Records[0].Fields[8], QString());
    }

    void the_replace_question()
    {
        // Only Yes replaces the picture on show; No or a closed box changes nothing.
        const struct {
            const char *answer;
            bool scanned;
        } cases[] = {{"3", false}, {"2", false}, {"0", false}, {"1", true}};
        for (const auto &c : cases) {
            // Gives each answer fresh records and folders, so no case sees what an earlier one
            // filed.
            init();
            G_Kind = "S";
            Fake_Collection_Form form;
            form.zoom[1] = pics + "S/old.jpg";
            G_Records[1].Fields[8] = "old.jpg";
            // The second answer names the new picture and is needed only when the first is "1",
            // Yes.
            Msg_Script::Queue({c.answer, "new"});
            Auto_Ok ok;
            Scan_Pic(form, "S", 1);
            QCOMPARE(Msg_Script::Asked_List().first().text,
                     QStringLiteral("Do you wish to delete the current picture ?"));
            QCOMPARE(Msg_Script::Asked_List().first().layout, 3);
            QCOMPARE(G_Records[1].Fields[8], c.scanned ? QStringLiteral("new.jpg") : "old.jpg");
            // A refusal leaves no calls at all, not even "Save 1", so the question has to come
            // before the save.
            QCOMPARE(form.calls.isEmpty(), !c.scanned);
            Msg_Script::Reset();
        }
    }

    void nothing_scanned_changes_no_picture()
    {
        G_Kind = "C";
        Fake_Collection_Form form;
        G_Records[1].Fields[8] = "front.jpg";
        // No Auto_Ok runs in this test: a scanning form that opened by mistake would wait with
        // nobody to close it.
        Msg_Script::Queue({""}); // the name prompt left empty
        Scan_Pic(form, "C", 1);
        QCOMPARE(form.calls, (QStringList{"Save 1", "Show"}));
        QCOMPARE(G_Records[1].Fields[8], QStringLiteral("front.jpg"));

        // A five-picture form with no picture slot chosen asks for no scan.
        form.calls.clear();
        // Drops the coin's name prompt from the list, so the emptiness check below covers only the
        // call with slot 5.
        Msg_Script::Reset();
        Scan_Pic(form, "A", 5);
        QCOMPARE(form.calls, QStringList{"Save 1"});
        QVERIFY(Msg_Script::Asked_List().isEmpty());

        // An unknown kind does nothing at all.
        form.calls.clear();
        Scan_Pic(form, "MAIN", 1);
        QVERIFY(form.calls.isEmpty());
    }
};

TAVRO_TEST_MAIN(Tst_Record_Pics_Scan)
#include "tst_record_pics_scan.moc"
