// The printed catalogue over three stamps: the choice and its ways out, the
// front page, the body of each of the three forms and the back page as one
// job, read back from the PDF with pdftotext; page sizes; renderings.

#include "kinds_fixture.h"
#include "pdf_text.h"
#include "test_env.h"

#include "dressing/messages.h"
#include "platform/page_target.h"
#include "platform/rich_text_box.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "store/state/details_state.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString k_question = QStringLiteral("Please Select\r\n"
                                          "1: for an Individual Report Catalog\r\n"
                                          "2: for a Comprehensive Report Catalog\r\n"
                                          "3: for a Short Review Catalog\r\n"
                                          "4: to Cancel");
const QString k_again = QStringLiteral("Error - Please Select Again");

QStringList asked_texts()
{
    QStringList texts;
    for (const Msg_Asked &a : Msg_Script::Asked_List())
        texts << a.text;
    return texts;
}

// The pages whose text contains what.
QList<int> pages_with(const QStringList &pages, const QString &what)
{
    QList<int> found;
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].contains(what))
            found << i;
    return found;
}

// One page of a PDF as a PNG for a person to look at.
QImage render_page(const QString &pdf, int page, const QString &png_base)
{
    QProcess p;
    p.setChildProcessModifier(End_With_Test());
    p.start("pdftoppm", {"-png", "-singlefile", "-r", "50", "-f", QString::number(page), "-l",
                         QString::number(page), pdf, png_base});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(png_base + ".png");
}

} // namespace

class Tst_Catalog : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // The stamps as the options dialog leaves them: every one live, in
    // catalogue order.
    void select_stamps(int count)
    {
        const QList<Item_Rec> stamps = kinds_fixture::Kind_Records("S");
        G_Sel.clear();
        for (int i = 0; i < count; ++i) {
            Item_Rec r = stamps[i % stamps.size()];
            r.Live() = -1;
            if (i >= stamps.size())
                r.Fields[3] = QStringLiteral("S%1 f3").arg(i);
            G_Sel << r;
        }
        G_Sel_Last = count - 1;
    }
    void write_front_page(const char *file, const char *text)
    {
        RichTextBox box;
        box.setTextRTF(QStringLiteral("{\\rtf1\\ansi %1\\par}").arg(QLatin1String(text)));
        QVERIFY(box.SaveFile(G_Data_Dir + QLatin1String(file)));
    }
    QString pdf_path(const QString &name) const
    {
        return QDir(Test_Env::renderings_dir()).filePath(name);
    }
    // Runs the catalogue with the answers; the PDF's pages.
    QStringList print(const QString &pdf, const QStringList &answers)
    {
        return Print_And_Read_Back(pdf, [&] {
            Msg_Script::Queue(answers);
            Show_Catalog();
        });
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Wire_Program();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        kinds_fixture::Write_All(dir->path());
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        G_Label_Font = "DejaVu Sans";
        G_Report_Font = "DejaVu Serif";
        G_Prog_Name = "Tavro";
        G_Kind = "S";
        G_Report_Kind = "CAT";
        G_Report_Title = "The Stamp Catalog";
        G_Report_Sub = "All Records";
        select_stamps(3);
        write_front_page("SIndCat.rtf", "Front of the Individual Catalog");
        write_front_page("SCompCat.rtf", "Front of the Comprehensive Catalog");
        write_front_page("SRevCat.rtf", "Front of the Review Catalog");
    }
    void cleanup() { Msg_Script::Reset(); }

    // Each choice writes one PDF: front page, body, back page, with the
    // orientation of the choice on every page.
    void choices_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("front");
        QTest::addColumn<bool>("portrait");
        QTest::newRow("1: sheets") << "1"
                                   << "Individual" << true;
        QTest::newRow("2: listing") << "2"
                                    << "Comprehensive" << false;
        QTest::newRow("' 2 ' is 2") << " 2 "
                                    << "Comprehensive" << false;
        QTest::newRow("2.5 is 2") << "2.5"
                                  << "Comprehensive" << false;
        QTest::newRow("3: review") << "3"
                                   << "Review" << false;
    }
    void choices()
    {
        QFETCH(QString, answer);
        QFETCH(QString, front);
        QFETCH(bool, portrait);
        const QString pdf = pdf_path("catalog_choice_" + answer.trimmed() + ".pdf");
        const QStringList pages = print(pdf, {answer});
        QCOMPARE(asked_texts(), QStringList{k_question});
        QVERIFY(pages.size() >= 3);
        QVERIFY(pages.first().contains("Front of the " + front + " Catalog"));
        QCOMPARE(pages.last().trimmed(), QString("Presented by Tavro"));
        const QList<Pdf_Page_Words> sizes = Pdf_Words(pdf);
        QCOMPARE(sizes.size(), pages.size());
        for (const Pdf_Page_Words &page : sizes)
            QCOMPARE(page.height > page.width, portrait);
        QVERIFY(!The_Printer().Job_Open());
        const QStringList body = pages.mid(1, pages.size() - 2);
        const QStringList records = {"S0 f3", "S1 f3", "S2 f3"};

        if (answer == "1") {
            // Three sheets in selection order, each with its detail pages
            // after it, before the next sheet.
            const QList<int> sheets = pages_with(body, "The Stamp Vantrel :");
            QCOMPARE(sheets.size(), 3);
            QCOMPARE(sheets[0], 0);
            for (int n = 0; n < 3; ++n) {
                QVERIFY(body[sheets[n]].contains(records[n]));
                const int end = n < 2 ? sheets[n + 1] : int(body.size());
                QVERIFY2(end - sheets[n] >= 2, "a sheet without its detail page");
                for (int d = sheets[n] + 1; d < end; ++d)
                    QVERIFY(!body[d].contains("The Stamp Vantrel :"));
                QVERIFY(body[end - 1].contains(QStringLiteral("S%1 f18").arg(n)));
            }
        } else if (front == "Comprehensive") {
            QCOMPARE(body.size(), 3);
            for (int n = 0; n < 3; ++n) {
                QVERIFY(body[n].contains(records[n]));
                QVERIFY(body[n].contains(QStringLiteral("Page %1").arg(n + 1)));
            }
        } else {
            QCOMPARE(body.size(), 1);
            QVERIFY(body[0].contains("Page 1"));
            for (const QString &r : records)
                QVERIFY(body[0].contains(r));
        }
    }

    // Seven records a review page, whole pages only; an empty selection
    // prints the front and back pages alone.
    void review_pages_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("review_pages");
        QTest::newRow("7") << 7 << 1;
        QTest::newRow("8") << 8 << 2;
        QTest::newRow("14") << 14 << 2;
        QTest::newRow("none") << 0 << 0;
    }
    void review_pages()
    {
        QFETCH(int, records);
        QFETCH(int, review_pages);
        select_stamps(records);
        const QStringList pages = print(pdf_path("catalog_review_pages.pdf"), {"3"});
        QCOMPARE(pages.size(), review_pages + 2);
        QCOMPARE(pages.last().trimmed(), QString("Presented by Tavro"));
        if (records == 8) {
            QVERIFY(pages[1].contains("S6 f3"));
            QVERIFY(!pages[1].contains("S7 f3"));
            QVERIFY(pages[2].contains("S7 f3"));
            QVERIFY(pages[2].contains("Page 2"));
        }
    }

    // Wrong answers ask again; "4", a closed box and an empty answer leave
    // with nothing printed and no job open; a missing front page is said.
    void ways_out_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("0, 5, abc, then 4") << QStringList{"0", "", "5", "", "abc", "", "4"}
                                           << QStringList{k_question, k_again, k_question, k_again,
                                                          k_question, k_again, k_question};
        QTest::newRow("4") << QStringList{"4"} << QStringList{k_question};
        QTest::newRow("empty") << QStringList{""} << QStringList{k_question};
        QTest::newRow("closed") << QStringList{Msg_Script::k_closed} << QStringList{k_question};
        QTest::newRow("no front page")
            << QStringList{"3"} << QStringList{k_question, "Please Create a Front Page first"};
    }
    void ways_out()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        if (QByteArray(QTest::currentDataTag()) == "no front page")
            QVERIFY(QFile::remove(G_Data_Dir + "SRevCat.rtf"));
        const QString pdf = pdf_path("catalog_not_printed.pdf");
        const int sent = The_Printer().Pages_Sent();
        const QStringList pages = print(pdf, answers);
        QVERIFY(pages.isEmpty());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(asked_texts(), asked);
        QVERIFY(!The_Printer().Job_Open());
        QCOMPARE(The_Printer().Pages_Sent(), sent);
    }

    // The front, first body and back pages of a sheet catalogue for a person
    // to look at: the front page's text, the first sheet, the closing words.
    void renderings()
    {
        const QString pdf = pdf_path("catalog_rendering.pdf");
        const QStringList pages = print(pdf, {"1"});
        QVERIFY(pages.size() >= 3);
        QVERIFY(pages[0].contains("Front of the Individual Catalog"));
        QVERIFY(pages[1].contains("The Stamp Vantrel :"));
        QCOMPARE(pages.last().trimmed(), QString("Presented by Tavro"));
        const QString base = pdf_path("catalog");
        const QImage front = render_page(pdf, 1, base + "_front");
        QVERIFY2(!front.isNull(), "pdftoppm (poppler-utils) did not turn the PDF into a picture");
        const QImage body = render_page(pdf, 2, base + "_first_body");
        const QImage back = render_page(pdf, int(pages.size()), base + "_back");
        for (const QImage &img : {front, body, back}) {
            QVERIFY(!img.isNull());
            QVERIFY(img.height() > img.width());
        }
        // The back page: the background design under the whole page (no white
        // paper inside the frame) and dark words in its middle band only.
        const auto dark_in = [&back](double top, double bottom) {
            int dark = 0;
            for (int y = int(back.height() * top); y < int(back.height() * bottom); ++y)
                for (int x = back.width() / 10; x < back.width() * 9 / 10; ++x)
                    dark += back.pixelColor(x, y).lightness() < 100;
            return dark;
        };
        QVERIFY(back.pixelColor(back.width() / 5, back.height() / 5) != QColor(Qt::white));
        QVERIFY(dark_in(0.45, 0.55) > 0);
        QCOMPARE(dark_in(0.1, 0.45) + dark_in(0.55, 0.9), 0);
    }
};

TAVRO_TEST_MAIN(Tst_Catalog)
#include "tst_catalog.moc"
