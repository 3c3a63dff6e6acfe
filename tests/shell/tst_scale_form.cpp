#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "dressing/res.h"
#include "test_env.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

class Tst_Scale_Form : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Reset_Globals();
        // Factors that put many products on a half, where rounding shows.
        G_Scale_X = 1.5;
        G_Scale_Y = 2.5;
        G_Scale_Mode = 2;
    }

    void form_and_controls_move_with_halves_to_even()
    {
        QWidget form;
        form.setGeometry(10, 20, 301, 203);
        auto *a = new QPushButton(QStringLiteral("A"), &form);
        a->setGeometry(5, 1, 7, 3);
        auto *b = new QLabel(QStringLiteral("B"), &form);
        b->setGeometry(3, 5, 11, 7);

        Scale_Form(&form);

        // 10*1.5=15, 20*2.5=50, 301*1.5=451.5 -> 452, 203*2.5=507.5 -> 508
        QCOMPARE(form.geometry(), QRect(15, 50, 452, 508));
        // 7.5 -> 8, 2.5 -> 2, 10.5 -> 10, 7.5 -> 8
        QCOMPARE(a->geometry(), QRect(8, 2, 10, 8));
        // 4.5 -> 4, 12.5 -> 12, 16.5 -> 16, 17.5 -> 18
        QCOMPARE(b->geometry(), QRect(4, 12, 16, 18));
    }

    void fonts_scale_by_the_vertical_factor_except_lists_rich_text_and_pictures()
    {
        QWidget form;
        QFont ten = form.font();
        ten.setPointSizeF(10);
        form.setFont(ten);
        auto *button = new QPushButton(QStringLiteral("Go"), &form);
        auto *list = new QListWidget(&form);
        auto *rich = new QTextEdit(&form);
        auto *picture = new QLabel(&form);
        QPixmap pm(4, 4);
        pm.fill(Qt::red);
        picture->setPixmap(pm);
        auto *pixels = new QLabel(QStringLiteral("px"), &form);
        QFont px = pixels->font();
        px.setPixelSize(13);
        pixels->setFont(px);

        Scale_Form(&form);

        QCOMPARE(button->font().pointSizeF(), 25.0);
        QCOMPARE(list->font().pointSizeF(), 10.0);
        QCOMPARE(rich->font().pointSizeF(), 10.0);
        QCOMPARE(picture->font().pointSizeF(), 10.0);
        QCOMPARE(pixels->font().pixelSize(), 32); // 32.5 -> 32
    }

    void controls_in_containers_scale_once()
    {
        QWidget form;
        auto *frame = new QFrame(&form);
        frame->setGeometry(2, 2, 40, 20);
        QFont ten = frame->font();
        ten.setPointSizeF(10);
        frame->setFont(ten);
        auto *inner = new QLabel(QStringLiteral("in"), frame); // inherits the frame's font
        inner->setGeometry(3, 1, 5, 3);

        // A widget of its own kind is a container only when it says so.
        auto *marked = new QWidget(&form);
        marked->setProperty("container", true);
        auto *marked_child = new QPushButton(marked);
        marked_child->setGeometry(2, 2, 2, 2);
        auto *composite = new QComboBox(&form);
        composite->setEditable(true);
        composite->setGeometry(0, 0, 100, 20);

        Scale_Form(&form);

        QCOMPARE(frame->geometry(), QRect(3, 5, 60, 50));
        QCOMPARE(inner->geometry(), QRect(4, 2, 8, 8));
        QCOMPARE(inner->font().pointSizeF(), 25.0); // not 62.5
        QCOMPARE(marked_child->geometry(), QRect(3, 5, 3, 5));
        QCOMPARE(composite->geometry(), QRect(0, 0, 150, 50));
        // The combo box places its own edit field; scaled as a control of the
        // form it would stick out of the box.
        QVERIFY(composite->rect().contains(composite->lineEdit()->geometry()));
    }

    void layout_keeps_the_place_but_the_font_scales()
    {
        QWidget form;
        auto *box = new QWidget(&form);
        box->setGeometry(0, 0, 100, 40);
        auto *row = new QHBoxLayout(box);
        auto *placed = new QPushButton(QStringLiteral("p"), box);
        row->addWidget(placed);
        placed->setGeometry(1, 1, 9, 9);
        const double size = placed->font().pointSizeF();

        Scale_Form(&form);

        QCOMPARE(placed->geometry(), QRect(1, 1, 9, 9));
        QCOMPARE(placed->font().pointSizeF(), size * 2.5);
    }

    // A dialog not placed yet is left to be placed as it is shown (centred
    // over its owner): its size scales, its place is not pinned; one the
    // program has placed moves with the factors like any form.
    void a_dialog_not_placed_keeps_its_automatic_place()
    {
        QDialog loose;
        loose.resize(301, 203);
        Scale_Form(&loose);
        QCOMPARE(loose.size(), QSize(452, 508));
        QVERIFY(!loose.testAttribute(Qt::WA_Moved));

        QDialog placed;
        placed.setGeometry(10, 20, 301, 203);
        Scale_Form(&placed);
        QCOMPARE(placed.geometry(), QRect(15, 50, 452, 508));
    }

    void a_dialog_owned_by_the_form_is_left_to_its_own_load()
    {
        QWidget form;
        auto *dialog = new QWidget(&form, Qt::Dialog);
        dialog->setGeometry(100, 100, 50, 50);

        Scale_Form(&form);

        QCOMPARE(dialog->geometry(), QRect(100, 100, 50, 50));
    }
};

TAVRO_TEST_MAIN(Tst_Scale_Form)
#include "tst_scale_form.moc"
