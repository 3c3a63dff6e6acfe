// The folder picker: the start folder, Select and Cancel by button and key,
// opening versus highlighting a folder, places, and the hidden file list.

#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_button.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "shell/dirr.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

namespace {

// Root of the folders that initTestCase creates, without a separator at the end, so callers append
// "/a" and the like. It is worked out from the home folder at each call.
QString tree()
{
    return QDir::homePath() + "/tree";
}

// The start folder reaches the picker only through G_Folder, so that must be set before Form_Load
// runs. The caller owns the picker, which stays open while the test clicks and types, and is
// destroyed at the end of the test.
std::unique_ptr<DIRr> open_picker(const QString &start)
{
    G_Folder = start;
    auto p = std::make_unique<DIRr>();
    p->Form_Load();
    p->show();
    return p;
}

// Compares paths as exact text, so a folder is asked for without a separator at its end. Null
// means no row has that path, which the tests also use to show that a folder is not listed. The
// row still belongs to the list.
QListWidgetItem *item_for(Folder_List_Box *list, const QString &path)
{
    for (int i = 0; i < list->count(); ++i)
        if (Folder_List_Box::itemPath(list->item(i)) == path)
            return list->item(i);
    return nullptr;
}

// A double click on the folder's row. Synthetic double clicks in quick
// succession merge into one, so later openings go through the activation a
// double click raises.
void open_folder(DIRr &p, const QString &path, bool by_mouse = true)
{
    QListWidgetItem *it = item_for(p.Dir1, path);
    // A failed check here returns from this helper only, not from the test that called it, so
    // callers go on to check Path() or the answer themselves.
    QVERIFY2(it, qPrintable(path));
    if (by_mouse)
        QTest::mouseDClick(p.Dir1->viewport(), Qt::LeftButton, {},
                           p.Dir1->visualItemRect(it).center());
    else
        emit p.Dir1->itemActivated(it);
}

} // namespace

// The tests share one folder tree on disk, built once and left unchanged, while each test opens
// pickers of its own. The places test removes only a folder it made itself, outside that tree.
class Tst_Folder_Picker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // mkpath also makes the folders on the way, so "a/b" brings "a" with it.
        for (const char *d : {"a/b", "a/c", "d"})
            QVERIFY(QDir().mkpath(tree() + "/" + d));
        // Two endings differ only in case and one is another type, so the file list test can tell
        // a pattern that ignores case from one that lets everything through.
        for (const char *f : {"a/one.jpg", "a/two.JPG", "a/three.txt"}) {
            QFile file(tree() + "/" + f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    // Runs before each test and each data row, so an answer or start folder left by one row does
    // not reach the next.
    void init() { Reset_Globals(); }

    void opens_on_the_start_folder()
    {
        // A marker value: it shows that opening the picker alone writes no answer.
        G_Answer = "untouched";
        auto p = open_picker(tree() + "/a/");
        QCOMPARE(p->Dir1->Path(), tree() + "/a");
        QCOMPARE(G_Answer, QStringLiteral("untouched"));
        // The open folder, the folders above it and the ones inside it.
        QVERIFY(item_for(p->Dir1, "/"));
        QVERIFY(item_for(p->Dir1, tree()));
        QVERIFY(item_for(p->Dir1, tree() + "/a/b"));
        QVERIFY(item_for(p->Dir1, tree() + "/a/c"));
        // "d" lies beside the open folder "a", neither above nor inside it, so it has no row.
        QVERIFY(!item_for(p->Dir1, tree() + "/d"));
        // Home is a place, and the tree lies in it.
        QCOMPARE(p->Drive1->currentIndex(), 0);
    }

    // The texts under "how" select a branch in answers(). Its last branch takes any text not named
    // there as Ctrl+C, so a new row needs a branch of its own.
    void answers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer"); // relative to the tree, "" for none
        QTest::newRow("Select clicked") << "click Select"
                                        << "/a/";
        QTest::newRow("Enter") << "Enter"
                               << "/a/";
        QTest::newRow("Ctrl+Enter") << "Ctrl+Enter"
                                    << "/a/";
        QTest::newRow("Ctrl+S") << "Ctrl+S"
                                << "/a/";
        QTest::newRow("Cancel clicked") << "click Cancel"
                                        << "";
        QTest::newRow("Esc") << "Esc"
                             << "";
        QTest::newRow("Ctrl+Esc") << "Ctrl+Esc"
                                  << "";
        QTest::newRow("Ctrl+C") << "Ctrl+C"
                                << "";
    }
    void answers()
    {
        QFETCH(QString, how);
        QFETCH(QString, answer);
        // Set beforehand so that the cancel rows prove the answer is emptied, not merely left
        // alone.
        G_Answer = "before";
        auto p = open_picker(tree() + "/a");
        p->Dir1->setFocus();
        if (how == "click Select")
            QTest::mouseClick(p->MBX2, Qt::LeftButton);
        else if (how == "click Cancel")
            QTest::mouseClick(p->MBX1, Qt::LeftButton);
        else if (how == "Enter")
            QTest::keyClick(p->Dir1, Qt::Key_Return);
        else if (how == "Ctrl+Enter")
            QTest::keyClick(p->Dir1, Qt::Key_Return, Qt::ControlModifier);
        else if (how == "Ctrl+S")
            QTest::keyClick(p->Dir1, Qt::Key_S, Qt::ControlModifier);
        else if (how == "Esc")
            QTest::keyClick(p->Dir1, Qt::Key_Escape);
        else if (how == "Ctrl+Esc")
            QTest::keyClick(p->Dir1, Qt::Key_Escape, Qt::ControlModifier);
        else
            QTest::keyClick(p->Dir1, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!p->isVisible());
        // An empty expectation is kept apart, as joining it to the tree would expect the tree's
        // own path instead of no answer.
        QCOMPARE(G_Answer, answer.isEmpty() ? QString() : tree() + answer);
    }

    void select_takes_the_open_folder_not_the_highlighted_one()
    {
        auto p = open_picker(tree() + "/a");
        // A click only highlights.
        QListWidgetItem *b = item_for(p->Dir1, tree() + "/a/b");
        QTest::mouseClick(p->Dir1->viewport(), Qt::LeftButton, {},
                          p->Dir1->visualItemRect(b).center());
        QCOMPARE(p->Dir1->currentItem(), b);
        QCOMPARE(p->Dir1->Path(), tree() + "/a");
        // A double click opens; going up works the same way.
        open_folder(*p, tree() + "/a/b");
        QCOMPARE(p->Dir1->Path(), tree() + "/a/b");
        open_folder(*p, tree(), false);
        QCOMPARE(p->Dir1->Path(), tree());
        // "d" can be opened now because going up to the tree put its inner folders in the list.
        open_folder(*p, tree() + "/d", false);
        QTest::keyClick(p->Dir1, Qt::Key_Return);
        QCOMPARE(G_Answer, tree() + "/d/");
    }

    void cancel_forgets_what_was_chosen()
    {
        auto p = open_picker(tree());
        open_folder(*p, tree() + "/a");
        QTest::keyClick(p->Dir1, Qt::Key_Escape);
        QCOMPARE(G_Answer, QString());
    }

    // A missing folder and an empty start both fall back to the process's current folder. The
    // first picker is still open when the second loads.
    void missing_start_folder_stays_where_the_program_is()
    {
        auto p = open_picker(tree() + "/no such folder/");
        QCOMPARE(p->Dir1->Path(), QDir::currentPath());
        auto q = open_picker(QString());
        QCOMPARE(q->Dir1->Path(), QDir::currentPath());
    }

    // Other answers are the open path plus a separator, as "/a" gives "/a/". The root already ends
    // in one, so adding another would give "//".
    void root_answers_with_one_separator()
    {
        auto p = open_picker("/");
        QTest::mouseClick(p->MBX2, Qt::LeftButton);
        QCOMPARE(G_Answer, QStringLiteral("/"));
    }

    void places_remember_their_folder_and_refuse_a_missing_one()
    {
        auto p = open_picker(tree() + "/a");
        const QString gone = QDir::homePath() + "/gone";
        QVERIFY(QDir().mkpath(gone));
        // Replaces the places with a known list, so the indexes below are fixed: 0 Home, 1 Root, 2
        // Stick. Home stays chosen because the open folder lies in it.
        p->Use_Places({{"Home", QDir::homePath()}, {"Root", "/"}, {"Stick", gone}});
        QCOMPARE(p->Drive1->currentIndex(), 0);

        // The index is set from code and the change handler then called by hand, in that order,
        // since the handler works on the place now chosen.
        p->Drive1->setCurrentIndex(1);
        p->Drive1_Change();
        QCOMPARE(p->Dir1->Path(), QStringLiteral("/"));
        p->Drive1->setCurrentIndex(0);
        p->Drive1_Change();
        QCOMPARE(p->Dir1->Path(), tree() + "/a"); // the folder last open there

        // A place that went away leaves the picker where it was.
        QVERIFY(QDir(gone).removeRecursively());
        // The reply has to be queued before the handler runs, because the handler raises the
        // message.
        Msg_Script::Queue({"4"});
        p->Drive1->setCurrentIndex(2);
        p->Drive1_Change();
        QCOMPARE(p->Dir1->Path(), tree() + "/a");
        // The box must go back too, or it would name a place other than the one whose folder is
        // open.
        QCOMPARE(p->Drive1->currentIndex(), 0);
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QTest::keyClick(p->Dir1, Qt::Key_Return);
        QCOMPARE(G_Answer, tree() + "/a/");
    }

    // A root must match whole folder names. "/home/user2" begins with the text "/home/u" but is
    // not inside it, so it falls to "/" at index 1. "/home/u/pics" lies in both, and the longer
    // root wins with index 0.
    void place_of_a_folder_is_the_longest_root()
    {
        const QList<Folder_Place> places = {
            {"Home", "/home/u"}, {"Root", "/"}, {"Stick", "/media/u/s"}};
        QCOMPARE(Place_Of(places, "/home/u/pics"), 0);
        QCOMPARE(Place_Of(places, "/home/user2"), 1);
        QCOMPARE(Place_Of(places, "/media/u/s"), 2);
        QCOMPARE(Place_Of(places, "/media/u/sx"), 1);
    }

    void f1_and_f4()
    {
        // Both start at -1, so a key that reaches no handler fails the comparison. The handlers
        // refer to these locals and must not be called once the test has returned.
        int topic = -1, page = -1;
        G_Handovers.help = ([&](QWidget *) { topic = G_Help_Topic; });
        G_Handovers.keys = ([&](QWidget *) { page = G_Keys_Page; });
        auto p = open_picker(tree());
        QTest::keyClick(p->Dir1, Qt::Key_F1);
        QTest::keyClick(p->Dir1, Qt::Key_F4);
        QCOMPARE(topic, 11);
        QCOMPARE(page, 15);
        QVERIFY(p->isVisible());
    }

    void hidden_file_list_walks_a_folder()
    {
        auto p = open_picker(tree());
        QVERIFY(p->File1->setPath(tree() + "/a/"));
        // Three files are counted; the folders "b" and "c" beside them are not.
        QCOMPARE(p->File1->ListCount(), 3);
        p->File1->setPattern("*.jpg");
        QCOMPARE(p->File1->ListCount(), 2); // the pattern ignores case
        QCOMPARE(p->File1->List(0), QStringLiteral("one.jpg"));
        QCOMPARE(p->File1->List(1), QStringLiteral("two.JPG"));
        QVERIFY(!p->File1->setPath(tree() + "/none"));
    }

    // The title, the places box, the folder list with the open folder
    // highlighted, and the two buttons.
    void rendering()
    {
        auto p = open_picker(tree() + "/a");
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        const QImage shot = p->grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/folder_picker.png"));
        const QRect places = Rect_In(p.get(), p->Drive1);
        const QRect folders = Rect_In(p.get(), p->Dir1);
        // The casts give the list one element type, as the four pointers are of different classes.
        for (const QWidget *w :
             {(QWidget *)p->Drive1, (QWidget *)p->Dir1, (QWidget *)p->MBX1, (QWidget *)p->MBX2}) {
            QVERIFY(w->isVisible());
            QVERIFY(shot.rect().contains(Rect_In(p.get(), w)));
        }
        QVERIFY(places.bottom() <= folders.top());
        QCOMPARE(p->MBX1->Text(), QStringLiteral("Cancel"));
        QCOMPARE(p->MBX2->Text(), QStringLiteral("Select"));
        QVERIFY(p->Drive1->currentText().contains(QDir::homePath()));

        QVERIFY(Title_Shown(p.get(), places.top()));

        // The open folder's row is highlighted, with its name on it.
        QListWidgetItem *open = item_for(p->Dir1, tree() + "/a");
        QVERIFY(open);
        QCOMPARE(open->text().trimmed(), QStringLiteral("a"));
        const QRect row = Rect_In(p.get(), p->Dir1, p->Dir1->visualItemRect(open));
        const QColor highlight = p->Dir1->palette().color(QPalette::Highlight);
        // Over half the row must be near the highlight colour, which leaves room for the name: a
        // row of 200 by 20 has 4000 pixels and needs more than 2000.
        QVERIFY(Pixels_Near(shot, row, highlight, 20) > row.width() * row.height() / 2);
        // Asks for pixels far from the highlight colour, so a highlighted row with no name drawn
        // on it fails.
        QVERIFY(Unlike_Ink(shot, row, highlight, 200).count > 10);
    }
};

TAVRO_TEST_MAIN(Tst_Folder_Picker)
#include "tst_folder_picker.moc"
