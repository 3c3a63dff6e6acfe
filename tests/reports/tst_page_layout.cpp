// The percent page: the printer's set-up and measures, word-by-word text
// setting and the page furniture, read from a recording canvas. Expected
// places come from QFontMetricsF on the canvas's own resolution.

#include "pdf_text.h"
#include "rendering_checks.h"
#include "report_fixture.h"
#include "test_env.h"

#include "platform/page_target.h"
#include "platform/settings.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "reports/text_layout.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"

#include <QDir>
#include <QFontMetricsF>
#include <QRegularExpression>

using namespace report_fixture;

namespace {

const German_Environment g_german_environment;

using What = Page_Drawn::What;

// A portrait or landscape canvas in the percent scale that records.
std::unique_ptr<Page_Target> canvas(int orientation = 1)
{
    auto t = std::make_unique<Page_Target>(Page_Target::Kind::Canvas);
    if (orientation == 1)
        t->Set_Size_Twips(11520, 16382);
    else
        t->Set_Size_Twips(16382, 11520);
    t->Scale_Percent();
    t->Set_FontName(QStringLiteral("DejaVu Sans"));
    t->Set_FontSize(8);
    t->Set_Recording(true);
    return t;
}

// Width and height in percent of the page's twips, measured independently
// of the target on its image (the canvas measures at its own resolution
// until a printer's is set).
double pct_w(Page_Target &t, const QString &s)
{
    QImage &img = const_cast<QImage &>(t.Image());
    const double px = QFontMetricsF(t.Font(), &img).horizontalAdvance(s);
    return px * 1440.0 / img.logicalDpiX() / t.Page_Width_Twips() * 100;
}

double pct_h(Page_Target &t)
{
    QImage &img = const_cast<QImage &>(t.Image());
    const double px = QFontMetricsF(t.Font(), &img).height();
    return px * 1440.0 / img.logicalDpiY() / t.Page_Height_Twips() * 100;
}

QList<Page_Drawn> texts(const Page_Target &t)
{
    QList<Page_Drawn> out;
    for (const Page_Drawn &d : t.Recorded())
        if (d.what == What::Text)
            out << d;
    return out;
}

const Page_Drawn *find_text(const Page_Target &t, const QString &text)
{
    for (const Page_Drawn &d : t.Recorded())
        if (d.what == What::Text && d.text == text)
            return &d;
    return nullptr;
}

const Page_Drawn *find_kind(const Page_Target &t, What what, int nth = 0)
{
    for (const Page_Drawn &d : t.Recorded())
        if (d.what == what && nth-- == 0)
            return &d;
    return nullptr;
}

constexpr double k_eps = 1e-6;

} // namespace

class Tst_Page_Layout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Use_German_Locale(); }
    void init()
    {
        Reset_Globals();
        G_Stand_Ins.printer_names = [] { return QStringList{QStringLiteral("Office Laser")}; };
        G_Label_Font = QStringLiteral("DejaVu Sans");
        G_Report_Font = QStringLiteral("DejaVu Serif");
    }

    void printer_setup_without_printers()
    {
        const QString pdf = QDir(Test_Env::renderings_dir()).filePath("setup_only.pdf");
        QFile::remove(pdf);
        G_Stand_Ins.print_pdf_file = pdf;
        for (const int orientation : {1, 2}) {
            Printer_Setup(nullptr, orientation);
            QCOMPARE(G_Orient, orientation);
            QCOMPARE(G_Page_W, orientation == 1 ? 11520 : 16382);
            QCOMPARE(G_Page_H, orientation == 1 ? 16382 : 11520);
            // Measuring left no job open and sent nothing.
            QVERIFY(!The_Printer().Job_Open());
            QCOMPARE(The_Printer().Pages_Sent(), 0);
            QCOMPARE(The_Printer().ScaleWidth(), 100.0);
        }
        QVERIFY(!QFile::exists(pdf));

        // A landscape page measures the same text taller, in percent.
        Printer_Setup(nullptr, 1);
        const double portrait = The_Printer().TextHeight("Hy");
        Printer_Setup(nullptr, 2);
        QVERIFY(The_Printer().TextHeight("Hy") > portrait * 1.3);
    }

    // A name that differs in case is a printer that is not installed: it
    // stays the job's printer (its job is told as not taken), never the
    // installed printer of the other spelling.
    void printer_names_match_exactly()
    {
        settings::setValue("Printer", "Printer", "office laser");
        Printer_Setup(nullptr, 1);
        QCOMPARE(The_Printer().Printer_Name(), QStringLiteral("office laser"));
        QVERIFY(!The_Printer().Facts().installed);
        settings::setValue("Printer", "Printer", "Office Laser");
        Printer_Setup(nullptr, 1);
        QCOMPARE(The_Printer().Printer_Name(), QStringLiteral("Office Laser"));
    }

    void print_wrapped_cases()
    {
        // Blanks only: nothing printed, nothing changed.
        {
            auto t = canvas();
            t->Set_FontBold(true);
            double width = 30;
            int max_lines = 3;
            QCOMPARE(Print_Wrapped(*t, 0, 0, 10, width, 20, max_lines, 5, "   ", 2), 0);
            QVERIFY(t->FontBold());
            QVERIFY(t->Recorded().isEmpty());
        }
        // No room: -1 at (x, y), bold as asked, max lines lowered to 0.
        {
            auto t = canvas();
            double width = 30;
            int max_lines = 3;
            QCOMPARE(Print_Wrapped(*t, -1, 0, 10, width, 20, max_lines, 0, "some text", 2), -1);
            QCOMPARE(max_lines, 0);
            QVERIFY(t->FontBold());
            QCOMPARE(t->CurrentX(), 10.0);
            QCOMPARE(t->CurrentY(), 20.0);
            QVERIFY(t->Recorded().isEmpty());
        }
        // Five lines' worth in a box of three: three print, the answer is 4.
        {
            auto t = canvas();
            double width = pct_w(*t, " aaaa") * 1.5;
            int max_lines = 3;
            QCOMPARE(
                Print_Wrapped(*t, 0, 0, 10, width, 20, max_lines, 5, "aaaa bbbb cccc dddd eeee", 2),
                4);
            const auto printed = texts(*t);
            QCOMPARE(printed.size(), 3);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(printed[i].text, QStringLiteral(" ") + QString(4, QChar('a' + i)));
                QCOMPARE(printed[i].x, 10.0);
                QVERIFY(qAbs(printed[i].y - (20 + 2 * i)) < k_eps);
            }
        }
        // One line and a first word wider than the box: nothing, answer 2.
        {
            auto t = canvas();
            double width = pct_w(*t, "Extraordinarily") / 2;
            int max_lines = 1;
            QCOMPARE(
                Print_Wrapped(*t, 0, 0, 10, width, 20, max_lines, 5, "Extraordinarily long", 2), 2);
            QVERIFY(texts(*t).isEmpty());
        }
        // Paragraphs: each begins a line; empty ones count.
        {
            auto t = canvas();
            double width = 50;
            int max_lines = 5;
            QCOMPARE(Print_Wrapped(*t, 0, 0, 10, width, 20, max_lines, 5, "one\r\ntwo", 2), 2);
            const auto printed = texts(*t);
            QCOMPARE(printed.size(), 2);
            QVERIFY(qAbs(printed[1].y - 22) < k_eps);
            QCOMPARE(printed[1].x, 10.0);
            auto u = canvas();
            QCOMPARE(Print_Wrapped(*u, 0, 0, 10, width, 20, max_lines, 5, "one\r\n\r\n", 2), 3);
        }
        // Runs of blanks keep their width; a lone CR or tab is part of a word.
        {
            auto t = canvas();
            double width = 80;
            int max_lines = 1;
            QCOMPARE(Print_Wrapped(*t, 0, 0, 10, width, 20, max_lines, 5, "  a   b\tc  ", 2), 1);
            const auto printed = texts(*t);
            QCOMPARE(printed.size(), 4);
            QCOMPARE(printed.last().text, QStringLiteral(" b\tc"));
            const double expected_x = 10 + pct_w(*t, " a") + 2 * pct_w(*t, " ");
            QVERIFY(qAbs(printed.last().x - expected_x) < 1e-3);
        }
        // Colon mode: " :" ends at the reduced right edge on the last line.
        {
            auto t = canvas();
            t->Set_FontBold(true);
            const double colon = pct_w(*t, " :");
            double width = 40;
            int max_lines = 2;
            QCOMPARE(Print_Wrapped(*t, -1, 1, 10, width, 20, max_lines, 5, "Value", 2), 1);
            QVERIFY(qAbs(width - (40 - colon)) < 1e-9);
            const Page_Drawn *c = find_text(*t, " :");
            QVERIFY(c);
            QVERIFY(qAbs(c->x - (10 + 40 - colon)) < 1e-9);
            QVERIFY(qAbs(c->y - 20) < k_eps);
        }
    }

    // The printer draws a line's words together; every word still lands on
    // its own page, in the place it was printed at, whatever is drawn or
    // changed between words.
    void printed_words_keep_their_page_and_place()
    {
        const QString pdf = QDir(Test_Env::renderings_dir()).filePath("printed_word_places.pdf");
        QFile::remove(pdf);
        Page_Target t(Page_Target::Kind::Printer);
        t.Set_Device(QString(), pdf);
        t.Scale_Percent();
        t.Set_FontName(QStringLiteral("DejaVu Sans"));
        t.Set_FontSize(10);
        t.Set_Recording(true);
        double width = 45;
        int max_lines = 6;
        Print_Wrapped(t, 0, 0, 10, width, 10, max_lines, 6,
                      "Alpha Bravo Charlie Delta Echo Foxtrot Golf Hotel India Juliett Kilo "
                      "Lima Mike November Oscar Papa Quebec Romeo",
                      2.5);
        // A colour, a font, a drawing step, opaque text and a move between
        // words.
        t.Set_CurrentX(10);
        t.Set_CurrentY(30);
        t.Print(QStringLiteral("Sierra"), false);
        t.Set_ForeColor(0x0000FF);
        t.Print(QStringLiteral(" Tango"), false);
        t.Set_ForeColor(0);
        t.Print(QStringLiteral(" Uniform"), false);
        t.Set_FontBold(true);
        t.Print(QStringLiteral(" Victor"), false);
        t.Set_FontBold(false);
        t.Print(QStringLiteral(" Whiskey"), false);
        t.Line(10, 33, 60, 33, 0);
        t.Set_FontTransparent(false);
        t.Print(QStringLiteral(" Xray"), false);
        t.Set_CurrentX(75);
        t.Print(QStringLiteral(" Yankee"), true);
        t.Set_FontTransparent(true);
        t.Print(QStringLiteral("Zulu"), false);
        // A tab stops from where its word begins; a right-to-left word
        // reads in its own order, each where the line put it.
        t.Set_CurrentX(10);
        t.Set_CurrentY(40);
        t.Print(QStringLiteral("Tabbed"), false);
        t.Print(QStringLiteral(" one\ttwo"), false);
        t.Print(QStringLiteral(" three"), false);
        t.Print(QStringLiteral(" \u05D0\u05D1\u05D2"), false);
        t.Print(QStringLiteral(" \u05D3\u05D4\u05D5"), false);
        t.Print(QStringLiteral(" four"), false);
        t.NewPage();
        t.Set_CurrentX(20);
        t.Set_CurrentY(50);
        t.Print(QStringLiteral("Second"), false);
        t.Print(QStringLiteral(" page"), false);
        QVERIFY(t.EndDoc());

        const QList<Pdf_Page_Words> pages = Pdf_Words(pdf);
        VERIFY_PDF_READ(pages, pdf);
        QCOMPARE(pages.size(), 2);
        const double area_w = t.Page_Width_Twips() / 20.0, area_h = t.Page_Height_Twips() / 20.0;
        int checked = 0;
        double box_offset = 0;
        for (const Page_Drawn &d : texts(t)) {
            QVERIFY2(d.page == 0 || d.page == 1, qPrintable(d.text));
            const Pdf_Page_Words &page = pages[d.page];
            const double mx = (page.width - area_w) / 2, my = (page.height - area_h) / 2;
            const auto x_of = [&](double points) { return (points - mx) * 100 / area_w; };
            t.Set_FontBold(d.bold);
            const QString where = QStringLiteral("%1 printed at %2").arg(d.text).arg(d.x);
            if (d.text.isRightToLeft()) {
                // Its letters, each a word to pdftotext, lie inside its span.
                for (const QChar letter : d.text.trimmed()) {
                    const QList<Pdf_Word> found = page.find(letter);
                    QVERIFY2(found.size() == 1, qPrintable(where));
                    QVERIFY2(x_of(found[0].box.left()) > d.x - 0.05 &&
                                 x_of(found[0].box.right()) < d.x + d.w + 0.05,
                             qPrintable(where));
                    ++checked;
                }
                continue;
            }
            // Each word of the text begins where the text measures up to it.
            static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
            qsizetype from = 0;
            for (const QString &word : d.text.split(blanks, Qt::SkipEmptyParts)) {
                from = d.text.indexOf(word, from);
                const QList<Pdf_Word> found = page.find(word);
                QVERIFY2(found.size() == 1,
                         qPrintable(word + " on page " + QString::number(d.page)));
                QVERIFY2(pages[1 - d.page].find(word).isEmpty(), qPrintable(word));
                const double left = d.x + t.TextWidth(d.text.left(from));
                const double got_x = x_of(found[0].box.left());
                const double got_y = (found[0].box.top() - my) * 100 / area_h;
                // pdftotext's boxes stand a little right of the pen: the same
                // little for every word, or the words have moved.
                if (checked == 0)
                    box_offset = got_x - left;
                QVERIFY2(
                    qAbs(box_offset) < 0.3 && qAbs(got_x - left - box_offset) < 0.05,
                    qPrintable(QStringLiteral("%1 at %2, %3").arg(word).arg(got_x).arg(where)));
                QVERIFY2(
                    got_y > d.y - 0.3 && got_y < d.y + d.h,
                    qPrintable(QStringLiteral("%1 at %2, %3").arg(word).arg(got_y).arg(where)));
                ++checked;
            }
        }
        QCOMPARE(checked, 39);
    }

    void print_centred_and_labelled()
    {
        Printer_Setup(nullptr, 1);
        {
            auto t = canvas();
            double width = 30;
            Print_Centred(*t, 0, 10, width, 40, 3, "Vase", 2);
            const auto printed = texts(*t);
            QCOMPARE(printed.size(), 3);
            QCOMPARE(printed[0].text, QStringLiteral(" Vase"));
            QVERIFY(qAbs(printed[0].x - (10 + (width - pct_w(*t, " Vase")) / 2)) < 1e-3);
            QCOMPARE(printed[1].text, QStringLiteral(" "));
            QVERIFY(qAbs(printed[1].y - (40 + 2 * 0.7)) < k_eps);
            QVERIFY(qAbs(printed[2].y - (40 + 2 * 2 * 0.7)) < k_eps);
        }
        {
            // No caption, no colon; the value begins at x2.
            auto t = canvas();
            Print_Labelled(*t, 5, 30, 90, 50, 2, "  ", "first");
            QVERIFY(!find_text(*t, ":"));
            const Page_Drawn *v = find_text(*t, " first");
            QVERIFY(v);
            QCOMPARE(v->x, 30.0);
            QVERIFY(!v->bold);
        }
        {
            // Two lines at most; a paragraph break runs on.
            auto t = canvas();
            const double word = pct_w(*t, " wwww");
            Print_Labelled(*t, 5, 30, 30 + word * 2.1, 50, 2, "Maker",
                           "wwww\r\nxxxx yyyy zzzz qqqq");
            QVERIFY(find_text(*t, ":"));
            const Page_Drawn *x = find_text(*t, " xxxx");
            QVERIFY(x);
            QVERIFY(qAbs(x->y - 50) < k_eps); // same line as "wwww"
            QVERIFY(qAbs(find_text(*t, " yyyy")->y - 50 - pct_h(*t) - 0.1) < 1e-6);
            QVERIFY(find_text(*t, " zzzz"));
            QVERIFY(!find_text(*t, " qqqq"));
        }
    }

    void header_in_both_orientations_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<double>("title_dy"); // title y - h
        QTest::addColumn<double>("sub_y");
        QTest::addColumn<QRectF>("logo");
        QTest::addColumn<QRectF>("rule");
        QTest::newRow("portrait") << 1 << "By title" << 3.0 << 7.5 << QRectF(47, -1, 7, 5)
                                  << QRectF(1, 10, 97, 0.1);
        QTest::newRow("portrait, no subtitle")
            << 1 << "  " << 3.0 << 7.5 << QRectF(47, -1, 7, 5) << QRectF(1, 10, 97, 0.1);
        QTest::newRow("landscape")
            << 2 << "By title" << 3.0 << 9.5 << QRectF(48, -1, 5, 5) << QRectF(1, 12, 97, 0.2);
        QTest::newRow("landscape, no subtitle")
            << 2 << " " << 3.5 << 9.5 << QRectF(48, -1, 5, 5) << QRectF(1, 12, 97, 0.2);
    }

    void header_in_both_orientations()
    {
        QFETCH(int, orientation);
        QFETCH(QString, sub);
        QFETCH(double, title_dy);
        QFETCH(double, sub_y);
        QFETCH(QRectF, logo);
        QFETCH(QRectF, rule);
        G_Prog_Name = QStringLiteral("Tavro");
        G_Label_Size = 10;
        G_Report_Size = 20;
        G_Report_Col = 0xFF0000; // blue
        G_Scale_Y = 0.8;
        auto t = canvas(orientation);
        Preview::Header_Print(*t, orientation, QStringLiteral("Stamp Listing"), sub);

        const Page_Drawn *pic = find_kind(*t, What::Picture);
        QVERIFY(pic);
        QCOMPARE(pic->rop, Rop::Src_And);
        QCOMPARE(QRectF(pic->x, pic->y, pic->w, pic->h), logo);

        // The "Presents" line at 0.8 x 0.8 of the label size, centred at y 3.
        const Page_Drawn *presents = find_text(*t, "Tavro Presents");
        QVERIFY(presents);
        QVERIFY(qAbs(presents->font_size - 10 * 0.8 * 0.8) < 1e-9);
        QVERIFY(!presents->bold);
        auto m = canvas(orientation);
        m->Set_FontSize(10 * 0.8 * 0.8);
        QVERIFY(qAbs(presents->x - (100 - pct_w(*m, "Tavro Presents")) / 2) < 1e-3);
        QCOMPARE(presents->y, 3.0);
        const double h = pct_h(*m);

        // The date in English whatever the locale, measured small, printed larger.
        const QString date =
            QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dd-MMM-yy"));
        QVERIFY(QLocale().language() == QLocale::German);
        const Page_Drawn *d = find_text(*t, date);
        QVERIFY2(d, qPrintable(date));
        QVERIFY(qAbs(d->x - (91 - pct_w(*m, date))) < 1e-3);
        QCOMPARE(d->y, 7.5);
        QVERIFY(qAbs(d->font_size - 10 * 0.8) < 1e-9);

        const Page_Drawn *title = find_text(*t, "Stamp Listing");
        QVERIFY(title);
        QVERIFY(qAbs(title->y - (h + title_dy)) < 1e-6);
        QCOMPARE(title->colour, quint32(0xFF0000));
        QCOMPARE(title->font_name, QStringLiteral("DejaVu Serif"));
        QCOMPARE(title->font_size, 20.0);
        if (!sub.trimmed().isEmpty()) {
            const Page_Drawn *s = find_text(*t, sub);
            QVERIFY(s);
            QCOMPARE(s->y, sub_y);
            QCOMPARE(s->font_size, 10.0);
        }
        const Page_Drawn *red = find_kind(*t, What::Fill);
        QVERIFY(red);
        QCOMPARE(red->colour, quint32(255));
        QCOMPARE(QRectF(red->x, red->y, red->w, red->h).toRect(), rule.toRect());
        QVERIFY(qAbs(red->h - rule.height()) < 1e-9);
        // Left for the caller: the label font, not bold, black.
        QCOMPARE(t->FontName(), G_Label_Font);
        QCOMPARE(t->FontSize(), 10.0);
        QVERIFY(!t->FontBold());
        QCOMPARE(t->ForeColor(), quint32(0));
    }

    // A title set large keeps its descenders off the sub-heading: the title's
    // line ends above the sub-heading's, and on the page a clear row of
    // pixels parts the title's ink from the line below it.
    void large_titles_clear_the_sub_heading_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("twips");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sub");
        QTest::newRow("portrait 28 points") << 1 << false << 28.0 << "My Appointments and Reminders"
                                            << "For : 05-Mar-2026";
        QTest::newRow("contacts, portrait") << 1 << false << 28.0 << "My Contacts"
                                            << "Sorted by Surname";
        QTest::newRow("transactions, landscape") << 2 << false << 28.0 << "All Stamp Transactions"
                                                 << "All Transactions sorted by Purchase Date";
        QTest::newRow("landscape 36 points") << 2 << false << 36.0 << "All Stamp Transactions"
                                             << "By Date";
        QTest::newRow("rich-text page, portrait") << 1 << true << 36.0 << "My Appointment's Notes"
                                                  << "Typed in July";
    }
    void large_titles_clear_the_sub_heading()
    {
        QFETCH(int, orientation);
        QFETCH(bool, twips);
        QFETCH(double, size);
        QFETCH(QString, title);
        QFETCH(QString, sub);
        G_Prog_Name = QStringLiteral("Tavro");
        G_Label_Size = 10;
        G_Report_Size = size;
        G_Report_Col = 0x0000FF; // red
        G_Report_Bold = true;
        auto t = canvas(orientation);
        if (twips) {
            G_Page_W = orientation == 1 ? 11520 : 16382;
            G_Page_H = orientation == 1 ? 16382 : 11520;
            t->Scale_Twips();
            Preview::Header_Print2(*t, orientation, title, sub);
        } else {
            Preview::Header_Print(*t, orientation, title, sub);
        }
        const Page_Drawn *heading = find_text(*t, title);
        const Page_Drawn *below = find_text(*t, sub);
        QVERIFY(heading && below);
        QVERIFY2(
            heading->y + heading->h <= below->y + 1e-9,
            qPrintable(QString::number(heading->y + heading->h) + " " + QString::number(below->y)));
        QVERIFY(heading->font_size >= 14);

        const QImage page = t->Image();
        const double to_px = page.height() / (twips ? double(G_Page_H) : 100.0);
        const QRect sub_band(0, int(below->y * to_px), page.width(), int(below->h * to_px) + 1);
        // The title's red, above the header's red rule.
        const Ink red = Find_Ink(page, QRect(0, 0, page.width(), sub_band.bottom()), [](QRgb p) {
            return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110;
        });
        const Ink dark = Find_Ink(page, sub_band, [](QRgb p) {
            return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
        });
        QVERIFY(red.count > 100 && dark.count > 20);
        QVERIFY2(red.bounds.bottom() < dark.bounds.top(),
                 qPrintable(QString("%1 %2").arg(red.bounds.bottom()).arg(dark.bounds.top())));
        page.save(Test_Env::renderings_dir() +
                  QStringLiteral("/header_%1.png")
                      .arg(QString(QTest::currentDataTag())
                               .replace(QRegularExpression("\\W+"), QStringLiteral("_"))));
    }

    void footer_border_and_twips_variants()
    {
        auto t = canvas();
        Preview::Footer_Print(*t, 2, 12);
        const Page_Drawn *f = find_text(*t, "Page 12");
        QVERIFY(f);
        QCOMPARE(f->y, 97.5);
        QVERIFY(qAbs(f->x - (100 - pct_w(*t, "Page 12")) / 2) < 1e-3);
        const Page_Drawn *rule = find_kind(*t, What::Fill);
        QCOMPARE(QRectF(rule->x, rule->y, rule->w, rule->h), QRectF(1, 96.8, 97, 0.2));

        // A background asked for on a listing: only the white page and frames.
        G_With_Back = true;
        G_Report_Kind = QStringLiteral("Summs");
        G_Page_No = 1;
        auto b = canvas();
        Preview::Border_Page(*b);
        QVERIFY(!find_kind(*b, What::Picture));
        QCOMPARE(b->Recorded().size(), 3);
        G_Report_Kind = QStringLiteral("Individual");
        auto i1 = canvas();
        Preview::Border_Page(*i1);
        QVERIFY(find_kind(*i1, What::Picture));
        QCOMPARE(i1->Recorded().size(), 7); // page, picture, 2 frames, area and its 2 frames
        G_Page_No = 2;
        auto i2 = canvas();
        Preview::Border_Page(*i2);
        QCOMPARE(i2->Recorded().size(), 4);

        // The twips header caps the title at 28 points; its logo lets the page
        // through, as on every page.
        G_Page_W = 11520;
        G_Page_H = 16382;
        G_Report_Size = 36;
        auto tw = canvas();
        tw->Scale_Twips();
        Preview::Header_Print2(*tw, 2, QStringLiteral("Title"), QString());
        QCOMPARE(find_text(*tw, "Title")->font_size, 28.0);
        QCOMPARE(find_kind(*tw, What::Picture, 0)->rop, Rop::Src_And);
        QCOMPARE(find_kind(*tw, What::Picture, 0)->x, 48 * 115.2);
        QVERIFY(!find_kind(*tw, What::Picture, 1));
        Preview::Footer_Print2(*tw, 2, 3);
        const Page_Drawn *f2 = find_text(*tw, "Page 3");
        QVERIFY(f2->bold);
        QVERIFY(qAbs(f2->y - 97 * 163.82) < 1e-6);
    }

    void shorten_fits_or_stops()
    {
        G_Report_Size = 24;
        auto t = canvas();
        Preview::Shorten(*t, QStringLiteral("Short"));
        QCOMPARE(t->FontSize(), 24.0);

        // Twice too wide: the first size 24 x 0.95^n that fits.
        const QString wide(40, QLatin1Char('W'));
        QCOMPARE(Preview::Shorten(*t, wide), wide);
        QVERIFY(t->TextWidth(wide) <= 80);
        t->Set_FontSize(t->FontSize() / 0.95);
        QVERIFY(t->TextWidth(wide) > 80);

        // A heading no font could fit: the loop ends at six points.
        const QString huge(500, QLatin1Char('M'));
        Preview::Shorten(*t, huge);
        QCOMPARE(t->FontSize(), 6.0);
    }
};

TAVRO_TEST_MAIN(Tst_Page_Layout)
#include "tst_page_layout.moc"
