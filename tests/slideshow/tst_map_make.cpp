// The map assembly: loading a map, pasting pieces through the overlay,
// growing the canvas and writing the result, driven as a user would.

#include "child_process.h"
#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/messages.h"
#include "platform/picture_loader.h"
#include "rendering_checks.h"
#include "slideshow/map_add.h"
#include "slideshow/map_make.h"
#include "slideshow/pic_form.h"
#include "store/state/handovers.h"
#include "store/state/map_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "test_env.h"
#include "test_files.h"

#include <QImageReader>
#include <QPainter>
#include <QSlider>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QColor k_map(30, 60, 200);
const QColor k_piece(220, 30, 30);
// The blank canvas's view at the test screen: 1259 by 908 pixels.
constexpr int k_view_w = 18885;
constexpr int k_view_h = 13620;

const QString k_close_prompt =
    QStringLiteral("Please enter the File Name, Leave Blank, if you do not wish to save the "
                   "file\r\nDO NOT ENTER THE FILE EXTENSION");

QImage read_back(const QString &path)
{
    QImageReader r(path);
    r.setDecideFormatFromContent(true);
    return r.read().convertToFormat(QImage::Format_RGB32);
}

bool near(const QImage &image, int x, int y, const QColor &colour, int margin = 40)
{
    return !Unlike(image.pixel(x, y), colour.rgb(), margin);
}

void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(w, k, mods);
}

// Everything in the folder, hidden files included.
QStringList everything_in(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A GIF of a few dozen bytes whose header claims width by height pixels.
QByteArray gif_claiming(int width, int height)
{
    const auto le = [](int v) {
        QByteArray two;
        two.append(char(v & 0xFF)).append(char(v >> 8));
        return two;
    };
    return "GIF89a" + le(width) + le(height) + QByteArray::fromHex("800000000000ffffff") + "," +
           le(0) + le(0) + le(width) + le(height) + QByteArray::fromHex("0002024401003b");
}

quint32 crc32_of(const QByteArray &bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A PNG whose header claims width by height pixels, with no picture data.
QByteArray png_claiming(quint32 width, quint32 height)
{
    const auto be = [](quint32 v) {
        QByteArray four;
        for (int shift = 24; shift >= 0; shift -= 8)
            four.append(char((v >> shift) & 0xFF));
        return four;
    };
    const auto chunk = [&](const QByteArray &type_and_data) {
        return be(quint32(type_and_data.size() - 4)) + type_and_data + be(crc32_of(type_and_data));
    };
    // 8-bit RGBA
    return QByteArray::fromHex("89504e470d0a1a0a") +
           chunk("IHDR" + be(width) + be(height) + QByteArray::fromHex("0806000000")) +
           chunk("IDAT") + chunk("IEND");
}

} // namespace

class Tst_Map_Make : public QObject {
    Q_OBJECT

    QString folder;      // the map folder
    QStringList choices; // what the picture chooser picks, in turn
    QStringList chooser_folders;

    // The assembly as the map form opens it.
    std::unique_ptr<MapMake> open_form()
    {
        auto form = std::make_unique<MapMake>();
        form->Form_Load();
        form->show();
        return form;
    }

    // Add Map with the piece chosen; the overlay is up when it returns.
    MapAdd *add_piece(MapMake &form, const QString &piece = "piece.bmp")
    {
        choices << piece;
        form.Form_KeyDown(Qt::Key_A, Qt::ControlModifier);
        return form.Overlay();
    }

    // Ink of the piece's colour on the canvas.
    static QRect piece_on(const QImage &canvas)
    {
        return Find_Ink(canvas, canvas.rect(), [](QRgb p) { return !Unlike(p, k_piece.rgb(), 60); })
            .bounds;
    }

private slots:
    void init()
    {
        Reset_Globals();
        const QString root = QDir::home().filePath(QTest::currentTestFunction());
        QDir(root).removeRecursively();
        G_Pic_Dir = root + "/pics/";
        folder = G_Pic_Dir + "M/";
        QDir().mkpath(folder);
        G_Kind = "M";
        choices.clear();
        chooser_folders.clear();
        G_Handovers.picture_chooser = [this](QWidget *) {
            chooser_folders << G_Folder;
            G_Answer = choices.isEmpty() ? QString() : choices.takeFirst();
        };
        // The map: 2000 by 1500 pixels, 30000 by 22500 twips; the piece 100 by
        // 60 pixels, 1500 by 900 twips.
        Write_Picture(folder + "map.bmp", QSize(2000, 1500), k_map);
        Write_Picture(folder + "piece.bmp", QSize(100, 60), k_piece);
        Msg_Script::Queue({});
    }

    void opens_blank_at_the_views_size()
    {
        auto form = open_form();
        QCOMPARE(G_Kind, QStringLiteral("MAPM"));
        QCOMPARE(G_Return_Kind, QStringLiteral("M"));
        QCOMPARE(form->Canvas_Twips(), QSizeF(k_view_w, k_view_h));
        QCOMPARE(G_Canvas_W, k_view_w);
        QCOMPARE(G_Canvas_H, k_view_h);
        QCOMPARE(form->Slider1->maximum(), 1);
        QCOMPARE(form->UC->Caption(), QStringLiteral("Zoom 100%"));
        QVERIFY(form->MBX2->Disabled());
        QVERIFY(!form->MBX3->Disabled());
        // Closing at once asks nothing and saves nothing.
        form->MBX1_MouseDown();
        QVERIFY(form->Closed());
        QCOMPARE(G_Kind, QStringLiteral("M"));
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    }

    // Where the piece lands: the window's place (L, T) less the view image's
    // (IL, IT = minus the sliders), over the zoom; the size at the piece's
    // own scale; the canvas grows right and down only.
    void pastes_data()
    {
        QTest::addColumn<int>("s1"); // slider values, twips
        QTest::addColumn<int>("s2");
        QTest::addColumn<int>("zoom_steps"); // canvas zoom clicks: - out, + in
        QTest::addColumn<int>("L");
        QTest::addColumn<int>("T");
        QTest::addColumn<int>("scale_steps"); // numpad + on the overlay
        QTest::addColumn<QRectF>("placed");   // x, y, w, h in canvas twips
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<int>("max1");
        QTest::addColumn<int>("max2");
        // Loaded map 30000 x 22500 in a view of 18885 x 13620.
        const int m1 = 30000 - k_view_w, m2 = 22500 - k_view_h;
        QTest::newRow("Enter at once: at the sliders' values")
            << 3000 << 1500 << 0 << 0 << 0 << 0 << QRectF(3000, 1500, 1500, 900)
            << QSizeF(30000, 22500) << m1 << m2;
        QTest::newRow("zoom 50, 1500 right: 3000 canvas twips")
            << 0 << 0 << -5 << 1500 << 0 << 0 << QRectF(3000, 0, 750, 450) << QSizeF(30000, 22500)
            << m1 << m2;
        QTest::newRow("200 past the right edge grows by 200")
            << m1 << 0 << 0 << 17585 << 3000 << 0 << QRectF(28700, 3000, 1500, 900)
            << QSizeF(30200, 22500) << 30200 << m2;
        QTest::newRow("left of the canvas: cut, no growth")
            << 0 << 0 << 0 << -600 << 0 << 0 << QRectF(-600, 0, 1500, 900) << QSizeF(30000, 22500)
            << m1 << m2;
        QTest::newRow("zoom 200, below the bottom: grows down")
            << 0 << m2 << 10 << 0 << 36000 << 0 << QRectF(0, 22440, 3000, 1800)
            << QSizeF(30000, 24240) << m1 << 24240;
        QTest::newRow("scaled by ten steps of 0.1")
            << 0 << 0 << 0 << 1500 << 1500 << 10 << QRectF(1500, 1500, 1515, 909)
            << QSizeF(30000, 22500) << m1 << m2;
    }
    void pastes()
    {
        QFETCH(int, s1);
        QFETCH(int, s2);
        QFETCH(int, zoom_steps);
        QFETCH(int, L);
        QFETCH(int, T);
        QFETCH(int, scale_steps);
        QFETCH(QRectF, placed);
        QFETCH(QSizeF, canvas);
        QFETCH(int, max1);
        QFETCH(int, max2);

        auto form = open_form();
        choices << "map.bmp";
        form->MBX3_MouseUp();
        QCOMPARE(form->Canvas_Twips(), QSizeF(30000, 22500));
        form->Slider1->setValue(s1);
        form->Slider2->setValue(s2);
        for (int i = 0; i < qAbs(zoom_steps); ++i)
            zoom_steps < 0 ? form->Image4_MouseUp() : form->Image5_MouseUp();

        MapAdd *overlay = add_piece(*form);
        QVERIFY(overlay);
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->Left_Twips(), 0);
        if (L == 1500 && T == 0)
            key(overlay, Qt::Key_End); // the large move
        else
            overlay->Set_Position_Twips(L, T);
        key(overlay, Qt::Key_Plus, Qt::KeypadModifier, scale_steps);
        key(overlay, Qt::Key_Return);
        QVERIFY(!form->Piece_Showing());
        QVERIFY(!form->Overlay());

        QCOMPARE(form->Canvas_Twips(), canvas);
        QCOMPARE(G_Canvas_W, qRound(canvas.width()));
        QCOMPARE(G_Canvas_H, qRound(canvas.height()));
        QCOMPARE(form->Slider1->maximum(), max1);
        QCOMPARE(form->Slider2->maximum(), max2);

        // The piece's pixels lie where the place says, cut at the canvas.
        const QRectF px(placed.x() / 15, placed.y() / 15, placed.width() / 15,
                        placed.height() / 15);
        const QRect expected = px.toRect().intersected(form->Canvas().rect());
        const QRect found = piece_on(form->Canvas());
        QVERIFY2(qAbs(found.left() - expected.left()) <= 1 &&
                     qAbs(found.top() - expected.top()) <= 1 &&
                     qAbs(found.right() - expected.right()) <= 1 &&
                     qAbs(found.bottom() - expected.bottom()) <= 1,
                 qPrintable(QStringLiteral("piece at %1,%2 %3x%4")
                                .arg(found.x())
                                .arg(found.y())
                                .arg(found.width())
                                .arg(found.height())));
        // Growth shows the canvas background, not the map.
        if (canvas.width() > 30000) {
            const QRgb grown = form->Canvas().pixel(form->Canvas().width() - 1, 0);
            QVERIFY(Unlike(grown, k_map.rgb(), 60));
            QVERIFY(Unlike(grown, k_piece.rgb(), 60));
        }
    }

    // Load, add, close: the JPEG holds the map with the piece where it went.
    void load_add_close_writes_the_map()
    {
        Write_Picture(folder + "town.jpg", QSize(600, 400), k_map);
        auto form = open_form();
        choices << "town.jpg";
        QTest::keyClick(form.get(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(chooser_folders, QStringList{folder});
        QCOMPARE(form->Map_File(), QStringLiteral("town.jpg"));
        QVERIFY(!form->MBX2->Disabled());
        QCOMPARE(form->Canvas().size(), QSize(600, 400));

        MapAdd *overlay = add_piece(*form);
        QVERIFY(form->MBX3->Disabled());
        QCOMPARE(form->UC2->Caption(), QStringLiteral("Showing Map to Add at 66% Transparency"));
        key(overlay, Qt::Key_End);           // 1500 right
        key(overlay, Qt::Key_PageDown);      // 1500 down
        key(overlay, Qt::Key_Right, {}, 10); // 150 right
        key(overlay, Qt::Key_Left, {}, 4);   // 60 back
        key(overlay, Qt::Key_Up, {}, 2);     // 30 up
        QCOMPARE(overlay->Left_Twips(), 1590);
        QCOMPARE(overlay->Top_Twips(), 1470);
        key(overlay, Qt::Key_Return);
        QCOMPARE(form->UC2->Caption(), QString());

        Msg_Script::Queue({"town map"});
        QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(form->Closed());
        QCOMPARE(G_Kind, QStringLiteral("M"));
        const QList<Msg_Asked> asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, k_close_prompt);
        QCOMPARE(asked[0].default_text, QStringLiteral("town"));

        const QImage saved = read_back(folder + "town map.jpg");
        QCOMPARE(saved.size(), QSize(600, 400));
        // The piece: 106 to 205 across, 98 to 157 down.
        QVERIFY(near(saved, 150, 120, k_piece));
        QVERIFY(near(saved, 110, 102, k_piece));
        QVERIFY(near(saved, 200, 153, k_piece));
        QVERIFY(near(saved, 100, 120, k_map));
        QVERIFY(near(saved, 150, 92, k_map));
        QVERIFY(near(saved, 150, 163, k_map));
        QVERIFY(near(saved, 500, 300, k_map));
    }

    // A piece pasted within the first view is kept: Close asks for a name.
    void a_paste_within_the_view_asks_on_close()
    {
        auto form = open_form();
        // Add Map's button is still disabled; its key adds to the blank canvas.
        QVERIFY(form->MBX2->Disabled());
        MapAdd *overlay = add_piece(*form);
        QVERIFY(overlay);
        key(overlay, Qt::Key_Return);
        QCOMPARE(form->Canvas_Twips(), QSizeF(k_view_w, k_view_h));

        Msg_Script::Queue({"  "});
        form->MBX1_MouseDown();
        QCOMPARE(Asked_Texts(), QStringList{k_close_prompt});
        QCOMPARE(Msg_Script::Asked_List()[0].default_text, QString());
        // A blank name closes without saving.
        QVERIFY(form->Closed());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    }

    // Esc drops the piece; a cancelled chooser puts up nothing.
    void esc_and_cancel_leave_the_canvas()
    {
        auto form = open_form();
        const QImage before = form->Canvas();
        MapAdd *overlay = add_piece(*form);
        key(overlay, Qt::Key_Escape);
        QVERIFY(!form->Piece_Showing());
        QVERIFY(form->Canvas() == before);
        QVERIFY(!form->Overlay());
        form->MBX2_MouseUp(); // chooser cancelled
        QVERIFY(!form->Overlay());
        QVERIFY(!form->Piece_Showing());
        // Nothing changed: Close asks nothing.
        form->MBX1_MouseDown();
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        QVERIFY(form->Closed());
    }

    // "Save Current Map ?" before another load: a blank name loads without
    // saving; a name without a picture extension is saved as a bitmap.
    void save_first_on_load()
    {
        Write_Picture(folder + "second.bmp", QSize(300, 200), Qt::green);
        auto form = open_form();
        choices << "map.bmp"
                << "second.bmp";
        form->MBX3_MouseUp();
        Msg_Script::Queue({"1", ""});
        form->MBX3_MouseUp();
        QVERIFY(!form->Closed());
        QCOMPARE(form->Map_File(), QStringLiteral("second.bmp"));
        QCOMPARE(form->Canvas().size(), QSize(300, 200));
        QCOMPARE(Asked_Texts()[0], QStringLiteral("Save Current Map ?"));
        QCOMPARE(Msg_Script::Asked_List()[1].default_text, QStringLiteral("map.bmp"));
        QCOMPARE(everything_in(folder), QStringList({"map.bmp", "piece.bmp", "second.bmp"}));

        choices << "map.bmp";
        Msg_Script::Reset();
        Msg_Script::Queue({"1", "kept"});
        form->MBX3_MouseUp();
        QCOMPARE(read_back(folder + "kept.bmp").size(), QSize(300, 200));
        QVERIFY(near(read_back(folder + "kept.bmp"), 10, 10, Qt::green));
        QCOMPARE(form->Canvas().size(), QSize(2000, 1500));

        // A cancelled chooser leaves the canvas, and no map is current.
        Msg_Script::Reset();
        Msg_Script::Queue({"3"});
        form->MBX3_MouseUp();
        QCOMPARE(form->Map_File(), QString());
        QCOMPARE(form->Canvas().size(), QSize(2000, 1500));
        Msg_Script::Reset();
        Msg_Script::Queue({});
        form->MBX3_MouseUp(); // chooser cancelled again, nothing asked first
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    // The assembly keeps its work to itself: after a load, a save and every
    // way out the map folder holds the user's pictures and nothing else, and
    // the picture chooser of the map form lists only them.
    void leaves_only_the_users_pictures_data()
    {
        QTest::addColumn<QString>("way_out");
        QTest::newRow("saved on Close") << "save";
        QTest::newRow("Close without saving") << "blank";
        QTest::newRow("window closed, no name") << "window";
    }
    void leaves_only_the_users_pictures()
    {
        QFETCH(QString, way_out);
        Write_Picture(folder + "town.jpg", QSize(600, 400), k_map);
        auto form = open_form();
        choices << "map.bmp"
                << "town.jpg";
        form->MBX3_MouseUp();
        // "Save Current Map ?" Yes, as "copy": then the town is loaded.
        Msg_Script::Queue({"1", "copy"});
        form->MBX3_MouseUp();
        QCOMPARE(form->Canvas().size(), QSize(600, 400));
        QStringList pictures = {"copy.bmp", "map.bmp", "piece.bmp", "town.jpg"};
        QCOMPARE(everything_in(folder), pictures);
        MapAdd *overlay = add_piece(*form);
        key(overlay, Qt::Key_Return);
        QCOMPARE(everything_in(folder), pictures);

        Msg_Script::Reset();
        if (way_out == "save") {
            Msg_Script::Queue({"town map"});
            form->MBX1_MouseDown();
            pictures =
                QStringList({"copy.bmp", "map.bmp", "piece.bmp", "town map.jpg", "town.jpg"});
            QCOMPARE(read_back(folder + "town map.jpg").size(), QSize(600, 400));
        } else if (way_out == "blank") {
            Msg_Script::Queue({""});
            form->MBX1_MouseDown();
        } else {
            // Closed as a window: the name is asked as on Close, and left blank.
            Msg_Script::Queue({""});
            form->close();
            QCOMPARE(Asked_Texts(), QStringList{k_close_prompt});
        }
        QVERIFY(form->Closed());
        form.reset();
        QCOMPARE(everything_in(folder), pictures);

        // Add Picture on the map form opens the chooser on the map folder.
        G_Folder = folder;
        Pic_Form chooser;
        chooser.Form_Load();
        QCOMPARE(chooser.Files(), pictures);
        QCOMPARE(chooser.UC->Caption(), QString("Record 1 of %1").arg(pictures.size()));
    }

    // An existing file is replaced only on Yes; a failed write keeps the form.
    void existing_and_unwritable_targets()
    {
        Write_Picture(folder + "old.jpg", QSize(10, 10), Qt::green);
        const QByteArray old = Read_File(folder + "old.jpg");
        auto form = open_form();
        MapAdd *overlay = add_piece(*form);
        key(overlay, Qt::Key_Return);

        Msg_Script::Queue({"old", "3"});
        form->MBX1_MouseDown();
        QCOMPARE(Asked_Texts().last(), QStringLiteral("File exists - Overwrite ?"));
        QVERIFY(!form->Closed());
        QCOMPARE(Read_File(folder + "old.jpg"), old);

        {
            Read_Only_Folder locked(folder);
            if (!locked.ok())
                QSKIP("the folder cannot be made read-only here");
            Msg_Script::Reset();
            Msg_Script::Queue({"fresh", "4"});
            form->MBX1_MouseDown();
            QVERIFY(!form->Closed());
            // The file once, and the system's reason.
            const QString told = Asked_Texts().last();
            QVERIFY2(told.startsWith("The map could not be saved:\r\n") &&
                         told.count(folder + "fresh.jpg") == 1 &&
                         told.endsWith(": " + locked.Reason()),
                     qPrintable(told));
            QVERIFY(!QFile::exists(folder + "fresh.jpg"));
            QVERIFY(!piece_on(form->Canvas()).isEmpty());
        }

        Msg_Script::Reset();
        Msg_Script::Queue({"old", "1"});
        form->MBX1_MouseDown();
        QVERIFY(form->Closed());
        QCOMPARE(read_back(folder + "old.jpg").size(), form->Canvas().size());
    }

    // A typed name is only ever a name in the map folder: one that reaches
    // out of it (or that other systems refuse) is refused on Close and on
    // "Save Current Map ?", and the canvas stays for a proper name.
    void a_name_that_leaves_the_map_folder_is_refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../x";
        QTest::newRow("far up") << "../../../../../evil";
        QTest::newRow("sub-folder") << "sub/x";
        QTest::newRow("backslash") << "..\\x";
        QTest::newRow("dots only") << "..";
        QTest::newRow("drive") << "c:x";
        QTest::newRow("wild card") << "x*";
    }
    void a_name_that_leaves_the_map_folder_is_refused()
    {
        QFETCH(QString, name);
        const QString rule = "A File Name may not be blank nor hold any of \\ / : * ? \" < > |";
        const QStringList everything_before =
            QDir(QDir::homePath())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        auto form = open_form();
        choices << "map.bmp";
        form->MBX3_MouseUp();
        const QImage canvas = form->Canvas();
        QCOMPARE(canvas.size(), QSize(2000, 1500));
        const QStringList files = QDir(folder).entryList(QDir::Files);

        Msg_Script::Queue({name, "4"});
        form->MBX1_MouseDown();
        QCOMPARE(Asked_Texts(), QStringList({k_close_prompt, rule}));
        QVERIFY(!form->Closed());

        choices << "piece.bmp";
        Msg_Script::Reset();
        Msg_Script::Queue({"1", name, "4"});
        form->MBX3_MouseUp();
        QCOMPARE(Asked_Texts().size(), 3);
        QCOMPARE(Asked_Texts().last(), rule);
        // Nothing was loaded over the canvas, nothing written anywhere.
        QVERIFY(form->Canvas() == canvas);
        QCOMPARE(form->Map_File(), QString("map.bmp"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), files);
        QCOMPARE(QDir(QDir::homePath())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 everything_before);
        QVERIFY(!QFile::exists(G_Pic_Dir + "x.jpg") && !QFile::exists(G_Pic_Dir + "x.bmp"));

        // A bare name then saves in the map folder.
        Msg_Script::Reset();
        Msg_Script::Queue({"..x"});
        form->MBX1_MouseDown();
        QVERIFY(form->Closed());
        QCOMPARE(read_back(folder + "..x.jpg").size(), canvas.size());
    }

    // The canvas zoom stops at 10 and 200; the overlay's opacity at 30 and
    // 250; its scale and opacity show in the status text.
    void zoom_opacity_and_status()
    {
        // A light map with a grid of dark lines, to show through the piece.
        QImage grid(1600, 1200, QImage::Format_RGB32);
        grid.fill(QColor(250, 240, 200));
        QPainter p(&grid);
        for (int i = 0; i < 1600; i += 40) {
            p.fillRect(i, 0, 3, 1200, QColor(20, 40, 120));
            p.fillRect(0, i, 1600, 3, QColor(20, 40, 120));
        }
        p.end();
        grid.save(folder + "grid.bmp");
        auto form = open_form();
        choices << "grid.bmp";
        form->MBX3_MouseUp();
        for (int i = 0; i < 12; ++i)
            form->Image4_MouseUp();
        QCOMPARE(G_Map_Zoom, 10.0f);
        QCOMPARE(form->UC->Caption(), QStringLiteral("Zoom 10%"));
        QCOMPARE(form->View_Image()->width(), 160); // 24000 twips at 10 percent
        for (int i = 0; i < 25; ++i)
            QTest::keyClick(form.get(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(form->UC->Caption(), QStringLiteral("Zoom 200%"));
        // Numpad + without Ctrl is no key of the form.
        QVERIFY(!form->Form_KeyDown(Qt::Key_Minus, Qt::KeypadModifier));
        QCOMPARE(G_Map_Zoom, 200.0f);
        for (int i = 0; i < 10; ++i)
            form->Image4_MouseUp();

        MapAdd *overlay = add_piece(*form);
        QCOMPARE(overlay->size(), QSize(100, 60));
        key(overlay, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(form->UC2->Caption(), QStringLiteral("Map to Add at Zoom 99.9%66% Transparency"));
        key(overlay, Qt::Key_Plus, Qt::KeypadModifier);
        key(overlay, Qt::Key_Plus, Qt::ShiftModifier | Qt::KeypadModifier, 12);
        QCOMPARE(G_Map_Alpha, qint16(250));
        QCOMPARE(form->UC2->Caption(), QStringLiteral("Map to Add at Zoom 100%98% Transparency"));
        key(overlay, Qt::Key_Minus, Qt::ShiftModifier | Qt::KeypadModifier, 30);
        QCOMPARE(G_Map_Alpha, qint16(30));
        QVERIFY(form->UC2->Caption().endsWith("%11% Transparency"));
        key(overlay, Qt::Key_Plus, Qt::ShiftModifier | Qt::KeypadModifier, 14);
        QCOMPARE(G_Map_Alpha, qint16(170));

        // The canvas zoom from the overlay resizes it to the new zoom; the
        // paste keeps the piece's own scale.
        key(overlay, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(G_Map_Zoom, 110.0f);
        QCOMPARE(form->UC->Caption(), QStringLiteral("Zoom 110%"));
        QCOMPARE(overlay->size(), QSize(110, 66));
        QVERIFY(qAbs(overlay->Piece_Zoom() - 100.0f) < 0.001f);

        // The piece blended over the canvas, for a person to look at: every
        // pixel under it is the piece at 170 of 255 over what the view shows.
        overlay->Set_Position_Twips(3000, 1500);
        overlay->hide();
        const QImage under = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        overlay->show();
        const QImage shot = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shot.save(Test_Env::renderings_dir() + "/map_make_overlay.png");
        const double a = 170 / 255.0;
        int lines_through = 0;
        for (int y = 102; y < 164; y += 3) {
            for (int x = 202; x < 308; x += 3) {
                const QRgb g = under.pixel(x, y);
                const QColor expected(qRound(k_piece.red() * a + qRed(g) * (1 - a)),
                                      qRound(k_piece.green() * a + qGreen(g) * (1 - a)),
                                      qRound(k_piece.blue() * a + qBlue(g) * (1 - a)));
                QVERIFY2(!Unlike(shot.pixel(x, y), expected.rgb(), 12),
                         qPrintable(QColor(shot.pixel(x, y)).name() + " for " + expected.name()));
                lines_through += qBlue(g) > 100 && qRed(g) < 100;
            }
        }
        QVERIFY(lines_through > 0);                          // the grid shows through the piece
        QCOMPARE(shot.pixel(150, 80), under.pixel(150, 80)); // beside the piece: the map
        QVERIFY(Pixels_Near(shot, Rect_In(form.get(), form->UC), Qt::black, 40) > 0);
        key(overlay, Qt::Key_Escape);
    }

    // A picture or canvas beyond what can be held is refused with its message.
    void too_large()
    {
        auto restore = qScopeGuard([] { setPictureMemoryLimit(k_default_picture_memory); });
        auto form = open_form();
        setPictureMemoryLimit(8 * 1024 * 1024); // 2000 x 1500 needs 12 MB
        choices << "map.bmp";
        Msg_Script::Queue({"4"});
        form->MBX3_MouseUp();
        QCOMPARE(Asked_Texts(), QStringList{"Sorry picture too large"});
        QCOMPARE(form->Canvas_Twips(), QSizeF(k_view_w, k_view_h));
        QCOMPARE(form->Map_File(), QStringLiteral("map.bmp"));

        // Growth past the limit: the canvas keeps its size, the piece is
        // still drawn, cut at the edge, and the overlay closes.
        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        MapAdd *overlay = add_piece(*form);
        overlay->Set_Position_Twips(k_view_w * 2, 0);
        key(overlay, Qt::Key_Return);
        QCOMPARE(Asked_Texts(), QStringList{"Sorry this map is too large to handle"});
        QCOMPARE(form->Canvas_Twips(), QSizeF(k_view_w, k_view_h));
        QCOMPARE(G_Canvas_W, k_view_w);
        QCOMPARE(form->Slider1->maximum(), k_view_w * 2 + 1500);
        QVERIFY(!form->Overlay());
    }

    // A picture whose header claims more than the picture readers' limit is
    // refused by that header, with the assembly's message, as a map and as a
    // piece alike: nothing is decoded, so a process held to a little more
    // memory than it has gets through. The picture readers refuse it too.
    void a_picture_claiming_a_huge_size_is_refused_by_its_header_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("GIF at its largest, 65535 x 65535") << gif_claiming(65535, 65535);
        // 23171 x 23171 x 4 bytes is just past the readers' 2 GB.
        QTest::newRow("GIF just past the readers' limit") << gif_claiming(23171, 23171);
        QTest::newRow("PNG, 100000 x 100000") << png_claiming(100000, 100000);
    }
    void a_picture_claiming_a_huge_size_is_refused_by_its_header()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(bytes.size() < 100);
        QFile file(folder + "huge.gif");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        PictureLoadResult readers = PictureLoadResult::Loaded;
        QVERIFY(pictureSize(folder + "huge.gif", &readers).isEmpty());
        QCOMPARE(readers, PictureLoadResult::TooLarge);

        const Child_Answer answer = Run_In_Child([this]() -> QString {
            auto form = open_form();
            if (!Hold_Address_Space(qint64(256) << 20))
                return "the address space could not be limited";
            QStringList failed;
            choices << "huge.gif";
            Msg_Script::Queue({"4"});
            form->MBX3_MouseUp();
            if (Asked_Texts() != QStringList{"Sorry picture too large"})
                failed << "Load Map told: " + Asked_Texts().join(" | ");
            if (form->Canvas_Twips() != QSizeF(k_view_w, k_view_h))
                failed << "the canvas changed";
            Msg_Script::Reset();
            Msg_Script::Queue({"4"});
            if (add_piece(*form, "huge.gif") || form->Piece_Showing())
                failed << "a piece is up";
            if (Asked_Texts() != QStringList{"Sorry picture too large"})
                failed << "Add Map told: " + Asked_Texts().join(" | ");
            return failed.isEmpty() ? "refused" : failed.join("; ");
        });
        QVERIFY2(answer.ran, qPrintable(answer.text));
        QVERIFY(WIFEXITED(answer.status));
        QCOMPARE(answer.text, QString("refused"));
    }

    // A large map costs the memory of its picture once: loaded with room
    // for one and a half copies, then written as a JPEG, both in a process
    // held to that.
    void a_large_map_is_held_once()
    {
        constexpr int side = 4096; // 64 MB of 32-bit pixels
        {
            QImage large(side, side, QImage::Format_ARGB32);
            large.fill(QColor(30, 60, 200, 200));
            QVERIFY(large.save(folder + "large.png"));
        }
        const Child_Answer answer = Run_In_Child([this]() -> QString {
            auto form = open_form();
            if (!Hold_Address_Space(qint64(side) * side * 4 * 3 / 2))
                return "the address space could not be limited";
            choices << "large.png";
            form->MBX3_MouseUp();
            if (!Asked_Texts().isEmpty())
                return "Load Map told: " + Asked_Texts().join(" | ");
            if (form->Canvas().size() != QSize(side, side))
                return "the canvas is not the map";
            Msg_Script::Queue({"large map"});
            form->MBX1_MouseDown();
            if (Asked_Texts().size() != 1 || !form->Closed())
                return "Close told: " + Asked_Texts().join(" | ");
            return "held";
        });
        QVERIFY2(answer.ran, qPrintable(answer.text));
        QVERIFY(WIFEXITED(answer.status));
        QCOMPARE(answer.text, QString("held"));
        QCOMPARE(QImageReader(folder + "large map.jpg").size(), QSize(side, side));
        QCOMPARE(everything_in(folder),
                 QStringList({"large map.jpg", "large.png", "map.bmp", "piece.bmp"}));
    }
};

TAVRO_TEST_MAIN(Tst_Map_Make)
#include "tst_map_make.moc"
