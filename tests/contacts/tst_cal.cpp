// The calendar form: month view, day grid, reminders, notes pages, the
// editor's return and the print requests.

#include "test_env.h"
#include "test_files.h"

#include "contacts/cal.h"
#include "dressing/messages.h"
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

#include <QDir>
#include <QTableWidget>

namespace {

constexpr quint32 k_red = 0x0000FF;

Cal *open_cal()
{
    auto *form = new Cal;
    form->Form_Load();
    return form;
}

QString cell(Cal *c, int row, int column)
{
    return c->Flex->item(row, column)->text();
}

QList<int> red_cells(Cal *c)
{
    QList<int> red;
    for (int k = 0; k < 42; ++k)
        if (c->Usercontrol14[size_t(k)]->ForeColor() == k_red)
            red << k;
    return red;
}

} // namespace

class Tst_Cal : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        c->Shown_Year = 2025;
        c->Shown_Month = 1;
        c->Shown_Day = 31;
        c->Next_Month();
        QCOMPARE(c->Shown_Month, 2);
        QCOMPARE(c->Shown_Day, 28);
        QCOMPARE(G_Cal_Date, Day_Serial(QDate(2025, 2, 28)));
        c->Shown_Month = 1;
        c->Previous_Month();
        QCOMPARE(c->Shown_Year, 2024);
        QCOMPARE(c->Shown_Month, 12);

        // August 2026: Saturday the 1st, 31 days; cell pictures on days only.
        c->Shown_Year = 2026;
        c->Shown_Month = 9;
        c->Shown_Day = 10;
        c->Previous_Month();
        for (int k = 0; k < 42; ++k) {
            const bool holds_day = k >= 6 && k <= 36;
            QCOMPARE(c->Usercontrol14[size_t(k)]->Caption(),
                     holds_day ? QString::number(k - 5) : QString());
            QCOMPARE(c->Image1[size_t(k)]->isVisibleTo(c), holds_day);
        }
        QCOMPARE(red_cells(c), QList<int>({6 + 9}));
        QCOMPARE(c->Usercontrol12->Caption(), QStringLiteral("10 Aug 2026"));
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
        Msg_Script::Queue(
            {QStringLiteral("Dentist"), Msg_Script::k_closed, QStringLiteral("Lunch"), QString()});
        c->Flex_Enter(1, true);
        const QList<Msg_Asked> asked = Msg_Script::Asked_List();
        QCOMPARE(asked.last().text, QStringLiteral("Enter Reminders for 00:00\r\n") + label);
        QCOMPARE(asked.last().default_text, QStringLiteral(" "));
        // The reminder is on disk at once and the reminder check has it.
        QCOMPARE(Days_From_Bytes(Read_File(Day_File_Path())).value(0).Cells(1, 2),
                 QStringLiteral("Dentist"));
        QVERIFY(G_Appts_Today);
        QCOMPARE(G_Reminders.Cells(1, Day_Rec::k_reminder), QStringLiteral("Dentist"));

        c->Flex_Enter(48, false); // closed without confirming
        QCOMPARE(Msg_Script::Asked_List().last().text,
                 QStringLiteral("Enter Appointment for 23:30-24:00\r\n") + label);
        QCOMPARE(cell(c, 48, 1), QString());
        c->Flex_Enter(20, false);
        QCOMPARE(cell(c, 20, 1), QStringLiteral("Lunch"));
        c->Flex_Enter(1, true); // an emptied text, confirmed, removes the reminder
        QCOMPARE(cell(c, 1, 2), QString());
        QVERIFY(!G_Appts_Today);
        c->close();
    }

    void notes_pages_are_kept_per_tab()
    {
        Cal *c = open_cal();
        c->Text1->setText(QStringLiteral("scratch words"));
        c->Tab_Click(2);
        c->Text1->setText(QStringLiteral("page C words"));
        c->Tab_Click(3);
        QVERIFY(G_Cal_Notes[2].contains(QStringLiteral("page C words")));
        QVERIFY(c->Text1->Text().isEmpty() || !c->Text1->Text().contains("page C"));
        c->Quit();
        const QByteArray notes = Read_File(Notes_File_Path());
        QVERIFY(notes.contains("page C words"));
        QVERIFY(!notes.contains("scratch words"));

        Cal *again = open_cal();
        QCOMPARE(G_Page_Chosen, 3); // kept for the run
        again->Tab_Click(2);
        QVERIFY(again->Text1->Text().contains(QStringLiteral("page C words")));
        again->close();
    }

    void closing_any_way_saves()
    {
        Cal *c = open_cal();
        Msg_Script::Queue({QStringLiteral("Meeting")});
        c->Flex_Enter(10, false);
        c->close();
        QCOMPARE(Days_From_Bytes(Read_File(Day_File_Path())).value(0).Cells(10, 1),
                 QStringLiteral("Meeting"));
    }

    void f12_returns_the_edit_into_the_box()
    {
        G_Handovers.edit_returns[12] = Cal_Edit_Return;
        int source = -1;
        QString handed;
        G_Handovers.editor = [&](QWidget *) {
            source = G_Edit_Source;
            handed = G_Edit_Text;
            G_Handovers.edit_returns[size_t(G_Edit_Source)](
                QStringLiteral("{\\rtf1\\ansi edited page}"), 0xFFFFFF);
        };
        Cal *c = open_cal();
        c->Tab_Click(0);
        c->Text1->setText(QStringLiteral("before"));
        QTest::keyClick(c->Text1, Qt::Key_F12);
        QCOMPARE(source, 12);
        QVERIFY(handed.contains(QStringLiteral("before")));
        QCOMPARE(G_Edit_Title, QStringLiteral("My Appointment's Notes"));
        QCOMPARE(c->Text1->Text().trimmed(), QStringLiteral("edited page"));
        c->close();
    }

    void print_answers_request_the_sheets()
    {
        QStringList requests;
        G_Handovers.preview = [&](QWidget *) {
            requests << G_Report_Kind + QLatin1Char('|') + G_Report_Sub;
            G_Kind = QStringLiteral("Prev");
        };
        Cal *c = open_cal();
        QVERIFY(c->MBX4->isEnabled());
        Msg_Script::Queue({QStringLiteral("Note"), QStringLiteral("1"), QStringLiteral("3"),
                           QStringLiteral("2"), QStringLiteral("0")});
        c->Flex_Enter(19, false);
        for (int i = 0; i < 4; ++i)
            c->Print();
        const QString sub =
            QStringLiteral("For : ") + QLocale::c().toString(QDate::currentDate(), "dd-MMM-yyyy");
        QCOMPARE(requests, QStringList({"Notes|", "Apps|" + sub, "Notes|" + sub, "Apps|" + sub}));
        QCOMPARE(G_Kind, QStringLiteral("APP"));
        QCOMPARE(Msg_Script::Asked_List().last().text,
                 QStringLiteral("Select  'Yes' to print the Notes,\r\nSelect 'No' to print the "
                                "Appointments only\r\nOr cancel to print both"));
        // The day handed to the appointment sheet.
        QCOMPARE(G_Cal_Day_Rows.size(), 48);
        QCOMPARE(G_Cal_Day_Rows[18], QStringList({"09:00-09:30", "Note", " "}));
        c->close();
    }

    void print_stays_off_without_the_calendar_sheets()
    {
        G_Handovers.preview = [](QWidget *) {};
        G_Handovers.preview_draws = [](const QString &kind) { return kind != "Apps"; };
        Cal *c = open_cal();
        QVERIFY(!c->MBX4->isEnabled());
        c->close();
    }

    void renderings_at_two_schemes()
    {
        QImage shots[2];
        const int schemes[2] = {1, 11};
        for (int i = 0; i < 2; ++i) {
            G_Schema = schemes[i];
            Msg_Script::Queue({QStringLiteral("Budget review"), QStringLiteral("Call bank")});
            Cal *c = open_cal();
            c->Flex_Enter(21, false);
            c->Flex_Enter(22, true);
            c->Tab_Click(4);
            c->Text1->setText(QStringLiteral("Things to buy: frames, mounts, album pages."));
            c->show();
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
