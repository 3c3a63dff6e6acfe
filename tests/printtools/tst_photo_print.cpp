// Photo printing: the picture alone and in its frame, the preview's size,
// the printer list, and pages printed after the printer's dialog, read back
// from the PDF.

#include "modal_driver.h"
#include "rendering_checks.h"
#include "test_env.h"
#include "test_files.h"

#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "dressing/messages.h"
#include "dressing/picture_frame_pieces.h"
#include "dressing/picture_stores.h"
#include "platform/page_target.h"
#include "platform/twips.h"
#include "printtools/photo_print.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "wiring.h"

#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>

namespace {

QString picture_file(const QString &folder, const QString &name, int w, int h, QColor colour)
{
    QImage pic(w, h, QImage::Format_RGB32);
    pic.fill(colour);
    const QString path = folder + "/" + name;
    return pic.save(path) ? path : QString();
}

int pdf_pages(const QString &pdf)
{
    QProcess p;
    p.setChildProcessModifier(End_With_Test());
    p.start("pdfinfo", {pdf});
    if (!p.waitForFinished(60000))
        return -1;
    const auto m =
        QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The first page of a PDF as a picture, kept for a person to look at.
QImage render_page(const QString &pdf, const QString &name)
{
    const QString png = Test_Env::renderings_dir() + "/" + name;
    QProcess::execute("pdftoppm",
                      {"-r", "40", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, png});
    return QImage(png + ".png");
}

// The mean colour of a part of an image.
QColor mean_colour(const QImage &image, const QRect &r)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    qint64 red = 0, green = 0, blue = 0, n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            red += qRed(p);
            green += qGreen(p);
            blue += qBlue(p);
            ++n;
        }
    return n ? QColor(int(red / n), int(green / n), int(blue / n)) : QColor();
}

bool near(const QColor &a, const QColor &b, int margin)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <=
           margin;
}

} // namespace

class Tst_Photo_Print : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString pdf;
    QRectF area; // the printable area the dialog's printer reports, twips
    int dialogs = 0;

    // The printer's dialog, confirmed or refused; a confirmed one prints
    // into the test's PDF.
    void answer_dialog(bool confirm)
    {
        G_Stand_Ins.print_dialog = [this, confirm](QWidget *, QPrinter &printer) {
            ++dialogs;
            printer.setOutputFileName(pdf);
            area =
                QRectF(QPointF(), printer.pageLayout().paintRect(QPageLayout::Point).size() * 20);
            return confirm;
        };
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Wire_Program();
        dir = std::make_unique<QTemporaryDir>();
        pdf = dir->path() + "/photo.pdf";
        dialogs = 0;
        G_Stand_Ins.printer_names = [] { return QStringList{"Photo", "Photo Jet"}; };
        Msg_Script::Reset();
    }
    void cleanup() { Msg_Script::Reset(); }

    // No picture name: the message, and no form; a picture that does not
    // load: its error, an empty preview and nothing to print.
    void missing_pictures()
    {
        G_Print_Pic = "   ";
        Msg_Script::Queue({"4"});
        G_Handovers.photo_print(nullptr);
        QCOMPARE(Asked_Texts(), QStringList{"No Picture Available"});

        Msg_Script::Reset();
        G_Print_Pic = dir->path() + "/gone.jpg";
        PhotoPrint2 form;
        Msg_Script::Queue({"4"});
        QVERIFY(form.Form_Load());
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QVERIFY(Msg_Script::Asked_List()[0].text.contains("gone.jpg"));
        QVERIFY(!form.Image1()->isVisible() && form.Image1()->pixmap().isNull());
        answer_dialog(true);
        form.Adjust();
        form.ZelButton1_MouseUp();
        QVERIFY(!QFile::exists(pdf));
    }

    // A picture wider than 20000 twips is composed at half its size; a
    // smaller one as it is.
    void picture_alone_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QSizeF>("composed");
        QTest::newRow("30000 by 12000 twips") << 2000 << 800 << QSizeF(15000, 6000);
        QTest::newRow("small") << 100 << 50 << QSizeF(1500, 750);
    }
    void picture_alone()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QSizeF, composed);
        G_Print_Pic = picture_file(dir->path(), "wide.png", w, h, Qt::green);
        PhotoPrint2 form;
        QVERIFY(form.Form_Load());
        QCOMPARE(form.ZELToggle1()->Value(), 1);
        QCOMPARE(form.ZelLabel2()->Caption(), QString("Do Not Print Frame"));
        QCOMPARE(form.PictureRes_Twips(), composed);
        QCOMPARE(form.PictureRes().size(), (composed / 15).toSize());
        QCOMPARE(form.PictureRes().pixelColor(5, 5), QColor(Qt::green));
    }

    // In its frame the picture gets a border of (pw + ph) / 30 all round, the
    // corners and edges cut from the frame design's picture, the picture
    // itself on top.
    void picture_in_frame()
    {
        G_Pic_Frame = 5;
        G_Print_Pic = picture_file(dir->path(), "pic.png", 200, 100, Qt::green);
        PhotoPrint2 form;
        QVERIFY(form.Form_Load());
        form.ZELToggle1()->Set_Value(0);
        form.ZELToggle1_Click();
        QCOMPARE(form.ZelLabel2()->Caption(), QString("Print Frame"));
        const double B = (3000 + 1500) / 30.0;
        QCOMPARE(form.PictureRes_Twips(), QSizeF(3000 + 2 * B, 1500 + 2 * B));
        const QImage &res = form.PictureRes();
        QCOMPARE(res.size(), QSize(220, 120));
        const int b = int(B / 15);
        QCOMPARE(res.pixelColor(b + 100, b + 50), QColor(Qt::green));
        const QImage &frame = form.Frame();
        const QSizeF corner = Frame_Corner(Frame_Inset(5), false, frame.size());
        const QRect src(0, 0, int(corner.width()), int(corner.height()));
        QVERIFY(near(mean_colour(res, QRect(0, 0, b, b)), mean_colour(frame, src), 24));
        const QRect src_br(frame.width() - src.width(), frame.height() - src.height(), src.width(),
                           src.height());
        QVERIFY(near(mean_colour(res, QRect(res.width() - b, res.height() - b, b, b)),
                     mean_colour(frame, src_br), 24));

        // A number outside the designs counts as design 4.
        G_Pic_Frame = 0;
        PhotoPrint2 other;
        QVERIFY(other.Form_Load());
        QCOMPARE(other.Frame(), Store_Start::Frames(4));
    }

    // Design 18 cuts its side pieces as wide as its height's inset; the
    // others take their width's.
    void frame_corners()
    {
        QVERIFY(Square_Corners(18) && !Square_Corners(17));
        QCOMPARE(Frame_Corner(Frame_Inset(18), true, QSizeF(400, 200)), QSizeF(40, 40));
        const QSizeF thick = Frame_Corner(Frame_Inset(10), false, QSizeF(400, 200));
        QVERIFY(qAbs(thick.width() - 400 * 0.3216) < 1e-3);
        QVERIFY(qAbs(thick.height() - 200 * 0.3216) < 1e-3);
    }

    // The preview takes the picture's aspect: a portrait picture 4800 twips
    // high, a landscape one 5500 wide, times the screen factors.
    void preview_size_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QSizeF>("shown");
        QTest::newRow("aspect 0.5") << 100 << 200 << QSizeF(2400 * 1.25, 4800 * 0.8);
        QTest::newRow("aspect 2") << 200 << 100 << QSizeF(5500 * 1.25, 5500 * 0.8 / 2);
    }
    void preview_size()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QSizeF, shown);
        G_Scale_X = 1.25;
        G_Scale_Y = 0.8;
        G_Print_Pic = picture_file(dir->path(), "p.png", w, h, Qt::blue);
        PhotoPrint2 form;
        QVERIFY(form.Form_Load());
        const QRectF r = form.Image1_Twips();
        QVERIFY(qAbs(r.width() - shown.width()) < 0.01 && qAbs(r.height() - shown.height()) < 0.01);
        const double fw = Pixels_To_Twips(form.width()), fh = Pixels_To_Twips(form.height());
        QVERIFY(qAbs(r.x() - ((fw - r.width()) / 2 - fw / 4)) < 0.01);
        QVERIFY(qAbs(r.y() - ((fh - r.height()) / 2 + 500 * 0.8)) < 0.01);
        QVERIFY(form.Image1()->isVisible() || !form.isVisible());
        QVERIFY(!form.Image1()->pixmap().isNull());
    }

    // The list holds every printer; the current one is found by its exact
    // name, not by a name that contains it.
    void printer_list()
    {
        settings_printer("Photo");
        G_Print_Pic = picture_file(dir->path(), "p.png", 20, 10, Qt::blue);
        PhotoPrint2 form;
        QVERIFY(form.Form_Load());
        QCOMPARE(form.ZelCombo4()->ListItems(), 2);
        QCOMPARE(form.ZelCombo4()->Text(), QString("Photo"));
        QCOMPARE(form.ZelCombo4()->MyTag(), QString("1"));
    }

    // Printing after the dialog is confirmed: one page, the picture five
    // times its size, or 0.95 times less a step until it fits, centred. A
    // refused dialog prints nothing.
    void printing_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("rendering");
        QTest::newRow("fits at five times") << 100 << 60 << false << true << "photo_page";
        QTest::newRow("shrunk to fit") << 1000 << 400 << false << true << "";
        QTest::newRow("framed") << 300 << 200 << true << true << "photo_page_framed";
        QTest::newRow("dialog refused") << 100 << 60 << false << false << "";
    }
    void printing()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, framed);
        QFETCH(bool, confirm);
        QFETCH(QString, rendering);
        G_Pic_Frame = 7;
        G_Print_Pic = picture_file(dir->path(), "p.png", w, h, QColor(20, 200, 60));
        PhotoPrint2 form;
        QVERIFY(form.Form_Load());
        if (framed) {
            form.ZELToggle1()->Set_Value(0);
            form.ZELToggle1_Click();
        }
        answer_dialog(confirm);
        form.ZelButton1_MouseUp();
        QCOMPARE(dialogs, 1);
        if (!confirm) {
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QCOMPARE(pdf_pages(pdf), 1);
        const QSizeF res = form.PictureRes_Twips();
        const QRectF printed = form.Printed_Twips();
        const double times = printed.width() / res.width();
        QVERIFY(qAbs(printed.height() / res.height() - times) < 1e-6);
        const double k = std::log(times / 5) / std::log(0.95);
        QVERIFY2(qAbs(k - std::round(k)) < 1e-6, qPrintable(QString::number(k)));
        QVERIFY(printed.width() <= area.width() && printed.height() <= area.height());
        if (k > 0.5)
            QVERIFY(printed.width() / 0.95 > area.width() ||
                    printed.height() / 0.95 > area.height());
        else
            QCOMPARE(times, 5.0);
        QVERIFY(qAbs(printed.center().x() - area.width() / 2) < 0.01);
        QVERIFY(qAbs(printed.center().y() - area.height() / 2) < 0.01);
        QCOMPARE(form.result(), 0); // printing does not close the form
        if (rendering.isEmpty())
            return;
        const QImage page = render_page(pdf, rendering);
        QVERIFY(!page.isNull());
        // The picture's green, as large on the paper as on the printable area.
        const Ink green =
            Find_Ink(page, page.rect(), [](QRgb p) { return !Unlike(p, qRgb(20, 200, 60), 60); });
        // At 40 dots an inch, a twip is 40 / 1440 of a dot.
        const double picture_w = printed.width() * (w * 15.0) / res.width();
        QVERIFY2(qAbs(green.bounds.width() - picture_w * 40 / 1440) < 4,
                 qPrintable(QString::number(green.bounds.width())));
        if (framed) {
            // The frame's pieces lie all round the picture.
            const int border = int((printed.width() - picture_w) / 2 * 40 / 1440);
            QVERIFY(border > 3);
            const QRect top(green.bounds.left(), green.bounds.top() - border, green.bounds.width(),
                            border - 1);
            const QRect left(green.bounds.left() - border, green.bounds.top(), border - 1,
                             green.bounds.height());
            for (const QRect &piece : {top, left})
                QVERIFY(Unlike_Ink(page, piece, Qt::white, 60).count >
                        piece.width() * piece.height() / 2);
        }
    }

    // Quit, Enter and Ctrl+Q close the form; F1 and F4 name the help topic
    // and the shortcut page. The form as a person sees it.
    void keys_and_rendering()
    {
        G_Handovers.help = {};
        G_Handovers.keys = {};
        settings_printer("Photo Jet");
        G_Print_Pic = picture_file(dir->path(), "p.png", 300, 200, QColor(40, 120, 220));
        PhotoPrint2 form;
        QVERIFY(form.Form_Load());
        QCOMPARE(form.ZelCombo4()->MyTag(), QString("2"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Adjust();
        QTest::keyClick(&form, Qt::Key_F1);
        QTest::keyClick(&form, Qt::Key_F4);
        QCOMPARE(G_Help_Topic, 16);
        QCOMPARE(G_Keys_Page, 34);
        const QImage shot = form.grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/photo_print.png"));
        QVERIFY(Title_Shown(&form, Twips_To_Pixels(1800)));
        QVERIFY(Pixels_Near(shot, Rect_In(&form, form.Image1()), QColor(40, 120, 220), 40) >
                form.Image1()->width() * form.Image1()->height() / 2);
        // A click on the toggle shows the framed picture.
        const QSizeF plain = form.PictureRes_Twips();
        QTest::mouseClick(form.ZELToggle1(), Qt::LeftButton);
        QCOMPARE(form.ZELToggle1()->Value(), 0);
        QCOMPARE(form.ZelLabel2()->Caption(), QString("Print Frame"));
        QVERIFY(form.PictureRes_Twips().width() > plain.width());
        QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form.isVisible());
    }

private:
    void settings_printer(const QString &name);
};

#include "platform/settings.h"

void Tst_Photo_Print::settings_printer(const QString &name)
{
    settings::setValue("Printer", "Printer", name);
    G_Handovers.printer_setup(nullptr, 1);
    QCOMPARE(G_Printer->Printer_Name(), name);
}

TAVRO_TEST_MAIN(Tst_Photo_Print)
#include "tst_photo_print.moc"
