// The art and ceramics forms: first start and sorted load, every field's way
// to its slot and back with the slots they do not show kept through Save
// All, zoom limits, the record buttons and keys, the pick-list icons (with
// the columns a user-named list and a user-named Find heading use), the
// picture menu's differences, the listing of get_set_antik, and renderings.

#include "dressing_checks.h"
#include "rendering_checks.h"
#include "test_env.h"
#include "test_files.h"

#include "collections/art.h"
#include "collections/ceramic.h"
#include "collections/collection_opener.h"
#include "collections/kinds/kind_definition.h"
#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "platform/form_controls.h"
#include "platform/values.h"
#include "store/item_rec.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// The shown fields of each form: the control and its record slot.
struct Field_Slot {
    // round_trip() tells the two spellings apart by the prefix "Combo" and reads the number from
    // the sixth character on, so "Combo6" gives 6. The other spelling goes to Control() as it
    // stands.
    const char *control; // "Text1(n)" or "Combo<n>"
    // Index into Item_Rec::Fields.
    int slot;
};
// The order is the typing order of round_trip(): Text1(7) gets "Typed 1" and lands in slot 0,
// Text1(0) gets "Typed 13" and lands in slot 7. A slot must not appear twice, or the expected
// record could hold just the later text.
constexpr Field_Slot k_art_fields[] = {
    {"Text1(7)", 0},  {"Combo1", 11},   {"Combo2", 9},    {"Combo3", 10}, {"Combo4", 15},
    {"Combo6", 20},   {"Text1(4)", 12}, {"Text1(6)", 14}, {"Combo5", 13}, {"Text1(8)", 17},
    {"Text1(3)", 16}, {"Text1(2)", 18}, {"Text1(0)", 7},
};
// Slot 0 is missing on purpose: the ceramics form has no control for it, and round_trip() checks
// that its content survives both a save and a cleared screen.
constexpr Field_Slot k_ceramic_fields[] = {
    {"Text1(4)", 40}, {"Combo6", 24},   {"Combo1", 3},    {"Combo2", 4},
    {"Combo3", 21},   {"Combo4", 7},    {"Combo7", 9},    {"Text1(3)", 20},
    {"Combo5", 12},   {"Text1(5)", 5},  {"Text1(2)", 6},  {"Text1(6)", 17},
    {"Text1(7)", 18}, {"Text1(9)", 19}, {"Text1(0)", 26}, {"Text1(1)", 10},
};

// What each kind's form is, as the tests use it.
struct Kind_Facts {
    // Name within G_Data_Dir, appended to it without a separator.
    const char *file;
    int title_slot; // the sort key and the "Blank Record" slot
    int title_box;  // Text1 index showing it
    // Text1 index of the box that reads "1 of 1", or "New Record" after Clear_Record().
    int record_box;
    // A view of one of the two constexpr arrays above. They exist for the whole run, so a
    // Kind_Facts can be returned by value without its span dangling.
    std::span<const Field_Slot> fields;
};
Kind_Facts facts(const QString &kind)
{
    if (kind == QLatin1String("R"))
        return {"Art.zel", 7, 0, 1, k_art_fields};
    // The free-form form maps its controls to the slots as the art form does.
    if (kind == QLatin1String("MY"))
        return {"My_Coll.zel", 7, 0, 1, k_art_fields};
    return {"Cer.zel", 10, 1, 8, k_ceramic_fields};
}

// Builds a live record with its title in the slot the kind sorts by: 7 for "R" and "MY", 10 for
// "E". main_pic is a bare file name; the tests put the file itself in G_Pic_Dir under the kind's
// folder.
Item_Rec item(const QString &kind, const QString &title, const QString &main_pic = {})
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[size_t(facts(kind).title_slot)] = title;
    r.Fields[8] = main_pic;
    return r;
}

// Titles run "T0", "T1" and so on. Up to ten records they are already in sorted order, so record i
// is still "T" plus i after a load; with more, "T10" would sort ahead of "T2" and the index checks
// would no longer fit.
QList<Item_Rec> items(const QString &kind, int count)
{
    QList<Item_Rec> out;
    for (int i = 0; i < count; ++i)
        out << item(kind, QStringLiteral("T%1").arg(i));
    return out;
}

// One solid colour makes any pixel inside the picture enough to tell which file is shown. The
// suffix of the path picks the image format. A failed QVERIFY here leaves this helper, not the
// calling test, which runs on with the failure recorded.
void save_picture(const QString &path, QColor colour)
{
    QImage pic(160, 120, QImage::Format_RGB32);
    pic.fill(colour);
    QVERIFY(pic.save(path));
}

// The expected value of a measure after scaling, narrowed to 16 bits as the zoom limits are
// compared. 11000 at 1.25 gives 13750; 130 at 1.25 is 162.5, so the rounding of a half matters and
// has to go through Round_Even_Int. The largest value used, 13600 at 1.25, is 17000 and fits a
// qint16.
qint16 sized(int twips, double factor)
{
    return qint16(Round_Even_Int(twips * factor));
}

// A form that notes, at every store of its screen, the faces of the edit
// icons Image5 and Image2 ("1" at rest, "2" pressed).
class Watching_Form : public Five_Picture_Form {
public:
    using Five_Picture_Form::Five_Picture_Form;
    // One entry per store, Image5's digit first and Image2's second: "21" means that Image5 was
    // pressed and Image2 at rest.
    QStringList stores;
    // Reads the faces before it passes the call on, so an entry shows the icons as they were when
    // the store began. The base class still does the real store, which lets the same test check
    // the record as well.
    bool Save_Record(int index) override
    {
        QString faces;
        // The order of this list fixes the order of the digits. An icon the form lacks adds no
        // digit, which makes the entry shorter and fails the comparison.
        for (int icon : {5, 2})
            if (ImageBox *i = Image(icon))
                faces += i->Picture() == Store_Start::IL(2) ? "2" : "1";
        stores << faces;
        return Five_Picture_Form::Save_Record(index);
    }
};

// What the pick-list editor was handed, and what the record held then.
struct Editor_Call {
    // Filled inside the editor's handover, so stored is the title slot of record 0 at the moment
    // the editor opens, not after it returns.
    QString path, heading, word, stored;
    // The icon's picture at that same moment; pick_lists() expects the face at rest.
    QImage face;
};

} // namespace

// Drives the real forms one at a time: init() builds a fresh folder and fresh globals, a test
// writes a record file and opens a form on it, and cleanup() closes what is left. Tests check the
// screen, the shared G_ globals and the file on disk, and swap single entries of G_Handovers for
// lambdas that note what the form hands over.
class Tst_Art_Ceramic_Forms : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // A QPointer because a form can be gone after a close or after Quit. It turns null when the
    // form is deleted, so close_form() can be called in either case.
    QPointer<Five_Picture_Form> form;

    // Opens the form through the program's own opener and remembers it. It does not close an
    // earlier form, so a test that opens twice calls close_form() in between; otherwise the first
    // form would no longer be reachable from here. Callers check the result, as it may be null.
    Five_Picture_Form *open(const QString &kind)
    {
        // The cast is unchecked: it holds as long as the kinds opened here are built on
        // Five_Picture_Form.
        form = static_cast<Five_Picture_Form *>(Show_Collection_Form(kind));
        return form;
    }
    // Closes and deletes the current form, and does nothing if there is none. The queued answers
    // are there for message boxes that closing may bring up, so that a test run does not wait for
    // a user.
    void close_form()
    {
        if (form) {
            Msg_Script::Queue({"4", "4", "4"});
            form->close();
        }
        // If the close has already deleted the form, the pointer is null by now and the delete has
        // no effect.
        delete form;
    }
    // The five toggle values in index order, so one comparison shows both which toggle is down and
    // that the others are up.
    QList<int> toggles() const
    {
        QList<int> v;
        for (int i = 0; i < 5; ++i)
            v << form->ZELToggle1(i)->Value();
        return v;
    }
    // Fires a menu item by its name. The check comes first because a missing item would be a null
    // pointer and a disabled one would ignore the trigger; either way the failure names the item.
    void trigger(const char *name)
    {
        QAction *a = form->Menu_Item(QLatin1String(name));
        QVERIFY2(a && a->isEnabled(), name);
        a->trigger();
    }
    // Replaces the text of a box by real key events, so the form's own handling of typing runs as
    // it does for a user. The old text is selected and deleted first, since a click's focus does
    // not select it and the keys would otherwise add to it.
    void type_into(QWidget *box, const QString &text)
    {
        box->setFocus(Qt::MouseFocusReason);
        auto *l = qobject_cast<QLineEdit *>(box);
        QVERIFY(l);
        l->selectAll();
        QTest::keyClick(l, Qt::Key_Delete);
        QTest::keyClicks(l, text);
    }
    // Reads a record file back from disk without disturbing the open form. Load_Records() fills
    // G_Records and G_Rec_Last, which the form is using, so both are put aside and restored
    // together. A failed load gives an empty list, hence the size checks before callers index into
    // the result.
    QList<Item_Rec> file_records(const QString &name) const
    {
        const QList<Item_Rec> keep = G_Records;
        const int keep_last = G_Rec_Last;
        QList<Item_Rec> out;
        if (Load_Records(G_Data_Dir + name) >= 0)
            out = G_Records;
        G_Records = keep;
        G_Rec_Last = keep_last;
        return out;
    }

private Q_SLOTS:
    // Runs before each data row. The reset comes before the wiring so that the handovers are those
    // of the program when a test replaces one of them.
    void init()
    {
        Reset_Globals();
        Wire_Program();
        Msg_Script::Queue({});
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // Both folders need their closing slash, because file names are appended directly, as in
        // G_Data_Dir + "Art.zel".
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        // save_picture() does not create folders, so the one for each kind has to exist before a
        // test saves into it.
        for (const char *k : {"R", "E", "MY"})
            QDir().mkpath(G_Pic_Dir + k);
    }
    // Also runs after a failed test, where the early return leaves the form open. The script is
    // reset last because close_form() queues answers of its own. The temporary folder still exists
    // here; it is replaced in the next init().
    void cleanup()
    {
        close_form();
        Msg_Script::Reset();
    }

    // The shared rows for tests that run once per kind. Qt Test looks for a data function named
    // after the test, so those tests have a one-line function that calls this one.
    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("art") << "R";
        QTest::newRow("ceramics") << "E";
        QTest::newRow("free-form") << "MY";
    }

    // A first start writes one live "Blank Record"; a file opens on its
    // first title or caption, case ignored. Only the art form sets the
    // selection count at load.
    void load_data() { kinds_data(); }
    void load()
    {
        QFETCH(QString, kind);
        const Kind_Facts f = facts(kind);
        // A marker no load here would produce: if it is still 41 afterwards, the form left the
        // selection count alone, which is expected of ceramics.
        G_Sel_Last = 41;
        QVERIFY(open(kind));
        QCOMPARE(G_Kind, kind);
        QCOMPARE(G_Records.size(), 1);
        QVERIFY(G_Records[0].Is_Live());
        QCOMPARE(G_Records[0].Fields[size_t(f.title_slot)], QString("Blank Record"));
        QCOMPARE(form->Text1_Text(f.title_box), QString("Blank Record"));
        QCOMPARE(form->Text1_Text(f.record_box), QString("1 of 1"));
        // With a single record DMBX1(0) and DMBX1(6) are off, yet previous (1) and next (5) stay
        // on, since they wrap round rather than stop at an end.
        QVERIFY(form->DMBX1(0)->Disabled());
        QVERIFY(form->DMBX1(6)->Disabled());
        QVERIFY(!form->DMBX1(1)->Disabled());
        QVERIFY(!form->DMBX1(5)->Disabled());
        // Pins the length on disk of a file holding the one "Blank Record". It is the same for the
        // three kinds, although the title sits in a different slot for ceramics.
        QCOMPARE(QFileInfo(G_Data_Dir + f.file).size(), 282);
        QCOMPARE(G_Sel_Last, kind != "E" ? 0 : 41);
        close_form();

        // Mixed case is the point of these titles: a plain character-code sort would put "Vase"
        // ahead of "bowl", while the expected order has "bowl" first.
        Write_Records(G_Data_Dir + f.file, {item(kind, "Vase"), item(kind, "bowl"),
                                            item(kind, "Acorn"), item(kind, "10")});
        QVERIFY(open(kind));
        QStringList order;
        for (const Item_Rec &r : std::as_const(G_Records))
            order << r.Fields[size_t(f.title_slot)];
        QCOMPARE(order, (QStringList{"10", "Acorn", "bowl", "Vase"}));
        QCOMPARE(form->Text1_Text(f.title_box), QString("10"));
        // The index of the last of four records, so 3, not the count.
        QCOMPARE(G_Sel_Last, kind != "E" ? 3 : 41);
    }

    // Typing into each control lands in its slot and nowhere else; every slot
    // the form does not show (the ceramics Fields(0), the details, marks,
    // books, picture names, amounts, dates) comes through Save All byte for
    // byte; Clear then store gives "" and "None".
    void round_trip_data() { kinds_data(); }
    void round_trip()
    {
        QFETCH(QString, kind);
        const Kind_Facts f = facts(kind);
        Item_Rec full;
        // Spaces at both ends and an accented letter show up any trimming or loss in the text
        // encoding. The slot number in the text shows which slot a stray value came from.
        for (int i = 0; i < 51; ++i)
            full.Fields[size_t(i)] = QStringLiteral("  slot %1 \u00e9 ").arg(i);
        full.Fields[42] = "{\\rtf1 line one\\par line two}\r\n";
        // Gives 10007, 20007 and on to 60007: six different amounts, so an exchanged pair would
        // show.
        for (int i = 0; i < 6; ++i)
            full.Amounts[size_t(i)] = 10000 * (i + 1) + 7;
        // The quarter is exact in binary, so the dates can be compared byte for byte after a save
        // and a load.
        for (int i = 0; i < 10; ++i)
            full.Dates[size_t(i)] = 36000.25 + i;
        for (int i = 0; i < 8; ++i)
            full.Flags[size_t(i)] = qint16(i == 1 ? -1 : i % 2); // as a save writes them
        Write_Records(G_Data_Dir + f.file, {full});
        QVERIFY(open(kind));
        // Storing an untouched screen must change nothing. This catches a control that alters a
        // text merely by showing it, before the typing below hides the effect.
        QVERIFY(form->Save_Record(0));
        QCOMPARE(Item_To_Bytes(G_Records[0]), Item_To_Bytes(full));

        // Starts as the full record and changes just in the slots typed into, so the byte
        // comparison below covers the slots without a control as well.
        Item_Rec expected = full;
        int n = 0;
        for (const Field_Slot &s : f.fields) {
            // A different text per control, so two controls mapped to each other's slots cannot
            // pass.
            const QString typed = QStringLiteral("Typed %1").arg(++n);
            const QString name = QLatin1String(s.control);
            if (name.startsWith("Combo"))
                form->Combo(name.mid(5).toInt())->Set_Text(typed);
            else
                type_into(form->Control(name), typed);
            expected.Fields[size_t(s.slot)] = typed;
        }
        // The save ends in a message, so its answer has to be waiting before the button's handler
        // runs.
        Msg_Script::Queue({"4"});
        form->DMBX1_MouseUp(3);
        QCOMPARE(Asked_Texts(), QStringList{"All Records Saved"});
        // Read from disk, not from G_Records, so the check covers the file writing too.
        const QList<Item_Rec> saved = file_records(f.file);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(Item_To_Bytes(saved[0]), Item_To_Bytes(expected));
        if (kind == "E")
            QCOMPARE(saved[0].Fields[0], full.Fields[0]);

        // Clearing empties the screen; the record changes with the Save_Record() that follows.
        // That store is what turns an empty list into "None" and an empty box into "".
        form->Clear_Record();
        QCOMPARE(form->Text1_Text(f.record_box), QString("New Record"));
        QCOMPARE(form->My_Zoom(1)->Picture(), QString());
        QVERIFY(form->Save_Record(0));
        for (const Field_Slot &s : f.fields) {
            const bool list = QString::fromLatin1(s.control).startsWith(QLatin1String("Combo"));
            QCOMPARE(G_Records[0].Fields[size_t(s.slot)], list ? QString("None") : QString());
        }
        // Art and free-form show slot 0 in Text1(7), so clearing empties it. Ceramics does not
        // show it and must keep the old text.
        QCOMPARE(G_Records[0].Fields[0], kind == "E" ? full.Fields[0] : QString());
        // The picture name stays in the record even though the cleared view shows no picture.
        QCOMPARE(G_Records[0].Fields[8], full.Fields[8]);
    }

    // The zoom limits after load follow the screen factors.
    void zoom_limits_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("max_width");
        QTest::addColumn<int>("center_x");
        QTest::addColumn<int>("center_y");
        QTest::newRow("art at 1") << "R" << 1.0 << 11000 << 13200 << 7200;
        QTest::newRow("art at 1.25") << "R" << 1.25 << 11000 << 13200 << 7200;
        QTest::newRow("ceramics at 1") << "E" << 1.0 << 12100 << 13200 << 7000;
        QTest::newRow("ceramics at 1.25") << "E" << 1.25 << 12100 << 13200 << 7000;
        QTest::newRow("free-form at 1.25") << "MY" << 1.25 << 11000 << 13600 << 7000;
    }
    // The table holds unscaled measures and sized() applies the factor. For art at 1.25 the
    // expected limits are 13750 wide and 15125 high, with the centre at 16500 and 9000.
    void zoom_limits()
    {
        QFETCH(QString, kind);
        QFETCH(double, factor);
        QFETCH(int, max_width);
        QFETCH(int, center_x);
        QFETCH(int, center_y);
        // Set before the form opens, because the limits are worked out during its load.
        G_Scale_X = factor;
        G_Scale_Y = factor;
        QVERIFY(open(kind));
        ZELZoom *z = form->My_Zoom(1);
        QCOMPARE(z->MaxWidth(), sized(max_width, factor));
        QCOMPARE(z->MaxHeight(), sized(12100, factor));
        QCOMPARE(z->CenterX(), sized(center_x, factor));
        QCOMPARE(z->CenterY(), sized(center_y, factor));
    }

    // Previous and next wrap round; New adds a "None" record last with the
    // focus on the form's box; Quit writes it without asking.
    void record_buttons_data() { kinds_data(); }
    // Walks from record 0 back to 4 and on to 0 again, then edits, adds and quits, and finally
    // reads the file to see that the edit and the new record arrived there.
    void record_buttons()
    {
        QFETCH(QString, kind);
        const Kind_Facts f = facts(kind);
        Write_Records(G_Data_Dir + f.file, items(kind, 5));
        QVERIFY(open(kind));
        form->show();
        // The checks below rely on keyboard focus and real mouse clicks, so the window has to be
        // up first.
        QVERIFY(QTest::qWaitForWindowExposed(form));
        form->DMBX1_MouseUp(1);
        QCOMPARE(G_Cur_Rec, 4);
        QCOMPARE(form->Text1_Text(f.record_box), QString("5 of 5"));
        QVERIFY(form->DMBX1(6)->Disabled());
        form->DMBX1_MouseUp(5);
        QCOMPARE(G_Cur_Rec, 0);
        QCOMPARE(form->Text1_Text(f.title_box), QString("T0"));

        // Typed but not stored yet. The check of record 0 after the click shows that New stores
        // the current screen before it moves to the new record.
        type_into(form->Text1(f.title_box), "Edited");
        QTest::mouseClick(form->DMBX1(2), Qt::LeftButton);
        QCOMPARE(G_Rec_Last, 5);
        QCOMPARE(form->Text1_Text(f.record_box), QString("6 of 6"));
        QCOMPARE(form->focusWidget(), form->Text1(f.title_box));
        QCOMPARE(G_Records[0].Fields[size_t(f.title_slot)], QString("Edited"));
        QCOMPARE(G_Records[5].Live(), qint16(-1));

        QTest::mouseClick(form->DMBX1(8), Qt::LeftButton);
        // Quit may either hide the form or delete it; the QPointer test comes first so that a
        // deleted form is not touched.
        QVERIFY(!form || !form->isVisible());
        QCOMPARE(G_Kind, QString("MAIN"));
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        const QList<Item_Rec> saved = file_records(f.file);
        QCOMPARE(saved.size(), 6);
        QCOMPARE(saved[0].Fields[size_t(f.title_slot)], QString("Edited"));
        // Quit stored the untouched new screen: its title box gives an empty text, its lists give
        // "None".
        QCOMPARE(saved[5].Fields[size_t(f.title_slot)], QString());
        const int list_slot = kind == "E" ? 24 : 11; // Combo6 / Combo1
        QCOMPARE(saved[5].Fields[size_t(list_slot)], QString("None"));
    }

    // Find hands the picker its five columns at their places times the
    // screen factor; with one record no picker comes up, yet the table is
    // sized for the collection.
    void find_columns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("heads");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<int>>("places");
        QTest::newRow("art") << "R" << QStringList{"Title", "Artist", "Collection", "Style", "Size"}
                             << QList<int>{7, 9, 11, 10, 12}
                             << QList<int>{130, 3200, 5700, 8300, 10200};
        QTest::newRow("ceramics") << "E"
                                  << QStringList{"Caption", "Body", "Category", "Item", "Artist"}
                                  << QList<int>{10, 24, 3, 4, 21}
                                  << QList<int>{130, 4200, 5700, 7700, 9900};
        // The free-form headings are the captions of the moment.
        QTest::newRow("free-form")
            << "MY" << QStringList{"Title", "Label 1", "Collection", "Label 2", "Label 5"}
            << QList<int>{7, 9, 11, 10, 12} << QList<int>{130, 3200, 5700, 8300, 10200};
    }
    void find_columns()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, heads);
        QFETCH(QList<int>, columns);
        QFETCH(QList<int>, places);
        const Kind_Facts f = facts(kind);
        // The column places are horizontal, so the X factor alone is changed: 3200 becomes 4000.
        G_Scale_X = 1.25;
        QList<Item_Rec> recs = items(kind, 3);
        for (int i = 0; i < 3; ++i)
            for (int slot : columns)
                if (slot != f.title_slot)
                    recs[i].Fields[size_t(slot)] = QStringLiteral("%1-%2").arg(slot).arg(i);
        Write_Records(G_Data_Dir + f.file, recs);
        int shown = 0;
        G_Handovers.record_picker = [&](QWidget *) {
            ++shown;
            G_Answer = "2";
        };
        QVERIFY(open(kind));
        form->DMBX1_MouseUp(7);
        QCOMPARE(shown, 1);
        QCOMPARE(G_Cur_Rec, 2);
        QCOMPARE(G_Sel_Last, 2);
        // Here too the last index is held, 2 for three records, while the table itself has three
        // rows.
        QCOMPARE(G_Rows, 2.0);
        QCOMPARE(G_Table.Rows(), 3);
        // Table columns count from 1, the expected lists from 0, hence j - 1.
        for (int j = 1; j <= 5; ++j) {
            QCOMPARE(G_Col_Head[size_t(j)], heads[j - 1]);
            QCOMPARE(G_Col_X[size_t(j)], double(sized(places[j - 1], 1.25)));
            QCOMPARE(G_Table(1, j), G_Records[1].Fields[size_t(columns[j - 1])]);
        }
        // Column 6 has no place on the screen; it carries the record's index as text, "2" in the
        // last row.
        QCOMPARE(G_Col_X[6], 0.0);
        QCOMPARE(G_Table(2, 6), QString("2"));
        close_form();

        // One record: no picker; the table has the collection's one row.
        Write_Records(G_Data_Dir + f.file, items(kind, 1));
        // Leaves a selection and a table far too large for one record, so the checks below prove
        // that Find resized them even though it opened no picker.
        G_Sel_Last = 30;
        G_Table.Redim(30, 7);
        QVERIFY(open(kind));
        form->DMBX1_MouseUp(7);
        // Still 1 from the first half of the test: the picker was not called again.
        QCOMPARE(shown, 1);
        QCOMPARE(G_Sel_Last, 0);
        QCOMPARE(G_Table.Rows(), 1);
    }

    // F1, F4 with the form's page, and Accounts: only the ceramics form sets
    // its kind first; neither stores the screen for it.
    void keys_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("page");
        QTest::newRow("art") << "R" << 4;
        QTest::newRow("ceramics") << "E" << 48;
        QTest::newRow("free-form") << "MY" << 29;
    }
    // F1 gives topic 30 for each kind, while F4 gives the form's own page. The lambdas read the
    // globals during the call, since that is when the form has set them.
    void keys()
    {
        QFETCH(QString, kind);
        QFETCH(int, page);
        const Kind_Facts f = facts(kind);
        QList<int> asked;
        QStringList accounts;
        G_Handovers.help = [&](QWidget *) { asked << G_Help_Topic; };
        G_Handovers.keys = [&](QWidget *) { asked << G_Keys_Page; };
        G_Handovers.accounts = [&](QWidget *) {
            accounts << G_Kind + " " + G_Records[G_Cur_Rec].Fields[size_t(f.title_slot)];
        };
        Write_Records(G_Data_Dir + f.file, items(kind, 2));
        QVERIFY(open(kind));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QWidget *box = form->Text1(f.title_box);
        type_into(box, "Typed");
        QTest::keyClick(box, Qt::Key_F1);
        QTest::keyClick(box, Qt::Key_F4);
        QCOMPARE(asked, (QList<int>{30, page}));
        // A foreign code put in place to see who changes it: ceramics sets "E" before it opens
        // Accounts, the other two leave "ACC".
        G_Kind = "ACC";
        QTest::keyClick(box, Qt::Key_T, Qt::ControlModifier);
        // The title handed over is still "T0" although "Typed" is on the screen, which shows that
        // the screen was not stored on the way.
        QCOMPARE(accounts, QStringList{(kind == "E" ? "E" : "ACC") + QString(" T0")});
        QCOMPARE(form->Text1_Text(f.title_box), QString("Typed"));
    }

    // Every list's tag and icon open the editor on its file with its heading
    // and word, by any mouse button and by Enter, and the screen comes back
    // with what was typed on it, stored. Lists that store on the press have
    // stored once the icon is down.
    void pick_lists_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("combo");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("on_press");
        // Builds one row and names it by kind and tag, such as "R 301". The heading is put
        // together here from its plural, so "Media" becomes "Currently Defined Media".
        const auto row = [](const char *kind, int tag, int combo, int icon, const char *file,
                            const char *word, const char *plural, bool on_press) {
            QTest::addRow("%s %d", kind, tag)
                << kind << tag << combo << icon << file << word
                << QStringLiteral("Currently Defined %1").arg(plural) << on_press;
        };
        row("R", 301, 1, 3, "RCol.zel", "Collection", "Collections", true);
        row("R", 302, 2, 5, "RArtist.zel", "Artist", "Artists", false);
        row("R", 303, 3, 2, "RStyle.zel", "Style", "Styles", true);
        row("R", 304, 4, 4, "RCond.zel", "Condition", "Conditions", true);
        row("R", 305, 6, 7, "RMedium.zel", "Medium", "Media", true);
        row("R", 306, 5, 6, "RLoc.zel", "Location", "Locations", true);
        row("E", 301, 6, 3, "CerBody.zel", "Body", "Bodies", true);
        row("E", 302, 1, 2, "CerCat.zel", "Category", "Categories", true);
        row("E", 303, 2, 4, "CerItem.zel", "Item", "Items", true);
        row("E", 304, 3, 7, "CerArt.zel", "Artist", "Artists", true);
        row("E", 305, 4, 5, "CerDes.zel", "Designer", "Designers", true);
        row("E", 306, 7, 8, "CerMan.zel", "Manufacturer", "Manufacturers", true);
        row("E", 307, 5, 6, "CerLoc.zel", "Location", "Locations", true);
        row("MY", 301, 1, 3, "My_Col.zel", "Collection", "Collections", true);
        row("MY", 302, 5, 6, "My_Loc.zel", "Location", "Locations", true);
        row("MY", 303, 2, 5, "My_Label 1.zel", "Label 1", "Label 1's", false);
        row("MY", 304, 3, 2, "My_Label 2.zel", "Label 2", "Label 2's", true);
        row("MY", 305, 4, 4, "My_Label 3.zel", "Label 3", "Label 3's", true);
        // This heading ends in a plain "s", unlike the three label lists above it with their
        // apostrophe. The ending belongs to the single list and is compared exactly.
        row("MY", 306, 6, 7, "My_Label 4.zel", "Label 4", "Label 4s", true);
    }
    // Opens the editor four times on one list, by three mouse buttons and then Enter. The title
    // box serves as the probe: its typed text shows when the screen was stored and whether it came
    // back afterwards.
    void pick_lists()
    {
        QFETCH(QString, kind);
        QFETCH(int, tag);
        QFETCH(int, combo);
        QFETCH(int, icon);
        QFETCH(QString, file);
        QFETCH(QString, word);
        QFETCH(QString, heading);
        QFETCH(bool, on_press);
        const Kind_Facts f = facts(kind);
        QFile list(G_Data_Dir + file);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("Old\r\n");
        list.close();
        Write_Records(G_Data_Dir + f.file, items(kind, 1));
        QList<Editor_Call> calls;
        // Stands in for the editor: it notes what it was handed and the state at that moment, then
        // rewrites the file with one more entry, so that a list which reads it again can be told
        // from one that does not.
        G_Handovers.pick_list_editor = [&](QWidget *, const QString &path, const QString &head,
                                           const QString &w) {
            calls << Editor_Call{path, head, w, G_Records[0].Fields[size_t(f.title_slot)],
                                 form->Image(icon)->Picture()};
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("Added\r\nOld\r\n");
        };
        QVERIFY(open(kind));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->Combo(combo)->MyTag(), QString::number(tag));
        ImageBox *image = form->Image(icon);
        QVERIFY(image);

        int n = 0;
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            // A new text in each round, so a store left over from the round before cannot satisfy
            // the check.
            const QString typed = QStringLiteral("Typed %1").arg(++n);
            type_into(form->Text1(f.title_box), typed);
            QTest::mousePress(image, b);
            QCOMPARE(image->Picture(), Store_Start::IL(2));
            // Checked between press and release: a list with on_press has stored by now, the
            // others must still hold the earlier title.
            QCOMPARE(G_Records[0].Fields[size_t(f.title_slot)] == typed, on_press);
            QTest::mouseRelease(image, b);
            QCOMPARE(image->Picture(), Store_Start::IL(1));
            QCOMPARE(form->Text1_Text(f.title_box), typed);
        }
        const QString typed = "By Enter";
        type_into(form->Text1(f.title_box), typed);
        form->Combo(combo)->setFocus(Qt::MouseFocusReason);
        // Enter on the list itself takes the path without an icon, so there is no press or release
        // here.
        QTest::keyClick(form->Combo(combo), Qt::Key_Return);
        QCOMPARE(form->Text1_Text(f.title_box), typed);

        QCOMPARE(calls.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(calls[i].path, G_Data_Dir + file);
            QCOMPARE(calls[i].heading, heading);
            QCOMPARE(calls[i].word, word);
            // Whichever moment a list stores at, the typed title is in the record by the time the
            // editor opens.
            QCOMPARE(calls[i].stored, i < 3 ? QStringLiteral("Typed %1").arg(i + 1) : typed);
            QCOMPARE(calls[i].face, Store_Start::IL(1));
        }
        // The list read its file anew.
        QCOMPARE(form->Combo(combo)->ListItems(), 2);
        QCOMPARE(form->Combo(combo)->Item(1), QString("Added"));
    }

    // What the book and free-form forms add as data: a Find heading read
    // from a label when Find is pressed, a Find column without a slot, the
    // face of DMBX1(3), and lists named by a label's caption with their
    // heading's ending and either release moment.
    void user_named_lists_and_headings()
    {
        // A copy of the art definition, changed into one with two lists named by labels. The form
        // is built on this local object, so it has to be closed before the test returns.
        Kind_Definition def = *Find_Kind_Definition("R");
        def.form.code = "MY";
        def.form.form_name = "MyCollection";
        static constexpr Pick_List_Row k_rows[] = {
            {.combo = 2,
             .tag = 301,
             .icon = 5,
             .icon_left = 7056,
             .icon_top = 4488,
             .icon_width = 552,
             .icon_height = 552,
             .heading = "",
             .word = "",
             .front_on_pick = false,
             .store = Pick_Store::Release_First,
             .caption_label = 11},
            {.combo = 3,
             .tag = 302,
             .icon = 2,
             .icon_left = 7056,
             .icon_top = 5412,
             .icon_width = 552,
             .icon_height = 552,
             .heading = "",
             .word = "",
             .front_on_pick = false,
             .store = Pick_Store::Release_Second,
             .caption_label = 10,
             .heading_ending = "s"},
        };
        def.form.pick_lists = k_rows;
        def.buttons.find[1] = {.heading = "", .slot = 9, .place = 3200, .heading_label = 11};
        // Slot -1 marks a column without a source; the checks further down expect an empty
        // heading, place 0 and empty cells for it.
        def.buttons.find[4] = {.heading = "", .slot = -1, .place = 0};
        def.buttons.save_face = "&Save";
        Write_Records(G_Data_Dir + "My_Coll.zel", items("R", 2));
        // Built directly instead of through open(), because the opener would not make a
        // Watching_Form with this definition. That is why Form_Load() is called by hand. Keeping
        // it in form as well lets cleanup() take care of it if a check fails.
        auto *watched = new Watching_Form(def);
        form = watched;
        form->Form_Load();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->DMBX1(3)->Text(), QString("&Save"));

        QStringList seen;
        G_Handovers.pick_list_editor = [&](QWidget *, const QString &path, const QString &head,
                                           const QString &w) {
            // Joins file name, heading, word and stored title into one text, so a single list
            // comparison covers the four for each opening.
            seen << path.mid(G_Data_Dir.size()) + "|" + head + "|" + w + "|" +
                        G_Records[0].Fields[7];
        };
        // The captions change after the form has loaded, so the expected names come out right just
        // if the form reads the labels when a list is opened.
        form->ZelLabel1(11)->Set_Caption("Colour");
        form->ZelLabel1(10)->Set_Caption("Glaze");
        type_into(form->Text1(0), "Kept");
        // One list stores as its release begins, the icon still pressed; the
        // other once its icon is back at rest.
        watched->stores.clear();
        QTest::mousePress(form->Image(5), Qt::LeftButton);
        QVERIFY(watched->stores.isEmpty());
        QTest::mouseRelease(form->Image(5), Qt::LeftButton);
        // "21" means the store came while Image5 was still pressed. value(0) gives an empty text
        // if nothing was stored, which fails the comparison instead of running past the list's
        // end.
        QCOMPARE(watched->stores.value(0), QString("21"));
        watched->stores.clear();
        QTest::mousePress(form->Image(2), Qt::RightButton);
        QVERIFY(watched->stores.isEmpty());
        QTest::mouseRelease(form->Image(2), Qt::RightButton);
        // Both icons at rest: this list stores after its icon is back up.
        QCOMPARE(watched->stores.value(0), QString("11"));
        // A caption that no file name may hold keeps the list in the folder.
        form->ZelLabel1(11)->Set_Caption("a/../b:c");
        // Opens the list by its tag, passed as a key code. For the file name, "a/../b:c" becomes
        // "a__._b_c": both slashes, the first dot and the colon turn into underscores. The heading
        // and the word keep the caption as typed.
        form->Form_KeyDown(301, 0);
        QCOMPARE(seen, (QStringList{"My_Colour.zel|Currently Defined Colour's|Colour|Kept",
                                    "My_Glaze.zel|Currently Defined Glazes|Glaze|Kept",
                                    "My_a__._b_c.zel|Currently Defined a/../b:c's|a/../b:c|Kept"}));

        // An empty answer stands for leaving the picker without a choice; the table and headings
        // stay in the globals to be looked at.
        G_Handovers.record_picker = [](QWidget *) { G_Answer.clear(); };
        form->ZelLabel1(11)->Set_Caption("Maker");
        form->DMBX1_MouseUp(7);
        QCOMPARE(G_Col_Head[2], QString("Maker"));
        QCOMPARE(G_Col_Head[5], QString());
        QCOMPARE(G_Col_X[5], 0.0);
        QCOMPARE(G_Table(1, 5), QString());
        QCOMPARE(G_Table(1, 1), QString("T1"));
        close_form(); // before the definition it was made from goes
    }

    // The picture menu: names and captions, the items waiting for their
    // forms disabled, the guard messages, the lower toggle winning, and the
    // refresh of each form.
    void picture_menu_data() { kinds_data(); }
    // One long walk on a record with two pictures, "one.png" in slot 8 and "three.png" in slot 28,
    // the latter belonging to toggle 2. It goes from the menu's names and captions to printing,
    // the messages, a click on a toggle and the refresh.
    void picture_menu()
    {
        QFETCH(QString, kind);
        const Kind_Facts f = facts(kind);
        const QString folder = G_Pic_Dir + kind + "/";
        save_picture(folder + "one.png", Qt::darkBlue);
        save_picture(folder + "three.png", Qt::darkRed);
        Item_Rec r = item(kind, "Piece", "one.png");
        r.Fields[28] = "three.png";
        Write_Records(G_Data_Dir + f.file, {r});
        QStringList handed;
        G_Handovers.photo_print = [&](QWidget *) { handed << G_Print_Pic; };
        QVERIFY(open(kind));

        // Names and captions are compared exactly as the forms hold them, trailing blanks and dots
        // included. They differ by kind, so code that looks up an item must use the spelling of
        // that form.
        const QString import_name = kind == "R" ? "nmu_ImportDir" : "mnu_ImportDir";
        const QString import_text = kind == "R"   ? "Import Directory - or All from Camera     ."
                                    : kind == "E" ? "Import Directory or All from Camera     ."
                                                  : "Import Directory - or All from Camera";
        QCOMPARE(form->Menu_Item(import_name)->text(), import_text);
        QCOMPARE(form->Menu_Item("mnu_ICamera")->text(),
                 kind == "MY" ? QString("Import Selected Pictures  from Camera     .")
                              : QString("Import Selected Picture  from Camera"));
        QVERIFY(form->Menu_Item(import_name)->isEnabled());
        QVERIFY(form->Menu_Item("frontA")->isEnabled());
        QVERIFY(form->Menu_Item("mnu_Slideshow")->isEnabled());
        // The report menu is wired.
        for (const char *on : {"mnu_Gallery", "mnu_Review", "mnu_InsVal"})
            QVERIFY2(form->Menu_Item(on) && form->Menu_Item(on)->isEnabled(), on);
        // The editor is wired: the wish list opens it.
        QVERIFY(form->Menu_Item("mnu_wishlist") && form->Menu_Item("mnu_wishlist")->isEnabled());
        const char *search = kind != "E" ? "mnu_GlobalFind" : "mnuGlobalFind";
        const char *lists = kind != "E" ? "mnu_Comprehensive" : "mnu_Comprhensive";
        QVERIFY(form->Menu_Item(search) && form->Menu_Item(lists));
        // Details and Accounts are wired.
        QVERIFY(!form->MBX1(10)->Disabled());
        QVERIFY(!form->MBX2()->Disabled());

        // Two toggles down: print takes the lower one.
        form->ZELToggle1(0)->Set_Value(0);
        // Set by value rather than by a click, since a click would leave one toggle down.
        form->ZELToggle1(4)->Set_Value(1);
        form->ZELToggle1(2)->Set_Value(1);
        trigger("mnu_PicPrint");
        QCOMPARE(handed, QStringList{folder + "three.png"});

        // None down: Scan and Print ask for a toggle; nothing is handed on.
        for (int i = 0; i < 5; ++i)
            form->ZELToggle1(i)->Set_Value(0);
        // One answer for each of the two messages that follow.
        Msg_Script::Queue({"4", "4"});
        trigger("sc");
        trigger("mnu_PicPrint");
        const QString guard = "You must select the one of the Picture Toggles first";
        QCOMPARE(Asked_Texts(), (QStringList{guard, guard}));
        QCOMPARE(handed.size(), 1);

        // An empty slot says so.
        Msg_Script::Reset();
        // Toggle 3 has no picture in this record, and the click puts the others up.
        QTest::mouseClick(form->ZELToggle1(3), Qt::LeftButton);
        QCOMPARE(toggles(), (QList<int>{0, 0, 0, 1, 0}));
        Msg_Script::Queue({"4", "4"});
        trigger("mnu_PicPrint");
        trigger("Del_pic");
        QCOMPARE(Asked_Texts(), (QStringList{"Cannot Print - No Picture Loaded",
                                             "Cannot Delete - No Picture Loaded"}));

        // The chosen toggle is read from its file again on a click.
        QTest::mouseClick(form->ZELToggle1(2), Qt::LeftButton);
        QCOMPARE(form->My_Zoom(1)->Piccy().pixelColor(5, 5), QColor(Qt::darkRed));
        // The file changes under the same name while its toggle is down. The second click must
        // keep toggle 2 down and show green, so a picture kept from the first click would be
        // noticed.
        save_picture(folder + "three.png", Qt::darkGreen);
        QTest::mouseClick(form->ZELToggle1(2), Qt::LeftButton);
        QCOMPARE(toggles(), (QList<int>{0, 0, 1, 0, 0}));
        QCOMPARE(form->My_Zoom(1)->Piccy().pixelColor(5, 5), QColor(Qt::darkGreen));

        // Refresh with none down: art stores and empties the view; ceramics
        // stores nothing and leaves the view.
        for (int i = 0; i < 5; ++i)
            form->ZELToggle1(i)->Set_Value(0);
        // Puts a text on the screen without storing it. Whether it reaches the record then tells
        // if the refresh stored the screen.
        form->Set_Text1_Text(f.title_box, "Changed");
        trigger(kind != "E" ? "mnu_refresh_Pic" : "mnu_Refresh");
        if (kind != "E") {
            QCOMPARE(G_Records[0].Fields[size_t(f.title_slot)], QString("Changed"));
            QCOMPARE(form->My_Zoom(1)->Picture(), QString());
        } else {
            QCOMPARE(G_Records[0].Fields[size_t(f.title_slot)], QString("Piece"));
            QCOMPARE(form->My_Zoom(1)->Picture(), folder + "three.png");
        }
    }

    // The art form hides its view while a toggle switches the picture; the
    // ceramics form switches it in place.
    void view_hidden_while_switching_data() { kinds_data(); }
    // Switches to the empty toggle 1 and back to toggle 0, counting how often the view is hidden:
    // once per switch for art and free-form, so 2, and 0 for ceramics.
    void view_hidden_while_switching()
    {
        QFETCH(QString, kind);
        const Kind_Facts f = facts(kind);
        save_picture(G_Pic_Dir + kind + "/one.png", Qt::darkBlue);
        Write_Records(G_Data_Dir + f.file, {item(kind, "Piece", "one.png")});
        QVERIFY(open(kind));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        struct Hides : QObject {
            int count = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                // The comparison counts as 0 or 1. Returning false lets the event go on to the
                // view, so the filter watches without changing anything.
                count += e->type() == QEvent::Hide;
                return false;
            }
        } hides;
        form->My_Zoom(1)->installEventFilter(&hides);
        QTest::mouseClick(form->ZELToggle1(1), Qt::LeftButton);
        QTest::mouseClick(form->ZELToggle1(0), Qt::LeftButton);
        form->My_Zoom(1)->removeEventFilter(&hides);
        QCOMPARE(hides.count, kind != "E" ? 2 : 0);
        QVERIFY(form->My_Zoom(1)->isVisible());
        QCOMPARE(form->My_Zoom(1)->Picture(), G_Pic_Dir + kind + "/one.png");
    }

    // The listing of the art form: twelve columns of the selection, rich
    // texts as plain text, rows G_Sel does not hold left empty; then the
    // "Accounts" preview.
    void get_set_antik()
    {
        // Fills the selection by hand instead of through a search, then calls the listing
        // directly. Each text names its slot, so the expected row reads as a map from column to
        // slot: column 3 comes from slot 9, column 12 from slot 13.
        QVERIFY(open("R"));
        Item_Rec a;
        for (int i = 0; i < 20; ++i)
            a.Fields[size_t(i)] = QStringLiteral("a%1").arg(i);
        // The one rich text among the slots. In column 10 the bold group has lost its markup and
        // \par has become a line break, CR and LF.
        a.Fields[4] = "{\\rtf1\\ansi {\\b Oil} on canvas\\par second}";
        a.Fields[3] = "plain text";
        Item_Rec b;
        b.Fields[7] = "Second";
        G_Sel = {a, b};
        // The last index asks for three rows while G_Sel holds two records, so row 2 has no record
        // behind it and must stay empty.
        G_Sel_Last = 2; // one row more than the selection holds
        QStringList shown;
        G_Handovers.preview = [&](QWidget *) { shown << G_Report_Kind; };
        static_cast<Art *>(form.data())->get_set_antik();
        QCOMPARE(shown, QStringList{"Accounts"});
        QCOMPARE(G_Table.Rows(), 3);
        QCOMPARE(G_Table.Cols(), 13);
        // Column 0 is not filled; the twelve columns start at 1, which is why the table has 13.
        const QStringList row0{"",
                               "a8",
                               "a7",
                               "a9",
                               "",
                               "a11",
                               "a10",
                               "a12",
                               "a14",
                               "a15",
                               "Oil on canvas\r\nsecond",
                               "plain text",
                               "a13"};
        for (int c = 0; c <= 12; ++c)
            QCOMPARE(G_Table(0, c), row0[c]);
        QCOMPARE(G_Table(1, 2), QString("Second"));
        for (int c = 0; c <= 12; ++c)
            QCOMPARE(G_Table(2, c), QString());
    }

    void renderings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("png");
        QTest::newRow("art") << "R"
                             << "Evening on the River"
                             << "art_form.png";
        QTest::newRow("ceramics") << "E"
                                  << "Celadon Tea Bowl"
                                  << "ceramic_form.png";
    }
    // Saves a picture of each form for people to look at and checks the few things that can be
    // measured on it: the banner, the emblem and the share of the view that the record's picture
    // covers.
    void renderings()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, png);
        const Kind_Facts f = facts(kind);
        const QColor colour(90, 40, 120);
        // JPEG does not keep colours exactly, so the pixels are later compared for nearness, not
        // equality.
        save_picture(G_Pic_Dir + kind + "/piece.jpg", colour);
        Item_Rec r = item(kind, title, "piece.jpg");
        r.Fields[27] = "piece.jpg";
        for (const Field_Slot &s : f.fields)
            if (s.slot != f.title_slot)
                r.Fields[size_t(s.slot)] = "Example";
        Write_Records(G_Data_Dir + f.file, {r});
        QVERIFY(open(kind));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->Text1_Text(f.title_box), title);
        QCOMPARE(form->Text1_Text(f.record_box), QString("1 of 1"));
        QCOMPARE(toggles(), (QList<int>{1, 0, 0, 0, 0}));
        const QImage shot = form->grab().toImage();
        QVERIFY(!shot.isNull());
        // Goes to the renderings folder and not the test's temporary one, so the picture is still
        // there after the run.
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/" + png));
        // The banner above the fields, the emblem whole, the record's picture
        // inside its view.
        QVERIFY(Title_Shown(form, Rect_In(form, form->ZelLabel1(kind == "R" ? 13 : 22)).top()));
        const QString fault = Emblem_Fault(form, shot);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QRect view = Rect_In(form, form->My_Zoom(1));
        const int hits = Pixels_Near(shot, view, colour);
        // A quarter of the view is enough, because the picture need not fill a view of another
        // shape.
        QVERIFY2(hits > view.width() * view.height() / 4, qPrintable(QString::number(hits)));
    }
};

// The class with its Q_OBJECT is declared in this source file, so the moc output has to be
// included here, after the class.
TAVRO_TEST_MAIN(Tst_Art_Ceramic_Forms)
#include "tst_art_ceramic_forms.moc"
