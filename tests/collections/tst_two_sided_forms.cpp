// The coin and currency forms, driven on screen: the first start, the sorted
// load, every field's way to its record slot and back (found by its caption,
// so the currency form's swapped catalogue and condition are checked where
// the user sees them), the date text, a new record, and the picture layouts
// of the two views.

#include "test_env.h"
#include "test_files.h"

#include "collections/coin.h"
#include "collections/collection_opener.h"
#include "collections/note.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/item_rec.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// Only the Live mark is set here; every other slot keeps the record's default, so a test fills
// just the fields it is about.
Item_Rec live_record()
{
    Item_Rec r;
    r.Live() = -1;
    return r;
}

// A plain picture of the given size, written as PNG whatever the name says.
void write_picture(const QString &path, int w, int h, QColor colour = QColor(180, 140, 60))
{
    QImage pic(w, h, QImage::Format_RGB32);
    pic.fill(colour);
    // The format is named because some tests use names without an extension, such as "wide" or
    // "old", from which Qt could not pick one. QVERIFY leaves only this helper when the save
    // fails: the failure is recorded, but the calling test runs on.
    QVERIFY(pic.save(path, "PNG"));
}

// What the user sees of each form: the caption beside a field and the record
// slot that field must land in.
struct Caption_Slot {
    const char *caption;
    int slot;
};
// The order counts as well as the pairs: the round trip numbers its typed texts by position, so
// Face Value, third here, gets "typed 3". The date in slot 11 and the picture names in slots 8 and
// 20 are left out, since they do not come back through a plain box as typed.
constexpr Caption_Slot k_coin_fields[] = {
    {"Reference", 0}, {"Country", 7},    {"Face Value", 10}, {"Type", 9},    {"Catalog", 3},
    {"Cat No", 4},    {"Condition", 15}, {"Location", 6},    {"Mint", 16},   {"Mint Mark", 17},
    {"Mintage", 13},  {"Metal", 5},      {"Variety", 14},    {"Design", 12},
};
// The same fourteen slots as the coin's under other captions: slot 3 is Condition here and Catalog
// there, slot 15 the other way round. A new field on either form needs its line in that form's
// table, or the round trip expects its slot to stay unchanged.
constexpr Caption_Slot k_note_fields[] = {
    {"Denomination", 10}, {"Country", 7},     {"Type", 9},     {"Condition", 3}, {"Serial No", 5},
    {"Printer", 16},      {"Watermark", 17},  {"Design", 12},  {"Reference", 0}, {"Catalog", 15},
    {"Cat No", 4},        {"No Printed", 13}, {"Location", 6}, {"Variety", 14},
};

// The span points into the tables above, which live as long as the program, so it may be kept
// after the call. Any code other than "C" gets the currency table.
std::span<const Caption_Slot> fields_of(const QString &code)
{
    if (code == "C")
        return k_coin_fields;
    return k_note_fields;
}

// Kept apart from the tables because a typed date is rewritten when stored, so the text expected
// back is not the text typed.
const char *date_caption(const QString &code)
{
    return code == "C" ? "Mint Date" : "Issue Date";
}

const char *record_file(const QString &code)
{
    return code == "C" ? "Coins.zel" : "Notes.zel";
}

} // namespace

// The kind code, "C" or "N", picks the captions, the slots, the record file and the picture
// folder, so one test body serves both forms. Qt Test runs init and cleanup around every data row,
// and each row therefore starts in an empty directory of its own.
class Tst_Two_Sided_Forms : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // A QPointer turns null when the form is destroyed, whoever destroys it, so cleanup can close
    // the form and then delete it without a second delete.
    QPointer<Two_Sided_Form> form;

    QString data_path(const QString &name) const { return G_Data_Dir + name; }

    // Record files, pictures and screen factors must be in place before this call, because the
    // form loads as it opens. A form of another type leaves the pointer null, which the callers'
    // QVERIFY reports.
    Two_Sided_Form *open(const QString &code)
    {
        form = dynamic_cast<Two_Sided_Form *>(Show_Collection_Form(code));
        return form;
    }

    // The box or list standing right of the caption on its row.
    QWidget *field(const QString &caption) const
    {
        ZelLabel *label = nullptr;
        // Captions are compared whole, and if two labels carry the same one the last found wins.
        // No match gives null.
        for (ZelLabel *l : form->findChildren<ZelLabel *>("ZelLabel1"))
            if (l->Caption() == caption)
                label = l;
        if (!label)
            return nullptr;
        QWidget *best = nullptr;
        for (QWidget *w : form->Client()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const bool box = w->objectName() == "Text1" || qobject_cast<ZelCombo *>(w);
            // Takes the nearest candidate to the right whose top is within 8 pixels of the
            // label's. With a label at (100, 50), a box at (180, 46) is chosen before one at (400,
            // 52), and one at (150, 60) is skipped because it is 10 off. Positions are relative to
            // the parent, so the label must share the boxes' parent for this to hold.
            if (!box || w->x() <= label->x() || qAbs(w->y() - label->y()) > 8)
                continue;
            if (!best || w->x() < best->x())
                best = w;
        }
        return best;
    }
    QString shown(QWidget *w) const
    {
        if (auto *c = qobject_cast<ZelCombo *>(w))
            return c->Text();
        // A text box carries its number in the "Index" property, the same number that Text1_Text
        // takes.
        return form->Text1_Text(w->property("Index").toInt());
    }
    // Types into a box as the user does; a list takes its text as when an
    // entry is chosen.
    void enter(QWidget *w, const QString &text)
    {
        if (auto *c = qobject_cast<ZelCombo *>(w)) {
            c->Set_Text(text);
            return;
        }
        w->setFocus(Qt::MouseFocusReason);
        if (auto *l = qobject_cast<QLineEdit *>(w)) {
            l->selectAll();
            // The old text is deleted by a key of its own because typing an empty string sends no
            // key at all: the "empty" date rows would otherwise leave the former text standing.
            // Focus stays in the box afterwards, so nothing that hangs on leaving it has happened
            // yet.
            QTest::keyClick(l, Qt::Key_Delete);
            QTest::keyClicks(l, text);
        } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
            t->selectAll();
            QTest::keyClick(t, Qt::Key_Delete);
            QTest::keyClicks(t, text);
        }
    }

    // The views as a run of Get_Pic left them.
    struct View_State {
        // Filled by position in state(), so the order of these members must match the list
        // returned there.
        bool shown;
        int start_x, start_y, center_x, max_w, max_h;
        QString picture;
    };
    View_State state(int n) const
    {
        // View 1 is the front and view 2 the back. isHidden tells whether the view itself was
        // hidden, whereas isVisible would also be false while the form around it is not on screen.
        ZELZoom *v = form->My_Zoom(n);
        return {!v->isHidden(), v->Start_SizeX(), v->Start_SizeY(), v->CenterX(),
                v->MaxWidth(),  v->MaxHeight(),   v->Picture()};
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        // Fixes the order of day and month and the month names whatever the machine is set to:
        // "3/15/1998" has to read as 15 March and come out with "Mar".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Replacing the pointer removes the previous row's directory with its files; that row's
        // form was already deleted in cleanup.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // Both paths end in a slash because file names are simply appended to them.
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        QDir().mkpath(G_Pic_Dir + "C");
        QDir().mkpath(G_Pic_Dir + "N");
    }
    void cleanup()
    {
        // Qt Test calls this after a failed row too, so the form may never have opened. Deleting a
        // null pointer does nothing.
        if (form)
            form->close();
        delete form;
        // Clears the messages noted so far; the tests that expect an empty list would otherwise
        // also see those of an earlier row.
        Msg_Script::Reset();
        QLocale::setDefault(QLocale::c());
    }

    // Qt Test does not run slots ending in "_data" as tests, so this shared table can stand among
    // them. Each test still needs a data slot under its own name, which is why the one-line
    // forwarders exist.
    void both_kinds_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("coin") << "C";
        QTest::newRow("currency") << "N";
    }

    void first_start_writes_the_blank_record_data() { both_kinds_data(); }
    void first_start_writes_the_blank_record()
    {
        QFETCH(QString, code);
        QVERIFY(open(code));
        QCOMPARE(form->objectName(), QString(code == "C" ? "Coin" : "Note"));
        QCOMPARE(G_Kind, code);
        QCOMPARE(G_Return_Kind, code);
        // These hold the last index and not a count, so 0 goes with "1 of 1" on screen.
        QCOMPARE(G_Rec_Last, 0);
        QCOMPARE(G_Sel_Last, 0);
        QCOMPARE(G_Records[0].Fields[10], QString("Blank Record"));
        QCOMPARE(shown(field(code == "C" ? "Face Value" : "Denomination")),
                 QString("Blank Record"));
        QCOMPARE(form->Text1_Text(5), QString("1 of 1"));
        // The test stores nothing itself, so the file can only have come from opening the form.
        QCOMPARE(Read_File(data_path(record_file(code))).size(), 282);
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    // Coins by Cat No then Catalog, notes by Country then Denomination; text
    // order without regard to case, so "10" comes before "9".
    void records_open_in_the_kinds_order_data() { both_kinds_data(); }
    void records_open_in_the_kinds_order()
    {
        QFETCH(QString, code);
        // The first and second sort slot: Cat No and Catalog for coins, Country and Denomination
        // for notes.
        const int k1 = code == "C" ? 4 : 7, k2 = code == "C" ? 3 : 10;
        QList<Item_Rec> recs;
        // Written in an order that is wrong on both keys. "10/fr" must come before "10/KM": with
        // case ignored f sorts before k, while a plain comparison of character codes would put the
        // capital K first.
        for (const auto &[a, b] : {std::pair{"9", "KM"}, {"10", "KM"}, {"10", "fr"}}) {
            Item_Rec r = live_record();
            r.Fields[size_t(k1)] = a;
            r.Fields[size_t(k2)] = b;
            recs << r;
        }
        Write_Records(data_path(record_file(code)), recs);
        QVERIFY(open(code));
        QStringList order;
        for (const Item_Rec &r : G_Records)
            order << r.Fields[size_t(k1)] + "/" + r.Fields[size_t(k2)];
        QCOMPARE(order, (QStringList{"10/fr", "10/KM", "9/KM"}));
        QCOMPARE(form->Text1_Text(5), QString("1 of 3"));
    }

    // Storing an untouched screen changes no byte; every typed field lands in
    // its slot, every slot the form does not show stays as it was, and the
    // values come back onto a cleared screen.
    void every_field_round_trips_data() { both_kinds_data(); }
    void every_field_round_trips()
    {
        QFETCH(QString, code);
        Item_Rec full;
        // Each slot gets a text of its own, so a value landing in the wrong slot shows up, and the
        // accented letter checks that text beyond ASCII survives the file.
        for (int i = 0; i < 51; ++i)
            full.Fields[size_t(i)] = QStringLiteral("slot %1 \u00e9").arg(i);
        // Already in the tidied form, so storing the untouched screen has nothing to rewrite.
        full.Fields[11] = "15-Mar-1998";
        full.Fields[8] = "front.jpg";
        full.Fields[20] = "back.jpg";
        for (int i = 0; i < 6; ++i)
            full.Amounts[size_t(i)] = 10000 * (i + 1) + 7;
        for (int i = 0; i < 10; ++i)
            full.Dates[size_t(i)] = 36000.25 + i;
        for (int i = 0; i < 6; ++i)
            full.Numbers[size_t(i)] = -5 - i;
        for (int i = 0; i < 8; ++i)
            full.Flags[size_t(i)] = qint16(i == 1 ? -1 : i % 2); // as a save writes them
        Write_Records(data_path(record_file(code)), {full});
        QVERIFY(open(code));

        // Stores before anything is typed. The whole record is compared as bytes, so a change to
        // amounts, dates, numbers, flags or a slot without a box would be noticed too.
        QVERIFY(form->Save_Record(0));
        QCOMPARE(Item_To_Bytes(G_Records[0]), Item_To_Bytes(full));

        // Starts from the full record, so slots outside the table, such as 1, 2 and 18, are
        // expected to keep their "slot n" text after the typed screen is stored.
        Item_Rec expected = full;
        int n = 0;
        for (const Caption_Slot &f : fields_of(code)) {
            QWidget *w = field(f.caption);
            QVERIFY2(w, f.caption);
            const QString typed = QStringLiteral("typed %1").arg(++n);
            enter(w, typed);
            expected.Fields[size_t(f.slot)] = typed;
        }
        enter(field(date_caption(code)), "3/15/2001");
        expected.Fields[11] = "15-Mar-2001";
        QVERIFY(form->Save_Record(0));
        QCOMPARE(Item_To_Bytes(G_Records[0]), Item_To_Bytes(expected));

        // Clearing first proves that the texts read below come from the record and were not merely
        // left on the screen. The count restarts and the table is walked in the same order, so
        // each caption meets its own number again.
        form->Clear_Record();
        form->Get_Record(0);
        n = 0;
        for (const Caption_Slot &f : fields_of(code))
            QCOMPARE(shown(field(f.caption)), QStringLiteral("typed %1").arg(++n));
        QCOMPARE(shown(field(date_caption(code))), QString("15-Mar-2001"));
    }

    // The date is text: what reads as a date is tidied into "dd-mmm-yyyy",
    // anything else (a year, a circa) is kept as typed.
    void date_text_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The code goes into the row name, giving for example "C full date", so a failure tells
        // which form it was. "31-02-2001" is kept as typed on these forms and no message is
        // expected, unlike on the stamp form, whose test expects a refusal.
        for (const char *code : {"C", "N"}) {
            QTest::addRow("%s full date", code) << code << " 3/15/1998 "
                                                << "15-Mar-1998";
            QTest::addRow("%s year first", code) << code << "1998-03-15"
                                                 << "15-Mar-1998";
            QTest::addRow("%s year alone", code) << code << "1998"
                                                 << "1998";
            QTest::addRow("%s empty", code) << code << ""
                                            << "";
            QTest::addRow("%s circa", code) << code << "circa 1850"
                                            << "circa 1850";
            QTest::addRow("%s no such day", code) << code << "31-02-2001"
                                                  << "31-02-2001";
        }
    }
    void date_text()
    {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QVERIFY(open(code));
        QWidget *date = field(date_caption(code));
        QVERIFY(date);
        enter(date, typed);
        QVERIFY(form->Save_Record(0));
        QCOMPARE(G_Records[0].Fields[11], stored);
        // Storing also rewrites the box, so screen and record agree afterwards.
        QCOMPARE(shown(date), stored);
        QVERIFY(Msg_Script::Asked_List().isEmpty());

        // A date an older file holds in another form is shown tidied and is
        // stored so when the record is next stored.
        G_Records[0].Fields[11] = typed;
        form->Get_Record(0);
        QCOMPARE(shown(date), stored);
    }

    // Leaving any text box, not only the date box, tidies the date.
    void leaving_any_box_tidies_the_date_data() { both_kinds_data(); }
    void leaving_any_box_tidies_the_date()
    {
        QFETCH(QString, code);
        QVERIFY(open(code));
        // Focus changes reach the boxes only in an active window, and the tidying under test hangs
        // on such a change.
        QVERIFY(QTest::qWaitForWindowActive(form));
        QWidget *date = field(date_caption(code));
        field("Reference")->setFocus(Qt::MouseFocusReason);
        // Set from code while the focus is in Reference, so the date box itself is never entered
        // or left. The text stays raw until the focus moves from Reference to Cat No.
        form->Set_Text1_Text(date->property("Index").toInt(), "1998-03-15");
        QCOMPARE(shown(date), QString("1998-03-15"));
        field("Cat No")->setFocus(Qt::TabFocusReason);
        QCOMPARE(shown(date), QString("15-Mar-1998"));
        QCOMPARE(G_Records[0].Fields[11], QString()); // nothing stored yet
    }

    void a_new_record_shows_the_defaults_data() { both_kinds_data(); }
    void a_new_record_shows_the_defaults()
    {
        QFETCH(QString, code);
        Item_Rec r = live_record();
        // Covers every slot the form shows, so anything Clear_Record left behind would read "old".
        for (int i = 0; i < 30; ++i)
            r.Fields[size_t(i)] = "old";
        Write_Records(data_path(record_file(code)), {r});
        write_picture(G_Pic_Dir + code + "/old", 60, 60);
        QVERIFY(open(code));
        form->Clear_Record();
        for (const Caption_Slot &f : fields_of(code)) {
            QWidget *w = field(f.caption);
            // Lists, Cat No and the value field start with "None"; the other boxes start empty.
            const bool none = qobject_cast<ZelCombo *>(w) || QString(f.caption) == "Cat No" ||
                              QString(f.caption) == "Face Value" ||
                              QString(f.caption) == "Denomination";
            QCOMPARE(shown(w), none ? QString("None") : QString());
        }
        QCOMPARE(shown(field(date_caption(code))), QString::number(QDate::currentDate().year()));
        QCOMPARE(form->Text1_Text(5), QString("New Record"));
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(form->focusWidget(), field(code == "C" ? "Reference" : "Denomination"));
        // Both views with their placeholders.
        const int empty = code == "C" ? 2500 : 2600;
        // The empty views are square, 2500 for coins and 2600 for notes, at the screen factors
        // Reset_Globals leaves.
        for (int n = 1; n <= 2; ++n) {
            const View_State s = state(n);
            QVERIFY(s.shown);
            QCOMPARE(s.picture, QString());
            QCOMPARE(s.start_x, empty);
            QCOMPARE(s.start_y, empty);
        }
        QCOMPARE(state(1).center_x, code == "C" ? 3700 : 5400);
        // Nothing reaches the record until it is stored.
        QCOMPARE(G_Records[0].Fields[0], QString("old"));
    }

    // The coin's layouts at unequal screen factors, so that a size taken from
    // the wrong factor shows. Before each run the views stand empty and
    // unframed, so the front's framed outline has the picture's own shape.
    void coin_picture_layouts_data()
    {
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("back");
        QTest::addColumn<bool>("alone");
        QTest::addColumn<QList<int>>("front_box"); // start x, y, centre x
        QTest::addColumn<QList<int>>("back_box");  // start x, y
        // With factors 1.25 across and 1.1 down, the empty box of 2500 becomes 2500 x 1.25 = 3125
        // by 2500 x 1.1 = 2750, and the centre 3700 x 1.25 = 4625. The loaded box follows from
        // 2600 in the same way: 3250 by 2860.
        const QList<int> alone = {8750, 5500, 7250};
        const QList<int> loaded = {3250, 2860, 4625};
        const QList<int> empty = {3125, 2750, 4625};
        QTest::newRow("no pictures") << ""
                                     << "" << false << empty << QList<int>{3125, 2750};
        // A front without a back takes the whole space once its sides differ enough: 125 by 100
        // does so, either way up, while 115 by 100 below does not.
        QTest::newRow("front 1.25 wide") << "wide.png"
                                         << "" << true << alone << QList<int>{};
        QTest::newRow("front 1.25 high") << "high.png"
                                         << "" << true << alone << QList<int>{};
        QTest::newRow("front 1.15 wide") << "near.png"
                                         << "" << false << loaded << QList<int>{3125, 2750};
        QTest::newRow("back alone") << ""
                                    << "back.png" << false << empty << QList<int>{3250, 2860};
        QTest::newRow("both") << "near.png"
                              << "back.png" << false << loaded << QList<int>{3250, 2860};
        // The same 125 by 100 picture as "wide.png", but a name of just four characters is shown
        // without taking the whole space.
        QTest::newRow("four-character front") << "wide"
                                              << "" << false << loaded << QList<int>{3125, 2750};
        QTest::newRow("blank back counts as none") << "wide.png"
                                                   << "   " << true << alone << QList<int>{};
    }
    void coin_picture_layouts()
    {
        QFETCH(QString, front);
        QFETCH(QString, back);
        QFETCH(bool, alone);
        QFETCH(QList<int>, front_box);
        QFETCH(QList<int>, back_box);
        // Set before the form opens, since the limits and the back's centre are worked out during
        // the load.
        G_Scale_X = 1.25;
        G_Scale_Y = 1.1;
        for (const auto &[name, w, h] : {std::tuple{"wide.png", 125, 100},
                                         {"high.png", 100, 125},
                                         {"near.png", 115, 100},
                                         {"back.png", 100, 100},
                                         {"wide", 125, 100}})
            write_picture(G_Pic_Dir + "C/" + name, w, h);
        QVERIFY(open("C"));
        auto *coin = static_cast<Coin *>(form.data());
        coin->Get_Pic("", "");
        for (int n = 1; n <= 2; ++n)
            form->My_Zoom(n)->Set_TargetFrameWidth(0);

        coin->Get_Pic(front, back);
        const View_State f = state(1), b = state(2);
        QVERIFY(f.shown);
        // When the front stands alone the back is hidden, and its expected box is an empty list
        // that is not compared.
        QCOMPARE(b.shown, !alone);
        QCOMPARE((QList<int>{f.start_x, f.start_y, f.center_x}), front_box);
        QCOMPARE(f.picture, front.trimmed().size() >= 4 ? G_Pic_Dir + "C/" + front : QString());
        if (alone) {
            // The limits grow for the one picture: height from the
            // horizontal factor, width from the vertical one.
            QCOMPARE(f.max_h, 18750);
            QCOMPARE(f.max_w, 16500);
            QCOMPARE(b.picture, QString());
        } else {
            for (const View_State &s : {f, b}) {
                QCOMPARE(s.max_h, 12500);
                QCOMPARE(s.max_w, 11000);
            }
            QCOMPARE((QList<int>{b.start_x, b.start_y}), back_box);
            QCOMPARE(b.picture, back.trimmed().size() >= 4 ? G_Pic_Dir + "C/" + back : QString());
            QCOMPARE(b.center_x, 9625); // its place from the load
        }
    }

    // The currency form's layouts; the limits of the load stay throughout.
    void note_picture_layouts_data()
    {
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("back");
        QTest::addColumn<bool>("alone");
        QTest::addColumn<QList<int>>("front_box"); // start x, y, centre x
        QTest::addColumn<QList<int>>("back_box");  // start x, y
        // At factors 1.25 and 1.1 the empty box is 2600 x 1.25 = 3250 by 2600 x 1.1 = 2860, and
        // the centre 5400 x 1.25 = 6750. Unlike the coin, an empty back keeps this small box while
        // a loaded one gets the same 8125 by 5500 as the front.
        const QList<int> alone = {12500, 5500, 12000};
        const QList<int> loaded = {8125, 5500, 6750};
        const QList<int> empty = {3250, 2860, 6750};
        QTest::newRow("no pictures") << ""
                                     << "" << false << empty << QList<int>{3250, 2860};
        QTest::newRow("ordinary front") << "note.png"
                                        << "" << false << loaded << QList<int>{3250, 2860};
        QTest::newRow("square front") << "square.png"
                                      << "" << false << loaded << QList<int>{3250, 2860};
        // The rule differs from the coin's: 100 by 110 is enough to stand alone, and so is 400 by
        // 100, while the square and the 200 by 100 note leave the back in view.
        QTest::newRow("front higher than wide") << "high.png"
                                                << "" << true << alone << QList<int>{};
        QTest::newRow("front four times as wide") << "long.png"
                                                  << "" << true << alone << QList<int>{};
        QTest::newRow("both") << "note.png"
                              << "back.png" << false << loaded << QList<int>{8125, 5500};
        QTest::newRow("back alone") << ""
                                    << "back.png" << false << empty << QList<int>{8125, 5500};
        QTest::newRow("four-character front") << "note"
                                              << "" << false << loaded << QList<int>{3250, 2860};
    }
    void note_picture_layouts()
    {
        QFETCH(QString, front);
        QFETCH(QString, back);
        QFETCH(bool, alone);
        QFETCH(QList<int>, front_box);
        QFETCH(QList<int>, back_box);
        G_Scale_X = 1.25;
        G_Scale_Y = 1.1;
        for (const auto &[name, w, h] : {std::tuple{"note.png", 200, 100},
                                         {"square.png", 100, 100},
                                         {"high.png", 100, 110},
                                         {"long.png", 400, 100},
                                         {"back.png", 200, 100},
                                         {"note", 200, 100}})
            write_picture(G_Pic_Dir + "N/" + name, w, h);
        QVERIFY(open("N"));
        auto *note = static_cast<Note *>(form.data());
        note->Get_Pic("", "");
        // Takes the frame off both empty views, so the front's shape is judged from the picture's
        // own sides, as in the coin test.
        for (int n = 1; n <= 2; ++n)
            form->My_Zoom(n)->Set_TargetFrameWidth(0);

        note->Get_Pic(front, back);
        const View_State f = state(1), b = state(2);
        QVERIFY(f.shown);
        QCOMPARE(b.shown, !alone);
        QCOMPARE((QList<int>{f.start_x, f.start_y, f.center_x}), front_box);
        QCOMPARE(f.picture, front.size() >= 4 ? G_Pic_Dir + "N/" + front : QString());
        for (const View_State &s : {f, b}) {
            QCOMPARE(s.max_w, 15000);
            QCOMPARE(s.max_h, 12500);
        }
        if (!alone) {
            QCOMPARE((QList<int>{b.start_x, b.start_y}), back_box);
            QCOMPARE(b.picture, back.size() >= 4 ? G_Pic_Dir + "N/" + back : QString());
            QCOMPARE(b.center_x, 17500);
        }
    }

    // A missing file shows the placeholder without a word; when the next
    // record's box is set while that missing picture is still named, the
    // side falls back to the empty picture in the small box and the new
    // picture still comes.
    void a_missing_picture_shows_the_placeholder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("fallback");
        // 2300 is neither the coin's empty size of 2500 nor its loaded 2600, so it shows that the
        // fallback box was used. For notes the fallback equals the empty size.
        QTest::newRow("coin") << "C" << 2300;
        QTest::newRow("currency") << "N" << 2600;
    }
    void a_missing_picture_shows_the_placeholder()
    {
        QFETCH(QString, code);
        QFETCH(int, fallback);
        write_picture(G_Pic_Dir + code + "/back.png", 100, 100);
        write_picture(G_Pic_Dir + code + "/there.png", 100, 100);
        Item_Rec gone = live_record(), there = live_record();
        gone.Fields[0] = "a";
        // Slots 4 and 7 are the first sort keys of the two kinds; filling both puts the record
        // with the missing picture at index 0 on either form.
        gone.Fields[7] = "a";
        gone.Fields[4] = "a";
        gone.Fields[8] = "gone.png";
        gone.Fields[20] = "back.png";
        there.Fields[0] = "b";
        there.Fields[7] = "b";
        there.Fields[4] = "b";
        there.Fields[8] = "there.png";
        there.Fields[20] = "back.png";
        Write_Records(data_path(record_file(code)), {gone, there});
        QVERIFY(open(code));
        QVERIFY(state(1).shown);
        QVERIFY(form->My_Zoom(1)->Shown_Width() > 0);
        // The missing front does not keep the back from loading.
        QCOMPARE(state(2).picture, G_Pic_Dir + code + "/back.png");

        // Moves on while view 1 still names "gone.png", which is what brings about the fallback
        // box. The new file must load all the same.
        form->Get_Record(1);
        const View_State f = state(1);
        QCOMPARE(f.picture, G_Pic_Dir + code + "/there.png");
        QCOMPARE(f.start_x, fallback);
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    // Both forms dressed, with a front and a back picture, for a person to
    // look at.
    void renderings_with_front_and_back_data() { both_kinds_data(); }
    void renderings_with_front_and_back()
    {
        QFETCH(QString, code);
        const bool coin = code == "C";
        auto side = [&](const QString &name, QSize size, QColor ground, const QString &text) {
            QImage pic(size, QImage::Format_RGB32);
            pic.fill(QColor(246, 242, 232));
            QPainter p(&pic);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(ground);
            p.setPen(QPen(ground.darker(140), 8));
            if (coin)
                p.drawEllipse(pic.rect().adjusted(12, 12, -12, -12));
            else
                p.drawRect(pic.rect().adjusted(10, 10, -10, -10));
            p.setPen(Qt::black);
            QFont f("DejaVu Serif");
            f.setPointSize(coin ? 34 : 30);
            f.setBold(true);
            p.setFont(f);
            p.drawText(pic.rect(), Qt::AlignCenter, text);
            // The painter has to finish before the image is saved. The format here follows from
            // the ".png" in the name.
            p.end();
            QVERIFY(pic.save(G_Pic_Dir + code + "/" + name));
        };
        Item_Rec r = live_record();
        if (coin) {
            side("crown_o.png", {400, 400}, QColor(196, 160, 80), "1890\nCROWN");
            side("crown_r.png", {400, 400}, QColor(190, 190, 200), "ONE\nCROWN");
            r.Fields[0] = "GB-1890-CR";
            r.Fields[7] = "Great Britain";
            r.Fields[10] = "1 Crown";
            r.Fields[9] = "Circulation";
            r.Fields[3] = "KM";
            r.Fields[4] = "765";
            r.Fields[15] = "Very Fine";
            r.Fields[6] = "Tray 3";
            r.Fields[11] = "1890";
            r.Fields[16] = "London";
            r.Fields[13] = "8,000,000";
            r.Fields[5] = "Silver";
            r.Fields[14] = "Jubilee head";
            r.Fields[12] = "St George and the dragon";
        } else {
            side("note_f.png", {600, 300}, QColor(120, 170, 130), "10 KRONER\n1935");
            side("note_b.png", {600, 300}, QColor(150, 140, 190), "TI KRONER");
            r.Fields[10] = "10 Kroner";
            r.Fields[7] = "Norway";
            r.Fields[9] = "Circulation";
            // Slot 3 holds the condition and slot 15 the catalogue here, the reverse of the coin
            // record above.
            r.Fields[3] = "Extremely Fine";
            r.Fields[5] = "A1234567";
            r.Fields[16] = "Norges Bank";
            r.Fields[17] = "Lion";
            r.Fields[12] = "Portrait and harbour";
            r.Fields[0] = "NO-1935-10";
            r.Fields[15] = "Pick";
            r.Fields[4] = "8a";
            r.Fields[11] = "02-Jan-1935";
            r.Fields[13] = "2,000,000";
            r.Fields[6] = "Album 1";
            r.Fields[14] = "Signature variety";
        }
        r.Fields[8] = coin ? "crown_o.png" : "note_f.png";
        r.Fields[20] = coin ? "crown_r.png" : "note_b.png";
        Write_Records(data_path(record_file(code)), {r});
        QVERIFY(open(code));
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(state(1).shown && state(2).shown);
        const QImage shot = form->grab().toImage();
        // Grabbing yields device pixels, so this size holds at a pixel ratio of 1.
        QCOMPARE(shot.size(), QSize(1280, 960));
        QVERIFY(shot.save(Test_Env::renderings_dir() +
                          (coin ? "/coin_form.png" : "/currency_form.png")));
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so the generated moc code
// has to be included here, after the class.
TAVRO_TEST_MAIN(Tst_Two_Sided_Forms)
#include "tst_two_sided_forms.moc"
