// The free-form collection: its captions from the settings, the hidden
// fields keeping their values, the list file names made from captions, the
// designer driven by keys, the Find headings read at the press, and
// renderings of the form and the designer.

#include "rendering_checks.h"
#include "dressing_checks.h"
#include "test_env.h"
#include "test_files.h"

#include "collections/collection_opener.h"
#include "collections/my_collection.h"
#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "platform/form_controls.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "setup/def_grad.h"
#include "setup/select_my_coll.h"
#include "store/item_rec.h"
#include "store/pick_list_file.h"
#include "store/record_io.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// User field n (1 to 9): its control and its record slot.
struct User_Field {
    const char *control;
    int slot;
    int icon; // 0 for none
};
constexpr User_Field k_user[9] = {
    {"Combo2", 9, 5},    {"Combo3", 10, 2},   {"Combo4", 15, 4},
    {"Combo6", 20, 7},   {"Text1(4)", 12, 0}, {"Text1(6)", 14, 0},
    {"Text1(2)", 18, 0}, {"Text1(8)", 17, 0}, {"Text1(3)", 16, 0},
};

QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void set_captions(const QStringList &captions, const QString &title)
{
    for (int n = 1; n <= 9; ++n)
        settings::setValue("MyForm", QString::number(n), captions.value(n - 1));
    settings::setValue("MyForm", "Title", title);
}

} // namespace

class Tst_My_Collection_Form : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QPointer<MyCollection> form;

    MyCollection *open()
    {
        form = qobject_cast<MyCollection *>(Show_Collection_Form("MY"));
        return form;
    }
    void close_form()
    {
        if (form) {
            Msg_Script::Queue({"4", "4", "4"});
            form->close();
        }
        delete form;
    }
    QWidget *control(int n) const { return form->Control(QLatin1String(k_user[n - 1].control)); }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Wire_Program();
        Msg_Script::Queue({});
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        QDir().mkpath(G_Pic_Dir + "MY");
        QFile::remove(settings::filePath());
        G_Kind = "MY";
    }
    void cleanup()
    {
        close_form();
        Msg_Script::Reset();
    }

    // With nothing stored the design's defaults show: every field, "Label n",
    // the default title and lists named after the default captions.
    void defaults()
    {
        QVERIFY(open());
        QCOMPARE(form->objectName(), QString("MyCollection"));
        for (int n = 1; n <= 9; ++n) {
            QCOMPARE(form->User_Caption(n), QStringLiteral("Label %1").arg(n));
            QVERIFY(control(n)->isEnabled());
            QVERIFY(!control(n)->isHidden());
        }
        QCOMPARE(form->windowTitle(), QString("My Collection"));
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(qobject_cast<ZelCombo *>(control(n))->FileName(),
                     G_Data_Dir + QStringLiteral("My_Label %1.zel").arg(n));
        QCOMPARE(form->Combo(1)->FileName(), G_Data_Dir + "My_Col.zel");
        QCOMPARE(form->Combo(5)->FileName(), G_Data_Dir + "My_Loc.zel");
        QCOMPARE(form->DMBX1(3)->Text(), QString("&Save"));
        QVERIFY(!form->Control("Text1(5)"));
        QAction *design = form->findChild<QAction *>("mnu_FormDesign");
        QVERIFY(design && design->isEnabled());
        QCOMPARE(G_Handovers.my_form_caption(3), std::optional<QString>("Label 3"));
    }

    // The file name a caption gives its list.
    void list_names_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Colour"
                               << "My_Colour.zel";
        QTest::newRow("blanks kept") << " Maker  "
                                     << "My_ Maker  .zel";
        QTest::newRow("blank") << "   "
                               << "My_   .zel";
        QTest::newRow("empty") << ""
                               << "My_.zel";
        QTest::newRow("shares the fixed list") << "Col"
                                               << "My_Col.zel";
        QTest::newRow("record file") << "Coll"
                                     << "My_Coll_.zel";
        QTest::newRow("record file, other case") << "cOLL"
                                                 << "My_Coll_.zel";
        QTest::newRow("slash") << "a/b"
                               << "My_a_b.zel";
        QTest::newRow("dot dot") << ".."
                                 << "My___.zel";
        QTest::newRow("colon") << "x:y"
                               << "My_x_y.zel";
        QTest::newRow("every bad one") << "\\/:*?\"<>|\t"
                                       << "My___________.zel";
        QTest::newRow("last dot") << "v."
                                  << "My_v_.zel";
        QTest::newRow("one dot inside") << "v.2"
                                        << "My_v.2.zel";
    }
    void list_names()
    {
        QFETCH(QString, caption);
        QFETCH(QString, file);
        QCOMPARE(My_List_File_Name(caption), file);
        QVERIFY(Pick_List_Name_Safe(My_List_File_Name(caption)));
    }
    // Every list a caption names can be written and read back, up to the
    // longest file name there is.
    void long_caption_fits()
    {
        for (const QString &c : {QString(300, 'w'), QString(200, QChar(0x00e9)) + "/",
                                 QString(234, 'w'), QString(78, QChar(0x8a9e))}) {
            const QString name = My_List_File_Name(c);
            QVERIFY(name.toUtf8().size() <= 255);
            QVERIFY(name.startsWith("My_w") || name.startsWith(QStringLiteral("My_\u00e9")) ||
                    name.startsWith(QStringLiteral("My_\u8a9e")));
            QVERIFY(name.endsWith(".zel"));
            QVERIFY(Write_Pick_List(G_Data_Dir + name, {"one", "two"}));
            QStringList entries;
            QVERIFY(Read_Pick_List(G_Data_Dir + name, &entries));
            QCOMPARE(entries, QStringList({"one", "two"}));
        }
    }

    // The editor on lists named by captions: headings and words as typed, the
    // record file left alone, lists that no file name could hold written
    // inside the data folder.
    void editor_on_caption_lists()
    {
        Item_Rec r;
        r.Live() = -1;
        r.Fields[7] = "Piece";
        Write_Records(G_Data_Dir + "My_Coll.zel", {r});
        set_captions({"Colour", "coll", "a/b", "x:y"}, "Things");
        QVERIFY(open());
        const QByteArray records = file_bytes(G_Data_Dir + "My_Coll.zel");
        QStringList seen;
        // The real editor, shown and quit at once.
        G_Handovers.pick_list_editor = [&](QWidget *owner, const QString &path,
                                           const QString &heading, const QString &word) {
            seen << path.mid(G_Data_Dir.size()) + "|" + heading + "|" + word;
            G_List_File = path;
            DefGrad editor(owner);
            editor.Usercontrol11[1]->Set_Caption(heading);
            editor.Usercontrol11[0]->Set_Caption(word);
            editor.show();
            seen.last() += "|" + editor.Usercontrol11[0]->Caption();
            editor.Quit();
        };
        for (int tag : {303, 304, 305, 306})
            form->Form_KeyDown(tag, 0);
        QCOMPARE(seen, (QStringList{
                           "My_Colour.zel|Currently Defined Colour's|Colour|Current Colour :",
                           "My_Coll_.zel|Currently Defined coll's|coll|Current coll :",
                           "My_a_b.zel|Currently Defined a/b's|a/b|Current a/b :",
                           "My_x_y.zel|Currently Defined x:ys|x:y|Current x:y :",
                       }));
        QCOMPARE(file_bytes(G_Data_Dir + "My_Coll.zel"), records);
        for (const char *f : {"My_Colour.zel", "My_Coll_.zel", "My_a_b.zel", "My_x_y.zel"})
            QVERIFY2(QFile::exists(G_Data_Dir + f), f);
        QCOMPARE(form->Combo(3)->FileName(), G_Data_Dir + "My_Coll_.zel");
    }

    // The designer on what the store holds: empty caption boxes and the
    // default title on a fresh install; Enter in any box stores all ten as
    // typed; Esc, Ctrl+C (inside a box too) and Cancel store nothing.
    void designer_keys_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("stores");
        QTest::newRow("Enter in the first") << 0 << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("Enter in the title") << 9 << int(Qt::Key_Enter) << 0 << true;
        QTest::newRow("Ctrl+O") << 4 << int(Qt::Key_O) << int(Qt::ControlModifier) << true;
        QTest::newRow("Esc") << 2 << int(Qt::Key_Escape) << 0 << false;
        QTest::newRow("Ctrl+C in a box")
            << 5 << int(Qt::Key_C) << int(Qt::ControlModifier) << false;
        QTest::newRow("Cancel") << 1 << -1 << 0 << false;
    }
    void designer_keys()
    {
        QFETCH(int, box);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, stores);
        settings::setValue("init", "schema", "1");
        const QByteArray before = file_bytes(settings::filePath());
        SelectMyColl d;
        for (int i = 0; i < 9; ++i)
            QCOMPARE(d.Text1[size_t(i)]->text(), QString());
        QCOMPARE(d.Text1[9]->text(), QString("My Collection"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (int i = 0; i < 10; ++i) {
            d.Text1[size_t(i)]->setFocus();
            QTest::keyClicks(d.Text1[size_t(i)],
                             i == 3 ? QStringLiteral("  Glaze ") : QStringLiteral("C%1").arg(i));
        }
        d.Text1[size_t(box)]->setFocus();
        if (key < 0)
            QTest::mouseClick(d.MBX1, Qt::LeftButton);
        else
            QTest::keyClick(d.Text1[size_t(box)], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!d.isVisible());
        if (!stores) {
            QCOMPARE(file_bytes(settings::filePath()), before);
            return;
        }
        QCOMPARE(settings::value("MyForm", "4"), QString("  Glaze "));
        QCOMPARE(settings::value("MyForm", "1"), QString("C0"));
        QCOMPARE(settings::value("MyForm", "9"), QString("C8"));
        QCOMPARE(settings::value("MyForm", "Title"), QString("My CollectionC9"));
    }

    // Up and Down move as Shift+Tab and Tab; the box keeps other keys.
    void designer_arrows()
    {
        SelectMyColl d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.Text1[0]->setFocus();
        QTest::keyClick(d.Text1[0], Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), d.Text1[1]);
        QTest::keyClick(d.Text1[1], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), d.Text1[0]);
        QTest::keyClick(d.Text1[0], Qt::Key_A, Qt::ControlModifier);
        QVERIFY(d.isVisible());
    }

    // "Design Form": blank captions hide exactly their fields and icons, the
    // label staying; the hidden values are shown, stored and saved
    // unchanged and show again once captioned. A cancelled designer still
    // applies the store. Find reads the new headings; a renamed list keeps
    // its old file until its icon is used.
    void design_form_hides_and_keeps()
    {
        Item_Rec r;
        r.Live() = -1;
        for (int i = 0; i < 51; ++i)
            r.Fields[size_t(i)] = QStringLiteral("v%1").arg(i);
        r.Fields[8].clear();
        Write_Records(G_Data_Dir + "My_Coll.zel", {r});
        const QByteArray records = file_bytes(G_Data_Dir + "My_Coll.zel");
        QVERIFY(open());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));

        QString answer = "ok";
        QStringList designed = {"Maker",  "Glaze", "  ",   "Shape", "",
                                "Height", "Width", "Mark", "Age"};
        G_Handovers.my_designer = [&](QWidget *owner) {
            SelectMyColl d(owner);
            d.show();
            for (int i = 0; i < 9; ++i)
                d.Text1[size_t(i)]->setText(designed[i]);
            d.Text1[9]->setText("Pots");
            QTest::keyClick(d.Text1[0], answer == "ok" ? Qt::Key_Return : Qt::Key_Escape);
        };
        form->findChild<QAction *>("mnu_FormDesign")->trigger();
        QCOMPARE(form->windowTitle(), QString("Pots"));
        for (int n = 1; n <= 9; ++n) {
            const bool hidden = n == 3 || n == 5;
            QCOMPARE(form->User_Caption(n), designed[n - 1]);
            QCOMPARE(control(n)->isHidden(), hidden);
            QCOMPARE(control(n)->isEnabled(), !hidden);
            QVERIFY(form->ZelLabel1(MyCollection::User_Label(n))->isVisible());
            if (k_user[n - 1].icon)
                QCOMPARE(form->Image(k_user[n - 1].icon)->isHidden(), hidden);
        }
        // The list keeps the file of the load until its icon is used.
        QCOMPARE(form->Combo(2)->FileName(), G_Data_Dir + "My_Label 1.zel");
        G_Handovers.pick_list_editor = [](QWidget *, const QString &, const QString &,
                                          const QString &) {};
        form->Form_KeyDown(303, 0);
        QCOMPARE(form->Combo(2)->FileName(), G_Data_Dir + "My_Maker.zel");

        // Find shows the captions of the moment.
        G_Handovers.record_picker = [](QWidget *) { G_Answer.clear(); };
        form->DMBX1_MouseUp(7);
        QCOMPARE(G_Col_Head[1], QString("Title"));
        QCOMPARE(G_Col_Head[2], QString("Maker"));
        QCOMPARE(G_Col_Head[3], QString("Collection"));
        QCOMPARE(G_Col_Head[4], QString("Glaze"));
        QCOMPARE(G_Col_Head[5], QString());

        // The hidden fields' values, shown and saved unchanged.
        form->Get_Record(0);
        QCOMPARE(qobject_cast<ZelCombo *>(control(3))->Text(), QString("v15"));
        QCOMPARE(form->Text1_Text(4), QString("v12"));
        Msg_Script::Queue({"4"});
        form->DMBX1_MouseUp(3);
        QCOMPARE(file_bytes(G_Data_Dir + "My_Coll.zel"), records);

        // Cancelled: the store is applied again all the same.
        answer = "cancel";
        settings::setValue("MyForm", "3", "Colour");
        settings::setValue("MyForm", "5", "Size");
        form->findChild<QAction *>("mnu_FormDesign")->trigger();
        QVERIFY(!control(3)->isHidden());
        QVERIFY(!control(5)->isHidden());
        QCOMPARE(qobject_cast<ZelCombo *>(control(3))->Text(), QString("v15"));
        QCOMPARE(form->Text1_Text(4), QString("v12"));
        form->DMBX1_MouseUp(7);
        QCOMPARE(G_Col_Head[5], QString("Size"));

        // Quit writes the record back unchanged.
        close_form();
        QCOMPARE(file_bytes(G_Data_Dir + "My_Coll.zel"), records);
    }

    // The banner stands at 600 twips after the captions are set, and at
    // the other collection forms' 700 once the text search has dressed the
    // form again, whatever the search answered.
    void banner_after_text_search()
    {
        set_captions({"Maker"}, "Studio Pottery");
        QVERIFY(open());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const int below = Rect_In(form, form->ZelLabel1(13)).top();
        // The title's letters on the form's own drawing, the emblem left out.
        const auto title_top = [this, below] {
            QImage canvas = persistentCanvas::imageOf(form).convertToFormat(QImage::Format_RGB32);
            QPainter(&canvas).fillRect(Emblem_Rect(form), Qt::white);
            return Find_Ink(canvas, QRect(0, 0, canvas.width(), below), Is_Title_Ink);
        };
        const Ink at_load = title_top();
        QVERIFY(at_load.count > 300);
        G_Handovers.text_search = [](QWidget *) { G_Answer.clear(); };
        Msg_Script::Queue({"jug"});
        form->Menu_Item("mnu_GlobalFind")->trigger();
        const Ink after = title_top();
        QVERIFY(form->grab().save(Test_Env::renderings_dir() + "/my_collection_after_search.png"));
        // The same banner (its letters over another stretch of the ground),
        // moved down.
        QVERIFY(qAbs(after.count - at_load.count) < at_load.count / 50);
        QCOMPARE(after.bounds.size(), at_load.bounds.size());
        QCOMPARE(after.bounds.top() - at_load.bounds.top(),
                 Twips_To_Pixels(Round_Even_Int(700 * G_Scale_Y)) -
                     Twips_To_Pixels(Round_Even_Int(600 * G_Scale_Y)));
        // Dressed again the same way after a later opening.
        form->set_schema();
        QCOMPARE(title_top().bounds.top(), at_load.bounds.top());
    }

    // The form with designed captions, one field hidden, and the designer.
    void renderings()
    {
        set_captions({"Maker", "Glaze", "Colour", "Shape", "Height", "", "Width", "Mark", "Age"},
                     "Studio Pottery");
        Item_Rec r;
        r.Live() = -1;
        r.Fields[7] = "Tall jug";
        r.Fields[9] = "Leach";
        r.Fields[14] = "hidden value";
        Write_Records(G_Data_Dir + "My_Coll.zel", {r});
        QVERIFY(open());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QImage shot = form->grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/my_collection_designed.png"));
        QVERIFY(Title_Shown(form, Rect_In(form, form->ZelLabel1(13)).top()));
        QVERIFY(form->Text1(6)->isHidden());
        // No border is left where the hidden box was: its place shows the
        // ground alone, as the gap beside it does.
        const QRect gone = Rect_In(form, form->Text1(6)).adjusted(-6, -6, 6, 6);
        const QColor ground = shot.pixelColor(gone.right() + 40, gone.center().y());
        QCOMPARE(Unlike_Ink(shot, gone, ground, 90).count, 0);
        QCOMPARE(form->ZelLabel1(6)->Caption(), QString());
        QVERIFY(
            Unlike_Ink(shot, Rect_In(form, form->ZelLabel1(11)), form->palette().window().color())
                .count > 0);

        SelectMyColl d(form);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.Text1[0]->text(), QString("Maker"));
        QCOMPARE(d.Text1[5]->text(), QString());
        QCOMPARE(d.Text1[9]->text(), QString("Studio Pottery"));
        const QImage designer = d.grab().toImage();
        QVERIFY(designer.save(Test_Env::renderings_dir() + "/my_collection_designer.png"));
        // The emblem stands clear of the banner and of the frame's corners.
        const QString fault = Emblem_Fault(&d, designer);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The small "Tavro" banner, centred above the boxes.
        QImage canvas = persistentCanvas::imageOf(&d).convertToFormat(QImage::Format_RGB32);
        QPainter(&canvas).fillRect(Emblem_Rect(&d), Qt::white);
        const Ink banner =
            Find_Ink(canvas, QRect(0, 0, canvas.width(), Rect_In(&d, d.Text1[0]).top()),
                     [&](QRgb p) { return Is_Title_Ink(p); });
        QVERIFY(banner.count > 300);
        QVERIFY(banner.bounds.width() > canvas.width() / 8);
        QVERIFY(qAbs(banner.bounds.center().x() - canvas.width() / 2) < canvas.width() / 5);
        QVERIFY(Pixels_Near(designer, Rect_In(&d, d.findChild<QWidget *>("ZelLabel1")),
                            QColor(255, 0, 0), 60) > 0);
        d.MBX1_MouseUp();
    }
};

TAVRO_TEST_MAIN(Tst_My_Collection_Form)
#include "tst_my_collection_form.moc"
