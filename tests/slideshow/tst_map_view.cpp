// The map viewer: caption, zoom, and printing on one sheet or in tiles to a
// PDF (no printer is installed here), each page read back by rendering it
// with pdftoppm.

#include "controls/super_pic_ctl.h"
#include "controls/zel_label.h"
#include "dressing/messages.h"
#include "modal_driver.h"
#include "rendering_checks.h"
#include "platform/form_controls.h"
#include "slideshow/map_view.h"
#include "store/item_rec.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"
#include "test_env.h"
#include "test_files.h"
#include "wiring.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>

namespace {

const QString k_setup_notice =
    QStringLiteral("Some printers will not accept all settings\r\n You may have to set them "
                   "from the control panel");
const QString k_size_question =
    QStringLiteral("This map may cause pronting problems due to its size\r\n Select Yes to "
                   "reduce the size of the printout\r\nOr you may try to print without print "
                   "preview");
const QString k_orientation_question =
    QStringLiteral("You have selected an orientation different from that of the map\r\nSelect "
                   "YES to retain your selection");

// Six colours told apart on paper.
const QColor k_tiles[] = {QColor(220, 0, 0),   QColor(0, 160, 0),   QColor(0, 0, 220),
                          QColor(220, 200, 0), QColor(200, 0, 200), QColor(0, 190, 200)};

// The pages of a PDF as pictures (poppler's pdftoppm).
QList<QImage> render_pages(const QString &pdf)
{
    const QString prefix = QFileInfo(pdf).absolutePath() + "/page";
    for (const QString &old : QDir(QFileInfo(pdf).absolutePath()).entryList({"page-*.png"}))
        QFile::remove(QFileInfo(pdf).absolutePath() + "/" + old);
    QProcess p;
    p.setChildProcessModifier(End_With_Test());
    p.start("pdftoppm", {"-r", "24", "-png", pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<QImage> pages;
    QDir dir(QFileInfo(pdf).absolutePath());
    for (const QString &name : dir.entryList({"page-*.png"}, QDir::Files, QDir::Name))
        pages << QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
    return pages;
}

QColor at(const QImage &page, double fx, double fy)
{
    return page.pixelColor(int(fx * (page.width() - 1)), int(fy * (page.height() - 1)));
}

bool near(const QColor &a, const QColor &b)
{
    return !Unlike(a.rgb(), b.rgb(), 90);
}

} // namespace

class Tst_Map_View : public QObject {
    Q_OBJECT

    QString folder;
    QString pdf;
    int dialog_orientation = 0; // what the set-up dialog chooses, 0 nothing
    bool dialog_cancels = false;
    int dialogs = 0;

    void set_map(const QImage &map, const QString &caption = "Old Town")
    {
        map.save(folder + "map.png");
        Item_Rec rec;
        rec.Fields[8] = "map.png";
        rec.Fields[10] = caption;
        G_Records = {rec};
        G_Cur_Rec = 0;
    }

    // A map of w by h pixels in columns of colour: `columns` equal bands.
    static QImage banded(int w, int h, int columns, int rows = 1)
    {
        QImage map(w, h, QImage::Format_RGB32);
        QPainter p(&map);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                p.fillRect(QRectF(double(w) * c / columns, double(h) * r / rows,
                                  double(w) / columns, double(h) / rows),
                           k_tiles[(c * rows + r) % 6]);
        return map;
    }

    // Print with the answers given; the pages written, rendered.
    QList<QImage> print(const QStringList &answers)
    {
        QFile::remove(pdf);
        MapView view;
        view.Form_Load();
        Msg_Script::Queue(answers);
        view.MBX3_MouseDown();
        return QFile::exists(pdf) ? render_pages(pdf) : QList<QImage>{};
    }

private slots:
    void init()
    {
        Reset_Globals();
        Wire_Program();
        // No printer: the pages go to the test's PDF, whatever the machine has.
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        const QString root = QDir::home().filePath(QTest::currentTestFunction());
        QDir(root).removeRecursively();
        G_Pic_Dir = root + "/pics/";
        folder = G_Pic_Dir + "M/";
        QDir().mkpath(folder);
        pdf = root + "/out/map.pdf";
        QDir().mkpath(root + "/out");
        G_Stand_Ins.print_pdf_file = pdf;
        G_Kind = "M";
        dialog_orientation = 0;
        dialog_cancels = false;
        dialogs = 0;
        G_Stand_Ins.print_dialog = [this](QWidget *, QPrinter &printer) {
            ++dialogs;
            if (dialog_orientation)
                printer.setPageOrientation(dialog_orientation == 2 ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
            return !dialog_cancels;
        };
    }

    void opens_with_caption_in_whole_inches_at_40()
    {
        // 2266 by 1651 pixels: 23.6 by 17.2 inches.
        set_map(banded(2266, 1651, 2));
        Modal_Driver driver;
        QString caption, zoom;
        driver.Next<MapView>([&](MapView &v) {
            caption = v.ZelLabel1->Caption();
            zoom = v.ZelLabel3->Caption();
            QCOMPARE(v.SuperPic->Zoom(), 40.0);
            QTest::keyClick(&v, Qt::Key_Escape);
        });
        // The map form's "&View Map" and Ctrl+V call this hand-over.
        QVERIFY(G_Handovers.map_view);
        G_Handovers.map_view(nullptr);
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(caption, QStringLiteral("Old Town : 23 x 17 Inch"));
        QCOMPARE(zoom, QStringLiteral("40 %"));
    }

    void held_zoom_steps_one_percent_a_tick_within_5_and_300()
    {
        set_map(banded(600, 400, 3));
        MapView view;
        view.Form_Load();
        // Released before a tick: no change.
        view.Image4_MouseDown();
        view.Image4_MouseUp();
        QCOMPARE(view.SuperPic->Zoom(), 40.0);
        QVERIFY(!view.Timer_On());
        QCOMPARE(view.Zoom_Step(), -1);

        view.Image4_MouseDown();
        QVERIFY(view.Timer_On());
        for (int i = 0; i < 3; ++i)
            view.Timer1_Timer();
        QCOMPARE(view.SuperPic->Zoom(), 37.0);
        QCOMPARE(view.ZelLabel3->Caption(), QStringLiteral("37 %"));
        for (int i = 0; i < 40; ++i)
            view.Timer1_Timer();
        QCOMPARE(view.SuperPic->Zoom(), 5.0);
        QCOMPARE(view.ZelLabel3->Caption(), QStringLiteral("5 %"));
        QVERIFY(view.Timer_On());
        // The arrow keys release the buttons; they change no zoom.
        QTest::keyClick(&view, Qt::Key_Down);
        QVERIFY(!view.Timer_On());
        QCOMPARE(view.SuperPic->Zoom(), 5.0);

        view.Image5_MouseDown();
        for (int i = 0; i < 300; ++i)
            view.Timer1_Timer();
        QCOMPARE(view.SuperPic->Zoom(), 300.0);
        QTest::keyClick(&view, Qt::Key_Up);
        QVERIFY(!view.Timer_On());

        view.SuperPic->Set_Zoom(40);
        const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        shot.save(Test_Env::renderings_dir() + "/map_view.png");
        const QRect viewer = Rect_In(&view, view.SuperPic);
        for (int i = 0; i < 3; ++i)
            QVERIFY(Pixels_Near(shot, viewer, k_tiles[i], 30) > 1000);
        QVERIFY(Pixels_Near(shot, Rect_In(&view, view.ZelLabel3), Qt::black, 60) > 0);
        // The caption bar and the map cover the whole top: no sliver of an
        // emblem shows between them.
        const QRect bar = Rect_In(&view, view.Status1), map = Rect_In(&view, view.SuperPic);
        const QRect between(0, bar.bottom() + 1, shot.width(), map.top() - bar.bottom() + 2);
        QCOMPARE(Find_Ink(shot, between, Is_Title_Ink).count, 0);
        QVERIFY(Emblem_Rect(&view).isNull());
    }

    // One sheet: the map centred, in its proportions, on a page turned to
    // the map's orientation.
    void one_sheet_is_centred_in_the_maps_proportions()
    {
        set_map(banded(400, 200, 2));
        // The printer stands portrait: the map's landscape asks; No keeps it.
        const QList<QImage> pages = print({"4", "1", "3"});
        QCOMPARE(pages.size(), 1);
        QVERIFY(Asked_Texts().contains(k_orientation_question));
        QVERIFY(Asked_Texts().contains("Printing page 1 of 1 pages"));
        QCOMPARE(Asked_Texts().last(), QStringLiteral("Finished printing"));
        const QImage &page = pages[0];
        QVERIFY(page.width() > page.height());
        const Ink ink = Unlike_Ink(page, page.rect(), Qt::white);
        QVERIFY(ink.count > 0);
        const QRect b = ink.bounds;
        QVERIFY2(qAbs(double(b.width()) / b.height() - 2.0) < 0.08,
                 qPrintable(QString("%1 x %2").arg(b.width()).arg(b.height())));
        QVERIFY(qAbs(b.center().y() - page.height() / 2) <= 2);
        QVERIFY(qAbs(b.center().x() - page.width() / 2) <= 2);
        QVERIFY(b.width() > page.width() * 0.9);
        QVERIFY(near(page.pixelColor(b.left() + b.width() / 4, b.center().y()), k_tiles[0]));
        QVERIFY(near(page.pixelColor(b.left() + 3 * b.width() / 4, b.center().y()), k_tiles[1]));
    }

    // Two pages across and three down: six pages, down each column.
    void tiles_print_down_each_column()
    {
        // 1500 by 3200 pixels (22500 by 48000 twips) on a portrait page of
        // 11520 by 16382: tiles of 768 by about 1092 pixels.
        QImage map(1500, 3200, QImage::Format_RGB32);
        QPainter p(&map);
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 3; ++r)
                p.fillRect(QRectF(768.0 * c, 16382.0 / 15 * r, 768, 16382.0 / 15),
                           k_tiles[c * 3 + r]);
        p.end();
        set_map(map);
        const QList<QImage> pages = print({"4", "2", "3"});
        QCOMPARE(pages.size(), 6);
        QVERIFY(Asked_Texts().contains(k_size_question));
        QVERIFY(!Asked_Texts().contains(k_orientation_question));
        QVERIFY(Asked_Texts().contains("Printing page 4 of 6 pages"));
        for (int n = 0; n < 6; ++n) {
            QVERIFY(pages[n].height() > pages[n].width());
            QVERIFY2(
                near(at(pages[n], 0.3, 0.3), k_tiles[n]),
                qPrintable(QString("page %1: %2").arg(n + 1).arg(at(pages[n], 0.3, 0.3).name())));
        }
        // The last column and row are partly filled: white beyond the map.
        QVERIFY(near(at(pages[5], 0.5, 0.97), Qt::white));
        QVERIFY(near(at(pages[2], 0.5, 0.5), k_tiles[2]));
    }

    void an_exact_multiple_prints_no_blank_sheet()
    {
        // 1536 pixels = 23040 twips: exactly two portrait pages across.
        set_map(banded(1536, 1536, 1));
        const QList<QImage> pages = print({"4", "2"});
        QCOMPARE(pages.size(), 4);
        for (const QImage &page : pages)
            QVERIFY(near(at(page, 0.1, 0.1), k_tiles[0]));
        QVERIFY(near(at(pages[2], 0.97, 0.1), k_tiles[0]));
    }

    void the_size_question_from_30001_twips_data()
    {
        QTest::addColumn<int>("width"); // pixels; 1000 high
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("pages");
        QTest::newRow("30000: not asked") << 2000 << "" << false << 4;
        QTest::newRow("30015, No: full size") << 2001 << "3" << true << 4;
        QTest::newRow("30015, Yes: half size") << 2001 << "1" << true << 1;
    }
    void the_size_question_from_30001_twips()
    {
        QFETCH(int, width);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(int, pages);
        set_map(banded(width, 1000, 2));
        // A landscape map on a printer the dialog turned landscape.
        dialog_orientation = 2;
        QStringList answers{"4", "2"};
        if (!answer.isEmpty())
            answers << answer;
        const QList<QImage> printed = print(answers);
        QCOMPARE(Asked_Texts().contains(k_size_question), asked);
        QCOMPARE(printed.size(), pages);
        QVERIFY(printed[0].width() > printed[0].height());
        if (pages == 1) {
            // Half size: the whole map on one sheet, 92 by 65 percent of it.
            QVERIFY(near(at(printed[0], 0.2, 0.3), k_tiles[0]));
            QVERIFY(near(at(printed[0], 0.7, 0.3), k_tiles[1]));
            QVERIFY(near(at(printed[0], 0.97, 0.3), Qt::white));
            QVERIFY(near(at(printed[0], 0.5, 0.8), Qt::white));
        }
    }

    // A chosen orientation unlike the map's asks; Yes keeps the choice.
    void a_different_orientation_asks()
    {
        set_map(banded(200, 400, 1));
        dialog_orientation = 2;
        const QList<QImage> pages = print({"4", "1", "1"});
        QVERIFY(Asked_Texts().contains(k_orientation_question));
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].width() > pages[0].height());
        const Ink ink = Unlike_Ink(pages[0], pages[0].rect(), Qt::white);
        QVERIFY(qAbs(double(ink.bounds.width()) / ink.bounds.height() - 0.5) < 0.05);
    }

    // Cancelled set-up, a Cancel at the notice or an empty answer: nothing.
    void cancelling_prints_nothing()
    {
        set_map(banded(200, 100, 1));
        dialog_cancels = true;
        QVERIFY(print({}).isEmpty());
        QCOMPARE(dialogs, 1);
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        dialog_cancels = false;
        Msg_Script::Reset();
        QVERIFY(print({"2"}).isEmpty());
        QCOMPARE(Asked_Texts(), QStringList{k_setup_notice});
        Msg_Script::Reset();
        QVERIFY(print({"4", ""}).isEmpty());
        QCOMPARE(Asked_Texts().size(), 2);
    }
};

TAVRO_TEST_MAIN(Tst_Map_View)
#include "tst_map_view.moc"
