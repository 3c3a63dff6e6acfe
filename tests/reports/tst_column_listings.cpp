// The column listings on the preview's canvas and on the printer (a PDF read
// back with pdftotext): page breaks, the page count, the print range and the
// transaction listing printed whole.

#include "pdf_text.h"
#include "report_fixture.h"
#include "test_env.h"

#include "dressing/messages.h"
#include "platform/page_target.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "shell/report_requests.h"
#include "store/report_select.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QRegularExpression>
#include <set>

using namespace report_fixture;

namespace {

const German_Environment g_german_environment;

// A table of rows "R000", "R001", ... in column 1; column 2 holds the text
// given for that row (one word by default), column 3 a short note.
void fill_table(int rows, const std::function<QString(int)> &long_text = {})
{
    G_Table.Redim(std::max(rows - 1, 0), 10);
    for (int r = 0; r < rows; ++r) {
        G_Table(r, 1) = QStringLiteral("R%1").arg(r, 3, 10, QLatin1Char('0'));
        G_Table(r, 2) = long_text ? long_text(r) : QStringLiteral("Cell");
        G_Table(r, 3) = QStringLiteral("n%1").arg(r);
    }
    G_Sel_Last = rows - 1;
    G_Col_Head = {};
    G_Col_Head[1] = QStringLiteral("Ref");
    G_Col_Head[2] = QStringLiteral("Name");
    G_Col_Head[3] = QStringLiteral("Note");
    G_Col_X = {};
    G_Col_X[1] = 2;
    G_Col_X[2] = 30;
    G_Col_X[3] = 60;
}

// The row markers drawn, with the y of each.
QList<QPair<QString, double>> rows_drawn(const Page_Target &t)
{
    static const QRegularExpression marker(QStringLiteral("^ R(\\d{3})$"));
    QList<QPair<QString, double>> out;
    for (const Page_Drawn &d : t.Recorded())
        if (d.what == Page_Drawn::What::Text && marker.match(d.text).hasMatch())
            out << qMakePair(d.text.trimmed(), d.y);
    return out;
}

int texts_drawn(const Page_Target &t, const QString &text)
{
    int n = 0;
    for (const Page_Drawn &d : t.Recorded())
        n += d.what == Page_Drawn::What::Text && d.text == text;
    return n;
}

// Draws page `page` of the listing on the preview's canvas and answers what
// it drew.
QList<QPair<QString, double>> canvas_page(Preview &p, int page)
{
    G_Page = page;
    p.Pic->Clear_Recorded();
    p.Pic->Set_Recording(true);
    p.SelCase(*p.Pic, 0);
    p.Pic->Set_Recording(false);
    return rows_drawn(*p.Pic);
}

QString words(int n)
{
    QStringList w;
    for (int i = 0; i < n; ++i)
        w << QStringLiteral("word%1").arg(i);
    return w.join(QLatin1Char(' '));
}

} // namespace

class Tst_Column_Listings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Use_German_Locale(); }
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        G_Label_Font = QStringLiteral("DejaVu Sans");
        G_Report_Font = QStringLiteral("DejaVu Serif");
        G_Prog_Name = QStringLiteral("Tavro");
        G_Report_Title = QStringLiteral("Contacts");
        G_Report_Sub = QStringLiteral("By surname");
    }

    void one_line_listing_pages()
    {
        Preview p;
        G_Report_Kind = QStringLiteral("Accounts");
        fill_table(1);
        p.SelCase(*p.Pic, -1);
        const int per_page = p.List_Rows;
        QVERIFY(per_page > 20);
        QCOMPARE(G_Orient, 2);

        // A full page is one page; one row over makes two.
        fill_table(per_page);
        QCOMPARE(canvas_page(p, 1).size(), per_page);
        QCOMPARE(G_Pages, 1);
        fill_table(per_page + 1);
        QCOMPARE(canvas_page(p, 1).size(), per_page);
        QCOMPARE(G_Pages, 2);
        const auto second = canvas_page(p, 2);
        QCOMPARE(second.size(), 1);
        QCOMPARE(second[0].first, QStringLiteral("R%1").arg(per_page, 3, 10, QLatin1Char('0')));
        QVERIFY(qAbs(second[0].second - 15.1) < 1e-9);

        // A stale page number never reads past the table.
        G_Page = 7;
        p.A_List(*p.Pic);
        QCOMPARE(G_Page, 2);

        // An empty table: a blank page without header.
        fill_table(0);
        G_Table(0, 2).clear();
        G_Page = 1;
        p.Pic->Clear_Recorded();
        p.Pic->Set_Recording(true);
        p.A_List(*p.Pic);
        QVERIFY(p.Pic->Recorded().isEmpty());
    }

    void short_listing_breaks()
    {
        Preview p;
        G_Report_Kind = QStringLiteral("Short_ADR");
        // Row 1's name needs five lines: three print, the row takes four.
        fill_table(3, [](int r) { return r == 1 ? words(40) : QStringLiteral("Cell"); });
        p.SelCase(*p.Pic, -1);
        const double h = p.List_Row_H;
        auto drawn = canvas_page(p, 1);
        QCOMPARE(drawn.size(), 3);
        QVERIFY(qAbs(drawn[1].second - (12.6 + h)) < 1e-9);
        QVERIFY(qAbs(drawn[2].second - (12.6 + 5 * h)) < 1e-9);
        QCOMPARE(G_Pages, 1);

        // Two rows left and a three-line row: the row starts the next page
        // whole, nothing of it cut at the page end.
        const int per_page = p.List_Rows;
        fill_table(per_page - 1,
                   [&](int r) { return r == per_page - 2 ? words(12) : QStringLiteral("Cell"); });
        G_Pages = -1;
        p.SelCase(*p.Pic, -1);
        QCOMPARE(G_Pages, 2);
        drawn = canvas_page(p, 1);
        QCOMPARE(drawn.size(), per_page - 2);
        drawn = canvas_page(p, 2);
        QCOMPARE(drawn.size(), 1);
        QVERIFY(qAbs(drawn[0].second - 12.6) < 1e-9);
        // All three of its lines are on this page.
        bool third_line = false;
        for (const Page_Drawn &d : p.Pic->Recorded())
            third_line |= d.text == QLatin1String(" word11") && qAbs(d.y - (12.6 + 2 * h)) < 1e-9;
        QVERIFY(third_line);
        QCOMPARE(texts_drawn(*p.Pic, " word0"), 1);

        // A listing that exactly fills its page adds no empty page.
        fill_table(per_page);
        G_Pages = -1;
        p.SelCase(*p.Pic, -1);
        QCOMPARE(G_Pages, 1);
        QCOMPARE(canvas_page(p, 1).size(), per_page);
        fill_table(per_page + 1);
        G_Pages = -1;
        p.SelCase(*p.Pic, -1);
        QCOMPARE(G_Pages, 2);
    }

    void counted_pages_are_the_pages_drawn()
    {
        Preview p;
        G_Report_Kind = QStringLiteral("Short_ADR");
        // Rows of one to four lines, in an irregular pattern.
        fill_table(230, [](int r) { return words((r * 7) % 23 + 1); });
        p.SelCase(*p.Pic, -1);
        const int pages = G_Pages;
        QVERIFY(pages >= 4);
        std::set<QString> seen;
        int drawn_rows = 0;
        for (int page = 1; page <= pages; ++page) {
            const auto rows = canvas_page(p, page);
            QVERIFY2(!rows.isEmpty(), qPrintable(QStringLiteral("page %1 empty").arg(page)));
            QCOMPARE(G_Pages, pages); // redraws keep the count
            for (const auto &row : rows)
                seen.insert(row.first);
            drawn_rows += int(rows.size());
        }
        QCOMPARE(drawn_rows, 230);
        QCOMPARE(int(seen.size()), 230);

        // Each page drawn on its own holds the rows the printer's run from
        // the first page gives that page, row for row.
        QList<QStringList> shown;
        for (int page = 1; page <= pages; ++page) {
            QStringList refs;
            for (const auto &row : canvas_page(p, page))
                refs << row.first;
            shown << refs;
        }
        Page_Target &printer = The_Printer();
        printer.Clear_Recorded();
        printer.Set_Recording(true);
        const QString pdf = QDir(Test_Env::renderings_dir()).filePath("listing_all_pages.pdf");
        Print_And_Read_Back(pdf, [&] {
            Msg_Script::Queue({"1", QString::number(pages)});
            p.ZelButton2_MouseUp();
        });
        printer.Set_Recording(false);
        QList<QStringList> printed(pages);
        static const QRegularExpression marker(QStringLiteral("^ R(\\d{3})$"));
        for (const Page_Drawn &d : printer.Recorded())
            if (d.what == Page_Drawn::What::Text && marker.match(d.text).hasMatch() &&
                d.page < pages)
                printed[d.page] << d.text.trimmed();
        QCOMPARE(printer.Last_Job_Pages(), pages);
        QCOMPARE(printed, shown);

        // The video listing's larger column 3 is counted in the canvas font.
        G_Kind = QStringLiteral("V");
        G_Report_Kind = QStringLiteral("Video");
        fill_table(150, [](int r) { return words(r % 9 + 1); });
        for (int r = 0; r < 150; ++r)
            G_Table(r, 3) = words(r % 5 + 1);
        p.SelCase(*p.Pic, -1);
        const int video_pages = G_Pages;
        drawn_rows = 0;
        for (int page = 1; page <= video_pages; ++page)
            drawn_rows += int(canvas_page(p, page).size());
        QCOMPARE(drawn_rows, 150);
    }

    // The video listing's third column is red in the regular 8-point font,
    // on the preview as on paper (a larger font on the preview alone would
    // wrap, and page, otherwise than the paper); the other columns stay
    // black.
    void video_third_column_red_on_the_preview_as_on_paper()
    {
        Preview p;
        G_Kind = QStringLiteral("V");
        G_Report_Kind = QStringLiteral("Video");
        fill_table(3);
        G_Table(0, 3) = QStringLiteral("Keep");
        G_Table(1, 3) = QStringLiteral("Re-Record");
        G_Table(2, 3) = QStringLiteral("Keep");
        G_Pages = -1;
        p.SelCase(*p.Pic, -1);
        canvas_page(p, 1);
        const auto cells = [](const Page_Target &t) {
            QList<Page_Drawn> out;
            for (const Page_Drawn &d : t.Recorded())
                if (d.what == Page_Drawn::What::Text &&
                    (d.text == " Keep" || d.text == " Re-Record" || d.text == " Cell"))
                    out << d;
            return out;
        };
        const QList<Page_Drawn> shown = cells(*p.Pic);
        QCOMPARE(shown.size(), 6);
        for (const Page_Drawn &d : shown) {
            const bool note = d.text != " Cell";
            QVERIFY(!d.bold);
            QCOMPARE(d.colour, note ? quint32(255) : quint32(0));
            QCOMPARE(d.font_size, 8.0);
        }

        Page_Target &printer = The_Printer();
        printer.Set_Recording(true);
        const QString pdf = QDir(Test_Env::renderings_dir()).filePath("video_listing.pdf");
        const QStringList pages = Print_And_Read_Back(pdf, [&] {
            Msg_Script::Queue({"1", "1"});
            p.ZelButton2_MouseUp();
        });
        QCOMPARE(pages.size(), 1);
        const QList<Page_Drawn> printed = cells(printer);
        QCOMPARE(printed.size(), 6);
        for (const Page_Drawn &d : printed) {
            QVERIFY(!d.bold);
            QCOMPARE(d.font_size, 8.0);
            QCOMPARE(d.colour, d.text == " Cell" ? quint32(0) : quint32(255));
        }
    }

    void short_listing_printed_range()
    {
        Preview p;
        G_Report_Kind = QStringLiteral("Short_ADR");
        fill_table(1);
        p.SelCase(*p.Pic, -1);
        const int per_page = p.List_Rows;
        fill_table(per_page * 4 + 3);
        G_Pages = -1;
        p.SelCase(*p.Pic, -1);
        QCOMPARE(G_Pages, 5);
        QList<QStringList> page_rows;
        for (int page = 3; page <= 4; ++page) {
            QStringList refs;
            for (const auto &row : canvas_page(p, page))
                refs << row.first;
            page_rows << refs;
        }

        const QString pdf = QDir(Test_Env::renderings_dir()).filePath("short_listing_3_4.pdf");
        const QStringList pages = Print_And_Read_Back(pdf, [&] {
            Msg_Script::Queue({"3", "4"});
            p.ZelButton2_MouseUp();
        });
        QCOMPARE(pages.size(), 2);
        const QString date =
            QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dd-MMM-yy"));
        static const QRegularExpression any_ref(QStringLiteral("R\\d{3}"));
        for (int i = 0; i < 2; ++i) {
            const QString &text = pages[i];
            for (const QString &want :
                 {QStringLiteral("Tavro Presents"), QStringLiteral("Contacts"),
                  QStringLiteral("By surname"), date, QStringLiteral("Ref"), QStringLiteral("Name"),
                  QStringLiteral("Note")})
                QVERIFY2(text.contains(want), qPrintable(want));
            QStringList refs;
            for (auto m = any_ref.globalMatch(text); m.hasNext();)
                refs << m.next().captured();
            QCOMPARE(refs, page_rows[i]);
            QVERIFY(text.contains(QStringLiteral("Page %1").arg(i + 3)));
        }
        // The print put nothing on the canvas's page counters.
        QCOMPARE(G_First_Page, 3);
        QCOMPARE(G_Last_Page, 4);
        QVERIFY(!The_Printer().Job_Open());
    }

    void purchases_printed_whole()
    {
        load_fixture();
        G_Kind = QStringLiteral("S");
        G_Sel_Last = Select_Traded();
        QVERIFY(G_Sel_Last >= 0);
        QString pdf = QDir(Test_Env::renderings_dir()).filePath("purchases.pdf");
        QStringList pages;
        int shown = 0;
        G_Handovers.preview = [&](QWidget *owner) {
            ++shown;
            Preview p(owner);
            p.SelCase(*p.Pic, -1);
            pages = Print_And_Read_Back(pdf, [&] {
                Msg_Script::Queue({"1", QString::number(G_Pages)});
                p.ZelButton2_MouseUp();
            });
        };
        List_Purchases(nullptr);
        QCOMPARE(shown, 1);
        QCOMPARE(G_Report_Kind, QStringLiteral("Accounts"));
        QCOMPARE(pages.size(), 1);
        for (int r = 0; r <= G_Sel_Last; ++r)
            QVERIFY2(pages[0].contains(G_Table(r, 1)), qPrintable(G_Table(r, 1)));
        for (int k = 1; k <= 9; ++k)
            if (G_Col_X[size_t(k)] > 0 && G_Col_X[size_t(k)] < 90 &&
                !G_Col_Head[size_t(k)].isEmpty())
                QVERIFY2(pages[0].contains(G_Col_Head[size_t(k)].split(' ').first()),
                         qPrintable(G_Col_Head[size_t(k)]));
        QVERIFY(pages[0].contains(QStringLiteral("Page 1")));
    }
};

TAVRO_TEST_MAIN(Tst_Column_Listings)
#include "tst_column_listings.moc"
