// The preview on the offscreen screen: zoom and scroll sliders, page
// commands and their keys, the go-to and print-range questions, F1 and Quit,
// and renderings of listings as the user sees them.

#include "modal_driver.h"
#include "pdf_text.h"
#include "rendering_checks.h"
#include "report_fixture.h"
#include "test_env.h"
#include "test_files.h"

#include "controls/zel_label.h"
#include "controls/zel_slider.h"
#include "dressing/messages.h"
#include "dressing/res.h"
#include "platform/page_target.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "shell/report_requests.h"
#include "store/report_select.h"
#include "store/state/cal_state.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "wiring.h"
#include "reports/rich_text_pages.h"
#include "platform/rich_text_box.h"
#include "shell/m_help.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QSlider>
#include <QStandardPaths>

#include <climits>

using namespace report_fixture;

namespace {

// Fills rows 0 to rows - 1 and columns 1 to 3, so column 0 stays unused. Redim and G_Sel_Last both
// take the last index, not the count: 30 rows give 29 for each. With no rows the table keeps one
// row while G_Sel_Last becomes -1, which marks the listing as empty.
void fill_table(int rows)
{
    G_Table.Redim(std::max(rows - 1, 0), 10);
    for (int r = 0; r < rows; ++r) {
        // Rows 1, 5, 9 and so on get an address far longer than the others, so a listing holds
        // both long and short cells in its second column.
        G_Table(r, 1) = QStringLiteral("Smith %1").arg(r);
        G_Table(r, 2) = r % 4 == 1 ? QStringLiteral("12 Long Street, Flat %1, Upper Town, "
                                                    "Some County, Far Country")
                                         .arg(r)
                                   : QStringLiteral("Anne");
        // The row number is padded to three digits, so row 7 reads "0123 45007".
        G_Table(r, 3) = QStringLiteral("0123 45%1").arg(r, 3, 10, QLatin1Char('0'));
    }
    G_Sel_Last = rows - 1;
    G_Col_Head = {};
    G_Col_Head[1] = QStringLiteral("Name");
    G_Col_Head[2] = QStringLiteral("Address");
    G_Col_Head[3] = QStringLiteral("Phone");
    // Column starts must rise from left to right in step with the headings above: name at 2,
    // address at 30, phone at 75.
    G_Col_X = {};
    G_Col_X[1] = 2;
    G_Col_X[2] = 30;
    G_Col_X[3] = 75;
}

// A short listing of exactly five pages on a shown preview.
std::unique_ptr<Preview> five_pages()
{
    // The kind and the table must be set before the probe is built, because the probe's SelCase
    // call works from these globals. fill_table(1) also sets the headings and column starts, which
    // the later resize of G_Table leaves as they are.
    G_Report_Kind = QStringLiteral("Short_ADR");
    fill_table(1);
    auto probe = std::make_unique<Preview>();
    // The number of rows on a page is taken from the form itself, not written here, so the helper
    // still gives five pages if fonts or spacing change. The probe is destroyed before the real
    // preview is built, so the two never share the globals.
    probe->SelCase(*probe->Pic, -1);
    const int per_page = probe->List_Rows;
    probe.reset();
    // Five full pages and not a row more. With 40 rows to a page the table runs from 0 to 199 and
    // G_Sel_Last is 199; one further row would start a sixth page and upset the tests that expect
    // page 5 to be the last.
    G_Table.Redim(per_page * 5 - 1, 10);
    for (int r = 0; r < per_page * 5; ++r)
        G_Table(r, 1) = QStringLiteral("Row %1").arg(r);
    G_Sel_Last = per_page * 5 - 1;
    auto p = std::make_unique<Preview>();
    p->show();
    return p;
}

// Looks at every third pixel across and down, so one sample stands for about nine pixels, and asks
// for more than 50 dark ones. A few stray dots therefore do not count as a drawn page, and a label
// with no pixmap counts as blank.
bool shows_ink(const QLabel *dis)
{
    const QImage img = dis->pixmap().toImage();
    if (img.isNull())
        return false;
    int dark = 0;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            dark += qGray(img.pixel(x, y)) < 128;
    return dark > 50;
}

// QVERIFY returns only from the function it stands in. A failed save is recorded against the
// running test, but the caller carries on with its next line.
void save_rendering(QWidget *w, const QString &name)
{
    QVERIFY(w->grab().save(QDir(Test_Env::renderings_dir()).filePath(name)));
}

// Each page of the report on show, as a preview drawn afresh for it shows it:
// page 1 as a preview opens, every later one as Next from the page before.
QList<QImage> fresh_pages()
{
    // Page n comes from its own preview, moved on n - 1 times. For three pages the second preview
    // takes one Next and the third takes two, after which G_Page equals G_Pages and the loop ends.
    // The globals are left on the last page, so callers open a new preview before they test
    // anything.
    QList<QImage> pages;
    auto p = std::make_unique<Preview>();
    p->show();
    pages << p->Pic->Image();
    while (G_Page < G_Pages) {
        p = std::make_unique<Preview>();
        p->show();
        const int target = int(pages.size()) + 1;
        while (G_Page < target)
            p->Page_Image_MouseUp(Preview::Page_Command::Next);
        pages << p->Pic->Image();
    }
    return pages;
}

// Page commands as a user gives them: F first, P previous, N next, L last,
// G<n> go to page n, ^U Ctrl+Up.
void take_route(Preview &p, const QString &route)
{
    // Steps are separated by single spaces and run in order, each starting from the page the one
    // before it left. A step that matches none of the forms is skipped without a failure, so a
    // mistyped route shows up only in the page the test then finds.
    for (const QString &step : route.split(QLatin1Char(' '))) {
        if (step == QLatin1String("F"))
            p.Page_Image_MouseUp(Preview::Page_Command::First);
        else if (step == QLatin1String("P"))
            p.Page_Image_MouseUp(Preview::Page_Command::Previous);
        else if (step == QLatin1String("N"))
            p.Page_Image_MouseUp(Preview::Page_Command::Next);
        else if (step == QLatin1String("L"))
            p.Page_Image_MouseUp(Preview::Page_Command::Last);
        else if (step == QLatin1String("^U"))
            QTest::keyClick(p.SliderA, Qt::Key_Up, Qt::ControlModifier);
        else if (step.startsWith(QLatin1Char('G'))) {
            // The answer has to be queued first, because the command asks its question and reads
            // the reply within the call. "G12" queues "12".
            Msg_Script::Queue({step.mid(1)});
            p.Page_Image_MouseUp(Preview::Page_Command::Go_To);
        }
    }
}

} // namespace

// The tests set the report globals, open a real Preview on them and then read back the form's
// controls, the page globals and the canvas. Questions are answered in advance through Msg_Script,
// and windows the form would open are replaced through G_Handovers or closed by a Modal_Driver, so
// nothing waits for a user.
class Tst_Preview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The reset comes first, since the lines below write into the state it clears. Tests share
        // their globals, so without it a page number, kind or handover set by one test would reach
        // the next.
        Reset_Globals();
        Msg_Script::Reset();
        // An empty list of printers puts each test on the path for a machine without one, whatever
        // is installed where the tests run.
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        G_Label_Font = QStringLiteral("DejaVu Sans");
        G_Report_Font = QStringLiteral("DejaVu Serif");
        G_Report_Title = QStringLiteral("Contacts");
    }

    // Display sizes follow the zoom in proportion. The height of 13106 twips at 80 % becomes 13106
    // / 80 * 90 = 14744 at 90 %, and the scroll slider then runs that far to either side of 0. At
    // 80 % the whole page fits, so both scroll sliders are hidden.
    void zoom_sizes_the_display()
    {
        G_Report_Kind = QStringLiteral("Short_ADR");
        fill_table(30);
        Preview p;
        p.show();
        QCOMPARE(p.SliderA->value(), 80);
        QCOMPARE(p.ZelLabel3->Caption(), QStringLiteral("80 %"));
        QCOMPARE(qRound(p.Display_Twips().width()), 9216);
        QCOMPARE(qRound(p.Display_Twips().height()), 13106);
        QVERIFY(!p.Slider1->isVisible());
        QVERIFY(!p.Slider2->isVisible());
        QVERIFY(p.Dis->isVisible());
        QVERIFY(shows_ink(p.Dis));
        // One page: no page images; the caption names the page.
        QVERIFY(!p.Image[2]->isVisible());
        QCOMPARE(p.ZelLabel1->Caption(), QStringLiteral("Contacts Page 1 of 1"));
        save_rendering(&p, "preview_short_listing_page1.png");

        p.SliderA->setValue(90);
        QCOMPARE(qRound(p.Display_Twips().height()), 14744);
        QVERIFY(p.Slider1->isVisible());
        QCOMPARE(p.Slider1->MaxVal(), 14744);
        QCOMPARE(p.Slider1->MinVal(), -14744);

        // Scrolling moves the page by its own height at the end of the range.
        const QPointF centred = p.Display_Place_Twips();
        // A higher slider value moves the page up, so its y falls by the full 14744. The position
        // is compared with the centred one read just before, as the centred place depends on the
        // size of the form.
        p.Slider1->Set_Val(p.Slider1->MaxVal());
        QCOMPARE(p.Display_Place_Twips().y(), centred.y() - 14744);
        p.SliderA->setValue(200);
        QCOMPARE(p.Slider1->Val(), 0); // a zoom change recentres
        // The range has grown with the zoom, so the new positions are taken as fractions of the
        // current maximum and not as fixed numbers.
        p.Slider1->Set_Val(p.Slider1->MaxVal() / 3);
        p.Slider2->Set_Val(p.Slider2->MaxVal() / 4);
        QVERIFY(p.Slider2->isVisible());
        QVERIFY(p.Dis->y() < 0);
        save_rendering(&p, "preview_zoomed_scrolled.png");

        // The zoom slider's own limits and steps.
        p.SliderA->setFocus();
        // An arrow key moves the zoom by 5, from 195 to 200, and Page Down moves it by 25, from
        // 200 to 175.
        p.SliderA->setValue(195);
        QTest::keyClick(p.SliderA, Qt::Key_Right);
        QCOMPARE(p.SliderA->value(), 200);
        QTest::keyClick(p.SliderA, Qt::Key_PageDown);
        QCOMPARE(p.SliderA->value(), 175);
    }

    // Under the tool strip lies the form's ground only, on the design screen
    // and a wide one: no stray line of a border drawn for a box not on show.
    void nothing_stray_under_the_tool_strip_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1280x960") << 1280 << 960;
        QTest::newRow("1920x1080") << 1920 << 1080;
    }
    void nothing_stray_under_the_tool_strip()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        // The screen factors are set before the form is built, so that it is laid out for the size
        // under test. The check that the strip is as wide as the screen confirms that they took
        // effect.
        QVERIFY(Set_Screen_Factors(width, height, 1.0));
        G_Report_Kind = QStringLiteral("Short_ADR");
        fill_table(3);
        Preview p;
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        const QImage shot = p.grab().toImage();
        QVERIFY(shot.save(
            QDir(Test_Env::renderings_dir())
                .filePath(QStringLiteral("preview_tool_strip_%1x%2.png").arg(width).arg(height))));
        const QRect strip = p.Status[1]->geometry();
        QCOMPARE(strip.width(), width);
        // The ground is a warm texture; the strip's own blues stay inside it.
        const QRect below(0, strip.bottom() + 1, p.Dis->x(), 12);
        // Guards the test itself: if the display began near the left edge, the area would be too
        // small for a count of zero to mean much.
        QVERIFY(below.width() > 200);
        // A pixel counts as bluish when its blue exceeds its red by more than 20, which the warm
        // ground does not reach.
        const Ink blue = Find_Ink(shot, below, [](QRgb c) { return qBlue(c) > qRed(c) + 20; });
        QVERIFY2(blue.count == 0, qPrintable(QStringLiteral("%1 bluish pixels at %2,%3")
                                                 .arg(blue.count)
                                                 .arg(blue.bounds.x())
                                                 .arg(blue.bounds.y())));
    }

    void landscape_opens_at_110()
    {
        load_fixture();
        G_Kind = QStringLiteral("S");
        G_Sel_Last = Select_Traded();
        // Enough rows for two pages.
        QList<Item_Rec> sel = G_Sel;
        for (int i = 0; i < 12; ++i)
            G_Sel += sel;
        G_Sel_Last = int(G_Sel.size()) - 1;
        int shown = 0;
        // List_Purchases opens the preview through this handover, so the checks run inside it,
        // while the report's globals are as the listing set them. A failed check here leaves only
        // the lambda. The count is raised first and compared after the call, so a handover that is
        // never called fails the test instead of passing unseen.
        G_Handovers.preview = [&](QWidget *) {
            ++shown;
            Preview p;
            p.show();
            QCOMPARE(G_Orient, 2);
            QCOMPARE(p.SliderA->value(), 110);
            QCOMPARE(qRound(p.Display_Twips().width()), 18020);
            QVERIFY(!p.Slider2->isVisible());
            QVERIFY(G_Pages >= 2);
            QVERIFY(p.Image[5]->isVisible());
            QVERIFY(shows_ink(p.Dis));
            save_rendering(&p, "preview_accounts_page1.png");
            p.Page_Image_MouseUp(Preview::Page_Command::Next);
            QCOMPARE(G_Page, 2);
            QVERIFY(p.ZelLabel1->Caption().endsWith(QStringLiteral(" Page 2 of %1").arg(G_Pages)));
            save_rendering(&p, "preview_accounts_page2.png");
            p.SliderA->setValue(120);
            // The width grows with the zoom as in portrait: 18020 / 110 * 120 = 19658, now wider
            // than the view, so the sideways slider appears.
            QCOMPARE(qRound(p.Display_Twips().width()), 19658);
            QVERIFY(p.Slider2->isVisible());
        };
        List_Purchases(nullptr);
        QCOMPARE(shown, 1);
    }

    // A page command on a help topic draws that page framed from the open
    // help viewer's text.
    void help_page_command_draws_the_framed_page()
    {
        // The viewer is declared before the preview and so is destroyed after it. The preview
        // draws from the viewer's text, which has to exist for as long as the preview does.
        M_Help help;
        QStringList lines;
        for (int i = 1; i <= 200; ++i)
            lines << QStringLiteral("Help line %1").arg(i);
        help.RichTextBox1->setText(lines.join(QStringLiteral("\r\n")));
        help.RichTextBox1->setRightMargin(9216);
        G_Report_Kind = QStringLiteral("Help");
        auto p = std::make_unique<Preview>();
        p->show();
        Count_RTF_Pages(*p->Pic, *help.RichTextBox1);
        QVERIFY(G_Pages >= 3);
        // Recording starts after page 1 has been drawn, so the boxes counted below come from the
        // page command and not from opening the form.
        p->Pic->Set_Recording(true);
        p->Page_Image_MouseUp(Preview::Page_Command::Next);
        QCOMPARE(G_Page, 2);
        QCOMPARE(G_Page_No, 2);
        int frames = 0;
        for (const Page_Drawn &d : p->Pic->Recorded())
            frames += d.what == Page_Drawn::What::Box;
        QCOMPARE(frames, 2);
        QVERIFY(shows_ink(p->Dis));
    }

    // Paging back to a page, or going to it, shows that page as a freshly
    // opened preview draws it, not drawn over the page that was on show.
    void help_topic_pages_back_and_goes_to_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("page");
        QTest::newRow("First") << "L F" << 1;
        QTest::newRow("Previous from page 2") << "N P" << 1;
        QTest::newRow("Next from the last page") << "L N" << 1;
        QTest::newRow("Go to 1") << "L G1" << 1;
        QTest::newRow("Ctrl+Up") << "L ^U" << 1;
        QTest::newRow("Go to 2") << "L G2" << 2;
        // A negative page counts back from the end, because the number of help pages depends on
        // the fonts and is known only at run time.
        QTest::newRow("Previous from the last page") << "L P" << -1;
    }
    void help_topic_pages_back_and_goes_to()
    {
        QFETCH(QString, route);
        QFETCH(int, page);
        M_Help help;
        QStringList lines;
        for (int i = 1; i <= 200; ++i)
            lines << QStringLiteral("Help line %1").arg(i);
        help.RichTextBox1->setText(lines.join(QStringLiteral("\r\n")));
        help.RichTextBox1->setRightMargin(9216);
        G_Report_Kind = QStringLiteral("Help");
        // The reference pages are drawn first, with the same globals, and the preview under test
        // is opened afterwards. Both then differ only in the route taken to the page.
        const QList<QImage> fresh = fresh_pages();
        QVERIFY(fresh.size() >= 3);
        auto p = std::make_unique<Preview>();
        p->show();
        take_route(*p, route);
        // With 5 fresh pages, -1 gives 5 - 1 = 4, the last page but one, whose image is fresh[3].
        const int want = page > 0 ? page : int(fresh.size()) + page;
        QCOMPARE(G_Page, want);
        // The images are compared pixel by pixel, so ink left over from the page shown before
        // makes them differ even where the right page was drawn on top.
        QVERIFY(p->Pic->Image() == fresh[want - 1]);
        QVERIFY(shows_ink(p->Dis));
    }

    // The day's two pages: going to a page shows it, paging back shows page
    // 1 as first drawn.
    void appointments_page_back_and_go_to_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("page");
        QTest::newRow("Go to 2") << "G2" << 2;
        QTest::newRow("Go to 1 from page 2") << "N G1" << 1;
        QTest::newRow("Previous from page 2") << "N P" << 1;
        QTest::newRow("First from page 2") << "N F" << 1;
        QTest::newRow("Ctrl+Up from page 2") << "N ^U" << 1;
    }
    void appointments_page_back_and_go_to()
    {
        QFETCH(QString, route);
        QFETCH(int, page);
        G_Cal_Day_Rows.clear();
        // 48 rows are enough to fill a second page, and each has its own number in all three
        // columns, so the two pages cannot look alike.
        for (int r = 1; r <= 48; ++r)
            G_Cal_Day_Rows << QStringList{QStringLiteral("slot %1").arg(r),
                                          QStringLiteral("Appointment %1").arg(r),
                                          QStringLiteral("Reminder %1").arg(r)};
        G_Report_Kind = QStringLiteral("Apps");
        G_Report_Sub = QStringLiteral("For : 01-Mar-2024");
        const QList<QImage> fresh = fresh_pages();
        QCOMPARE(fresh.size(), 2);
        // If both pages looked the same, the comparison at the end would pass whichever page was
        // on show.
        QVERIFY(fresh[0] != fresh[1]);
        auto p = std::make_unique<Preview>();
        p->show();
        take_route(*p, route);
        QCOMPARE(G_Page, page);
        QVERIFY(p->ZelLabel1->Caption().endsWith(QStringLiteral("Page %1 of 2").arg(page)));
        QVERIFY(p->Pic->Image() == fresh[page - 1]);
        if (QTest::currentDataTag() == QLatin1String("Go to 2"))
            save_rendering(p.get(), "preview_appointments_go_to_2.png");
    }

    // Showing a page lays out no page before it: the last page, and one in
    // the middle, cost the drawing calls the first page costs, however long
    // the report.
    void a_page_costs_what_the_first_costs_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"Short_ADR", "Video", "Music", "Accounts", "Help", "Notes"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    // Counts drawing calls instead of measuring time, so the result does not depend on the speed
    // of the machine. The text kinds get 3000 lines and the table kinds 1500 rows, which must make
    // at least 20 pages. On a report that long, laying out the earlier pages first would raise the
    // cost of a middle page many times over.
    void a_page_costs_what_the_first_costs()
    {
        QFETCH(QString, kind);
        G_Report_Kind = kind;
        M_Help help;
        QStringList lines;
        for (int i = 1; i <= 3000; ++i)
            lines << QStringLiteral("Line %1 of a long text").arg(i);
        if (kind == QLatin1String("Help")) {
            help.RichTextBox1->setText(lines.join(QStringLiteral("\r\n")));
            help.RichTextBox1->setRightMargin(9216);
        } else if (kind == QLatin1String("Notes")) {
            // The notes are a list of 27 texts. Only the one at index 24 is filled, so the pages
            // come from a single long note.
            G_Cal_Notes = QStringList(27);
            G_Cal_Notes[24] = lines.join(QStringLiteral("\r\n"));
        } else {
            if (kind == QLatin1String("Video") || kind == QLatin1String("Music"))
                G_Kind = QStringLiteral("V");
            fill_table(1500);
        }
        Preview p;
        p.show();
        QVERIFY2(G_Pages >= 20, qPrintable(QString::number(G_Pages)));
        // Drawing_Calls is a running total, so the cost of a route is the difference between its
        // values before and after.
        const auto cost = [&p](const QString &route) {
            const int before = p.Pic->Drawing_Calls();
            take_route(p, route);
            return p.Pic->Drawing_Calls() - before;
        };
        // This result is dropped on purpose. The step moves off page 1, so that the First measured
        // next is a real change of page, like the two commands it is compared with.
        cost(QStringLiteral("N"));
        const int first = cost(QStringLiteral("F"));
        const int middle = cost(QStringLiteral("G%1").arg(G_Pages / 2));
        QCOMPARE(G_Page, G_Pages / 2);
        const int last = cost(QStringLiteral("L"));
        QCOMPARE(G_Page, G_Pages);
        // Half as much again is allowed, since pages differ a little in what they hold. In whole
        // numbers a first page of 41 calls allows up to 61. A first cost of 0 fails, as it would
        // mean that nothing was counted.
        QVERIFY2(first > 0 && middle <= first * 3 / 2 && last <= first * 3 / 2,
                 qPrintable(QStringLiteral("first %1, middle %2, last %3 of %4 pages")
                                .arg(first)
                                .arg(middle)
                                .arg(last)
                                .arg(G_Pages)));
    }

    // A page's header takes nothing from the page drawn before it: the notes'
    // page 1 as the preview opens equals page 1 shown again after page 2, in
    // a label font other than the canvas's own.
    void notes_page_one_alike_before_and_after_paging()
    {
        // The two fonts set in init are swapped, so a header drawn in a font left over from other
        // drawing gives a different image and a different recorded name.
        G_Label_Font = QStringLiteral("DejaVu Serif");
        G_Report_Font = QStringLiteral("DejaVu Sans");
        G_Report_Kind = QStringLiteral("Notes");
        G_Cal_Notes = QStringList(27);
        QStringList lines;
        for (int i = 1; i <= 150; ++i)
            lines << QStringLiteral("Note line %1").arg(i);
        G_Cal_Notes[3] = lines.join(QStringLiteral("\r\n"));
        const QList<QImage> fresh = fresh_pages();
        QVERIFY(fresh.size() >= 2);
        auto p = std::make_unique<Preview>();
        p->show();
        p->Pic->Set_Recording(true);
        take_route(*p, QStringLiteral("N P"));
        QCOMPARE(G_Page, 1);
        QVERIFY(p->Pic->Image() == fresh[0]);
        QVERIFY(p->Pic->Image().save(
            QDir(Test_Env::renderings_dir()).filePath("preview_notes_page1_after_paging.png")));
        QStringList presents_fonts;
        for (const Page_Drawn &d : p->Pic->Recorded())
            if (d.what == Page_Drawn::What::Text && d.text.endsWith(QLatin1String(" Presents")))
                presents_fonts << d.font_name;
        // Comparing with a list of one checks two things together: the line was recorded exactly
        // once, and it was in the label font.
        QCOMPARE(presents_fonts, QStringList{QStringLiteral("DejaVu Serif")});
    }

    // A listing page printed on its own from its kept start has the header
    // the preview shows for it after paging there, italic headings or not.
    void printed_page_has_the_previewed_header()
    {
        G_Label_Font = QStringLiteral("DejaVu Serif");
        G_Report_Italic = true;
        G_Report_Sub = QStringLiteral("By surname");
        auto p = five_pages();
        p->Pic->Set_Recording(true);
        take_route(*p, QStringLiteral("N N N N"));
        QCOMPARE(G_Page, 5);
        // Reduces a page to the texts in its top part, those with y below 10, each with its font,
        // size, italic, bold and height on the page. Places are rounded to three decimals, so the
        // canvas and the printer can be compared as strings without tiny differences in the last
        // digits.
        const auto header = [](const QList<Page_Drawn> &drawn, int page) {
            QStringList texts;
            for (const Page_Drawn &d : drawn)
                if (d.what == Page_Drawn::What::Text && d.page == page && d.y < 10 &&
                    !d.text.isEmpty())
                    texts << QStringLiteral("%1|%2|%3|%4|%5|%6")
                                 .arg(d.text, d.font_name)
                                 .arg(d.font_size)
                                 .arg(d.italic)
                                 .arg(d.bold)
                                 .arg(d.y, 0, 'f', 3);
            return texts;
        };
        const QStringList shown = header(p->Pic->Recorded(), 0);
        QCOMPARE(shown.size(), 4);
        Page_Target &printer = The_Printer();
        printer.Set_Recording(true);
        G_Stand_Ins.print_pdf_file = QDir(Test_Env::renderings_dir()).filePath("page5.pdf");
        // The first two answers ask for pages 5 to 5, so the page is printed without the four
        // before it. It is the first page of its own job, which is why its records are looked up
        // under page 0, as on the canvas.
        Msg_Script::Queue({"5", "5", "4"});
        p->ZelButton2_MouseUp();
        // Turning recording off keeps what has been recorded, which the comparison below still
        // reads.
        printer.Set_Recording(false);
        QCOMPARE(printer.Last_Job_Pages(), 1);
        QCOMPARE(header(printer.Recorded(), 0), shown);
    }

    // With no printer a print is saved as a PDF named by the title and the
    // time. Three prints of one preview within one second keep three files,
    // numbered, each named in its own message and holding its own page. A
    // title that makes the name too long for a file name (255 bytes, so
    // fewer letters outside ASCII) is shortened, as little as will do; the
    // time and the number stay whole.
    void prints_in_one_second_keep_every_file_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("short title") << QStringLiteral("Same Second");
        QString letters;
        // Whole words are added until there are 252 letters, then the text is cut to 250. With the
        // 24 characters of time and ending it comes to 274, over the limit of 255, although the
        // title alone would fit.
        while (letters.size() < 250)
            letters += QStringLiteral("Vantrel");
        letters.truncate(250);
        QTest::newRow("250 letters") << letters;
        // Each of these letters takes two bytes in UTF-8, so the 130 letters need 260 bytes.
        // Counted in characters the name would seem to fit, which is the mistake this row would
        // show.
        QTest::newRow("130 accented letters") << QString(130, QChar(0xE9));
    }

    void prints_in_one_second_keep_every_file()
    {
        QFETCH(QString, title);
        // The clock stands still, so all three prints want the same file name and only the number
        // can tell them apart.
        G_Stand_Ins.clock = [] { return QDateTime(QDate(2026, 12, 14), QTime(21, 40, 36)); };
        G_Report_Title = title;
        auto p = five_pages();
        const int per_page = p->List_Rows;
        const QDir docs(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QStringList files;
        // Removes the saved files however the test ends, including a return from a failed check.
        // The list is held by reference, so files added later are covered, and each is added
        // before the checks on its name.
        const auto remove = qScopeGuard([&] {
            for (const QString &f : std::as_const(files))
                QFile::remove(f);
        });
        const QString said = QStringLiteral("No printer is installed.\r\nThe report is saved as ");
        for (int page = 1; page <= 3; ++page) {
            Msg_Script::Reset();
            // The three answers go to the first page, the last page and the message that names the
            // saved file, which is why three texts are expected below.
            Msg_Script::Queue({QString::number(page), QString::number(page), "4"});
            p->ZelButton2_MouseUp();
            const QStringList told = Asked_Texts();
            QCOMPARE(told.size(), 3);
            QVERIFY2(told[2].startsWith(said), qPrintable(told[2]));
            const QString file = QDir::fromNativeSeparators(told[2].mid(said.size()));
            files << file;
            QCOMPARE(QFileInfo(file).absolutePath(), docs.absolutePath());
            const QString name = QFileInfo(file).fileName();
            // The first file has no number, the second ends in " (2)" and the third in " (3)",
            // before the extension.
            const QString tail = QStringLiteral(" 2026-12-14 21-40-36") +
                                 (page > 1 ? QStringLiteral(" (%1)").arg(page) : QString()) +
                                 QStringLiteral(".pdf");
            QVERIFY2(name.endsWith(tail), qPrintable(name));
            // What is left once the tail is cut off must be the start of the title, and at least
            // one letter of it.
            const QString kept = name.chopped(tail.size());
            QVERIFY2(!kept.isEmpty() && title.startsWith(kept), qPrintable(name));
            const qsizetype bytes = QFile::encodeName(name).size();
            QVERIFY2(bytes <= NAME_MAX, qPrintable(name));
            // Shortened only when the whole title does not fit, and then by
            // no more than it must.
            QCOMPARE(kept.size() < title.size(), QFile::encodeName(title + tail).size() > NAME_MAX);
            // Adds the bytes of the first dropped letter, which must take the name over the limit.
            // For the accented title on page 1, 115 letters and the tail make 254 bytes; one more
            // letter would make 256.
            if (kept.size() < title.size())
                QVERIFY2(bytes + QFile::encodeName(title.at(kept.size())).size() > NAME_MAX,
                         qPrintable(name));
        }
        const auto row = [](int n) {
            // The word boundary after the number keeps "Row 40" from matching inside "Row 400".
            return QRegularExpression(QStringLiteral("\\bRow %1\\b").arg(n));
        };
        // The files are read only after all three prints, so a later print that overwrote an
        // earlier file would be found. Each page is known by its first row: with 40 rows to a page
        // these are rows 0, 40 and 80, and a file must hold its own and neither of the others.
        for (int page = 1; page <= 3; ++page) {
            const QStringList text = Pdf_Pages_Text(files[page - 1]);
            VERIFY_PDF_READ(text, files[page - 1]);
            QCOMPARE(text.size(), 1);
            for (int other = 1; other <= 3; ++other)
                QCOMPARE(text[0].contains(row((other - 1) * per_page)), other == page);
        }
    }

    void navigation_wraps_and_clamps()
    {
        auto p = five_pages();
        QCOMPARE(G_Pages, 5);
        QVERIFY(p->Image[2]->isVisible());
        // Previous on page 1 goes round to page 5, and Next on page 5 goes round to page 1.
        p->Page_Image_MouseUp(Preview::Page_Command::Previous);
        QCOMPARE(G_Page, 5);
        p->Page_Image_MouseUp(Preview::Page_Command::Next);
        QCOMPARE(G_Page, 1);
        p->Page_Image_MouseUp(Preview::Page_Command::Last);
        QCOMPARE(G_Page, 5);
        p->Page_Image_MouseUp(Preview::Page_Command::First);
        QCOMPARE(G_Page, 1);
        p->Page_Image_MouseUp(Preview::Page_Command::Next);
        QCOMPARE(p->ZelLabel1->Caption(), QStringLiteral("Contacts Page 2 of 5"));
        save_rendering(p.get(), "preview_short_listing_page2.png");
        QVERIFY(shows_ink(p->Dis));
    }

    void go_to_page_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("page");
        // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text that is no number
        // counts like 0 and is raised to page 1, and 99 is lowered to the last page, 5.
        QTest::newRow("2.5") << "2.5" << 2;
        QTest::newRow("3.5") << "3.5" << 4;
        QTest::newRow("abc") << "abc" << 1;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("99") << "99" << 5;
        QTest::newRow("empty") << "" << 1;
    }

    void go_to_page()
    {
        QFETCH(QString, answer);
        QFETCH(int, page);
        auto p = five_pages();
        // Starts from a page that no row expects, so an answer that should lead to page 1 is seen
        // to move there and a command that did nothing would fail.
        G_Page = 3;
        Msg_Script::Queue({answer});
        p->Page_Image_MouseUp(Preview::Page_Command::Go_To);
        QCOMPARE(G_Page, page);
        QCOMPARE(Msg_Script::Asked_List().last().text,
                 QStringLiteral("Please enter the required Page"));
    }

    void print_range_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("pages");
        // A last page before the first is raised to it, so 3 and 1 print page 3 alone. Numbers
        // outside the report are brought to its nearest end, and with a total of 0 both become 1.
        QTest::newRow("3, 1") << "3"
                              << "1" << 3 << 3 << 5;
        QTest::newRow("0, 0") << "0"
                              << "0" << 1 << 1 << 5;
        QTest::newRow("2, 9") << "2"
                              << "9" << 2 << 5 << 5;
        QTest::newRow("no total") << "4"
                                  << "6" << 1 << 1 << 0;
    }

    void print_range()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, pages);
        Preview p;
        // The total is set after the form is built and the form is not shown, so no drawing
        // replaces it before the questions are asked.
        G_Pages = pages;
        Msg_Script::Queue({first, last});
        p.Ask_PageRange();
        QCOMPARE(G_First_Page, from);
        QCOMPARE(G_Last_Page, to);
        QCOMPARE(Msg_Script::Asked_List()[0].text,
                 QStringLiteral("Enter the first page to print\r\ntotal pages : %1").arg(pages));
    }

    void keys()
    {
        auto p = five_pages();
        int help_shown = 0;
        int keys_shown = 0;
        // These handovers only count and return at once, so F1 and F4 open no window that would
        // hold up the test.
        G_Handovers.help = [&](QWidget *) { ++help_shown; };
        G_Handovers.keys = [&](QWidget *) { ++keys_shown; };
        p->SliderA->setFocus();
        const int zoom = p->SliderA->value();
        // With Ctrl, Right is the next page, Down the last, Left the previous and Up the first.
        // The keys are sent to the zoom slider, which has the focus and would use plain arrows
        // itself.
        QTest::keyClick(p->SliderA, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(G_Page, 2);
        QTest::keyClick(p->SliderA, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(G_Page, 5);
        QTest::keyClick(p->SliderA, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(G_Page, 4);
        QTest::keyClick(p->SliderA, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(G_Page, 1);
        // The arrows went to the pages, not to the zoom slider.
        QCOMPARE(p->SliderA->value(), zoom);
        // Shift+Ctrl is not the form's.
        QTest::keyClick(p->SliderA, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(G_Page, 1);

        QTest::keyClick(p->SliderA, Qt::Key_F4);
        QCOMPARE(keys_shown, 1);
        QCOMPARE(G_Keys_Page, 36);

        // After help: page 1 at the default zoom.
        p->Page_Image_MouseUp(Preview::Page_Command::Last);
        // The page and the zoom are both moved away from their opening values first, so that the
        // return to page 1 and 80 % can be seen.
        p->SliderA->setValue(150);
        QTest::keyClick(p->SliderA, Qt::Key_F1);
        QCOMPARE(help_shown, 1);
        QCOMPARE(G_Help_Topic, 21);
        QCOMPARE(G_Page, 1);
        QCOMPARE(p->SliderA->value(), 80);
        QVERIFY(p->isVisible());
    }

    // Reports previewed in turn as the program opens them: each preview
    // window carries the title of the report it shows (a window list shows
    // it), a title that the report's own drawing sets included.
    void each_preview_window_has_its_reports_title()
    {
        Wire_Program();
        G_Records = {rec("1", "Vase")};
        G_Rec_Last = 0;
        G_Cur_Rec = 0;
        fill_table(5);
        // The first report comes again at the end, after one with another title, so a title left
        // over from the report before would be noticed.
        const struct {
            const char *report;
            const char *kind;
            const char *title;
        } shown[] = {
            {"Individual", "A", "The Antiques Vantrel :"},
            {"Individual", "R", "The Art Vantrel :"},
            {"Video", "V", "The Video Listing"},
            {"Individual", "A", "The Antiques Vantrel :"},
        };
        for (const auto &s : shown) {
            G_Report_Kind = QLatin1String(s.report);
            G_Kind = QLatin1String(s.kind);
            // Quitting a preview puts G_Return_Kind into G_Kind, so the two are made equal to
            // leave the kind as it was set.
            G_Return_Kind = G_Kind;
            QString title;
            Modal_Driver driver;
            // The action is set up before the request, because Request_Preview does not return
            // until the preview is closed. It copies the title while the window exists and then
            // quits; the check waits until after the call, so a failure cannot leave the window
            // open.
            driver.Next<Preview>([&](Preview &p) {
                title = p.windowTitle();
                QTest::keyClick(&p, Qt::Key_Q, Qt::ControlModifier);
            });
            Request_Preview(nullptr);
            QCOMPARE(driver.Acted(), 1);
            QVERIFY2(title == QLatin1String(s.title),
                     qPrintable(QStringLiteral("the preview of \"%1\" is titled \"%2\"")
                                    .arg(QLatin1String(s.title), title)));
        }
    }

    void quit_hands_the_kind_back()
    {
        Wire_Program();
        G_Kind = QStringLiteral("ADR");
        // The return kind differs from the current one, so finding "MAIN" afterwards proves that
        // quitting changed G_Kind.
        G_Return_Kind = QStringLiteral("MAIN");
        G_Report_Kind = QStringLiteral("Short_ADR");
        fill_table(5);

        // Quit as soon as the modal preview is up.
        Modal_Driver driver;
        driver.Next<Preview>(
            [](Preview &p) { QTest::keyClick(&p, Qt::Key_Q, Qt::ControlModifier); });
        Request_Preview(nullptr);
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(G_Kind, QStringLiteral("MAIN"));
        QVERIFY(!G_Pic); // the canvas went with the form

        // An unknown kind shows an empty page at the portrait zoom.
        Preview p;
        // The kind is changed after the form is built but before it is shown, which is early
        // enough, as the page is chosen when the form is shown.
        G_Report_Kind = QStringLiteral("Nothing");
        p.show();
        QCOMPARE(p.SliderA->value(), 80);
        QVERIFY(!shows_ink(p.Dis));
    }
};

TAVRO_TEST_MAIN(Tst_Preview)
#include "tst_preview.moc"
