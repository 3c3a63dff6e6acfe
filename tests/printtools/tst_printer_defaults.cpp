// The printer defaults: what the form shows from the settings, what OK
// stores and hands to the report printer, and the ways out that store
// nothing.

#include "rendering_checks.h"
#include "test_env.h"
#include "test_files.h"

#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "dressing/messages.h"
#include "platform/page_target.h"
#include "platform/print_system.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "printtools/printer_set_up.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/stand_ins.h"
#include "wiring.h"

#include <QLineEdit>

namespace {

const QString k_a4 = "A4      - 210 x 297 mm";
const QString k_letter = "Letter  - 8 1/2 x 11 inch";

QStringList stored_keys()
{
    QStringList keys = settings::keys("Printer");
    keys.sort();
    return keys;
}

} // namespace

class Tst_Printer_Defaults : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Wire_Program();
        dir = std::make_unique<QTemporaryDir>();
        for (const QString &key : settings::keys("Printer"))
            settings::remove("Printer", key);
        G_Stand_Ins.printer_names = [] { return QStringList{"Office Laser", "Photo Jet"}; };
        G_Stand_Ins.print_pdf_file = dir->path() + "/page.pdf";
        Msg_Script::Reset();
    }
    void cleanup() { Msg_Script::Reset(); }

    // With nothing stored the form offers A4, Medium and one copy; the list
    // holds every printer and shows the current one.
    void nothing_stored()
    {
        PrinterSetUp form;
        form.Form_Load();
        QCOMPARE(form.ZelCombo1()->ListItems(), 2);
        QCOMPARE(form.ZelCombo2()->Text(), k_a4);
        QCOMPARE(form.ZelCombo2()->ListItems(), 4);
        QCOMPARE(form.ZelCombo3()->Text(), QString("Medium"));
        QCOMPARE(form.ZelCombo3()->ListItems(), 4);
        QCOMPARE(form.Text1()->text(), QString("1"));
        QVERIFY(stored_keys().isEmpty());

        settings::setValue("Printer", "Printer", "Photo Jet");
        G_Handovers.printer_setup(nullptr, 2);
        PrinterSetUp again;
        again.Form_Load();
        QCOMPARE(again.ZelCombo1()->Text(), QString("Photo Jet"));
    }

    // OK with the second printer, Letter, High and two copies stores exactly
    // the four keys, the codes as the printer reads them back, and the report
    // printer takes them at once.
    void ok_stores_the_choice()
    {
        PrinterSetUp form;
        form.Form_Load();
        form.ZelCombo1()->Set_Text("Photo Jet");
        form.ZelCombo2()->Set_Text(k_letter);
        form.ZelCombo3()->Set_Text("High");
        form.Text1()->setText("2");
        form.ZelButton2_MouseUp();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(stored_keys(), (QStringList{"Copies", "PaperS", "Printer", "Quality"}));
        QCOMPARE(settings::value("Printer", "Printer"), QString("Photo Jet"));
        QCOMPARE(settings::value("Printer", "PaperS"), QString("1"));
        QCOMPARE(settings::value("Printer", "Quality"), QString("-4"));
        QCOMPARE(settings::value("Printer", "Copies"), QString("2"));
        QVERIFY(Asked_Texts().isEmpty());
        QVERIFY(G_Printer);
        QCOMPARE(G_Printer->Printer_Name(), QString("Photo Jet"));
        QCOMPARE(G_Printer->Paper(), 1);
        QCOMPARE(G_Printer->Quality(), -4);
        QCOMPARE(G_Printer->Resolution(), 600); // "High"
        QCOMPARE(G_Orient, 1);
    }

    // A stored resolution selects no quality; OK then keeps the printer's
    // quality and stores it again, and keeps the stored paper likewise.
    void stored_resolution()
    {
        settings::setValue("Printer", "Quality", "300");
        settings::setValue("Printer", "PaperS", "8");
        PrinterSetUp form;
        form.Form_Load();
        QCOMPARE(form.ZelCombo3()->Text(), QString());
        QCOMPARE(form.ZelCombo2()->Text(), QString("A3      - 297 x 420 mm"));
        form.ZelCombo2()->Set_Text("no such paper");
        form.ZelButton2_MouseUp();
        QCOMPARE(settings::value("Printer", "Quality"), QString("300"));
        QCOMPARE(settings::value("Printer", "PaperS"), QString("8"));
    }

    // A quality the printer refuses, as a code and as its resolution, is
    // stored as 0 after the message; the reports then keep the printer's own.
    void refused_quality_is_stored_as_0()
    {
        G_Stand_Ins.printer_facts = [](const QString &name) {
            Printer_Facts facts;
            facts.name = name;
            facts.resolutions = {300};
            facts.default_resolution = 300;
            return facts;
        };
        Msg_Script::Queue({});
        PrinterSetUp form;
        form.Form_Load();
        form.ZelCombo1()->Set_Text("Photo Jet");
        form.ZelCombo3()->Set_Text("High");
        form.ZelButton2_MouseUp();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(Asked_Texts(), QStringList{"Your printer will not accept the Print Quality "
                                            "setting\r\nPlease set the Print Quality from the "
                                            "Control Panel"});
        QCOMPARE(stored_keys(), (QStringList{"Copies", "PaperS", "Printer", "Quality"}));
        QCOMPARE(settings::value("Printer", "Quality"), QString("0"));
        QVERIFY(G_Printer);
        QCOMPARE(G_Printer->Quality(), 0);
        QCOMPARE(G_Printer->Resolution(), 300);

        // Opened again, the stored 0 chooses no quality in the list.
        PrinterSetUp again;
        again.Form_Load();
        QCOMPARE(again.ZelCombo3()->Text(), QString());
    }

    // A chosen printer the list cannot show (deleted since, or the print
    // system down) stays chosen when OK only changes the paper: nothing
    // sends later jobs to the default printer without the user's word.
    // Picking a listed printer still replaces it.
    void a_printer_not_listed_stays_chosen_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("stored");
        const QStringList two = {"Office Laser", "Photo Jet"};
        QTest::newRow("deleted") << two << QString() << "Gone Laser";
        QTest::newRow("print system down") << QStringList() << QString() << "Gone Laser";
        QTest::newRow("another picked") << two << "Photo Jet"
                                        << "Photo Jet";
    }
    void a_printer_not_listed_stays_chosen()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, picked);
        QFETCH(QString, stored);
        settings::setValue("Printer", "Printer", "Gone Laser");
        G_Stand_Ins.printer_names = [installed] { return installed; };
        G_Handovers.printer_setup(nullptr, 1);
        PrinterSetUp form;
        form.Form_Load();
        QCOMPARE(form.ZelCombo1()->Text(), QString());
        if (!picked.isEmpty())
            form.ZelCombo1()->Set_Text(picked);
        form.ZelCombo2()->Set_Text(k_letter);
        form.ZelButton2_MouseUp();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(settings::value("Printer", "Printer"), stored);
        QCOMPARE(settings::value("Printer", "PaperS"), QString("1"));
        QCOMPARE(G_Printer->Printer_Name(), stored);
    }

    // Enter and Ctrl+O act as OK; the Cancel button, Esc and Ctrl+C store
    // nothing.
    void ways_out_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Cancel button") << 0 << 0 << false;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << false;
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << false;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << int(Qt::ControlModifier) << true;
    }
    void ways_out()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, stored);
        PrinterSetUp form;
        form.Form_Load();
        form.ZelCombo3()->Set_Text("Draft");
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (key)
            QTest::keyClick(form.Text1(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else
            form.ZelButton1_MouseUp();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(stored ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(stored_keys().size(), stored ? 4 : 0);
        if (stored)
            QCOMPARE(settings::value("Printer", "Quality"), QString("-1"));
    }

    // The form as a person sees it: its title, the three lists and the copies.
    // A queue is shown by the name the print system gives it: the closed
    // list keeps the underscore of "PDF_A4" in view.
    void printer_names_as_the_system_names_them()
    {
        G_Stand_Ins.printer_names = [] { return QStringList{"PDF_A4", "Office Laser"}; };
        PrinterSetUp form;
        form.Form_Load();
        form.ZelCombo1()->Set_Text("PDF_A4");
        QCOMPARE(form.ZelCombo1()->Text(), QString("PDF_A4"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shot = form.grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/printer_defaults_pdf_a4.png"));
        const QRect box = Rect_In(&form, form.ZelCombo1());
        const QFontMetrics fm(form.ZelCombo1()->Font());
        // The name stands centred in the list's row.
        const int start = box.left() + (box.width() - fm.horizontalAdvance("PDF_A4")) / 2;
        const int left = start + fm.horizontalAdvance("PDF") - 1;
        const int right = start + fm.horizontalAdvance("PDF_") + 1;
        const QRect underscore(QPoint(left, box.top() + 1 + fm.ascent()),
                               QPoint(right - 1, box.bottom()));
        QVERIFY(Find_Ink(shot, underscore, [](QRgb p) { return qGray(p) < 140; }).count >= 2);
    }

    void rendering()
    {
        PrinterSetUp form;
        form.Form_Load();
        form.ZelCombo1()->Set_Text("Office Laser");
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shot = form.grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/printer_defaults.png"));
        QVERIFY(Title_Shown(&form, form.ZelCombo1()->y()));
        for (QWidget *box :
             QList<QWidget *>{form.ZelCombo1(), form.ZelCombo2(), form.ZelCombo3(), form.Text1()}) {
            const QRect r = Rect_In(&form, box);
            QVERIFY(Find_Ink(shot, r, [](QRgb p) { return qGray(p) < 80; }).count > 10);
        }
    }
};

TAVRO_TEST_MAIN(Tst_Printer_Defaults)
#include "tst_printer_defaults.moc"
