// The item details form: its tabs by kind, what it stores back, and F12's
// hand-over to the editor.

#include "test_env.h"

#include "controls/zel_button.h"
#include "details/comment.h"
#include "dressing/messages.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextCursor>

#include <memory>

namespace {

// The form's rendering, kept for a person to look at.
void save_rendering(QWidget *form, const QString &name)
{
    // Saving a picture does not create folders, so the path is made first.
    QDir().mkpath(Test_Env::renderings_dir());
    // A failed QVERIFY leaves this helper only; the calling test is marked as failed but runs on.
    QVERIFY(form->grab().save(Test_Env::renderings_dir() + "/" + name));
}

// Lists the tabs on show with their slot numbers, as in "1=Defects,3=Memo", so one comparison
// checks both captions and gaps. It asks isHidden() because the form need not be on screen, and
// isVisible() would then be false for all tabs.
QString visible_captions(Comment &form)
{
    QStringList shown;
    for (int k = 0; k < 6; ++k)
        if (!form.MBX3(k)->isHidden())
            shown << QString::number(k) + "=" + form.Tab_Caption(k);
    return shown.join(',');
}

} // namespace

// A test fills one record with record(), builds a Comment over it, drives the form through its
// handlers or real keys, and reads the record back after Quit. The form takes its kind, record and
// scale from globals, so these are set before it is built. Tabs count from 0 and boxes from 1: tab
// k shows RT(k + 1) and has the edit source 6 + k.
class Tst_Comment : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Owner of the forms under test. It is hidden while a form is working and must be visible
    // again after Quit.
    std::unique_ptr<QWidget> collection;
    // Reached by the form through G_Main_Menu, and hidden and brought back together with
    // collection.
    std::unique_ptr<QWidget> menu;

    // Makes a single current record of the given kind. Each of the 51 fields names its own index,
    // so the text in a box tells which field it came from: "plain 42" is field 42.
    void record(const QString &kind)
    {
        G_Kind = kind;
        G_Records.resize(1);
        for (int f = 0; f < 51; ++f)
            G_Records[0].Fields[size_t(f)] = QStringLiteral("plain %1").arg(f);
        G_Cur_Rec = 0;
    }

private slots:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        settings::remove("MyForm", "Title");
        collection = std::make_unique<QWidget>();
        menu = std::make_unique<QWidget>();
        // Both start visible, since the F12 tests check that they disappear and come back.
        collection->show();
        menu->show();
        G_Main_Menu = menu.get();
    }

    void cleanup()
    {
        // Cleared before the menu is deleted, so the global does not point at a dead widget.
        G_Main_Menu = nullptr;
        collection.reset();
        menu.reset();
    }

    // Each place follows from the bar divided into slots. In the first row a slot is 11880 / 6 =
    // 1980 and the gap 1980 - 1500 = 480; half the gap goes before the first tab, 3516 + 240 =
    // 3756, and the next tab stands 1500 + 480 further on, at 5736.
    void tab_places_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("bar_left");
        QTest::addColumn<double>("bar_width");
        QTest::addColumn<double>("tab_width");
        QTest::addColumn<QList<double>>("places");
        // Marks a slot in which the kind has no tab.
        const double h = -1;
        // Six slots of 1980: gap 480.
        QTest::newRow("antiques 1") << "A" << 3516.0 << 11880.0 << 1500.0
                                    << QList<double>{3756, 5736, 7716, 9696, 11676, 13656};
        QTest::newRow("antiques 1.25") << "A" << 4395.0 << 14850.0 << 1875.0
                                       << QList<double>{4695, 7170, 9645, 12120, 14595, 17070};
        // Five slots: books fill five, the two-tab kinds stand in slots 1 and 3.
        QTest::newRow("book 1") << "B" << 3516.0 << 11880.0 << 1500.0
                                << QList<double>{3954, 6330, 8706, 11082, 13458, h};
        // A slot is 11880 / 5 = 2376 and the gap 876. Slot 1 starts at 3516 + 438 + 2376 = 6330
        // and slot 3 two slots on at 11082, the same places as a book's tabs 1 and 3.
        QTest::newRow("stamp 1") << "S" << 3516.0 << 11880.0 << 1500.0
                                 << QList<double>{h, 6330, h, 11082, h, h};
        // The gap is rounded, its half is not: 14850 / 5 - 1875 = 1095, half of it 547.5, so slot
        // 1 is at 4395 + 547.5 + 2970 = 7912.5.
        QTest::newRow("video 1.25")
            << "V" << 4395.0 << 14850.0 << 1875.0 << QList<double>{h, 7912.5, h, 13852.5, h, h};
        // A gap of a half goes to the even neighbour: 0.5 to 0, 1.5 to 2.
        QTest::newRow("half down")
            << "C" << 0.0 << 7502.5 << 1500.0 << QList<double>{h, 1500, h, 4500, h, h};
        // 7507.5 / 5 - 1500 = 1.5 becomes 2, so tabs stand 1502 apart after a lead of 1: 1 + 1502
        // = 1503 and 1 + 3 * 1502 = 4507.
        QTest::newRow("half up") << "N" << 0.0 << 7507.5 << 1500.0
                                 << QList<double>{h, 1503, h, 4507, h, h};
    }

    void tab_places()
    {
        QFETCH(QString, kind);
        QFETCH(double, bar_left);
        QFETCH(double, bar_width);
        QFETCH(double, tab_width);
        QFETCH(QList<double>, places);
        const Comment_Kind *k = Find_Comment_Kind(kind);
        // The lookup gives null for a code it does not know, so this must come before the row is
        // used.
        QVERIFY(k);
        const std::array<double, 6> got = Comment_Tab_Places(*k, bar_left, bar_width, tab_width);
        QCOMPARE(QList<double>(got.begin(), got.end()), places);
    }

    void tabs_by_kind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("tabs");
        QTest::addColumn<QString>("heading");
        const QString six = "0=Materials,1=Provenance,2=Marks,3=Memo,4=History,5=Description";
        QTest::newRow("A") << "A" << six << "The Antiques Vantrel's";
        QTest::newRow("R") << "R" << six << "The Art Vantrel's";
        QTest::newRow("M") << "M" << six << "The Map Vantrel";
        QTest::newRow("MY") << "MY" << six << "My Collection";
        QTest::newRow("B") << "B"
                           << "0=Contents,1=Description,2=Condition,3=Memo,4=History"
                           << "The Book Vantrel's";
        QTest::newRow("C") << "C"
                           << "1=Defects,3=Memo"
                           << "The Coin Vantrel's";
        QTest::newRow("N") << "N"
                           << "1=Defects,3=Memo"
                           << "The Currency Vantrel's";
        QTest::newRow("S") << "S"
                           << "1=Defects,3=Memo"
                           << "The Stamp Vantrel's";
        QTest::newRow("V") << "V"
                           << "1=Plot,3=Actors etc"
                           << "The Video Vantrel's";
        // An unknown code keeps the designed tabs and fills nothing.
        QTest::newRow("unknown") << "Z"
                                 << "0=Tab 0,1=Tab 1,2=Tab 2,3=Tab 3,4=Tab 4,5=Tab 5"
                                 << "";
    }

    void tabs_by_kind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, tabs);
        QFETCH(QString, heading);
        // Both scales run in one test; the globals are set before the form is built, as its
        // constructor lays out the tabs.
        for (const double factor : {1.0, 1.25}) {
            record(kind);
            G_Scale_Mode = factor == 1.0 ? 0 : 2;
            G_Scale_X = G_Scale_Y = factor;
            Comment form(collection.get());
            QCOMPARE(visible_captions(form), tabs);
            QCOMPARE(form.Kind_Heading(), heading);
            QCOMPARE(G_Return_Kind, kind);
            QCOMPARE(G_Kind, kind);
            // No box is open at the start; a tab has to be chosen first.
            for (int n = 1; n <= 6; ++n)
                QVERIFY(form.RT(n)->isHidden());
            // For an unknown kind there is no row to place tabs by, so the check ends with the
            // empty box and goes on to the next scale.
            if (!Find_Comment_Kind(kind)) {
                QVERIFY(form.RT(1)->toPlainText().isEmpty());
                continue;
            }
            // Each tab shown stands centred in its slot of the bar.
            const int slot_count = kind == "B" || tabs.count(',') == 1 ? 5 : 6;
            const double slot_w = form.Image1()->width() / double(slot_count);
            for (int k = 0; k < 6; ++k) {
                if (form.MBX3(k)->isHidden())
                    continue;
                const double centre = form.MBX3(k)->x() + form.MBX3(k)->width() / 2.0;
                // Tabs keep their slot number even when neighbours are missing: in a two-tab kind,
                // slots 1 and 3 have their centres at 1.5 / 5 and 3.5 / 5 of the bar.
                const double slot_centre = form.Image1()->x() + slot_w * (k + 0.5);
                // Two pixels of play allow for rounding to whole pixels.
                QVERIFY2(qAbs(centre - slot_centre) <= 2.0,
                         qPrintable(
                             QString("tab %1 at %2, slot %3").arg(k).arg(centre).arg(slot_centre)));
            }
        }
    }

    void quit_stores_only_the_kinds_boxes()
    {
        record("S");
        G_Records[0].Fields[18] = "memo text";
        G_Records[0].Fields[19] = "";
        // A copy, not a reference: Quit writes into G_Records[0], and the old fields are needed
        // for the comparison.
        const Item_Rec before = G_Records[0];
        {
            Comment form(collection.get());
            QCOMPARE(form.RT(2)->toPlainText(), QString(""));
            QCOMPARE(form.RT(4)->toPlainText(), QString("memo text"));
            // Opens the defects tab, which hides any other box and makes the edit source 6 + 1 =
            // 7. The memo in RT(4) is loaded but not shown at all in this test.
            form.MBX3_MouseUp(1);
            QVERIFY(!form.RT(2)->isHidden());
            QVERIFY(form.RT(4)->isHidden());
            QCOMPARE(G_Edit_Source, 7);
            form.RT(2)->setText("chipped corner");
            save_rendering(&form, "comment_stamp.png");
            form.MBX2_MouseUp();
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        const Item_Rec &after = G_Records[0];
        // For a stamp, 18 is the memo and 19 the defects. The other 49 fields have no box in this
        // form and must come back byte for byte.
        for (int f = 0; f < 51; ++f)
            if (f != 18 && f != 19)
                QCOMPARE(after.Fields[size_t(f)].toUtf8(), before.Fields[size_t(f)].toUtf8());
        // Both boxes go back as RTF, the one never shown too.
        QVERIFY(after.Fields[18].startsWith("{\\rtf"));
        QVERIFY(after.Fields[19].startsWith("{\\rtf"));
        // The stored RTF is read back through a box of the same type, so the check rests on the
        // words and not on the exact markup.
        RichTextBox check;
        check.setTextRTF(after.Fields[19]);
        QCOMPARE(check.toPlainText(), QString("chipped corner"));
        check.setTextRTF(after.Fields[18]);
        QCOMPARE(check.toPlainText(), QString("memo text"));

        // A book's slot 42 is no box of its kind.
        record("B");
        // Field 42 is the description of an antique but has no box for a book, so Quit must leave
        // its plain text alone, while field 12, which a book does use, turns into RTF.
        const QString b42 = G_Records[0].Fields[42];
        {
            Comment form(collection.get());
            form.MBX2_MouseUp();
        }
        QCOMPARE(G_Records[0].Fields[42], b42);
        QVERIFY(G_Records[0].Fields[12].startsWith("{\\rtf"));
    }

    // Texts looked at and left as they were are not written again at Quit:
    // each keeps its stored RTF to the byte, what the box cannot show (a
    // destination of another program) and its picture too.
    void quit_keeps_untouched_texts_as_stored()
    {
        record("S");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));
        // The memo is RTF from the start, unlike the plain texts of the test above, which Quit
        // converts. The \* group is one that a reader may skip, so it would be lost if the box
        // wrote its own RTF back; the picture is the PNG in hex.
        G_Records[0].Fields[18] = "{\\rtf1\\ansi{\\*\\revtbl {Unknown;}}Watermark inverted"
                                  "\\par{\\pict\\pngblip " +
                                  QString::fromLatin1(png.toHex()) + "}\\par}";
        const QString memo = G_Records[0].Fields[18];
        {
            Comment form(collection.get());
            form.MBX3_MouseUp(3); // the memo's tab
            // The picture follows the words, so just the first 18 characters, the length of
            // "Watermark inverted", are compared.
            QCOMPARE(form.RT(4)->toPlainText().trimmed().left(18), QString("Watermark inverted"));
            QCOMPARE(form.RT(4)->pictureBytes(), png.size());
            // Moving the cursor is no edit and must not make the form store the text again.
            form.RT(4)->moveCursor(QTextCursor::End);
            form.MBX2_MouseUp();
        }
        // QVERIFY2 is used to print the start of the stored text on failure, since the whole
        // contains a picture in hex.
        QVERIFY2(G_Records[0].Fields[18] == memo, qPrintable(G_Records[0].Fields[18].left(200)));
    }

    void antiques_rendering()
    {
        record("A");
        Comment form(collection.get());
        form.MBX3_MouseUp(5);
        QVERIFY(!form.RT(6)->isHidden());
        QCOMPARE(form.RT(6)->toPlainText(), QString("plain 42"));
        save_rendering(&form, "comment_antiques.png");
        form.MBX2_MouseUp();
    }

    void f12_at_once_asks_for_a_field()
    {
        record("S");
        // The form must stop at the message; reaching the editor fails the test.
        G_Handovers.editor = [](QWidget *) { QFAIL("no editor without a field"); };
        Comment form(collection.get());
        // The answer is queued before the key, because the message is asked and answered inside
        // Form_KeyDown().
        Msg_Script::Queue({"1"});
        QVERIFY(form.Form_KeyDown(Qt::Key_F12, 0));
        const QList<Msg_Asked> asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, QString("Please select a field to edit"));
        QCOMPARE(asked[0].icon, 0);
        QCOMPARE(asked[0].layout, 1);
        QVERIFY(collection->isHidden());
        QVERIFY(menu->isHidden());
        form.MBX2_MouseUp();
        QVERIFY(collection->isVisible());
        QVERIFY(menu->isVisible());
    }

    void f12_edits_the_box_on_show_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("title");
        // The title is the kind's heading followed by the tab's caption, and the same tab may
        // stand for different fields: tab 3 is field 5 for MY and field 20 for V.
        QTest::newRow("stamp defects") << "S" << 1 << 19 << "The Stamp Vantrel's Defects";
        QTest::newRow("map materials") << "M" << 0 << 3 << "The Map Vantrel Materials";
        QTest::newRow("free-form memo") << "MY" << 3 << 5 << "My Collection Memo";
        QTest::newRow("video actors") << "V" << 3 << 20 << "The Video Vantrel's Actors etc";
    }

    void f12_edits_the_box_on_show()
    {
        QFETCH(QString, kind);
        QFETCH(int, tab);
        QFETCH(int, field);
        QFETCH(QString, title);
        record(kind);
        QString seen_title, seen_text;
        int seen_source = -1;
        QWidget *seen_owner = nullptr;
        // Plays the editor. The form has put title, text and source into the globals before it
        // calls this, and the result goes back through the edit_returns entry of that source. All
        // of it happens inside Form_KeyDown(), so the box is already changed when that returns.
        G_Handovers.editor = [&](QWidget *owner) {
            seen_owner = owner;
            seen_title = G_Edit_Title;
            seen_text = G_Edit_Text;
            seen_source = G_Edit_Source;
            RichTextBox edited;
            edited.setText("edited words");
            G_Handovers.edit_returns[size_t(G_Edit_Source)](edited.TextRTF(), 0xE0FFFF);
        };
        {
            Comment form(collection.get());
            form.MBX3_MouseUp(tab);
            QVERIFY(form.Form_KeyDown(Qt::Key_F12, 0));
            QCOMPARE(seen_owner, &form);
            QCOMPARE(seen_title, title);
            QCOMPARE(seen_source, 6 + tab);
            RichTextBox sent;
            sent.setTextRTF(seen_text);
            QCOMPARE(sent.toPlainText(), QString("plain %1").arg(field));
            QCOMPARE(form.RT(tab + 1)->toPlainText(), QString("edited words"));
            QVERIFY(!form.RT(tab + 1)->isHidden());
            // The colour comes back with red in the lowest byte: 0xE0FFFF has red FF, green FF and
            // blue E0.
            QCOMPARE(form.RT(tab + 1)->BackColor(), QColor(0xFF, 0xFF, 0xE0));
            QVERIFY(collection->isHidden());
            form.MBX2_MouseUp();
        }
        QVERIFY(collection->isVisible());
        RichTextBox stored;
        stored.setTextRTF(G_Records[0].Fields[size_t(field)]);
        QCOMPARE(stored.toPlainText(), QString("edited words"));
        // The form gives its return codes back when it goes.
        QVERIFY(!G_Handovers.edit_returns[size_t(6 + tab)]);
    }

    // Every box of every kind, empty, typed into from its first key: nothing
    // typed is lost, the first word included, on screen and in the record.
    // The keyboard reaches a box by a click on its tab, or by standing on
    // the tab (where it is when the form opens, or tabbed to) and typing.
    void typing_into_an_empty_box_keeps_every_word_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("click");
        // Walks the form's own table and skips slots without a caption, so a tab added to one of
        // these kinds is tested without a new row here. Each tab gives two rows, one for the mouse
        // and one for the keyboard.
        for (const char *kind : {"A", "R", "B", "C", "M", "MY", "N", "S", "V"})
            for (int k = 0; k < 6; ++k)
                if (const Comment_Kind *row = Find_Comment_Kind(QLatin1String(kind));
                    row && row->tabs[size_t(k)].caption)
                    for (bool click : {true, false})
                        QTest::addRow("%s %s %s", kind, row->tabs[size_t(k)].caption,
                                      click ? "clicked" : "keyboard on the tab")
                            << QString::fromLatin1(kind) << k << click;
    }
    void typing_into_an_empty_box_keeps_every_word()
    {
        QFETCH(QString, kind);
        QFETCH(int, tab);
        QFETCH(bool, click);
        record(kind);
        // The field is looked up in the same table as the form uses, then emptied, so the first
        // key meets a box with no text.
        const int field = Find_Comment_Kind(kind)->tabs[size_t(tab)].field;
        G_Records[0].Fields[size_t(field)].clear();
        {
            Comment form(collection.get());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // Focus arrives some time after the window is exposed; until then there may be no
            // widget to send keys to.
            QTRY_VERIFY(QApplication::focusWidget());
            if (click)
                QTest::mouseClick(form.MBX3(tab), Qt::LeftButton);
            else if (QApplication::focusWidget() != form.MBX3(tab))
                form.MBX3(tab)->setFocus(Qt::TabFocusReason);
            // Each key goes where the keyboard is, as a person's would.
            for (const QChar c : QStringLiteral("abc def"))
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            RichTextBox *box = form.RT(tab + 1);
            QVERIFY(box->isVisible());
            QCOMPARE(box->toPlainText(), QString("abc def"));
            // Typing on the tab must select the box just as a click does, or a later F12 would
            // have the wrong source.
            QCOMPARE(G_Edit_Source, 6 + tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        RichTextBox stored;
        stored.setTextRTF(G_Records[0].Fields[size_t(field)]);
        QCOMPARE(stored.toPlainText(), QString("abc def"));
    }

    void accounts_keeps_what_is_typed()
    {
        record("C");
        int shown = 0;
        // Changes the record behind the open form. Field 18 is the coin memo, the one being typed
        // into.
        G_Handovers.accounts = [&](QWidget *) {
            ++shown;
            G_Records[0].Fields[18] = "changed by accounts";
        };
        {
            Comment form(collection.get());
            form.MBX3_MouseUp(3);
            form.RT(4)->setText("typed memo");
            // The 2 stands for Ctrl: this is Ctrl+T, and Ctrl+Q below quits as in the typing test.
            QVERIFY(form.Form_KeyDown(Qt::Key_T, 2));
            QCOMPARE(shown, 1);
            // The box is not loaded again after the accounts return, and Quit then writes the
            // typed memo over "changed by accounts".
            QCOMPARE(form.RT(4)->toPlainText(), QString("typed memo"));
            QVERIFY(form.Form_KeyDown(Qt::Key_Q, 2));
        }
        RichTextBox stored;
        stored.setTextRTF(G_Records[0].Fields[18]);
        QCOMPARE(stored.toPlainText(), QString("typed memo"));
    }
};

TAVRO_TEST_MAIN(Tst_Comment)
#include "tst_comment.moc"
