// The calendar form: month view, day grid, reminders, notes pages, the
// editor's return and the print requests.

#include "modal_driver.h"
#include "rendering_checks.h"
#include "test_env.h"
#include "test_files.h"

#include "contacts/cal.h"
#include "details/editor.h"
#include "dressing/res.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "platform/rich_text_box.h"
#include "store/cal_data.h"
#include "store/state/cal_state.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "platform/form_controls.h"
#include "store/state/details_state.h"
#include "wiring.h"

#include <QBuffer>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextCursor>

namespace {

// Colours are compared as numbers with red in the low byte, so 0x0000FF is red. The same order
// turns the page colour 0xC0E0FF into QColor(0xFF, 0xE0, 0xC0) in the F12 test below.
constexpr quint32 k_red = 0x0000FF;

// Form_Load is called by hand, so the form is loaded and filled without a window on screen. Tests
// that depend on drawn pixels or real geometry must call show() themselves afterwards.
Cal *open_cal()
{
    auto *form = new Cal;
    form->Form_Load();
    return form;
}

// Reads the grid as shown. Row 0 holds headings and rows 1 to 48 the half hours; column 0 is the
// time, 1 the appointment, 2 the reminder. The item must exist, since its pointer is used
// unchecked.
QString cell(Cal *c, int row, int column)
{
    return c->Flex->item(row, column)->text();
}

// Gives cell indexes from 0 to 41, not day numbers. A caller has to add the month's offset: in
// August 2026 the 10th is cell 15.
QList<int> red_cells(Cal *c)
{
    QList<int> red;
    for (int k = 0; k < 42; ++k)
        if (c->Usercontrol14[size_t(k)]->ForeColor() == k_red)
            red << k;
    return red;
}

} // namespace

// The form keeps its day table, notes pages, chosen date and handovers in globals, so these tests
// check the globals and the files on disk as much as the form itself. The class is defined in a
// .cpp file, which is why the moc output is included at the end.
class Tst_Cal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function, and again for each data row. The globals are
    // reset first because the folder paths set after that are globals too. The data folder is
    // emptied so that a form opens without day records or notes from an earlier test.
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        G_Data_Dir = QDir::homePath() + QStringLiteral("/data/");
        G_Back_Dir = QDir::homePath() + QStringLiteral("/back/");
        QDir(G_Data_Dir).removeRecursively();
        QVERIFY(QDir().mkpath(G_Data_Dir));
        QVERIFY(QDir().mkpath(G_Back_Dir));
    }

    // Opening on a date with no record adds one to G_Days, and Quit leaves it in the day file
    // although nothing was typed. An unused appointment reads as an empty text but an unused
    // reminder as a single blank, so code that looks for a free reminder cell must allow for that
    // blank.
    void a_date_without_record_shows_empty_day_and_adds_one()
    {
        Cal *c = open_cal();
        QCOMPARE(G_Kind, QStringLiteral("APP"));
        QCOMPARE(G_Days.size(), 1);
        for (int row = 1; row <= 48; ++row) {
            QCOMPARE(cell(c, row, 1), QString());
            QCOMPARE(cell(c, row, 2), QStringLiteral(" "));
        }
        QCOMPARE(cell(c, 1, 0), QStringLiteral("00:00-00:30"));
        QCOMPARE(cell(c, 0, 1), QStringLiteral("Appointments"));
        QCOMPARE(G_Cal_Date, Day_Serial(QDate::currentDate()));
        c->Quit();
        QCOMPARE(G_Kind, QStringLiteral("MAIN"));
        QCOMPARE(Days_From_Bytes(Read_File(Day_File_Path())).size(), 1);
    }

    void month_view_and_steps()
    {
        Cal *c = open_cal();
        // Stepping from 31 January 2025 must not land on a date that does not exist: the day is
        // cut to 28, the length of February, and G_Cal_Date follows the shortened date.
        c->Shown_Year = 2025;
        c->Shown_Month = 1;
        c->Shown_Day = 31;
        c->Next_Month();
        QCOMPARE(c->Shown_Month, 2);
        QCOMPARE(c->Shown_Day, 28);
        QCOMPARE(G_Cal_Date, Day_Serial(QDate(2025, 2, 28)));
        // The year is still 2025 here, so stepping back from month 1 has to carry into December
        // 2024.
        c->Shown_Month = 1;
        c->Previous_Month();
        QCOMPARE(c->Shown_Year, 2024);
        QCOMPARE(c->Shown_Month, 12);

        // August 2026: Saturday the 1st, 31 days; cell pictures on days only.
        c->Shown_Year = 2026;
        // The fields are set one month too far on purpose: stepping back from September is what
        // makes the form work out and draw August.
        c->Shown_Month = 9;
        c->Shown_Day = 10;
        c->Previous_Month();
        for (int k = 0; k < 42; ++k) {
            // Weeks start on Sunday, so a Saturday the 1st falls in cell 6 and day n in cell n +
            // 5. The 31st is therefore cell 36, and the cells on either side stay blank.
            const bool holds_day = k >= 6 && k <= 36;
            QCOMPARE(c->Usercontrol14[size_t(k)]->Caption(),
                     holds_day ? QString::number(k - 5) : QString());
            // The form has not been shown, so isVisible() would be false for each picture.
            // isVisibleTo(c) asks whether the picture would appear if the form did.
            QCOMPARE(c->Image1[size_t(k)]->isVisibleTo(c), holds_day);
        }
        // The chosen day, the 10th, lies nine cells after the 1st: 6 + 9 = 15. The list must hold
        // that one cell, so a red mark left on another day would fail here.
        QCOMPARE(red_cells(c), QList<int>({6 + 9}));
        QCOMPARE(c->Usercontrol12->Caption(), QStringLiteral("10 Aug 2026"));
        // Day_Click takes a cell index, not a day. Cell 20 holds day 20 - 5 = 15, and the red mark
        // has to move there from the 10th.
        c->Day_Click(20);
        QCOMPARE(c->Shown_Day, 15);
        QCOMPARE(red_cells(c), QList<int>({20}));
        c->Day_Click(0); // empty cell: nothing changes
        QCOMPARE(c->Shown_Day, 15);
        c->close();
    }

    void entries_through_the_input_box()
    {
        Cal *c = open_cal();
        const QString label = c->Usercontrol12->Caption();
        // Answers are used up in the order of the Flex_Enter calls below: a reminder for row 1, a
        // closed box for row 48, an appointment for row 20, then an empty text for row 1. Adding a
        // call in between shifts the answers after it.
        Msg_Script::Queue(
            {QStringLiteral("Dentist"), Msg_Script::k_closed, QStringLiteral("Lunch"), QString()});
        c->Flex_Enter(1, true);
        const QList<Msg_Asked> asked = Msg_Script::Asked_List();
        // A reminder is asked for by the start of its half hour, an appointment by the whole
        // range. Both prompts end with the date caption, and the blank that the unused cell holds
        // is offered as the default.
        QCOMPARE(asked.last().text, QStringLiteral("Enter Reminders for 00:00\r\n") + label);
        QCOMPARE(asked.last().default_text, QStringLiteral(" "));
        // The reminder is on disk at once and the reminder check has it.
        QCOMPARE(Days_From_Bytes(Read_File(Day_File_Path())).value(0).Cells(1, 2),
                 QStringLiteral("Dentist"));
        // The entry has to reach G_Appts_Today and G_Reminders within the same call, without the
        // form being closed or reopened.
        QVERIFY(G_Appts_Today);
        QCOMPARE(G_Reminders.Cells(1, Day_Rec::k_reminder), QStringLiteral("Dentist"));

        // Closing the box is not the same as confirming an empty text. A closed box leaves the
        // cell as it was, while the empty answer further down clears what is there.
        c->Flex_Enter(48, false); // closed without confirming
        QCOMPARE(Msg_Script::Asked_List().last().text,
                 QStringLiteral("Enter Appointment for 23:30-24:00\r\n") + label);
        QCOMPARE(cell(c, 48, 1), QString());
        c->Flex_Enter(20, false);
        QCOMPARE(cell(c, 20, 1), QStringLiteral("Lunch"));
        c->Flex_Enter(1, true); // an emptied text, confirmed, removes the reminder
        QCOMPARE(cell(c, 1, 2), QString());
        // Row 1 held the one reminder of the day, so removing it must also switch the flag off
        // again.
        QVERIFY(!G_Appts_Today);
        c->close();
    }

    void notes_pages_are_kept_per_tab()
    {
        Cal *c = open_cal();
        // No tab has been clicked yet, so these words belong to a page that is kept out of the
        // notes file, as the check after Quit confirms.
        c->Text1->setText(QStringLiteral("scratch words"));
        c->Tab_Click(2);
        c->Text1->setText(QStringLiteral("page C words"));
        // Leaving a tab is what stores its text: page 2 reaches G_Cal_Notes here, before anything
        // is saved, and the box then changes to page 3.
        c->Tab_Click(3);
        QVERIFY(G_Cal_Notes[2].contains(QStringLiteral("page C words")));
        QVERIFY(c->Text1->Text().isEmpty() || !c->Text1->Text().contains("page C"));
        c->Quit();
        const QByteArray notes = Read_File(Notes_File_Path());
        QVERIFY(notes.contains("page C words"));
        QVERIFY(!notes.contains("scratch words"));

        // A second form in the same run opens on the tab that was left last, because the choice
        // lives in a global and not in the form. Going back to tab 2 must bring its words back.
        Cal *again = open_cal();
        QCOMPARE(G_Page_Chosen, 3); // kept for the run
        again->Tab_Click(2);
        QVERIFY(again->Text1->Text().contains(QStringLiteral("page C words")));
        again->close();
    }

    // The form is closed as a window here, without Quit, and the entry must still be in the day
    // file. value(0) yields a default record if the file came out empty, so the comparison fails
    // instead of reading past the end.
    void closing_any_way_saves()
    {
        Cal *c = open_cal();
        Msg_Script::Queue({QStringLiteral("Meeting")});
        c->Flex_Enter(10, false);
        c->close();
        QCOMPARE(Days_From_Bytes(Read_File(Day_File_Path())).value(0).Cells(10, 1),
                 QStringLiteral("Meeting"));
    }

    // A Quit with nothing changed writes nothing: the day file, its copy
    // and the notes pages stay as they were, bytes and times, though a page
    // with a picture was shown.
    void a_quit_with_nothing_changed_writes_nothing()
    {
        // The JPEG is made in memory so that its exact byte count is known. It goes into the page
        // as hex inside an RTF picture group and is compared by size when the page is shown again.
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "JPEG"));
        Cal *first = open_cal();
        first->Tab_Click(4);
        first->Text1->setTextRTF("{\\rtf1\\ansi Ferry times\\par{\\pict\\jpegblip " +
                                 QString::fromLatin1(jpeg.toHex()) + "}\\par}");
        // Tab 4 is left before Quit, so the page with the picture is stored by the tab change.
        // This first session exists to put files on disk for the second one to leave alone.
        first->Tab_Click(0);
        first->Quit();
        const QString files[] = {Day_File_Path(), Notes_File_Path(), Day_Backup_Path()};
        QMap<QString, QByteArray> bytes;
        // The files are stamped with a date far in the past between the two sessions. A save that
        // wrote identical bytes would pass the content check but would move this time forward.
        const QDateTime long_ago(QDate(2020, 1, 2), QTime(3, 4, 5));
        for (const QString &path : files) {
            bytes[path] = Read_File(path);
            if (QFileInfo::exists(path)) {
                // A file time can be set only on an open file, and ReadWrite opens an existing one
                // without cutting it to nothing.
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.setFileTime(long_ago, QFileDevice::FileModificationTime));
            }
        }
        // Makes sure the first session really wrote the page. Otherwise the later comparison could
        // succeed on two empty readings.
        QVERIFY(bytes[Notes_File_Path()].contains("Ferry times"));

        Cal *c = open_cal();
        c->Tab_Click(4); // the page with the picture, shown and left
        // The picture must come back with the byte count it went in with. Showing a page and
        // leaving it must not count as a change to its text.
        QCOMPARE(c->Text1->pictureBytes(), jpeg.size());
        c->Tab_Click(0);
        c->Quit();
        for (const QString &path : files) {
            QCOMPARE(Read_File(path), bytes[path]);
            if (QFileInfo::exists(path))
                QVERIFY2(QFileInfo(path).lastModified() == long_ago,
                         qPrintable(path + " was written again"));
        }
    }

    void f12_returns_the_edit_into_the_box()
    {
        G_Handovers.edit_returns[12] = Cal_Edit_Return;
        // Starts at a value that is no slot number, so an editor that was never called shows up as
        // a failure at the comparison with 12.
        int source = -1;
        QString handed;
        G_Handovers.editor = [&](QWidget *) {
            source = G_Edit_Source;
            handed = G_Edit_Text;
            G_Handovers.edit_returns[size_t(G_Edit_Source)](
                QStringLiteral("{\\rtf1\\ansi edited page}"), 0xC0E0FF);
        };
        Cal *c = open_cal();
        c->Tab_Click(0);
        c->Text1->setText(QStringLiteral("before"));
        QTest::keyClick(c->Text1, Qt::Key_F12);
        QCOMPARE(source, 12);
        QVERIFY(handed.contains(QStringLiteral("before")));
        QCOMPARE(G_Edit_Title, QStringLiteral("My Appointment's Notes"));
        QCOMPARE(c->Text1->Text().trimmed(), QStringLiteral("edited page"));
        // The page comes back in the colour it was given in the editor.
        QCOMPARE(c->Text1->BackColor(), QColor(0xFF, 0xE0, 0xC0));
        c->close();
    }

    void the_editor_hands_back_its_page_colour()
    {
        // Wires the program's own handovers, so F12 opens the real Editor here and not a lambda as
        // in the test above.
        Wire_Program();
        Cal *c = open_cal();
        c->show();
        c->Tab_Click(1);
        c->Text1->setText(QStringLiteral("shopping"));
        // The editor's steps are set up before F12 is pressed, because the page is compared as
        // soon as that key click returns. Ctrl+Q at their end hands the page back.
        Modal_Driver driver;
        driver.Next<Editor>([](Editor &e) {
            e.Text1()->setBackColor(QColor(200, 230, 255));
            // Typing goes in at the cursor, so it is moved to the end first; otherwise the result
            // might not read "shopping list".
            e.Text1()->moveCursor(QTextCursor::End);
            QTest::keyClicks(e.Text1(), " list");
            QTest::keyClick(e.Text1(), Qt::Key_Q, Qt::ControlModifier);
        });
        QTest::keyClick(c->Text1, Qt::Key_F12);
        // Proves that the steps ran once. Without it a failure further down would not tell whether
        // the editor had opened at all.
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(c->Text1->Text().trimmed(), QStringLiteral("shopping list"));
        QCOMPARE(c->Text1->BackColor(), QColor(200, 230, 255));
        c->close();
    }

    void print_answers_request_the_sheets()
    {
        QStringList requests;
        // Notes down what each print request carries. It also sets G_Kind to "Prev", as a visit to
        // the preview would, so that the last checks can show Print putting "APP" back.
        G_Handovers.preview = [&](QWidget *) {
            requests << G_Report_Kind + QLatin1Char('|') + G_Report_Sub;
            G_Kind = QStringLiteral("Prev");
        };
        Cal *c = open_cal();
        QVERIFY(c->MBX4->isEnabled());
        // The first answer fills row 19 and the other four go to the four Print calls, one each.
        Msg_Script::Queue({QStringLiteral("Note"), QStringLiteral("1"), QStringLiteral("3"),
                           QStringLiteral("2"), QStringLiteral("0")});
        c->Flex_Enter(19, false);
        for (int i = 0; i < 4; ++i)
            c->Print();
        // The C locale gives English month names whatever the machine's language, for example "For
        // : 05-Mar-2025".
        const QString sub =
            QStringLiteral("For : ") + QLocale::c().toString(QDate::currentDate(), "dd-MMM-yyyy");
        // The first Notes request has an empty sub line, whereas the later one, coming after an
        // Apps request, carries the date. The order of the requests therefore matters to this
        // comparison.
        QCOMPARE(requests, QStringList({"Notes|", "Apps|" + sub, "Notes|" + sub, "Apps|" + sub}));
        QCOMPARE(G_Kind, QStringLiteral("APP"));
        QCOMPARE(Msg_Script::Asked_List().last().text,
                 QStringLiteral("Select  'Yes' to print the Notes,\r\nSelect 'No' to print the "
                                "Appointments only\r\nOr cancel to print both"));
        // The day handed to the appointment sheet.
        QCOMPARE(G_Cal_Day_Rows.size(), 48);
        // The handed rows count from 0 and the grid's from 1, so grid row 19 is index 18. It
        // starts 18 half hours after midnight, at 09:00, and its unused reminder is still a single
        // blank.
        QCOMPARE(G_Cal_Day_Rows[18], QStringList({"09:00-09:30", "Note", " "}));
        c->close();
    }

    void print_stays_off_without_the_calendar_sheets()
    {
        G_Handovers.preview = [](QWidget *) {};
        // Having a preview is not enough for the Print button: it must also say that it draws the
        // "Apps" sheet. The handovers are set before the form opens, since the button is checked
        // straight after loading.
        G_Handovers.preview_draws = [](const QString &kind) { return kind != "Apps"; };
        Cal *c = open_cal();
        QVERIFY(!c->MBX4->isEnabled());
        c->close();
    }

    // At the design screen and a wide one: each weekday name over its own
    // column, the reminders in view without sideways scrolling, the heading
    // row in place however far the half hours are scrolled, and a click on a
    // row asking for that row's half hour.
    void layout_at_two_screens_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1280x960") << 1280 << 960;
        QTest::newRow("1920x1080") << 1920 << 1080;
    }
    void layout_at_two_screens()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        // The factors must be set before the form is made, because its size is worked out from
        // them: the width is later compared with the full screen width.
        QVERIFY(Set_Screen_Factors(width, height, 1.0));
        // Both answers go to row 31, which starts at 15:00: the first becomes its appointment, the
        // second its reminder.
        Msg_Script::Queue({QStringLiteral("Valuer visits"), QStringLiteral("Insurance renewal")});
        Cal *c = open_cal();
        c->Shown_Year = 2026;
        c->Shown_Month = 7;
        c->Previous_Month(); // June 2026: the 1st a Monday, 30 days
        c->Flex_Enter(31, false);
        c->Flex_Enter(31, true);
        c->show();
        // Positions and pixels are read from here on, so the window has to be really on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(c));
        QCOMPARE(c->width(), width);

        QImage shot = c->grab().toImage();
        for (int d = 0; d < 7; ++d) {
            const QRect column = c->Image1[size_t(7 + d)]->geometry(); // week 2 is always full
            // The name is found by its dark pixels, not by its label's rectangle, so text drawn
            // off centre or cut short inside a well-placed label is noticed too. Its middle may be
            // at most 2 pixels from the middle of the column.
            const Ink name = Find_Ink(shot, c->Weekdays[size_t(d)]->geometry(), [](QRgb p) {
                return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80;
            });
            QVERIFY2(name.count > 20, qPrintable(c->Weekdays[size_t(d)]->Caption()));
            QVERIFY2(qAbs(name.bounds.center().x() - column.center().x()) <= 2,
                     qPrintable(c->Weekdays[size_t(d)]->Caption()));
            QVERIFY(name.bounds.left() > column.left() && name.bounds.right() < column.right());
        }

        QTableWidget *grid = c->Flex;
        QHeaderView *header = grid->horizontalHeader();
        // A scroll bar maximum of 0 means there is nothing to scroll sideways. The checks after it
        // make sure this was not bought by squeezing: the reminders get at least a quarter of the
        // width and the time text fits its column.
        QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
        QVERIFY(grid->columnViewportPosition(2) + grid->columnWidth(2) <=
                grid->viewport()->width());
        QVERIFY(grid->columnWidth(2) >= grid->viewport()->width() / 4);
        QVERIFY(QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("00:00-00:30")) <
                grid->columnWidth(0));
        QVERIFY(header->isVisible());

        // Brings the last half hour into view. A top row beyond 20 proves that the grid really
        // scrolled, without which the heading check below would show nothing.
        grid->scrollToItem(grid->item(48, 0));
        QVERIFY(grid->rowAt(0) > 20);
        grid->scrollToItem(grid->item(30, 0), QAbstractItemView::PositionAtTop);
        shot = c->grab().toImage();
        // The headings stay over the grid, in red, the reminders' too.
        const QPoint header_at = header->mapTo(c, QPoint(0, 0));
        for (int column = 0; column < 3; ++column) {
            // The picture is of the whole form, so each heading's rectangle is moved from header
            // coordinates into form coordinates before its red pixels are counted.
            const QRect section(header_at.x() + header->sectionViewportPosition(column),
                                header_at.y(), header->sectionSize(column), header->height());
            QVERIFY(section.right() < Rect_In(c, grid).right());
            QVERIFY(Find_Ink(shot, section, [](QRgb p) {
                        return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
                    }).count > 15);
        }
        QVERIFY(shot.save(Test_Env::renderings_dir() +
                          QStringLiteral("/calendar_%1x%2.png").arg(width).arg(height)));
        // The hint is a line on the bottom strip, inside the form, and its
        // words are drawn there.
        const QRect hint = c->Usercontrol15[25]->geometry();
        const QRect strip = c->Status->geometry();
        QVERIFY2(hint.top() >= strip.top() && hint.bottom() <= strip.bottom() &&
                     strip.bottom() < c->height(),
                 qPrintable(QStringLiteral("%1..%2 in %3")
                                .arg(hint.top())
                                .arg(hint.bottom())
                                .arg(c->height())));
        // Counts the dark pixels of the words themselves. Their lowest pixel must lie above the
        // bottom edge of the hint, which shows that the letters are not cut off below.
        const Ink words = Find_Ink(shot, hint, [](QRgb p) { return qGray(p) < 60; });
        QVERIFY(words.count > 100);
        QVERIFY(words.bounds.bottom() < hint.bottom());

        // A press on a row still asks for that row's half hour.
        const int row = grid->rowAt(grid->viewport()->height() / 2);
        // Row 30 was scrolled to the top, so the row halfway down must have a higher number. This
        // makes the press test a scrolled position, where a wrong row offset would show.
        QVERIFY(row > 30);
        // The press opens the input box, which needs an answer waiting. A closed box ends it
        // without changing the entry.
        Msg_Script::Queue({Msg_Script::k_closed});
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row, 1)).center());
        QCOMPARE(Msg_Script::Asked_List().last().text.section(QStringLiteral("\r\n"), 0, 0),
                 QStringLiteral("Enter Appointment for ") + cell(c, row, 0));
        c->close();
    }

    // Print and Quit wear the button faces of the main menu's list, with a
    // white text shadow under black captions.
    void print_and_quit_faces()
    {
        Cal *c = open_cal();
        // QImage treats pictures of different pixel formats as unequal, so both are brought to
        // ARGB32 before they are compared.
        const auto same = [](const QPixmap &shown, int face) {
            return shown.toImage().convertToFormat(QImage::Format_ARGB32) ==
                   Store_Start::ButtonL(face).convertToFormat(QImage::Format_ARGB32);
        };
        for (ZelButton *b : {c->MBX2, c->MBX4}) {
            QCOMPARE(b->TextShadow(), 3);
            QCOMPARE(b->ShadowColor(), quint32(0xFFFFFF));
            QCOMPARE(b->ForeColor(), quint32(0));
            QVERIFY(same(b->DisPicture(), 1));
            QVERIFY(same(b->DownPicture(), 2));
            QVERIFY(same(b->UpPicture(), 3));
        }
        c->close();
    }

    void renderings_at_two_schemes()
    {
        QImage shots[2];
        const int schemes[2] = {1, 11};
        for (int i = 0; i < 2; ++i) {
            // The scheme is set before the form is made, so that loading picks it up. The answers
            // are queued again in each round because the round before has used them up.
            G_Schema = schemes[i];
            Msg_Script::Queue({QStringLiteral("Budget review"), QStringLiteral("Call bank")});
            Cal *c = open_cal();
            c->Flex_Enter(21, false);
            c->Flex_Enter(22, true);
            c->Tab_Click(4);
            c->Text1->setText(QStringLiteral("Things to buy: frames, mounts, album pages."));
            c->show();
            // Row 18 goes to the top so that the entries at 10:00 and 10:30, rows 21 and 22, are
            // in the picture.
            c->Flex->scrollToItem(c->Flex->item(18, 0), QAbstractItemView::PositionAtTop);
            QCOMPARE(cell(c, 21, 1), QStringLiteral("Budget review"));
            shots[i] = c->grab().toImage();
            QVERIFY(shots[i].save(Test_Env::renderings_dir() +
                                  QStringLiteral("/calendar_scheme_%1.png").arg(schemes[i])));
            c->close();
        }
        // The front follows the scheme.
        QVERIFY(shots[0].pixel(40, 40) != shots[1].pixel(40, 40) || shots[0] != shots[1]);
    }
};

TAVRO_TEST_MAIN(Tst_Cal)
#include "tst_cal.moc"
