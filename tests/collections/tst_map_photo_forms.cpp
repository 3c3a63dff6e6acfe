// The map and photo forms, driven on screen: the first start, every field's
// way to its record slot and back, the picture view and its size caption,
// "&New", the show marks, Find, Enter in the lists, the keys of both key
// tables, the map's capital first letters, the story kept in rich text and
// the printed line width the story wraps at.

#include "test_env.h"
#include "test_files.h"

#include "collections/collection_opener.h"
#include "collections/map.h"
#include "collections/photo.h"
#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "platform/printer_width.h"
#include "shell/print_system.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "store/item_rec.h"
#include "store/kinds.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// Builds the starting point for nearly every record written here: a fresh Item_Rec with the live
// mark set to -1, the value a record in use carries. With the mark at 0 the record box reads
// "Deleted" instead of a position, which new_record and find both check.
Item_Rec live_record()
{
    Item_Rec r;
    r.Live() = -1;
    return r;
}

// Ties the caption a user reads beside an input to the index in Item_Rec::Fields where that
// input's text must be stored, so the tests can find a box by its caption and check the record by
// its slot.
struct Caption_Slot {
    const char *caption;
    int slot;
};
// One slot means different things in the two kinds: slot 7 is the map's Category but the photo's
// Subject, and slot 10 is the map's Caption but the photo's Category. The order matters as well:
// every_field_round_trips types in table order, and its remark about the last box typed into
// relies on a text box, Caption, standing last.
constexpr Caption_Slot k_map_fields[] = {
    {"Reference", 0}, {"Category", 7},  {"Period", 17},    {"Style", 11}, {"Maker", 12},
    {"Size", 9},      {"Location", 15}, {"Condition", 14}, {"Scale", 13}, {"Caption", 10},
};
constexpr Caption_Slot k_photo_fields[] = {
    {"Reference", 0}, {"Subject", 7},   {"Category", 10}, {"Date", 3},
    {"Time", 11},     {"Aperture", 17}, {"Speed", 12},    {"Location", 13},
};

// Every code other than "M" gets the photo table. The span only views the constant arrays above,
// which live as long as the program, so it can be handed back and kept freely.
std::span<const Caption_Slot> fields_of(const QString &code)
{
    if (code == "M")
        return k_map_fields;
    return k_photo_fields;
}

const char *record_file(const QString &code)
{
    return code == "M" ? "Map.zel" : "Photos.zel";
}

// A story the rich-text box cannot show whole: a table.
const QString k_table_story = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\trowd\\trgaph108\\cellx2000\\cellx4000"
    "\\intbl Harbour\\cell Dawn\\cell\\row\\pard Kept as written.\\par}");

} // namespace

// QtTest runs init() and cleanup() around every test function and every data row, so each row
// starts with its own data folder and reset globals. The forms and the store talk through the G_
// globals, which is why tests set up files, handovers and scales before open() and read G_Records
// and G_Cur_Rec after it.
class Tst_Map_Photo_Forms : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // A QPointer turns null by itself when the form is destroyed, whoever destroys it. That lets
    // cleanup() delete it without a check and lets the quit test ask whether the form still
    // exists.
    QPointer<Collection_Form_Base> form;

    QString data_path(const QString &name) const { return G_Data_Dir + name; }

    // Keeps the shown form in the member that the other helpers read, so call it before field(),
    // box() or photo(). A test that opens twice closes and deletes the first form itself, since
    // the member holds just one.
    Collection_Form_Base *open(const QString &code)
    {
        form = Show_Collection_Form(code);
        return form;
    }
    // Gives null when the open form is of the other kind, so call it only in a test or branch that
    // has opened a photo; map() follows the same rule for maps.
    Photo *photo() const { return qobject_cast<Photo *>(form.data()); }
    Map *map() const { return qobject_cast<Map *>(form.data()); }
    // The index of the Text1 box that shows the position, such as "1 of 5", or "Deleted". It comes
    // from the form's kind description, so box() works for both forms.
    int record_box() const { return form->Kind().record_box; }
    QString box() const { return form->Text1_Text(record_box()); }

    // The box or list under or beside the caption the user reads.
    QWidget *field(const QString &caption) const
    {
        ZelLabel *label = nullptr;
        // There is no break, so if two labels carry the same caption the last one found counts. No
        // match leaves the pointer null and field() returns null, which the callers turn into a
        // failed check or pass on.
        for (ZelLabel *l : form->findChildren<ZelLabel *>("ZelLabel1"))
            if (l->Caption() == caption)
                label = l;
        if (!label)
            return nullptr;
        QWidget *best = nullptr;
        int best_distance = 0;
        // Only direct children of the client area are considered, because x() and y() are relative
        // to a widget's parent: the distances to the label mean something only between widgets
        // that share one.
        for (QWidget *w : form->Client()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // A Text1 box counts only if the user could type in it: enabled and able to take
            // focus. Boxes that merely display something are passed over, so a caption never
            // resolves to one of them.
            const bool input =
                (w->objectName() == "Text1" && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) ||
                qobject_cast<ZelCombo *>(w);
            if (!input)
                continue;
            const int dx = w->x() - label->x(), dy = w->y() - label->y();
            // Beside it on its row, or below it in its column.
            const bool beside = dx > 0 && qAbs(dy) <= 8;
            // The 8 unit slack absorbs small differences in alignment between a label and its box,
            // and the limit of 50 keeps the search from reaching boxes further down the same
            // column.
            const bool below = qAbs(dx) <= 8 && dy > 0 && dy < 50;
            if (!beside && !below)
                continue;
            // The smallest dx + dy wins and a tie keeps the first found. With one box at dx 100,
            // dy 0 (score 100) and another at dx 0, dy 20 (score 20), the one below is taken.
            if (!best || dx + dy < best_distance) {
                best = w;
                best_distance = dx + dy;
            }
        }
        return best;
    }
    // Reads a list through its own Text() and a box through the form by its "Index" property, so a
    // box is looked up by the same number the form uses for it.
    QString shown(QWidget *w) const
    {
        if (auto *c = qobject_cast<ZelCombo *>(w))
            return c->Text();
        return form->Text1_Text(w->property("Index").toInt());
    }
    // A list gets its text set directly. A box is driven like a user would: focus, select all,
    // delete, then type. The separate Delete is what empties the box when the new text is empty,
    // as keyClicks then sends nothing.
    void enter(QWidget *w, const QString &text)
    {
        if (auto *c = qobject_cast<ZelCombo *>(w)) {
            c->Set_Text(text);
            return;
        }
        auto *l = qobject_cast<QLineEdit *>(w);
        // In a helper, QVERIFY records the failure and returns from enter() alone; the calling
        // test carries on with its next line.
        QVERIFY(l);
        l->setFocus(Qt::MouseFocusReason);
        l->selectAll();
        QTest::keyClick(l, Qt::Key_Delete);
        QTest::keyClicks(l, text);
    }
    // What the file holds, the array on hand left as it was.
    int records_in_file(const QString &code) const
    {
        // Load_Records fills the global array and its last index, so both are put aside here and
        // put back below. Without that, counting the file would replace the records the open form
        // is working on.
        const QList<Item_Rec> keep = G_Records;
        const int keep_last = G_Rec_Last;
        // Load_Records gives the index of the last record, hence the + 1: a file of five records
        // returns 4 and counts as 5.
        const int count = Load_Records(data_path(record_file(code))) + 1;
        G_Records = keep;
        G_Rec_Last = keep_last;
        return count;
    }
    void write_records(const QString &code, int count)
    {
        QList<Item_Rec> recs;
        for (int i = 0; i < count; ++i) {
            Item_Rec r = live_record();
            // Names the record in the slot its kind shows as title, Caption for a map and Subject
            // for a photo. The number is padded to two digits, so record 7 becomes "R07"; with up
            // to a hundred records the names also sort in the order they were written.
            r.Fields[size_t(code == "M" ? 10 : 7)] =
                QStringLiteral("R%1").arg(i, 2, 10, QChar('0'));
            recs << r;
        }
        Write_Records(data_path(record_file(code)), recs);
    }

private Q_SLOTS:
    void init()
    {
        // The reset comes first, so that the folders set below are what the test runs with and no
        // record, handover or answer is left from the test before.
        Reset_Globals();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // The closing slash is required: data_path() and the picture paths join folder and file
        // name with nothing between them.
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        // Pictures are kept in one folder per kind, named by the same code that open() takes.
        // Write_Picture and the tests expect these folders to be there.
        QDir().mkpath(G_Pic_Dir + "M");
        QDir().mkpath(G_Pic_Dir + "P");
    }
    void cleanup()
    {
        // A form still here may ask something while closing, so two answers are queued before
        // close(). Msg_Script is reset only after the form is gone, otherwise unused answers would
        // serve the next test's messages.
        if (form) {
            Msg_Script::Queue({"4", "4"});
            form->close();
        }
        delete form;
        Msg_Script::Reset();
        QLocale::setDefault(QLocale::c());
    }

    // Supplies the rows for the tests that hold for either form. QtTest looks for a function named
    // after the test plus "_data", so each of those tests has a one-line function that passes on
    // to this one.
    void both_kinds_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("map") << "M";
        QTest::newRow("photo") << "P";
    }

    void first_start_writes_the_blank_record_data() { both_kinds_data(); }
    void first_start_writes_the_blank_record()
    {
        QFETCH(QString, code);
        QVERIFY(open(code));
        QCOMPARE(form->objectName(), QString(code == "M" ? "Map" : "Photo"));
        QCOMPARE(G_Return_Kind, code);
        Item_Rec blank = live_record();
        blank.Show_Mark() = 0;
        blank.Fields[size_t(code == "M" ? 10 : 7)] = "Blank Record";
        if (code == "P")
            blank.Memo_Color() = 0xF8FFFF;
        // Compares the whole file byte for byte with one record, so an extra record, a stray field
        // or a different mark in the file fails here, not only a wrong title.
        QCOMPARE(Read_File(data_path(record_file(code))), Item_To_Bytes(blank));
        QCOMPARE(G_Rec_Last, 0);
        QCOMPARE(shown(field(code == "M" ? "Caption" : "Subject")), QString("Blank Record"));
        QCOMPARE(box(), QString("1 of 1"));
        if (code == "P") {
            // The stored colour keeps red in its lowest byte: 0xF8FFFF is red FF, green FF and
            // blue F8, which is QColor(255, 255, 248).
            QCOMPARE(photo()->RText1()->BackColor(), QColor(255, 255, 248));
            QCOMPARE(G_Sel_Last, 0);
            // The story wraps where the printed line will.
            RichTextBox probe;
            // Printer_Width also sets the right margin of the box it is given, so a separate probe
            // box is measured; passing the form's own box would make the check true by itself.
            QCOMPARE(photo()->RText1()->RightMargin(), Printer_Width(&probe));
            QVERIFY(form->MBX1(10)->isHidden());
        } else {
            QCOMPARE(form->Combo(4)->ShowItems(), 7);
            QVERIFY(!form->MBX1(10)->isHidden());
        }
        // A first start must pass in silence: creating the file is no reason for a message.
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    // Storing an untouched screen changes no byte (an unedited story holding a
    // table included); every typed field lands in its slot and every slot
    // the form does not show stays as it was; the values come back.
    void every_field_round_trips_data() { both_kinds_data(); }
    void every_field_round_trips()
    {
        QFETCH(QString, code);
        Item_Rec full;
        // Every slot gets its own text, so a value stored in the wrong slot shows up, and the
        // accented letter checks that characters beyond ASCII survive the file and the screen.
        for (int i = 0; i < 51; ++i)
            full.Fields[size_t(i)] = QStringLiteral("slot %1 \u00e9").arg(i);
        full.Fields[5] = k_table_story;
        // No such file exists in the picture folder. The name must still be stored unchanged, so a
        // missing picture does not cost the record its link.
        full.Fields[8] = "no such picture.jpg";
        for (int i = 0; i < 6; ++i)
            full.Amounts[size_t(i)] = 10000 * (i + 1) + 7;
        // A fraction of .25 is exact in binary, so these values can be compared byte for byte with
        // no rounding in the way.
        for (int i = 0; i < 10; ++i)
            full.Dates[size_t(i)] = 36000.25 + i;
        for (int i = 0; i < 6; ++i)
            full.Numbers[size_t(i)] = -5 - i;
        // Replaces the -10 the loop has just put in the last number, so that this one holds a
        // colour-like positive value.
        full.Numbers[5] = 0xC0E0FF;
        for (int i = 0; i < 8; ++i)
            full.Flags[size_t(i)] = qint16(i == 1 ? -1 : i % 2); // as a save writes them
        Write_Records(data_path(record_file(code)), {full});
        QVERIFY(open(code));

        // Stores the screen without any edit and compares all bytes. The table in the story is
        // what makes this strict: the box cannot show it whole, so a story rewritten from the box
        // would differ from the record.
        QVERIFY(form->Save_Record(0));
        QCOMPARE(Item_To_Bytes(G_Records[0]), Item_To_Bytes(full));

        // Starts from the full record and changes only the slots typed into, so the later
        // comparison also proves that all slots the form does not show were left alone.
        Item_Rec expected = full;
        int n = 0;
        for (const Caption_Slot &f : fields_of(code)) {
            QWidget *w = field(f.caption);
            QVERIFY2(w, f.caption);
            // Numbered from 1 in table order, so on the map Reference gets "typed 1" and Caption
            // "typed 10". As no two fields share a text, swapped slots are noticed.
            const QString typed = QStringLiteral("typed %1").arg(++n);
            enter(w, typed);
            expected.Fields[size_t(f.slot)] = typed;
        }
        QVERIFY(form->Save_Record(0));
        // The map's boxes give their first letter a capital when left; these
        // texts start with a small one only in the last box typed into.
        if (code == "M")
            for (const Caption_Slot &f : fields_of(code))
                if (!qobject_cast<ZelCombo *>(field(f.caption)))
                    expected.Fields[size_t(f.slot)] = G_Records[0].Fields[size_t(f.slot)];
        QCOMPARE(Item_To_Bytes(G_Records[0]), Item_To_Bytes(expected));

        // The screen is emptied first; otherwise the texts just typed would still stand there and
        // the check below would pass without Get_Record doing anything.
        form->Clear_Record();
        form->Get_Record(0);
        for (const Caption_Slot &f : fields_of(code))
            QCOMPARE(shown(field(f.caption)), expected.Fields[size_t(f.slot)]);
    }

    // A story typed on screen is stored as rich text with its back colour.
    void an_edited_story_is_stored()
    {
        Item_Rec r = live_record();
        r.Fields[5] = k_table_story;
        r.Memo_Color() = 0xF8FFFF;
        Write_Records(data_path("Photos.zel"), {r});
        QVERIFY(open("P"));
        RichTextBox *story = photo()->RText1();
        story->setFocus(Qt::MouseFocusReason);
        // The cursor goes to the end so that the typed words follow the story instead of landing
        // inside the table.
        story->moveCursor(QTextCursor::End);
        QTest::keyClicks(story, " Added.");
        story->setBackColor(QColor(255, 0, 0));
        QVERIFY(form->Save_Record(0));
        QVERIFY(G_Records[0].Fields[5].startsWith("{\\rtf"));
        QVERIFY(G_Records[0].Fields[5].contains("Added."));
        // Pure red, QColor(255, 0, 0), is stored as 0x0000FF because the record keeps red in the
        // lowest byte.
        QCOMPARE(G_Records[0].Memo_Color(), qint32(0x0000FF));
    }

    // "Print Picture Only" hands the album picture's full path over; a record
    // without a picture is refused with a message. It stays disabled while no
    // print form is registered.
    void print_picture_only()
    {
        Item_Rec r = live_record();
        r.Fields[8] = "harbour.png";
        Write_Records(data_path("Photos.zel"), {r, live_record()});
        QVERIFY(open("P"));
        QVERIFY(!form->Menu_Item("mnu_PrintPic")->isEnabled());
        form->close();
        // The menu entry's state is checked on a newly opened form, so the first one is removed
        // before the handover is registered and the form opened again.
        delete form;

        QStringList handed;
        G_Handovers.photo_print = [&](QWidget *) { handed << G_Print_Pic; };
        QVERIFY(open("P"));
        QAction *print = form->Menu_Item("mnu_PrintPic");
        QVERIFY(print->isEnabled());
        // Finds which of the two records carries the picture instead of counting on the order they
        // have after loading; 1 - pictured is then the other one.
        const int pictured = G_Records[0].Fields[8].isEmpty() ? 1 : 0;
        G_Cur_Rec = pictured;
        form->Get_Record(G_Cur_Rec);
        print->trigger();
        Msg_Script::Queue({});
        G_Cur_Rec = 1 - pictured;
        form->Get_Record(G_Cur_Rec);
        print->trigger();
        // The entry was triggered twice but handed over once: the record without a picture gave
        // the message and never reached the print handover.
        QCOMPARE(handed, QStringList{G_Pic_Dir + "P/harbour.png"});
        QCOMPARE(Asked_Texts(), QStringList{"Cannot Print - No Picture Loaded"});
    }

    // A picture name of blanks is no picture: the empty view at 4000 by 4000
    // scaled twips, and no View Map; a picture shows at its start size.
    void blank_picture_name_shows_the_empty_view_data() { both_kinds_data(); }
    void blank_picture_name_shows_the_empty_view()
    {
        QFETCH(QString, code);
        G_Scale_X = 1.25;
        G_Scale_Y = 1.1;
        // With a viewer registered, the state of View Map depends on the record alone, which is
        // what the checks below need.
        G_Handovers.map_view = [](QWidget *) {};
        Write_Picture(G_Pic_Dir + code + "/a.png", QSize(200, 100));
        Item_Rec blank = live_record();
        blank.Fields[8] = "   ";
        Item_Rec pictured = live_record();
        pictured.Fields[8] = "a.png";
        Write_Records(data_path(record_file(code)), {blank, pictured});
        QVERIFY(open(code));
        ZELZoom *view = form->My_Zoom(1);
        form->Get_Record(0);
        QCOMPARE(view->Picture(), QString());
        // 4000 twips times the scales set above: 4000 x 1.25 = 5000 wide and 4000 x 1.1 = 4400
        // high.
        QCOMPARE(view->Start_SizeX(), qint16(5000));
        QCOMPARE(view->Start_SizeY(), qint16(4400));
        if (code == "M")
            QVERIFY(map()->MBX3()->Disabled());
        form->Get_Record(1);
        QCOMPARE(view->Picture(), G_Pic_Dir + code + "/a.png");
        // The start size differs by kind. With the same scales a map opens at 11250 by 9900 and a
        // photo at 10000 by 8800, all within the qint16 the view uses.
        const int large = code == "M" ? 9000 : 8000;
        QCOMPARE(view->Start_SizeX(), qint16(large * 1.25));
        QCOMPARE(view->Start_SizeY(), qint16(large * 1.1));
        if (code == "M")
            QVERIFY(!map()->MBX3()->Disabled());
    }

    // View Map stays disabled while no viewer is registered, whatever the
    // record; with one it opens on the record, or says there is no picture.
    void view_map_hands_over_the_record()
    {
        Write_Picture(G_Pic_Dir + "M/a.png");
        Item_Rec none = live_record();
        none.Fields[10] = "A";
        Item_Rec pictured = live_record();
        pictured.Fields[10] = "B";
        pictured.Fields[8] = "a.png";
        Write_Records(data_path("Map.zel"), {none, pictured});
        QVERIFY(open("M"));
        // Moves from the record without a picture to the one with it. The button must stay
        // disabled even there, since no viewer is registered yet.
        map()->DMBX1_MouseUp(6);
        QVERIFY(map()->MBX3()->Disabled());
        form->close();
        delete form;

        QStringList viewed;
        G_Handovers.map_view = [&](QWidget *) { viewed << G_Records[G_Cur_Rec].Fields[8]; };
        QVERIFY(open("M"));
        Msg_Script::Queue({"4"});
        // Calls the handler directly, on the record without a picture, to reach the message; the
        // real mouse press is used further down, once the button is enabled.
        map()->MBX3_MouseDown();
        QCOMPARE(Asked_Texts(), QStringList{"No Picture Available"});
        map()->DMBX1_MouseUp(6);
        QVERIFY(!map()->MBX3()->Disabled());
        QTest::mousePress(map()->MBX3(), Qt::LeftButton);
        QCOMPARE(viewed, QStringList{"a.png"}); // on the press
        QTest::mouseRelease(map()->MBX3(), Qt::LeftButton);
        // The viewer opens on the press, and the release that follows must not open it a second
        // time.
        QCOMPARE(viewed.size(), 1);
    }

    // Pictures > Add Picture on a record without one: "&View Map" is enabled
    // at once and opens on the picture just added.
    void view_map_follows_an_added_picture()
    {
        Write_Picture(G_Pic_Dir + "M/new.png");
        Item_Rec none = live_record();
        none.Fields[10] = "A";
        Write_Records(data_path("Map.zel"), {none});
        QStringList viewed;
        G_Handovers.map_view = [&](QWidget *) { viewed << G_Records[G_Cur_Rec].Fields[8]; };
        // Stands in for the picture chooser: it leaves the chosen file name in G_Answer, where the
        // form picks it up after the call returns.
        G_Handovers.picture_chooser = [](QWidget *) { G_Answer = QStringLiteral("new.png"); };
        QVERIFY(open("M"));
        QVERIFY(map()->MBX3()->Disabled());
        QAction *add = form->Menu_Item(QStringLiteral("frontA"));
        QVERIFY(add && add->isEnabled());
        add->trigger();
        QCOMPARE(G_Records[G_Cur_Rec].Fields[8], QStringLiteral("new.png"));
        QVERIFY(!map()->MBX3()->Disabled());
        QTest::mousePress(map()->MBX3(), Qt::LeftButton);
        QTest::mouseRelease(map()->MBX3(), Qt::LeftButton);
        QCOMPARE(viewed, QStringList{"new.png"});
    }

    // The size caption: the picture's own pixels, and its colours by scheme.
    void dimensions_caption_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<quint32>("fore");
        QTest::addColumn<quint32>("shadow");
        // The colours have red in the lowest byte, so 0x0000FF is red and not blue, as the row's
        // name says.
        QTest::newRow("scheme 4: red on white") << 4 << quint32(0x0000FF) << quint32(0xFFFFFF);
        QTest::newRow("scheme 2: white on black") << 2 << quint32(0xFFFFFF) << quint32(0);
        QTest::newRow("scheme 23: white on black") << 23 << quint32(0xFFFFFF) << quint32(0);
    }
    void dimensions_caption()
    {
        QFETCH(int, scheme);
        QFETCH(quint32, fore);
        QFETCH(quint32, shadow);
        // Set before the form opens, because the caption's colours are expected to be right as
        // soon as it is on screen.
        settings::setValue("init", "schema", QString::number(scheme));
        Write_Picture(G_Pic_Dir + "P/big.png", QSize(1024, 768));
        Item_Rec r = live_record();
        r.Fields[8] = "big.png";
        Write_Records(data_path("Photos.zel"), {r});
        QVERIFY(open("P"));
        QCOMPARE(photo()->UCD()->Caption(), QString("Picture Dimensions : 1024 x 768 Pixel"));
        QCOMPARE(photo()->UCD()->ForeColor(), fore);
        QCOMPARE(photo()->UCD()->ShadowColor(), shadow);
    }

    // "&New" on five records: the sixth, every list at "None", the focus in
    // Reference; the photo's Subject reads "None" and its story starts in
    // the label font, bold and centred. The record on show keeps its state.
    void new_record_data() { both_kinds_data(); }
    void new_record()
    {
        QFETCH(QString, code);
        G_Label_Font = "DejaVu Serif";
        G_Label_Size = 14;
        write_records(code, 5);
        QVERIFY(open(code));
        // Focus is only reliable in an active window, and this test later checks that it has moved
        // to Reference.
        QVERIFY(QTest::qWaitForWindowActive(form));
        // Record 0 is made a deleted one and shown, so that the check after "&New" can tell
        // whether leaving it turned it live again.
        G_Records[0].Live() = 0;
        form->Get_Record(0);
        QCOMPARE(box(), QString("Deleted"));
        form->DMBX1_MouseUp(2);
        // G_Rec_Last and G_Cur_Rec count from 0, the box from 1: five records end at index 4, the
        // new one is index 5, and the user reads "6 of 6".
        QCOMPARE(G_Rec_Last, 5);
        QCOMPARE(G_Cur_Rec, 5);
        QCOMPARE(box(), QString("6 of 6"));
        QCOMPARE(G_Records[0].Live(), qint16(0));
        QCOMPARE(G_Records[5].Live(), qint16(-1));
        for (const Caption_Slot &f : fields_of(code)) {
            QWidget *w = field(f.caption);
            // Lists start at "None" and so does the photo's Subject, though it is a box; all other
            // boxes start empty. Both the screen and the record are checked, so the default has to
            // be stored and not just shown.
            const bool none = qobject_cast<ZelCombo *>(w) || QString(f.caption) == "Subject";
            QCOMPARE(shown(w), none ? QString("None") : QString());
            QCOMPARE(G_Records[5].Fields[size_t(f.slot)], none ? QString("None") : QString());
        }
        QCOMPARE(form->focusWidget(), field("Reference"));
        if (code == "P") {
            RichTextBox *story = photo()->RText1();
            QCOMPARE(story->Text(), QString());
            QCOMPARE(G_Records[5].Memo_Color(), qint32(0xF8FFFF));
            QCOMPARE(story->SelFontName().value_or(""), QString("DejaVu Serif"));
            QCOMPARE(story->SelFontSize().value_or(0), 14.0);
            QCOMPARE(story->SelBold().value_or(false), true);
            QCOMPARE(story->SelAlignment().value_or(-1), int(RichTextBox::rtfCenter));
        }
    }

    // F5 twice gives the mark back; F6 clears every mark, deleted records'
    // too; both keep what was typed.
    void show_marks_data() { both_kinds_data(); }
    void show_marks()
    {
        QFETCH(QString, code);
        write_records(code, 3);
        QVERIFY(open(code));
        QWidget *ref = field("Reference");
        enter(ref, "Typed");
        // Form_KeyDown takes the key's code, 116 for F5 and 117 for F6. Text is typed first
        // because marking must also store the screen before the record is shown again.
        form->Form_KeyDown(116, 0);
        QCOMPARE(box(), QString("1 of 3  (Show)"));
        QCOMPARE(G_Records[0].Fields[0], QString("Typed"));
        form->Form_KeyDown(116, 0);
        QCOMPARE(box(), QString("1 of 3"));
        // Sets marks straight in memory, one on a live record and one on a deleted record, so F6
        // has to walk the whole array and not just the records the user can step through.
        G_Records[2].Live() = 0;
        G_Records[2].Show_Mark() = -1;
        G_Records[0].Show_Mark() = -1;
        form->Form_KeyDown(117, 0);
        for (const Item_Rec &r : std::as_const(G_Records))
            QCOMPARE(r.Flags[2], qint16(0));
        QCOMPARE(box(), QString("1 of 3"));
    }

    // Find lists deleted records too; the row of record 7 shows record 7 and
    // a click past the rows ("-1") shows record 0.
    void find_data() { both_kinds_data(); }
    void find()
    {
        QFETCH(QString, code);
        write_records(code, 10);
        QVERIFY(open(code));
        G_Records[7].Live() = 0;
        QString answer;
        QStringList columns;
        // Plays the picker: it notes the six column headings, which count from 1, and replies in
        // G_Answer with the number the test has set.
        G_Handovers.record_picker = [&](QWidget *) {
            columns.clear();
            for (int j = 1; j <= 6; ++j)
                columns << G_Col_Head[size_t(j)];
            G_Answer = answer;
        };
        answer = "7";
        form->DMBX1_MouseUp(7);
        // Row 7 belongs to record 7 although that record is deleted. Column 1 holds its title and
        // column 6 its record number as text, so leaving deleted records out would shift the rows
        // and fail here.
        QCOMPARE(G_Table(7, 1), QString("R07"));
        QCOMPARE(G_Table(7, 6), QString("7"));
        QCOMPARE(G_Cur_Rec, 7);
        QCOMPARE(box(), QString("Deleted"));
        if (code == "M")
            QCOMPARE(columns,
                     (QStringList{"Caption", "Reference", "Category", "Style", "Size", ""}));
        else
            QCOMPARE(columns, (QStringList{"Subject", "Date", "Time", "Category", "", ""}));
        answer = "-1";
        form->DMBX1_MouseUp(7);
        QCOMPARE(G_Cur_Rec, 0);
        QCOMPARE(box(), QString("1 of 10"));
    }

    // Enter in a list opens its editor on the list's file with its heading,
    // after storing what was typed; the list then offers the edited entries.
    void enter_in_a_list_opens_its_editor_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("combo");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("word");
        QTest::newRow("map period") << "M" << 2 << "MPer.zel"
                                    << "Currently Defined Periods"
                                    << "Period";
        QTest::newRow("photo speed") << "P" << 3 << "PSpeed.zel"
                                     << "Currently Defined Shutter Speeds"
                                     << "Shutter Speed";
    }
    void enter_in_a_list_opens_its_editor()
    {
        QFETCH(QString, code);
        QFETCH(int, combo);
        QFETCH(QString, file);
        QFETCH(QString, heading);
        QFETCH(QString, word);
        write_records(code, 2);
        QVERIFY(open(code));
        QVERIFY(QTest::qWaitForWindowActive(form));
        QStringList seen;
        // Notes what it is given, and also reads Reference from the record at that moment: "Before
        // Enter" there proves the screen was stored before the editor opened. It then rewrites the
        // list's file, as a user's edit would.
        G_Handovers.pick_list_editor = [&](QWidget *, const QString &path, const QString &h,
                                           const QString &w) {
            seen << path << h << w << G_Records[0].Fields[0];
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Edited\r\n");
        };
        enter(field("Reference"), "Before Enter");
        ZelCombo *list = form->Combo(combo);
        list->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(seen, (QStringList{data_path(file), heading, word, "Before Enter"}));
        QCOMPARE(shown(field("Reference")), QString("Before Enter"));
        QStringList entries;
        // List entries count from 1 up to and including ListItems().
        for (int i = 1; i <= list->ListItems(); ++i)
            entries << list->Item(i);
        QVERIFY(entries.contains("Edited"));
        if (code == "P") {
            QCOMPARE(list->ShowItems(), 10);
            QCOMPARE(list->Align(), 2);
        }
    }

    // "Pcat.zel" and "PCat.zel" are one file: a list written either way is
    // the category list.
    void the_category_list_whatever_its_case()
    {
        QFile f(data_path("Pcat.zel"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Landscape\r\nPortrait\r\n");
        f.close();
        QVERIFY(open("P"));
        QStringList entries;
        for (int i = 1; i <= form->Combo(1)->ListItems(); ++i)
            entries << form->Combo(1)->Item(i);
        QVERIFY(entries.contains("Portrait"));
        // The path must come back in the spelling found on disk. On a file system that tells upper
        // from lower case, using "PCat.zel" would start a second, empty list next to this one.
        QCOMPARE(form->Pick_List_File(1), data_path("Pcat.zel"));
    }

    // Entering a photo box selects its whole text, so typing replaces it.
    void photo_boxes_select_their_text()
    {
        write_records("P", 1);
        QVERIFY(open("P"));
        QVERIFY(QTest::qWaitForWindowActive(form));
        // The focus is placed elsewhere first, so that the Subject box really gains it in the next
        // step; the selection is made on entering.
        field("Reference")->setFocus(Qt::MouseFocusReason);
        auto *subject = qobject_cast<QLineEdit *>(field("Subject"));
        subject->setFocus(Qt::TabFocusReason);
        QCOMPARE(subject->selectedText(), QString("R00"));
        QTest::keyClicks(subject, "Dawn");
        QCOMPARE(subject->text(), QString("Dawn"));
    }

    // Leaving a map box: a capital first letter unless a blank comes first.
    void map_boxes_take_a_capital_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("leading blank") << " abc"
                                       << " abc";
        QTest::newRow("small first") << "abc"
                                     << "Abc";
        QTest::newRow("rest keeps its case") << "aBC"
                                             << "ABC";
        QTest::newRow("blanks alone") << "   "
                                      << "   ";
    }
    void map_boxes_take_a_capital()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        // No file was written, so the form opens on its blank record and both boxes are filled by
        // the test itself.
        QVERIFY(open("M"));
        QVERIFY(QTest::qWaitForWindowActive(form));
        for (const char *caption : {"Maker", "Caption"}) {
            enter(field(caption), typed);
            // The capital is given when the box is left, so the focus has to move on before the
            // text is read.
            field("Reference")->setFocus(Qt::TabFocusReason);
            QCOMPARE(shown(field(caption)), left);
        }
    }

    // Every key of each form's table reaches its action, whether or not its
    // button is enabled; the photo's Ctrl+A is no key of its table.
    void every_key_reaches_its_action_data() { both_kinds_data(); }
    void every_key_reaches_its_action()
    {
        QFETCH(QString, code);
        QStringList done;
        // Each handover adds a line to the same list instead of opening a window, so one
        // comparison checks which actions ran, in what order and with which page, kind or text.
        G_Handovers.help = [&](QWidget *) { done << QStringLiteral("help %1").arg(G_Help_Topic); };
        G_Handovers.keys = [&](QWidget *) { done << QStringLiteral("keys %1").arg(G_Keys_Page); };
        G_Handovers.details.insert("Comment", [&](QWidget *) { done << "details " + G_Kind; });
        G_Handovers.accounts = [&](QWidget *) { done << "accounts"; };
        G_Handovers.map_view = [&](QWidget *) { done << "map view"; };
        G_Handovers.record_editor = [&](QWidget *) {
            done << "editor " + QString::number(G_Edit_Source) + " " + G_Edit_Title + " " +
                        G_Edit_Text;
        };
        G_Handovers.record_picker = [&](QWidget *) { done << "find"; };
        G_Handovers.pick_list_editor = [&](QWidget *, const QString &, const QString &h,
                                           const QString &) { done << h; };
        write_records(code, 4);
        QVERIFY(open(code));
        QVERIFY(QTest::qWaitForWindowActive(form));
        // Filled in memory after opening: the picture name gives View Map something to show and
        // the story gives the editor its text. No picture file is needed, as the viewer is only a
        // note in the list.
        G_Records[0].Fields[8] = "map.png";
        G_Records[0].Fields[5] = "story";
        QWidget *ref = field("Reference");
        ref->setFocus(Qt::MouseFocusReason);
        // Keys go to the Reference box and not to the form, so the test also covers that a box
        // with the focus lets the form have them.
        auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(ref, k, m);
        };

        key(Qt::Key_F1);
        key(Qt::Key_F4);
        key(Qt::Key_T, Qt::ControlModifier);
        const QString page = code == "M" ? "keys 25" : "keys 33";
        QCOMPARE(done, (QStringList{"help 30", page, "accounts"}));
        done.clear();
        // The same three keys go to both forms. The map answers with its details and the map view,
        // the photo only with the story's editor, so a key missing from a table must do nothing.
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_V, Qt::ControlModifier);
        key(Qt::Key_F12);
        if (code == "M")
            QCOMPARE(done, (QStringList{"details M", "map view"}));
        else
            QCOMPARE(done, (QStringList{"editor 2 The Photo Vantrel's Story story"}));
        done.clear();

        // The list codes, as Enter in each list hands them on.
        for (int tag = 301; tag <= (code == "M" ? 305 : 304); ++tag)
            form->Form_KeyDown(tag, 0);
        if (code == "M")
            QCOMPARE(done, (QStringList{"Currently Defined Categories", "Currently Defined Periods",
                                        "Currently Defined Styles", "Currently Defined Locations",
                                        "Currently Defined Conditions"}));
        else
            QCOMPARE(done, (QStringList{
                               "Currently Defined Categories", "Currently Defined Lens Apertures",
                               "Currently Defined Shutter Speeds", "Currently Defined Locations"}));
        done.clear();

        // Up and Down move the focus back and on.
        key(Qt::Key_Down);
        // Waits for the focus to move, since the change may come only after events have been
        // handled.
        QTRY_VERIFY(form->focusWidget() != ref);
        key(Qt::Key_Up);
        QTRY_COMPARE(form->focusWidget(), ref);

        // The record buttons: moves, new, find, delete, save all, quit.
        key(Qt::Key_Up, Qt::ControlModifier);
        // Of records 0 to 3 the first is on show. Ctrl+Up goes to 3, Ctrl+Right runs past the end
        // to 0, Ctrl+Left runs back past the start to 3, and Ctrl+Down ends at 0.
        QCOMPARE(G_Cur_Rec, 3);
        key(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(G_Cur_Rec, 0);
        key(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(G_Cur_Rec, 3);
        key(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(G_Cur_Rec, 0);
        key(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(done, QStringList{"find"});
        Msg_Script::Queue({"3"});
        key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(Asked_Texts(), QStringList{"Are you certain you wish to delete this record ?"});
        key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(G_Rec_Last, 4);
        Msg_Script::Queue({"4"});
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Asked_Texts().last(), QString("All Records Saved"));
        // The four records written at the start plus the one from Ctrl+N. The count is read from
        // the file, so saving all is checked on disk and not just by its message.
        QCOMPARE(records_in_file(code), 5);
        QTest::keyClick(form->focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        // Quitting may hide the form or destroy it, so the pointer is tested before the form is
        // asked anything.
        QTRY_VERIFY(!form || !form->isVisible());
        QCOMPARE(G_Kind, QString("MAIN"));
    }

    // A close by the window manager writes the file as "&Quit" does; the
    // album's records go with its form.
    void a_window_close_saves_data() { both_kinds_data(); }
    void a_window_close_saves()
    {
        QFETCH(QString, code);
        write_records(code, 2);
        QVERIFY(open(code));
        enter(field("Reference"), "Closed");
        QVERIFY(form->close());
        QCOMPARE(records_in_file(code), 2);
        QVERIFY(Read_File(data_path(record_file(code))).contains("Closed"));
        // Holds in both directions: the photo's records must be gone after the close and the map's
        // must still be in memory.
        QCOMPARE(G_Records.isEmpty(), code == "P");
    }

    // The expected widths for 12000 and 8880 are each 2880 less: 9120 and 6000. For 8000 that
    // would leave 5120, below 6000, and 9024 is expected instead. The last check asks the same
    // lower limit of the real printer width.
    void printed_line_width()
    {
        QCOMPARE(Printer_Line_Width(12000), 9120);
        QCOMPARE(Printer_Line_Width(8000), 9024);
        QCOMPARE(Printer_Line_Width(8880), 6000);
        RichTextBox box;
        const int width = Printer_Width(&box);
        QCOMPARE(box.RightMargin(), width);
        QVERIFY(width >= 6000);
    }

    // Both forms dressed, with a record and its picture, for a person to
    // look at; the record's texts and picture are where the user reads them.
    void renderings_data() { both_kinds_data(); }
    void renderings()
    {
        QFETCH(QString, code);
        const bool is_map = code == "M";
        settings::setValue("init", "schema", "19");
        QImage pic(is_map ? QSize(900, 640) : QSize(800, 600), QImage::Format_RGB32);
        // One flat ground colour per kind; the search for the picture in the finished rendering
        // looks for exactly this colour, so it must match the one named near the end of the test.
        pic.fill(is_map ? QColor(236, 226, 196) : QColor(120, 170, 220));
        {
            // The inner block ends the painter before the image is saved; an image should not be
            // used elsewhere while a painter is still active on it.
            QPainter p(&pic);
            p.setRenderHint(QPainter::Antialiasing);
            if (is_map) {
                p.setPen(QPen(QColor(70, 110, 160), 6));
                p.setBrush(QColor(150, 190, 120));
                p.drawEllipse(QRect(120, 100, 420, 300));
                p.drawEllipse(QRect(500, 300, 260, 220));
                p.setPen(QPen(QColor(120, 80, 40), 2, Qt::DashLine));
                for (int x = 0; x < 900; x += 90)
                    p.drawLine(x, 0, x, 640);
            } else {
                p.setBrush(QColor(250, 210, 90));
                p.setPen(Qt::NoPen);
                p.drawEllipse(QRect(560, 60, 140, 140));
                p.setBrush(QColor(60, 110, 70));
                p.drawPolygon(QPolygon({QPoint(0, 600), QPoint(260, 250), QPoint(520, 600)}));
                p.drawPolygon(QPolygon({QPoint(300, 600), QPoint(560, 300), QPoint(800, 600)}));
            }
        }
        // PNG keeps colours exactly, which the later comparison by equal colour depends on.
        QVERIFY(pic.save(G_Pic_Dir + code + (is_map ? "/coast.png" : "/hills.png")));
        Item_Rec r = live_record();
        if (is_map) {
            r.Fields[0] = "MAP-1788-07";
            r.Fields[7] = "Coastal Chart";
            r.Fields[17] = "18th Century";
            r.Fields[11] = "Engraved";
            r.Fields[12] = "J. Harrow";
            r.Fields[9] = "60 x 43 cm";
            r.Fields[15] = "Drawer 2";
            r.Fields[14] = "Fine";
            r.Fields[13] = "1 : 250 000";
            r.Fields[10] = "The Western Approaches";
            r.Fields[8] = "coast.png";
        } else {
            r.Fields[0] = "P-2003-114";
            r.Fields[7] = "Evening Over The Hills";
            r.Fields[10] = "Landscape";
            r.Fields[3] = "14 June 2003";
            r.Fields[11] = "20:45";
            r.Fields[17] = "f/8";
            r.Fields[12] = "1/125";
            r.Fields[13] = "Lake District";
            r.Fields[5] = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Serif;}}\\qc\\b\\f0\\fs24 "
                          "A still evening after rain; the light came through for a minute.\\par}";
            r.Memo_Color() = 0xF8FFFF;
            r.Fields[8] = "hills.png";
        }
        Write_Records(data_path(record_file(code)), {r});
        QVERIFY(open(code));
        form->resize(1280, 960);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QImage shot = form->grab().toImage();
        QVERIFY(
            shot.save(Test_Env::renderings_dir() + (is_map ? "/map_form.png" : "/photo_form.png")));
        QCOMPARE(shown(field(is_map ? "Caption" : "Subject")), r.Fields[size_t(is_map ? 10 : 7)]);
        QCOMPARE(box(), QString("1 of 1"));
        ZELZoom *view = form->My_Zoom(1);
        QVERIFY(view->isVisible());
        // The picture's own colour shows inside the view.
        const QRect in_view(view->mapTo(form, QPoint(0, 0)), view->size());
        // Looks at every fourth pixel in both directions within the view's place on the form and
        // counts exact matches. More than 20 are asked for, so a few chance hits elsewhere in the
        // frame do not count as a visible picture.
        const QColor ground = is_map ? QColor(236, 226, 196) : QColor(120, 170, 220);
        int matches = 0;
        for (int y = in_view.top(); y < in_view.bottom(); y += 4)
            for (int x = in_view.left(); x < in_view.right(); x += 4)
                if (QColor(shot.pixel(x, y)) == ground)
                    ++matches;
        QVERIFY2(matches > 20, qPrintable(QString::number(matches)));
        if (!is_map)
            QVERIFY(photo()->RText1()->Text().contains("still evening"));
    }
};

// The class with Q_OBJECT is defined in this .cpp and not in a header, so its moc output has to be
// included here, after the class.
TAVRO_TEST_MAIN(Tst_Map_Photo_Forms)
#include "tst_map_photo_forms.moc"
