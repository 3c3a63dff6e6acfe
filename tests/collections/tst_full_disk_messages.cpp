// A save that does not fit the disk tells the user the system's reason, on a
// real full file system and under a lowered file-size limit: the picture
// import names the pictures it could not copy (or convert) with it, and the
// pick-list editor says it and offers to go back to the list with the typed
// entry still there, or to close without saving, the old list kept byte for
// byte. Each case runs in a child process of its own.

#include "child_process.h"
#include "chooser_driver.h"
#include "fake_collection_form.h"
#include "full_disk.h"
#include "test_env.h"
#include "test_files.h"
#include "wiring.h"

#include "collections/picture_import.h"
#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/messages.h"
#include "setup/def_grad.h"
#include "store/item_rec.h"
#include "store/record_pics.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

const QString k_question =
    QStringLiteral("The changes could not be saved. Close without saving them?");

enum class Case { Picture_Import, Pick_List_Quit, Pick_List_Enter, Pick_List_Window_Close };

// Runs work in a child process and hands back what it returned.
QString in_child(const std::function<QString()> &work)
{
    return Child_Text(work, QStringLiteral("the child said nothing"));
}

// The checks of one case, collected in the child.
using Checks = Child_Checks;

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A picture of noise, whose JPEG takes far more than a page.
void put_noise_picture(const QString &path)
{
    QImage noise(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, QRandomGenerator::global()->generate() | 0xFF000000u);
    QVERIFY(noise.save(path, "BMP"));
}

// The import of a camera folder with one small picture that fits and two
// that do not, without new records: the report names the two with the reason.
QString import_pictures(const QString &camera, const QString &reason)
{
    Checks check;
    G_Records = QList<Item_Rec>(1);
    G_Records[0].Live() = -1;
    G_Rec_Last = 0;
    G_Cur_Rec = 0;
    G_Kind = QStringLiteral("S");
    Fake_Collection_Form form;
    Msg_Script::Queue({"4", "3", "4", "4"});
    Chooser_Driver picker({}, {camera + "/"});
    Import_Pictures(form, 0);
    const QString expected = QStringLiteral("1 Pictures Imported\r\n2 could not be copied: "
                                            "beta.jpg, gamma.bmp (%1)")
                                 .arg(reason);
    check(Asked_Texts().value(3) == expected, "the report says: " + Asked_Texts().value(3));
    check(QFile::exists(Pic_Kind_Folder("S") + "alpha.jpg"), "the picture that fits is missing");
    check(QDir(Pic_Kind_Folder("S")).entryList(QDir::Files | QDir::Hidden) ==
              QStringList{"alpha.jpg"},
          "the picture folder holds more than the one picture");
    return check.result();
}

// A new entry typed into the list editor on a disk without room for the
// list, the editor left in the way of the case: the user is told why and
// goes back (No) to the list, the entry in it; Quit again and Yes close it.
QString edit_list(Case which, const QString &path, const QString &reason)
{
    Checks check;
    G_List_File = path;
    DefGrad ed;
    ed.Usercontrol11[1]->Set_Caption("Locations");
    ed.Usercontrol11[0]->Set_Caption("Location");
    ed.show();
    if (!QTest::qWaitForWindowExposed(&ed))
        return QStringLiteral("the editor did not show");
    QTest::mouseClick(ed.MBX1(DefGrad::Btn_New), Qt::LeftButton);
    QTest::keyClicks(ed.Text2, "cellar");
    // "Save New Record ?" is answered Yes where it is asked, the way out No.
    switch (which) {
    case Case::Pick_List_Quit:
        Msg_Script::Queue({"1", "3"});
        QTest::mouseClick(ed.MBX1(DefGrad::Btn_Quit), Qt::LeftButton);
        break;
    case Case::Pick_List_Enter:
        Msg_Script::Queue({"1", "3"});
        QTest::keyClick(ed.Text2, Qt::Key_Return);
        break;
    case Case::Pick_List_Window_Close:
        QTest::mouseClick(ed.MBX1(DefGrad::Btn_New), Qt::LeftButton); // Save
        Msg_Script::Queue({"3"});
        ed.close();
        break;
    case Case::Picture_Import:
        break;
    }
    const QString asked = Asked_Texts().value(Asked_Texts().size() - 1);
    check(asked.startsWith(QStringLiteral("The list could not be saved:\r\n")) &&
              asked.count(QDir::toNativeSeparators(path)) == 1 &&
              asked.contains(QStringLiteral(": ") + reason + QStringLiteral("\r\n")) &&
              asked.endsWith(k_question) && Msg_Script::Asked_List().last().layout == 3,
          "the user was told: " + asked);
    check(ed.isVisible(), "the editor closed after No");
    QStringList entries;
    for (int i = 0; i < ed.ListBox1->count(); ++i)
        entries << ed.ListBox1->item(i)->text();
    check(entries.contains(QStringLiteral("Cellar")),
          "the typed entry is gone: " + entries.join(','));
    check(!ed.Adding() && ed.ListBox1->isEnabled(), "the list is not back for editing");

    Msg_Script::Reset();
    Msg_Script::Queue({"1"});
    QTest::mouseClick(ed.MBX1(DefGrad::Btn_Quit), Qt::LeftButton);
    check(Asked_Texts().size() == 1 && Asked_Texts()[0].endsWith(k_question),
          "Quit again did not offer the way out");
    check(!ed.isVisible(), "Yes did not close the editor");
    return check.result();
}

} // namespace

Q_DECLARE_METATYPE(Full_Disk::Method)
Q_DECLARE_METATYPE(Case)

class Tst_Full_Disk_Messages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Wire_Program();
        Msg_Script::Reset();
    }
    void cleanup() { Msg_Script::Reset(); }

    void a_full_disk_is_named_with_its_reason_data()
    {
        QTest::addColumn<Full_Disk::Method>("method");
        QTest::addColumn<Case>("which");
        const QList<QPair<Case, const char *>> cases = {
            {Case::Picture_Import, "picture import"},
            {Case::Pick_List_Quit, "pick-list editor, Quit while adding"},
            {Case::Pick_List_Enter, "pick-list editor, Enter while adding"},
            {Case::Pick_List_Window_Close, "pick-list editor, window closed"},
        };
        for (Full_Disk::Method m : Full_Disk::Methods())
            for (const auto &c : cases)
                QTest::addRow("%s, %s", c.second, Full_Disk::Name(m)) << m << c.first;
    }
    void a_full_disk_is_named_with_its_reason()
    {
        QFETCH(Full_Disk::Method, method);
        QFETCH(Case, which);
        Full_Disk disk(method, 4096);
        QVERIFY(disk.ok());
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString reason = disk.Reason();
        const QString list = disk.path() + "/SLoc.zel";
        QByteArray old;
        std::function<QString()> work;
        if (which == Case::Picture_Import) {
            // The pictures live on the full disk, the records elsewhere.
            G_Pic_Dir = disk.path() + "/pics/";
            G_Data_Dir = elsewhere.path() + "/";
            QVERIFY(QDir().mkpath(G_Pic_Dir + "S"));
            const QString camera = elsewhere.path() + "/camera";
            QVERIFY(QDir().mkpath(camera));
            put(camera + "/alpha.jpg", QByteArray(100, 'a'));
            put(camera + "/beta.jpg", QByteArray(64 * 1024, 'b'));
            put_noise_picture(camera + "/gamma.bmp");
            work = [camera, reason] { return import_pictures(camera, reason); };
        } else {
            G_Data_Dir = disk.path() + "/";
            QStringList entries;
            for (int i = 0; i < 200; ++i)
                entries << QStringLiteral("Shelf %1 ").arg(i).repeated(6);
            QByteArray bytes;
            for (const QString &e : entries)
                bytes += e.toLatin1() + "\r\n";
            put(list, bytes);
            old = Read_File(list);
            QVERIFY(old.size() > 2 * 4096); // the list does not fit the room left
            work = [which, list, reason] { return edit_list(which, list, reason); };
        }
        QCOMPARE(in_child([&] { return disk.Run(work); }), Checks::done);
        if (which != Case::Picture_Import) {
            QCOMPARE(Read_File(list), old);
            QCOMPARE(disk.Files(), QStringList{"SLoc.zel"});
        }
    }
};

TAVRO_TEST_MAIN(Tst_Full_Disk_Messages)
#include "tst_full_disk_messages.moc"
