/*
 * Drives the small options dialog with simulated mouse and key events and compares what it leaves
 * in G_Answer and G_Field_Show with what its toggles show. Toggles 0 to 5 choose the medium and 6
 * to 8 the field; medium 1 is "Music", which needs no field choice. Each test starts from reset
 * globals and an empty message script, then builds the dialog through open(), which must run
 * before click() or chosen() since both use the shared box. The last test compares grabbed images
 * of two states.
 */
#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "dressing/messages.h"
#include "reports/options_small.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"

#include <memory>

namespace {

// The gold of the star on a chosen toggle's face, which neither the empty
// face nor the dialog's ground carries.
bool is_star(QRgb p)
{
    // A grey or white pixel gives 0, as its red equals its blue, while a gold such as (255, 215,
    // 0) gives 255.
    return qRed(p) - qBlue(p) > 90;
}

} // namespace

class Tst_Options_Small : public QObject {
    Q_OBJECT

    std::unique_ptr<Options_Small> box;

    // Calling it again within a test replaces the dialog: the new one is built before the old one
    // is destroyed. The result of the wait is not checked, so a window that is not exposed in time
    // does not fail the test here.
    Options_Small &open()
    {
        box = std::make_unique<Options_Small>();
        box->show();
        box->activateWindow();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(box.get());
        return *box;
    }
    // Sends a real mouse event rather than calling a handler, so a disabled toggle ignores it as
    // it would a user's click.
    void click(int toggle)
    {
        ZELToggle *t = box->ZELToggle1[size_t(toggle)];
        QTest::mouseClick(t, Qt::LeftButton, {}, t->rect().center());
    }
    // Walks the toggles by index, so the order of clicking is lost: clicks 8 then 3 read "38".
    // Each index is one digit, which keeps the string unambiguous.
    QString chosen() const
    {
        QString out;
        for (int i = 0; i <= 8; ++i)
            if (box->ZELToggle1[size_t(i)]->Value() == 1)
                out += QString::number(i);
        return out;
    }
    QString last_message() const
    {
        const auto asked = Msg_Script::Asked_List();
        return asked.isEmpty() ? QString() : asked.last().text;
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        Msg_Script::Queue({});
    }
    void cleanup()
    {
        // The dialog goes before the script is reset, so nothing it asks while closing is left for
        // the next test.
        box.reset();
        Msg_Script::Reset();
    }

    // One medium and at most one field; the answer follows what the screen
    // shows.
    void clicks_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("shown"); // chosen toggles, by index
        QTest::newRow("nothing") << QList<int>{} << "" << 0 << "";
        QTest::newRow("medium alone") << QList<int>{2} << "2" << 0 << "2";
        QTest::newRow("medium again stays") << QList<int>{2, 2} << "2" << 0 << "2";
        QTest::newRow("media replace") << QList<int>{5, 0, 4} << "4" << 0 << "4";
        QTest::newRow("medium and plot") << QList<int>{0, 6} << "0" << 6 << "06";
        QTest::newRow("field replaces field") << QList<int>{0, 6, 7} << "0" << 7 << "07";
        // A second click on a chosen field releases it, unlike a medium, which stays chosen when
        // clicked again.
        QTest::newRow("field off leaves none") << QList<int>{0, 7, 7} << "0" << 0 << "0";
        QTest::newRow("field first, medium keeps it") << QList<int>{8, 3} << "3" << 8 << "38";
        // The field variable becomes 8 although toggle 6 stays down, so here the stored field and
        // the screen differ on purpose.
        QTest::newRow("music forces memo") << QList<int>{6, 1} << "1" << 8 << "16";
        // Leaving music reads the field back from the toggles: 6 is still down, so 8 gives way to
        // 6. In the next row no field is down and the result is 0.
        QTest::newRow("after music the field on show") << QList<int>{6, 1, 5} << "5" << 6 << "56";
        QTest::newRow("after music none on show") << QList<int>{1, 0} << "0" << 0 << "0";
    }
    void clicks()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, answer);
        QFETCH(int, field);
        QFETCH(QString, shown);
        // With no clicks the 7 must survive opening; a medium clicked alone turns it into 0,
        // because no field toggle is down.
        G_Field_Show = 7; // kept until a click decides
        open();
        QCOMPARE(G_Answer, QString());
        for (int t : clicks)
            click(t);
        QCOMPARE(G_Answer, answer);
        QCOMPARE(G_Field_Show, clicks.isEmpty() ? 7 : field);
        QCOMPARE(chosen(), shown);
    }

    void music_greys_the_field_row()
    {
        open();
        click(1);
        for (int i = 6; i <= 8; ++i)
            QVERIFY(!box->ZELToggle1[size_t(i)]->isEnabled());
        for (int l : {4, 5, 6, 8})
            QCOMPARE(box->ZelLabel1[size_t(l)]->ForeColor(), quint32(0xC0C0C0));
        click(6); // disabled: nothing happens
        // Still the 8 that music set; a click that got through would have made it 6.
        QCOMPARE(G_Field_Show, 8);
        click(0);
        for (int i = 6; i <= 8; ++i)
            QVERIFY(box->ZELToggle1[size_t(i)]->isEnabled());
        // Colours hold red in the low byte, so 255 is red: this label returns to red, the others
        // to black.
        QCOMPARE(box->ZelLabel1[4]->ForeColor(), quint32(255));
        for (int l : {5, 6, 8})
            QCOMPARE(box->ZelLabel1[size_t(l)]->ForeColor(), quint32(0));
    }

    void show_asks_until_complete()
    {
        open();
        // Calls the handler directly. With no medium chosen it asks for one, and with a medium but
        // no field it asks for the field; the dialog closes only when both are settled.
        box->MBX1_MouseUp();
        QCOMPARE(last_message(), QStringLiteral("Please select a display option"));
        QCOMPARE(Msg_Script::Asked_List().last().icon, 0);
        click(3);
        box->MBX1_MouseUp();
        QCOMPARE(last_message(), QStringLiteral("Please select a field display option"));
        QVERIFY(box->isVisible());
        click(8);
        box->MBX1_MouseUp();
        QVERIFY(!box->isVisible());
        QCOMPARE(box->result(), int(QDialog::Accepted));
        QCOMPARE(G_Answer, QStringLiteral("3"));
        QCOMPARE(G_Field_Show, 8);

        open();
        click(1);
        box->MBX1_MouseUp();
        QVERIFY(!box->isVisible());
        // Still the two messages from before: music alone is a complete choice and asks nothing.
        QCOMPARE(Msg_Script::Asked_List().size(), 2);
    }

    void cancel_on_press()
    {
        G_Field_Show = 6;
        open();
        // The press alone must close the dialog, before any release. The answer "10" cannot be
        // mistaken for a medium, as those run from 0 to 5.
        QTest::mousePress(box->MBX2, Qt::LeftButton, {}, box->MBX2->rect().center());
        QVERIFY(!box->isVisible());
        QCOMPARE(G_Answer, QStringLiteral("10"));
        QCOMPARE(G_Field_Show, 6);
        // Completes the press so that the simulated button is not left down for the next test.
        QTest::mouseRelease(box->MBX2, Qt::LeftButton, {}, box->MBX2->rect().center());
    }

    void keys()
    {
        open();
        click(0);
        click(7);
        // A plain QDialog closes on Escape, and Return can press its default button; this one must
        // stay open unless Ctrl is held.
        QTest::keyClick(box.get(), Qt::Key_Return);
        QTest::keyClick(box.get(), Qt::Key_Escape);
        QVERIFY(box->isVisible());
        QTest::keyClick(box.get(), Qt::Key_F1);
        QCOMPARE(G_Help_Topic, 11);
        QTest::keyClick(box.get(), Qt::Key_F4);
        QCOMPARE(G_Keys_Page, 32);
        QTest::keyClick(box.get(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!box->isVisible());
        QCOMPARE(G_Answer, QStringLiteral("0"));

        open();
        QTest::keyClick(box.get(), Qt::Key_Escape, Qt::ControlModifier);
        QVERIFY(!box->isVisible());
        QCOMPARE(G_Answer, QStringLiteral("10"));
        open();
        QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(G_Answer, QStringLiteral("10"));
        open();
        // Music makes the choice complete, so Ctrl+S can close the dialog without a message.
        click(1);
        QTest::keyClick(box.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!box->isVisible());
        QCOMPARE(G_Answer, QStringLiteral("1"));
    }

    // The kind is "OPT" only while the dialog dresses.
    void kind_kept()
    {
        G_Kind = "V";
        open();
        QCOMPARE(G_Kind, QStringLiteral("V"));
    }

    void rendering()
    {
        open();
        click(1);
        const QImage music = box->grab().toImage();
        QVERIFY(music.save(Test_Env::renderings_dir() + "/options_small_music.png"));
        // The medium has to change first: while music is chosen the field toggles are disabled and
        // the click on 6 would be lost.
        click(2);
        click(6);
        const QImage shot = box->grab().toImage();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/options_small.png"));
        const auto face = [&](const QImage &img, int t) {
            return img.copy(Rect_In(box.get(), box->ZELToggle1[size_t(t)]));
        };
        // Compares two toggles within one image, then the same toggle across both images, so a
        // face that never changes fails.
        QVERIFY(face(shot, 2) != face(shot, 0));
        QVERIFY(face(shot, 6) != face(music, 6));
        // Chosen toggles wear the star, as set-up shows its chosen alignment;
        // the others the empty face.
        const auto stars = [&](const QImage &img, int t) {
            return Find_Ink(img, Rect_In(box.get(), box->ZELToggle1[size_t(t)]), is_star).count;
        };
        QVERIFY(stars(music, 1) > 20);
        for (int t = 0; t <= 8; ++t) {
            const bool chosen = t == 2 || t == 6;
            QCOMPARE(box->ZELToggle1[size_t(t)]->Value() == 1, chosen);
            QVERIFY2(chosen ? stars(shot, t) > 20 : stars(shot, t) == 0,
                     qPrintable(QString::number(t)));
        }
        QVERIFY(Title_Shown(box.get(), Rect_In(box.get(), box->ZELToggle1[0]).top()));
        // The grey field labels of "Music" turned black again.
        const QRect plots = Rect_In(box.get(), box->ZelLabel1[5]);
        // Light grey text lies far outside a distance of 40 from black, so black pixels rise when
        // the label is enabled; the margin of 5 keeps a few stray pixels from passing.
        QVERIFY(Pixels_Near(shot, plots, Qt::black, 40) >
                Pixels_Near(music, plots, Qt::black, 40) + 5);
    }
};

TAVRO_TEST_MAIN(Tst_Options_Small)
#include "tst_options_small.moc"
