// The emblem on the framed dialogs whose title moves it aside (the colour
// chooser, label printing, the key list and the free-form designer): whole,
// clear of the title and of the frame's corners, on the design screen and a
// wide one, in frames of every family.

#include "dressing_checks.h"
#include "rendering_checks.h"
#include "test_env.h"

#include "dressing/emblem.h"
#include "dressing/res.h"
#include "printtools/label_print.h"
#include "setup/col_sel.h"
#include "setup/select_my_coll.h"
#include "shell/m_keys.h"
#include "store/state/dressing_state.h"
#include "store/state/reset_globals.h"
#include "store/state/setup_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QRegularExpression>
#include <memory>

class Tst_Dialog_Emblems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Reset_Globals(); }

    void emblem_off_the_frame_corners_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("frame");
        for (const char *dialog : {"colour chooser", "label printing", "key list", "designer"})
            for (const QSize screen : {QSize(1280, 960), QSize(1920, 1080)})
                // The usual frame, an inset one with wide corners, a
                // full-bleed and a band one.
                for (const int frame : {3, 2, 8, 13})
                    QTest::addRow("%s %dx%d frame %d", dialog, screen.width(), screen.height(),
                                  frame)
                        << QString::fromLatin1(dialog) << screen.width() << screen.height()
                        << frame;
    }
    void emblem_off_the_frame_corners()
    {
        QFETCH(QString, dialog);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, frame);
        QVERIFY(Set_Screen_Factors(width, height, 1.0));
        G_Dia_Frame = frame;
        QWidget owner;
        owner.show();
        std::unique_ptr<QDialog> form;
        if (dialog == QLatin1String("colour chooser")) {
            G_Col_Mode = 0;
            form = std::make_unique<ColSel>(&owner);
        } else if (dialog == QLatin1String("label printing")) {
            auto labels = std::make_unique<Label_Print>(&owner);
            labels->Form_Load();
            form = std::move(labels);
        } else if (dialog == QLatin1String("key list")) {
            G_Keys_Page = 9;
            auto keys = std::make_unique<M_Keys>(&owner);
            keys->Form_Load();
            form = std::move(keys);
        } else {
            form = std::make_unique<SelectMyColl>(&owner);
        }
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QImage shot = form->grab().toImage();
        QVERIFY(!Frame_Corners(form.get()).isEmpty());
        // A frame whose bands leave no room beside or above the title goes
        // without the emblem rather than have it cover the frame or the
        // title; the usual frame always shows it.
        const QString fault = Emblem_Fault(form.get(), shot);
        if (frame != 3 && Emblem_Rect(form.get()).isNull())
            QCOMPARE(fault, QStringLiteral("no emblem"));
        else
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        if (frame == 3) {
            QString name = QStringLiteral("emblem_%1_%2x%3.png").arg(dialog).arg(width).arg(height);
            name.replace(QLatin1Char(' '), QLatin1Char('_'));
            QVERIFY(shot.save(Test_Env::renderings_dir() + QLatin1Char('/') + name));
        }
    }
};

TAVRO_TEST_MAIN(Tst_Dialog_Emblems)
#include "tst_dialog_emblems.moc"
