// Every window the program opens has a title that a window list (the task
// bar, Alt+Tab) can show: its caption, as its banner shows it. The main forms
// are walked by tst_form_layouts; here every other window, each opened the way
// the program opens it.

#include "modal_driver.h"
#include "test_env.h"
#include "test_files.h"

#include "details/edit_options.h"
#include "details/tb.h"
#include "dressing/messages.h"
#include "dressing/print_progress.h"
#include "platform/page_target.h"
#include "platform/rich_text_box.h"
#include "reports/printer_setup.h"
#include "setup/def_grad.h"
#include "setup/frame_sel.h"
#include "setup/set_pass.h"
#include "setup/style_choosers.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"

#include <QMenu>
#include <QPointer>

#include <functional>

namespace {

// Each window shown: its name and title; then it is closed (hiding ends a
// modal window's loop), and so is any window it opens in turn.
class Title_Watch : public QObject {
public:
    // The filter sits on the application, so it sees the events of every widget, including windows
    // a form opens by itself.
    Title_Watch() { qApp->installEventFilter(this); }
    ~Title_Watch() override { qApp->removeEventFilter(this); }
    QStringList shown;    // "name: title"
    QStringList untitled; // names

protected:
    // Runs before the window handles its own Show event, so the title must be set by then; one set
    // in the window's showEvent would come too late to be recorded.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The QWindow behind a widget gets Show events too; taking widgets alone records each
        // showing once.
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        QPointer<QWidget> w = static_cast<QWidget *>(watched);
        // The test's own owner window has no title, and menus, tool tips and popups are not
        // expected to have one.
        if (!w->isWindow() || qobject_cast<QMenu *>(w) || w->objectName() == "owner" ||
            w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
            return false;
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className())
                                 : w->objectName();
        shown << name + QStringLiteral(": ") + w->windowTitle();
        // A title of blanks alone counts as none.
        if (w->windowTitle().trimmed().isEmpty())
            untitled << name;
        // The hide is queued, not done here: inside QDialog::exec the Show event comes before the
        // dialog's loop starts, and a hide at that point would leave the loop with nothing to end
        // it. Queued, it runs within that loop and ends it.
        QMetaObject::invokeMethod(
            this,
            [w] {
                // The window may have been destroyed before the queued call runs.
                if (w)
                    w->hide();
            },
            Qt::QueuedConnection);
        // The event is only observed; true would keep it from the window.
        return false;
    }
};

using Opener = std::function<void(QWidget *owner)>;

} // namespace

class Tst_Window_Titles : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // Qt Test runs this before each row of the table, while dir_ is one folder shared by all rows.
    void init()
    {
        QVERIFY(dir_.isValid());
        Start_Program_In(dir_.path());
        G_People_Dir = dir_.path() + "/people/";
        G_Back_Dir = dir_.path() + "/back/";
        G_Folder = dir_.path() + "/";
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        Use_One_Empty_Stamp();
        // Messages are real windows here, answered by the watch's close.
        Msg_Script::Reset();
    }

    // Runs after each row, failed ones included. The row's owner is a local of the test function
    // and already gone, so no widget on the stack is deleted here.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isWindow() && !qobject_cast<QMenu *>(w))
                w->deleteLater();
        // deleteLater only posts the deletion; sending it now removes the windows before the next
        // row starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Msg_Script::Reset();
    }

    void every_window_has_a_title_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<Opener>("open");
        // Keeps which member to call, not its present value: the table is built before the first
        // init, and the opener is read from G_Handovers when the row runs.
        const auto handover = [](Handovers::Opener Handovers::*which) {
            return Opener([which](QWidget *o) { (G_Handovers.*which)(o); });
        };
        QTest::newRow("message") << "Dialog" << Opener([](QWidget *o) {
            Show_Msg(o, QStringLiteral("Done"), 1, 1);
        });
        QTest::newRow("input") << "M_Input" << Opener([](QWidget *o) {
            Input_Msg(o, QStringLiteral("Your name ?"), QString());
        });
        // show returns at once, so the wait gives the queued hide a chance to run while the
        // progress window, a local, still exists.
        QTest::newRow("print progress") << "Print_Progress" << Opener([](QWidget *o) {
            Print_Progress progress(o, The_Printer(), 2);
            progress.show();
            QTest::qWait(0);
        });
        QTest::newRow("help") << "M_Help" << handover(&Handovers::help);
        QTest::newRow("keys") << "M_Keys" << Opener([](QWidget *o) {
            G_Keys_Page = 1;
            G_Handovers.keys(o);
        });
        QTest::newRow("editor") << "Editor" << handover(&Handovers::editor);
        QTest::newRow("preview") << "Preview" << handover(&Handovers::preview);
        QTest::newRow("report options") << "Options" << handover(&Handovers::report_options);
        QTest::newRow("small options") << "Options_Small" << handover(&Handovers::options_small);
        QTest::newRow("designer") << "SelectMyColl" << handover(&Handovers::my_designer);
        QTest::newRow("accounts") << "Account" << handover(&Handovers::accounts);
        QTest::newRow("contacts picker") << "ADR" << handover(&Handovers::contacts_picker);
        QTest::newRow("record picker") << "Grid" << handover(&Handovers::record_picker);
        QTest::newRow("text search") << "G_Grid" << handover(&Handovers::text_search);
        QTest::newRow("folder picker") << "DIRr" << handover(&Handovers::folder_picker);
        QTest::newRow("picture chooser") << "Pic_Form" << handover(&Handovers::picture_chooser);
        QTest::newRow("colour chooser") << "ColSel" << handover(&Handovers::colour_chooser);
        QTest::newRow("group chooser") << "Cat_Sel" << handover(&Handovers::group_chooser);
        QTest::newRow("label printing") << "Label_Print" << handover(&Handovers::label_print);
        QTest::newRow("printer defaults")
            << "PrinterSetUp" << handover(&Handovers::printer_defaults);
        QTest::newRow("map view") << "MapView" << handover(&Handovers::map_view);
        QTest::newRow("map making") << "MapMake" << handover(&Handovers::map_make);
        QTest::newRow("start password") << "EnterPass" << handover(&Handovers::start_password);
        // The picture is written before the window that is to print it opens.
        QTest::newRow("photo printing") << "PhotoPrint2" << Opener([this](QWidget *o) {
            G_Print_Pic = dir_.filePath("harbour.png");
            Write_Picture(G_Print_Pic);
            G_Handovers.photo_print(o);
        });
        QTest::newRow("details") << "Comment" << Opener([](QWidget *o) {
            G_Handovers.details.value(QStringLiteral("Comment"))(o);
        });
        QTest::newRow("details, two sides")
            << "Comment2"
            << Opener([](QWidget *o) { G_Handovers.details.value(QStringLiteral("Comment2"))(o); });
        QTest::newRow("tracks") << "Music" << handover(&Handovers::music);
        QTest::newRow("set password") << "SetPass" << Opener([](QWidget *o) { Show_Set_Pass(o); });
        QTest::newRow("editor options")
            << "EditOptions" << Opener([](QWidget *o) { Show_EditOptions(o); });
        // The box is declared first so that it outlives the dialog holding its address.
        QTest::newRow("tabs") << "TB" << Opener([](QWidget *o) {
            RichTextBox box;
            TB(&box, o).exec();
        });
        // The temporary dialog lives until exec returns, which happens once the watch has hidden
        // it.
        QTest::newRow("frames") << "Frame_Sel" << Opener([](QWidget *o) { Frame_Sel(o).exec(); });
        QTest::newRow("buttons") << "Button_Sel"
                                 << Opener([](QWidget *o) { Button_Sel(o).exec(); });
        QTest::newRow("title styles")
            << "SelTitle" << Opener([](QWidget *o) { SelTitle(o).exec(); });
        QTest::newRow("papers") << "Paper" << Opener([](QWidget *o) { Paper(o).exec(); });
        QTest::newRow("gradients") << "DefGrad" << Opener([](QWidget *o) { DefGrad(o).exec(); });
    }
    // Opens one window and checks what the watch recorded: the expected name must appear, and no
    // window shown on the way may lack a title.
    void every_window_has_a_title()
    {
        QFETCH(QString, form);
        QFETCH(Opener, open);
        QWidget owner;
        owner.setObjectName("owner");
        owner.show();
        // Declared after the owner, so its filter is removed before the owner is destroyed.
        Title_Watch watch;
        // A modal window returns from here only after the watch has closed it; others may return
        // at once.
        open(&owner);
        // The ^ and the colon make the name match whole: Grid is not met by "G_Grid: ...", nor
        // Comment by "Comment2: ...". The check is repeated for a while, for windows that appear
        // after open has returned.
        QTRY_VERIFY2(!watch.shown.filter(QRegularExpression("^" + form + ":")).isEmpty(),
                     qPrintable(watch.shown.join("; ")));
        QVERIFY2(watch.untitled.isEmpty(), qPrintable(watch.shown.join("; ")));
    }
};

// Lets the test table store an Opener, as addColumn and QFETCH need a meta type. The macro
// specialises a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Opener)

TAVRO_TEST_MAIN(Tst_Window_Titles)
#include "tst_window_titles.moc"
