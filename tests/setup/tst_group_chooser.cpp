/*
 * Drives the group chooser Cat_Sel through simulated clicks and keys and reads back what it leaves
 * in globals. A test writes list files into a fresh temporary data folder, then open() sets the
 * kind, queues the answers to any question and shows the box. The box's rows, G_Group_Field and
 * G_Answer are then compared with what the files and the kind should give. Files must be written
 * before open(), since nothing reloads the box afterwards.
 */
#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_button.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "setup/cat_sel.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"

#include <QFile>
#include <QListWidget>
#include <memory>

namespace {

// Opened without the Text flag, so the "\r\n" in the tests' data reaches the disk unchanged. A
// failed check returns only from this helper: the test is marked failed but its caller runs on.
void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Collects the rows from top to bottom, so comparing the result checks the order as well as the
// content.
QStringList entries_of(const Cat_Sel &box)
{
    QStringList out;
    for (int i = 0; i < box.List1->count(); ++i)
        out << box.List1->item(i)->text();
    return out;
}

} // namespace

class Tst_Group_Chooser : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Cat_Sel> box;

    // The kind and the answers go in before the box is built, so a question asked as early as the
    // constructor already finds them. The box stays owned by the fixture and the returned
    // reference is valid until cleanup() or the next open().
    Cat_Sel &open(const QString &kind, const QStringList &answers = {})
    {
        G_Kind = kind;
        Msg_Script::Queue(answers);
        box = std::make_unique<Cat_Sel>();
        box->show();
        box->activateWindow();
        // The result is dropped on purpose: a window not exposed in time fails nothing here and is
        // left to the checks that follow.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(box.get());
        return *box;
    }
    // Clicks the middle of the row as a user would. The click goes to the viewport because
    // visualItemRect() gives viewport coordinates. The row must exist and be in view.
    void select_row(int row)
    {
        const QRect r = box->List1->visualItemRect(box->List1->item(row));
        QTest::mouseClick(box->List1->viewport(), Qt::LeftButton, {}, r.center());
    }

private Q_SLOTS:
    void init()
    {
        // The globals are reset before the data folder is set, so the reset cannot undo it.
        Reset_Globals();
        Msg_Script::Queue({});
        // Runs before each data row too. Replacing the pointer deletes the previous folder, so no
        // list file carries over from one row to the next.
        dir = std::make_unique<QTemporaryDir>();
        // The closing slash is needed because the tests append file names directly.
        G_Data_Dir = dir->path() + "/";
    }
    void cleanup()
    {
        // The box goes first, while the message script is still in place for anything it might ask
        // on its way out.
        box.reset();
        Msg_Script::Reset();
    }

    // Each kind offers the list of its drop-down for the group field; four
    // kinds ask first, and only No takes the second grouping.
    void list_and_field_by_kind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("answer"); // "" for no question
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("field");
        const QString country = "Please select Yes for Country, No for Type";
        QTest::newRow("A") << "A"
                           << ""
                           << ""
                           << "Acat" << 7;
        QTest::newRow("B yes") << "B"
                               << "1"
                               << "Please select Yes for Auhors, No for Genre"
                               << "BAuthor" << 3;
        QTest::newRow("B no") << "B"
                              << "3"
                              << "Please select Yes for Auhors, No for Genre"
                              << "BGenre" << 14;
        QTest::newRow("C yes") << "C"
                               << "1" << country << "CCount" << 7;
        QTest::newRow("C no") << "C"
                              << "3" << country << "CTyp" << 9;
        // A question closed without a choice answers "0" and must end like Yes: CCount and field
        // 7, not CTyp and field 9.
        QTest::newRow("C closed") << "C"
                                  << "0" << country << "CCount" << 7;
        QTest::newRow("E") << "E"
                           << ""
                           << ""
                           << "CerCat" << 3;
        QTest::newRow("K") << "K"
                           << ""
                           << ""
                           << "KMan" << 9;
        QTest::newRow("M") << "M"
                           << ""
                           << ""
                           << "MCat" << 7;
        QTest::newRow("MY") << "MY"
                            << ""
                            << ""
                            << "My_Col" << 11;
        QTest::newRow("N yes") << "N"
                               << "1" << country << "NCount" << 7;
        QTest::newRow("N no") << "N"
                              << "3" << country << "NTyp" << 9;
        QTest::newRow("P") << "P"
                           << ""
                           << ""
                           << "PCat" << 10;
        QTest::newRow("R") << "R"
                           << ""
                           << ""
                           << "RCol" << 11;
        QTest::newRow("S yes") << "S"
                               << "1" << country << "SCount" << 7;
        QTest::newRow("S no") << "S"
                              << "3" << country << "STyp" << 9;
        QTest::newRow("V") << "V"
                           << ""
                           << ""
                           << "VCat" << 10;
    }
    void list_and_field_by_kind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        QFETCH(QString, list);
        QFETCH(int, field);
        // Only the expected list gets a file, and its single line carries the list's own name, for
        // example "KMan entry" for kind K. A box that looked for another list would not show that
        // line and would fail the last check.
        write_bytes(G_Data_Dir + list + ".zel", list.toLatin1() + " entry\r\n");
        open(kind, answer.isEmpty() ? QStringList() : QStringList{answer});
        // Checked before anything is selected, so opening the box must be enough to set the field.
        QCOMPARE(G_Group_Field, field);
        const auto asked = Msg_Script::Asked_List();
        if (question.isEmpty()) {
            QVERIFY(asked.isEmpty());
        } else {
            // This check also guards the indexing below: on an empty list it returns before
            // asked[0] is read.
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].text, question);
            QCOMPARE(asked[0].icon, 2);
            QCOMPARE(asked[0].layout, 3);
        }
        QCOMPARE(entries_of(*box), QStringList{list + " entry"});
    }

    // Alphabetical whatever the file order, letter case aside, with entries
    // that differ only in case side by side; no rows for blank lines; an
    // entry comes back exactly as stored.
    void entries_sorted_and_returned_as_stored()
    {
        // Eight lines, two of them blank, give six rows. Leading spaces count in the order, which
        // puts "  Fenton" ahead of "Dugan", and "None" gets no special place.
        write_bytes(
            G_Data_Dir + "KMan.zel",
            "northwood\r\n\r\n   \r\nDugan\r\nNone\r\nNorthwood\r\n  Fenton\r\nimperial\r\n");
        open("K");
        QCOMPARE(entries_of(*box),
                 (QStringList{"  Fenton", "Dugan", "imperial", "None", "northwood", "Northwood"}));
        select_row(0);
        QTest::mouseClick(box->ZelButton1, Qt::LeftButton);
        QCOMPARE(G_Answer, QStringLiteral("  Fenton"));
        QVERIFY(!box->isVisible());
    }

    void enter_and_select_answers_data()
    {
        // A row of -1 means that nothing is clicked before the box is ended.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("by_enter");
        QTest::addColumn<QString>("answer");
        QTest::newRow("Select, nothing selected") << -1 << false << "";
        QTest::newRow("Enter, nothing selected") << -1 << true << "";
        // The file holds Wood before Clocks, but sorting puts Clocks in row 0 and Wood in row 1.
        QTest::newRow("Enter on an entry") << 1 << true << "Wood";
    }
    void enter_and_select_answers()
    {
        QFETCH(int, row);
        QFETCH(bool, by_enter);
        QFETCH(QString, answer);
        write_bytes(G_Data_Dir + "ACat.zel", "Wood\r\nClocks\r\n");
        open("A");
        // Set after opening, so the rows expecting an empty answer pass only if ending the box
        // overwrites it.
        G_Answer = "stale";
        if (row >= 0)
            select_row(row);
        if (by_enter)
            QTest::keyClick(box->List1, Qt::Key_Return);
        else
            QTest::mouseClick(box->ZelButton1, Qt::LeftButton);
        QCOMPARE(G_Answer, answer);
        QVERIFY(!box->isVisible());
    }

    // There is no Cancel: Esc and a close from outside leave it open; help
    // and the key list open on their own pages.
    void only_select_ends_it()
    {
        open("V");
        QCOMPARE(box->List1->count(), 0); // no list file
        QTest::keyClick(box->List1, Qt::Key_Escape);
        box->close();
        QVERIFY(box->isVisible());
        QTest::keyClick(box->List1, Qt::Key_F1);
        QCOMPARE(G_Help_Topic, 15);
        QTest::keyClick(box->List1, Qt::Key_F4);
        QCOMPARE(G_Keys_Page, 9);
        // Enter with Shift held does not count as Enter, which would have closed the box.
        QTest::keyClick(box->List1, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(box->isVisible());
    }

    void rendering()
    {
        // Sorted, these become None, Oils, Prints, watercolours, so row 1 is Oils.
        write_bytes(G_Data_Dir + "RCol.zel", "Prints\r\nOils\r\nwatercolours\r\nNone\r\n");
        open("R");
        select_row(1);
        const QImage shot = box->grab().toImage();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/cat_sel.png"));
        // The title above the list, the chosen group highlighted with its
        // name, and the button.
        const QRect list = Rect_In(box.get(), box->List1);
        QVERIFY(shot.rect().contains(list));
        QVERIFY(shot.rect().contains(Rect_In(box.get(), box->ZelButton1)));
        QVERIFY(Title_Shown(box.get(), list.top()));
        QListWidgetItem *chosen = box->List1->item(1);
        QCOMPARE(chosen->text(), QStringLiteral("Oils"));
        const QRect row = Rect_In(box.get(), box->List1, box->List1->visualItemRect(chosen));
        const QColor highlight = box->List1->palette().color(QPalette::Highlight);
        // More than half of the row must be close to the highlight colour, which leaves room for
        // the letters. The next check asks for pixels far from that colour, so a highlighted bar
        // without a name fails there.
        QVERIFY(Pixels_Near(shot, row, highlight, 20) > row.width() * row.height() / 2);
        QVERIFY(Unlike_Ink(shot, row, highlight, 200).count > 10);
    }
};

// The moc file is included after this because the Q_OBJECT class is defined in a .cpp file rather
// than a header.
TAVRO_TEST_MAIN(Tst_Group_Chooser)
#include "tst_group_chooser.moc"
