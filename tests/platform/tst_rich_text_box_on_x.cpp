// On X, with nothing on the clipboard and nothing selected anywhere (nothing
// copied yet, or the program that copied has ended): Ctrl+V and a middle
// click (the X selection's paste) into a multi-line box, bare or on a form,
// put nothing in and the program goes on. X hands such a paste data without
// a single format, on which Qt's own paste ends the program.
#include "test_env.h"

#include "outside_service.h"
#include "private_x_display.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "collections/photo.h"
#include "platform/plain_text_box.h"
#include "platform/rich_text_box.h"
#include "shell/collection_form.h"
#include "shell/start.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace {

// Started before main, so the application below runs on it.
Private_X_Display x_display;

} // namespace

class Tst_Rich_Text_Box_On_X : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void init()
    {
        TAVRO_NEEDS_SERVICE(x_display.ok() && QGuiApplication::platformName() == "xcb",
                            x_display.ok() ? QStringLiteral("the tests did not run on Xvfb")
                                           : x_display.reason());
        QVERIFY(dir_.isValid());
        Start_Program_In(dir_.path());
    }

    void cleanup()
    {
        if (QPointer<Collection_Form_Base> form = Open_Collection_Form())
            form->DMBX1_MouseUp(Collection_Form::Btn_Quit);
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
    }

    void a_paste_of_nothing_puts_nothing_in_data()
    {
        QTest::addColumn<QString>("where"); // "plain", "rich", or a collection's code
        QTest::addColumn<bool>("middle_click");
        const struct {
            const char *name;
            const char *where;
        } boxes[] = {{"plain box", "plain"},
                     {"rich box", "rich"},
                     {"a stamp's Design box", "S"},
                     {"a photograph's story", "P"}};
        for (const auto &box : boxes) {
            QTest::addRow("%s, Ctrl+V", box.name) << QString(box.where) << false;
            QTest::addRow("%s, middle click", box.name) << QString(box.where) << true;
        }
    }

    void a_paste_of_nothing_puts_nothing_in()
    {
        QFETCH(QString, where);
        QFETCH(bool, middle_click);
        std::unique_ptr<QWidget> own;
        QAbstractScrollArea *box = nullptr;
        if (where == "plain" || where == "rich") {
            own = std::make_unique<QWidget>();
            own->resize(400, 300);
            if (where == "plain")
                box = new PlainTextBox(own.get());
            else
                box = new RichTextBox(own.get());
            box->resize(300, 200);
            own->show();
            QVERIFY(QTest::qWaitForWindowExposed(own.get()));
        } else {
            QPointer<Collection_Form_Base> form = Show_Collection_Form(where);
            QVERIFY(form);
            QVERIFY(QTest::qWaitForWindowExposed(form));
            if (where == "P") {
                auto *photo = qobject_cast<Photo *>(form.data());
                QVERIFY(photo);
                box = photo->RText1();
            } else {
                // The Design box: index 9 among the stamp's text boxes.
                for (PlainTextBox *b : form->findChildren<PlainTextBox *>())
                    if (b->property("Index").toInt() == 9)
                        box = b;
                QVERIFY(box);
            }
        }
        const auto text = [box] {
            if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
                return plain->toPlainText();
            return qobject_cast<QTextEdit *>(box)->toPlainText();
        };
        if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
            plain->setPlainText("typed a moment before");
        else
            qobject_cast<QTextEdit *>(box)->setPlainText("typed a moment before");

        // Nobody owns the clipboard or the selection.
        QClipboard *clipboard = QGuiApplication::clipboard();
        QVERIFY(clipboard->supportsSelection());
        clipboard->clear(QClipboard::Clipboard);
        clipboard->clear(QClipboard::Selection);
        const QClipboard::Mode mode = middle_click ? QClipboard::Selection : QClipboard::Clipboard;
        QVERIFY(!clipboard->ownsClipboard() && !clipboard->ownsSelection());
        const QMimeData *offered = clipboard->mimeData(mode);
        QVERIFY2(offered && offered->formats().isEmpty(),
                 "X offers something: this row wants a paste of nothing");

        if (middle_click)
            QTest::mouseClick(box->viewport(), Qt::MiddleButton, {}, QPoint(20, 10));
        else
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text(), QString("typed a moment before"));
        // And the box still takes what is typed.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X);
        QCOMPARE(text(), QString("typed a moment beforex"));
    }
};

TAVRO_TEST_MAIN(Tst_Rich_Text_Box_On_X)
#include "tst_rich_text_box_on_x.moc"
