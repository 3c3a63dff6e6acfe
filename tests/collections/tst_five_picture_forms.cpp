// The carnival glass and antiques forms: their first start and sorted load,
// every field's way to its slot and back with the slots they do not show kept
// byte for byte, the capital first letter on leaving a box, and the
// five-picture selector with its picture menu.

#include "test_env.h"
#include "test_files.h"

#include "chooser_driver.h"

#include "collections/antik.h"
#include "collections/carnival.h"
#include "collections/collection_opener.h"
#include "collections/first_capital.h"
#include "controls/zel_combo.h"
#include "controls/zel_toggle.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "wiring.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "store/item_rec.h"
#include "platform/values.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// Only Live(), the title in Fields[10] and the main picture in Fields[8] are set. Left out,
// main_pic is empty, which gives a record without a main picture.
Item_Rec item(const QString &title, const QString &main_pic = {})
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[10] = title;
    r.Fields[8] = main_pic;
    return r;
}

// QVERIFY returns from this helper alone, so a failed save marks the test as failed while the
// caller runs on. QImage does not create folders; the target folder has to be there already.
void save_picture(const QString &path, QColor colour)
{
    QImage pic(160, 120, QImage::Format_RGB32);
    pic.fill(colour);
    QPainter p(&pic);
    p.setPen(Qt::white);
    p.drawEllipse(20, 10, 120, 100);
    // The painter has to finish before the image it draws on is saved.
    p.end();
    QVERIFY(pic.save(path));
}

// Gives the view size a test expects under a scale factor: 8000 at 1.1 is 8800 and 4000 at 0.9 is
// 3600, both well inside qint16. The rounding takes off what the floating-point product may leave
// behind the point.
qint16 sized(int twips, double factor)
{
    return qint16(Round_Even_Int(twips * factor));
}

// Any kind other than "K" gives the antiques file, so a third kind would need a branch of its own
// here.
const char *file_of(const QString &kind)
{
    return kind == QLatin1String("K") ? "K.zel" : "Antik.zel";
}

// The shown fields of each form: the control and its record slot.
struct Field_Slot {
    const char *control; // "Text1(n)" or "Combo<n>"
    // Index into Item_Rec::Fields. No slot occurs twice within a table, so a text that lands in a
    // neighbour's slot cannot go unnoticed.
    int slot;
};
// round_trip() types in this order and numbers the texts as it goes, so "typed 1" belongs in slot
// 26 and "typed 15", the title, in slot 10.
constexpr Field_Slot k_carnival_fields[] = {
    {"Text1(4)", 26}, {"Combo1", 7},    {"Combo2", 4},    {"Combo3", 20},  {"Combo4", 24},
    {"Combo7", 9},    {"Text1(3)", 21}, {"Combo5", 12},   {"Text1(5)", 5}, {"Text1(2)", 6},
    {"Text1(6)", 17}, {"Text1(7)", 18}, {"Text1(9)", 19}, {"Text1(0)", 3}, {"Text1(1)", 10},
};
// The same control name can mean another slot than on carnival glass: Text1(5) is slot 13 here and
// slot 5 there, while the title is Text1(1) and slot 10 on both.
constexpr Field_Slot k_antik_fields[] = {
    {"Text1(0)", 0}, {"Combo1", 7},  {"Combo2", 17}, {"Combo3", 11},   {"Text1(4)", 12},
    {"Text1(3)", 9}, {"Combo5", 15}, {"Combo4", 14}, {"Text1(5)", 13}, {"Text1(1)", 10},
};

} // namespace

// Each test runs between init() and cleanup(), with its own temporary data and picture folders.
// The usual path is to write a record file, open the form on it, work the controls, then compare
// the controls with G_Records. Toggle 0 stands for picture slot 8 and toggles 1 to 4 for slots 27
// to 30.
class Tst_Five_Picture_Forms : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Becomes null by itself when the form is destroyed, so cleanup() can tell whether a test has
    // left one open.
    QPointer<Five_Picture_Form> form;

    // The cast is not checked at run time, so only kinds whose form is a Five_Picture_Form may be
    // passed. Callers test the returned pointer before they go on.
    Five_Picture_Form *open(const QString &kind)
    {
        form = static_cast<Five_Picture_Form *>(Show_Collection_Form(kind));
        return form;
    }
    ZELZoom *view() const { return form->My_Zoom(1); }
    // All five values go into one list, 1 for down and 0 for up, so a single comparison also
    // catches a toggle that should have come up and did not.
    QList<int> toggles() const
    {
        QList<int> v;
        for (int i = 0; i < 5; ++i)
            v << form->ZELToggle1(i)->Value();
        return v;
    }
    // Goes through the real click, which brings the other toggles up. Tests that want several
    // down, or none, call Set_Value instead.
    void click_toggle(int i) { QTest::mouseClick(form->ZELToggle1(i), Qt::LeftButton); }
    void trigger(const char *item)
    {
        QAction *a = form->Menu_Item(QLatin1String(item));
        // Triggering a disabled QAction does nothing, which would pass for an item without effect;
        // hence the check first. A failure leaves only this helper, and the calling test goes on.
        QVERIFY2(a && a->isEnabled(), item);
        a->trigger();
    }
    void type_into(QWidget *box, const QString &text)
    {
        box->setFocus(Qt::MouseFocusReason);
        auto *l = qobject_cast<QLineEdit *>(box);
        QVERIFY(l);
        // The old text is selected and deleted before typing, so the new text replaces it and an
        // empty text leaves an empty box.
        l->selectAll();
        QTest::keyClick(l, Qt::Key_Delete);
        QTest::keyClicks(l, text);
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Wire_Program();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // Both folder names end in a slash because file names are appended to them directly.
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        QDir().mkpath(G_Pic_Dir + "K");
        QDir().mkpath(G_Pic_Dir + "A");
    }
    void cleanup()
    {
        if (form) {
            // The answers are queued before close(), so that a message raised while closing finds
            // one waiting.
            Msg_Script::Queue({"4", "4", "4"});
            form->close();
        }
        // After a test that deleted its own form the pointer is null, and the delete does nothing.
        delete form;
        Msg_Script::Reset();
        // The default locale belongs to the whole process; left as it is, a Turkish or Greek one
        // would carry over into later tests.
        QLocale::setDefault(QLocale::c());
    }

    void load_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("carnival glass") << "K";
        QTest::newRow("antiques") << "A";
    }
    // A first start writes one "Blank Record" in the title or caption box; a
    // file opens on its first title, case ignored, and the selection count is
    // left alone.
    void load()
    {
        QFETCH(QString, kind);
        // An arbitrary count that opening the form must not touch; it is compared again below.
        G_Sel_Last = 41;
        QVERIFY(open(kind));
        QCOMPARE(G_Kind, kind);
        QCOMPARE(G_Return_Kind, kind);
        QCOMPARE(G_Records.size(), 1);
        QCOMPARE(G_Records[0].Fields[10], QString("Blank Record"));
        QCOMPARE(form->Text1_Text(1), QString("Blank Record"));
        QCOMPARE(form->Text1_Text(8), QString("1 of 1"));
        QVERIFY(QFile::exists(G_Data_Dir + file_of(kind)));
        QCOMPARE(G_Sel_Last, 41);
        QCOMPARE(toggles(), (QList<int>{0, 0, 0, 0, 0}));
        Msg_Script::Queue({"4"});
        form->close();
        delete form;

        // Replaces the file of the first start with five records out of order, so the second
        // opening has something to sort.
        Write_Records(G_Data_Dir + file_of(kind),
                      {item("Vase"), item("bowl"), item("Acorn"), item("10"), item("9")});
        QVERIFY(open(kind));
        QStringList order;
        for (const Item_Rec &r : G_Records)
            order << r.Fields[10];
        // Titles compare as text, so "10" comes before "9". With case ignored "bowl" comes before
        // "Vase"; a plain byte comparison would put the capital V first.
        QCOMPARE(order, (QStringList{"10", "9", "Acorn", "bowl", "Vase"}));
        // Records count from 0 here and from 1 on the screen: index 3 is "4 of 5".
        form->Get_Record(3);
        QCOMPARE(form->Text1_Text(8), QString("4 of 5"));
        QCOMPARE(form->Text1_Text(1), QString("bowl"));
    }

    void round_trip_data() { load_data(); }
    // Stored texts come back exactly (blanks kept); typing changes only the
    // shown slots; every other slot ("Dated" in Fields(0) on carnival glass,
    // the marks, books, details, pictures, amounts, dates, flags) stays.
    void round_trip()
    {
        QFETCH(QString, kind);
        const auto fields = kind == QLatin1String("K")
                                ? std::span<const Field_Slot>(k_carnival_fields)
                                : std::span<const Field_Slot>(k_antik_fields);
        Item_Rec full;
        // Each slot gets a text of its own with blanks at both ends and an accented letter, so
        // trimming, a wrong encoding or a swap of two slots all show up.
        for (int i = 0; i < 51; ++i)
            full.Fields[size_t(i)] = QStringLiteral("  slot %1 \u00e9 ").arg(i);
        // Slot 42 gets formatted text with a line end of its own, which has to survive unchanged
        // as well.
        full.Fields[42] = "{\\rtf1 line one\\par line two}\r\n";
        for (int i = 0; i < 6; ++i)
            full.Amounts[size_t(i)] = 10000 * (i + 1) + 7;
        for (int i = 0; i < 10; ++i)
            full.Dates[size_t(i)] = 36000.25 + i;
        for (int i = 0; i < 6; ++i)
            full.Numbers[size_t(i)] = -5 - i;
        // Gives 0, -1, 0, 1, 0, 1, 0, 1, so both -1 and 1 have to come back as they were stored.
        for (int i = 0; i < 8; ++i)
            full.Flags[size_t(i)] = qint16(i == 1 ? -1 : i % 2); // as a save writes them
        Write_Records(G_Data_Dir + file_of(kind), {full});
        QVERIFY(open(kind));
        QCOMPARE(form->Text1_Text(1), full.Fields[10]);

        // The second pass saves what the first one loaded, which brings out a change that only
        // appears once a saved record has been read back.
        for (int pass = 0; pass < 2; ++pass) {
            QVERIFY(form->Save_Record(0));
            form->Get_Record(0);
        }
        // Comparing the bytes of the whole record covers the slots without a control too.
        QCOMPARE(Item_To_Bytes(G_Records[0]), Item_To_Bytes(full));

        Item_Rec expected = full;
        int n = 0;
        for (const Field_Slot &f : fields) {
            const QString typed = QStringLiteral("typed %1").arg(++n);
            const QString name = QLatin1String(f.control);
            // mid(5) cuts off "Combo" and leaves the number, so "Combo7" becomes 7. Lists are set
            // directly, while boxes receive key presses.
            if (name.startsWith("Combo"))
                form->Combo(name.mid(5).toInt())->Set_Text(typed);
            else
                type_into(form->Control(name), typed);
            expected.Fields[size_t(f.slot)] = typed;
        }
        QVERIFY(form->Save_Record(0));
        QCOMPARE(Item_To_Bytes(G_Records[0]), Item_To_Bytes(expected));

        // A new record: "None" in the lists, empty boxes, the empty view.
        form->Clear_Record();
        QCOMPARE(form->Text1_Text(8), QString("New Record"));
        QCOMPARE(view()->Picture(), QString());
        QCOMPARE(view()->Start_SizeX(), qint16(4000));
        // Save_Record(1) stores into the second record, so that record is appended first.
        G_Records.append(Item_Rec{});
        G_Records.last().Live() = -1;
        QVERIFY(form->Save_Record(1));
        for (const Field_Slot &f : fields) {
            const bool list = QString::fromLatin1(f.control).startsWith(QLatin1String("Combo"));
            QCOMPARE(G_Records[1].Fields[size_t(f.slot)], list ? QString("None") : QString());
        }
        if (kind == QLatin1String("K"))
            QCOMPARE(form->focusWidget(), form->Text1(1));
    }

    void capital_first_letter_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("word") << "en_US"
                              << "marigold"
                              << "Marigold";
        // Only the first character may change; the capital K further on stays.
        QTest::newRow("rest untouched") << "en_US"
                                        << "mcKee"
                                        << "McKee";
        // The rule looks at the very first character and does not search past a blank for a
        // letter.
        QTest::newRow("leading blank") << "en_US"
                                       << " amber"
                                       << " amber";
        QTest::newRow("digit") << "en_US"
                               << "1st pattern"
                               << "1st pattern";
        QTest::newRow("all blank") << "en_US"
                                   << "   "
                                   << "   ";
        QTest::newRow("empty") << "en_US"
                               << ""
                               << "";
        QTest::newRow("accented") << "fr_FR"
                                  << "\u00e9tain"
                                  << "\u00c9tain";
        // Turkish has a dotted capital for i, so the result depends on the locale and not on the
        // letter alone.
        QTest::newRow("turkish dotted i") << "tr_TR"
                                          << "istanbul"
                                          << "\u0130stanbul";
        // The full capital form of this letter is "SS", two characters; the text is left as it is.
        QTest::newRow("sharp s keeps its length") << "de_DE"
                                                  << "\u00dfe"
                                                  << "\u00dfe";
        QTest::newRow("greek") << "el_GR"
                               << "\u03b1\u03b2"
                               << "\u0391\u03b2";
    }
    void capital_first_letter()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        // Capitalise_First is given only the text, so the language reaches it through the default
        // locale.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(Capitalise_First(typed), left);
    }

    // Leaving a box for another control applies the rule on both forms, to
    // the boxes only; the record takes it when the screen is next stored.
    void leaving_a_box_capitalises_it()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        for (const char *kind : {"K", "A"}) {
            QVERIFY(open(QLatin1String(kind)));
            form->activateWindow();
            // Qt sends focus events only within the active window; without this wait the box might
            // never learn that it was left.
            QVERIFY(QTest::qWaitForWindowActive(form));
            type_into(form->Text1(5), "victorian");
            form->Combo(1)->Set_Text("none yet");
            // While the focus is still in the box, the text stays as typed.
            QCOMPARE(form->Text1_Text(5), QString("victorian"));
            form->Text1(3)->setFocus(Qt::TabFocusReason);
            QCOMPARE(form->Text1_Text(5), QString("Victorian"));
            QCOMPARE(form->Combo(1)->Text(), QString("none yet"));
            // Slot 5 or 13 is where Text1(5) is stored on each form. It is still empty because
            // nothing has saved the screen yet.
            QCOMPARE(G_Records[0].Fields[kind == QByteArray("K") ? 5 : 13], QString());
            Msg_Script::Queue({"4"});
            form->close();
            delete form;
        }
    }

    void selector_data() { load_data(); }
    // The view shows the chosen slot at the large size, an empty slot at the
    // small one; a click on the toggle already down keeps it down; a record
    // without a main picture shows all toggles up.
    void selector()
    {
        QFETCH(QString, kind);
        // The two factors differ so that a mix-up of width and height shows: the large box is 8800
        // by 7200, the small one 4400 by 3600.
        G_Scale_X = 1.1;
        G_Scale_Y = 0.9;
        const QString folder = G_Pic_Dir + kind + "/";
        save_picture(folder + "one.jpg", Qt::darkBlue);
        save_picture(folder + "three.jpg", Qt::darkRed);
        save_picture(folder + "gone.jpg", Qt::darkGreen);
        Item_Rec a = item("A", "gone.jpg");
        Item_Rec b = item("B", "one.jpg");
        b.Fields[28] = "three.jpg";
        // Slot 29 belongs to toggle 3; blanks alone have to count as no picture.
        b.Fields[29] = "   ";
        Item_Rec c = item("C", "  ");
        Write_Records(G_Data_Dir + file_of(kind), {a, b, c});
        QVERIFY(open(kind));
        QCOMPARE(view()->Picture(), folder + "gone.jpg");
        QCOMPARE(toggles(), (QList<int>{1, 0, 0, 0, 0}));

        // The picture on show vanishes; the next record still gets the whole box.
        QVERIFY(QFile::remove(folder + "gone.jpg"));
        // Set together with Get_Record because the toggles look up their picture in the record
        // G_Cur_Rec points to.
        G_Cur_Rec = 1;
        form->Get_Record(1);
        QCOMPARE(view()->Picture(), folder + "one.jpg");
        QCOMPARE(view()->Start_SizeX(), sized(8000, 1.1));
        QCOMPARE(view()->Start_SizeY(), sized(8000, 0.9));

        click_toggle(2);
        QCOMPARE(toggles(), (QList<int>{0, 0, 1, 0, 0}));
        QCOMPARE(view()->Picture(), folder + "three.jpg");
        QVERIFY(view()->isVisible());
        click_toggle(2);
        QCOMPARE(toggles(), (QList<int>{0, 0, 1, 0, 0}));
        QCOMPARE(view()->Picture(), folder + "three.jpg");

        // Toggle 1 reads slot 27, which was never filled, and toggle 3 reads slot 29 with its
        // three blanks.
        for (int empty : {1, 3}) { // "" and blanks only
            click_toggle(empty);
            QCOMPARE(view()->Picture(), QString());
            QCOMPARE(view()->Start_SizeX(), sized(4000, 1.1));
            QCOMPARE(view()->Start_SizeY(), sized(4000, 0.9));
        }
        QCOMPARE(toggles(), (QList<int>{0, 0, 0, 1, 0}));
        QVERIFY(Msg_Script::Asked_List().isEmpty());

        G_Cur_Rec = 2;
        form->Get_Record(2);
        QCOMPARE(toggles(), (QList<int>{0, 0, 0, 0, 0}));
        QCOMPARE(view()->Picture(), QString());
        QCOMPARE(view()->Start_SizeY(), sized(4000, 0.9));
    }

    // Only the antiques form reports a step of the switch that fails: here
    // the record on show is gone.
    void a_failing_switch_is_reported_on_antiques_only()
    {
        for (const char *kind : {"K", "A"}) {
            QVERIFY(open(QLatin1String(kind)));
            // A first start leaves a single record, index 0, so 5 lies past the end and reading
            // the picture slot fails.
            G_Cur_Rec = 5;
            Msg_Script::Queue({"4"});
            click_toggle(1);
            // The toggles move on both forms even though the picture cannot be looked up.
            QCOMPARE(toggles(), (QList<int>{0, 1, 0, 0, 0}));
            QCOMPARE(view()->Picture(), QString());
            QCOMPARE(Asked_Texts(), kind == QByteArray("A")
                                        ? QStringList{"Error\r\nSubscript out of range"}
                                        : QStringList{});
            Msg_Script::Reset();
            // Back on the existing record before the form closes.
            G_Cur_Rec = 0;
            Msg_Script::Queue({"4"});
            form->close();
            delete form;
        }
    }

    // With two toggles down every item works on the lower one; Delete asks
    // and empties the slot in memory only, the file stays.
    void two_toggles_down_and_delete()
    {
        const QString folder = G_Pic_Dir + "A/";
        save_picture(folder + "two.jpg", Qt::darkCyan);
        Item_Rec r = item("Chair", "one.jpg");
        r.Fields[27] = "two.jpg";
        r.Fields[29] = "four.jpg";
        Write_Records(G_Data_Dir + "Antik.zel", {r});
        QVERIFY(open("A"));
        // Opening put the first toggle down for the main picture. It is raised, then toggles 3 and
        // 1 go down, so slots 29 and 27 compete and 27 has to win.
        form->ZELToggle1(0)->Set_Value(0);
        form->ZELToggle1(3)->Set_Value(1);
        form->ZELToggle1(1)->Set_Value(1);

        // Answer 3 is No and answer 1 is Yes.
        Msg_Script::Queue({"3"});
        trigger("Del_pic");
        QCOMPARE(Asked_Texts(), QStringList{"Are you certain you wish to delete this picture ?"});
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 2);
        QCOMPARE(Msg_Script::Asked_List()[0].layout, 3);
        QCOMPARE(G_Records[0].Fields[27], QString("two.jpg"));

        Msg_Script::Reset();
        Msg_Script::Queue({"0"}); // closed without an answer: nothing deleted
        trigger("Del_pic");
        QCOMPARE(G_Records[0].Fields[27], QString("two.jpg"));

        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        trigger("Del_pic");
        QCOMPARE(G_Records[0].Fields[27], QString());
        QCOMPARE(G_Records[0].Fields[29], QString("four.jpg"));
        QCOMPARE(view()->Picture(), QString());
        QCOMPARE(view()->Start_SizeX(), qint16(4000));
        QVERIFY(QFile::exists(folder + "two.jpg"));

        Msg_Script::Reset();
        // The slot is empty by now, so the same item gives a message instead of the question.
        Msg_Script::Queue({"4"});
        trigger("Del_pic");
        QCOMPARE(Asked_Texts(), QStringList{"Cannot Delete - No Picture Loaded"});

        // None down: nothing deleted, no message, the small box.
        Msg_Script::Reset();
        for (int i = 0; i < 5; ++i)
            form->ZELToggle1(i)->Set_Value(0);
        // The view is already at 4000 from the deletion above; setting 8000 first proves that the
        // menu item itself brings the small size back.
        view()->Set_Start_SizeX(8000);
        trigger("Del_pic");
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        QCOMPARE(view()->Start_SizeX(), qint16(4000));
        QCOMPARE(G_Records[0].Fields[29], QString("four.jpg"));
    }

    // Add Picture puts the chosen file into the slot of the toggle that is
    // down (the first one when none is) and shows it.
    void add_picture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("menu_item");
        QTest::addColumn<int>("toggle"); // -1: none down
        QTest::addColumn<int>("slot");
        QTest::newRow("carnival glass, third picture") << "K"
                                                       << "frontA" << 2 << 28;
        QTest::newRow("carnival glass, none down") << "K"
                                                   << "frontA" << -1 << 8;
        QTest::newRow("antiques, fifth picture") << "A"
                                                 << "front_2" << 4 << 30;
    }
    void add_picture()
    {
        QFETCH(QString, kind);
        QFETCH(QString, menu_item);
        QFETCH(int, toggle);
        QFETCH(int, slot);
        const QString source = dir->path() + "/camera";
        QDir().mkpath(source);
        save_picture(source + "/vase.jpg", Qt::darkGreen);
        Write_Records(G_Data_Dir + kind + ".zel", {item("Vase")});
        QVERIFY(open(kind));
        // With toggle at -1 no index matches and all five go up, including one that opening may
        // have put down.
        for (int i = 0; i < 5; ++i)
            form->ZELToggle1(i)->Set_Value(i == toggle ? 1 : 0);
        {
            // The driver has to exist before the menu item opens the chooser, and it ends with
            // this block, before the results are checked.
            Chooser_Driver chooser({Chooser_Driver::Pick("vase.jpg")}, {source + "/"});
            trigger(menu_item.toLatin1().constData());
            QCOMPARE(chooser.Shown(), 1);
        }
        // The record keeps the bare file name; the folder is added when the picture is shown.
        QCOMPARE(G_Records[0].Fields[size_t(slot)], QString("vase.jpg"));
        // For -1 this checks toggle 0: with none down, adding a picture also puts the first toggle
        // down.
        QCOMPARE(form->ZELToggle1(std::max(toggle, 0))->Value(), 1);
        QCOMPARE(view()->Picture(), G_Pic_Dir + kind + "/vase.jpg");
        QVERIFY(QFile::exists(G_Pic_Dir + kind + "/vase.jpg"));
    }

    // Print and wallpaper hand over the chosen slot; with none down or an
    // empty slot they say why not.
    void print_and_wallpaper()
    {
        // Static, so the handlers below can use it without a capture and it outlives the test they
        // stay set after. It therefore has to be emptied at the start.
        static QStringList handed;
        handed.clear();
        G_Handovers.photo_print = [](QWidget *) { handed << "print " + G_Print_Pic; };
        G_Handovers.wallpaper = [](QWidget *, int field) {
            handed << QStringLiteral("wallpaper %1").arg(field);
        };
        Item_Rec r = item("Plate", "one.jpg");
        // The leading blank is part of the file name and has to reach the printed path.
        r.Fields[30] = " five.jpg";
        Write_Records(G_Data_Dir + "K.zel", {r});
        QVERIFY(open("K"));
        QVERIFY(form->Menu_Item("mnu_Slideshow")->isEnabled());

        click_toggle(4);
        trigger("mnu_PicPrint");
        trigger("mnu_Wall");
        // Printing receives the full path through G_Print_Pic, wallpaper only the slot number.
        QCOMPARE(handed, (QStringList{"print " + G_Pic_Dir + "K/ five.jpg", "wallpaper 30"}));

        handed.clear();
        click_toggle(2);
        Msg_Script::Queue({"4", "4"});
        trigger("mnu_PicPrint");
        trigger("mnu_Wall");
        QCOMPARE(Asked_Texts(), (QStringList{"Cannot Print - No Picture Loaded",
                                             "Cannot set as Wallpaper\r\n No Picture loaded"}));

        Msg_Script::Reset();
        form->ZELToggle1(2)->Set_Value(0);
        Msg_Script::Queue({"4", "4"});
        trigger("mnu_PicPrint");
        trigger("mnu_Wall");
        const QString guard = "You must select the one of the Picture Toggles first";
        QCOMPARE(Asked_Texts(), (QStringList{guard, guard}));
        QVERIFY(handed.isEmpty());
    }

    // The drawing program gets the picture's path as one argument, blanks
    // kept; without a program set nothing is stored or started.
    void edit_picture()
    {
        const QString out = dir->path() + "/edited.txt";
        const QString program = dir->path() + "/draw.sh";
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes the number of its arguments and the first of them. A path split at the
        // blank in "my jug.jpg" would give a count of 2 instead of 1.
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1'\n").arg(out).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);

        Write_Records(G_Data_Dir + "K.zel", {item("Jug", "my jug.jpg")});
        QVERIFY(open("K"));
        // A program name of blanks alone counts as none set.
        G_Draw_Prog = "   ";
        // Changed on the screen only. The stored title shows whether editing saved the record:
        // "Jug" after the refusal, "Changed" once a program is set.
        form->Set_Text1_Text(1, "Changed");
        Msg_Script::Queue({"4"});
        trigger("mnu_Edit_Pic");
        QCOMPARE(Asked_Texts(), QStringList{"Cannot Edit - No Editor Specified\r\nPlease specify "
                                            "in the Set Up section"});
        QCOMPARE(G_Records[0].Fields[10], QString("Jug"));

        G_Draw_Prog = program;
        trigger("mnu_Edit_Pic");
        QCOMPARE(G_Records[0].Fields[10], QString("Changed"));
        // Gives an empty text as long as the file is not there, so the comparison below can keep
        // trying until the separately running program has written it.
        const auto written = [&out] {
            QFile f(out);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        QTRY_COMPARE(written(), "1|" + G_Pic_Dir + "K/my jug.jpg");
    }

    void rendering_of_both_forms()
    {
        for (const char *kind : {"K", "A"}) {
            const QString code = QLatin1String(kind);
            save_picture(G_Pic_Dir + code + "/piece.jpg", QColor(90, 40, 120));
            Item_Rec r =
                item(code == "K" ? "Grape and Cable Bowl" : "Georgian Side Table", "piece.jpg");
            r.Fields[27] = "piece.jpg";
            Write_Records(G_Data_Dir + file_of(code), {r});
            QVERIFY(open(code));
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            const QImage shot = form->grab().toImage();
            QVERIFY(!shot.isNull());
            // The images are kept for looking at; the test itself checks only that each form could
            // be drawn and saved.
            QVERIFY(shot.save(Test_Env::renderings_dir() +
                              (code == "K" ? "/carnival_form.png" : "/antik_form.png")));
            Msg_Script::Queue({"4"});
            form->close();
            delete form;
        }
    }
};

TAVRO_TEST_MAIN(Tst_Five_Picture_Forms)
#include "tst_five_picture_forms.moc"
