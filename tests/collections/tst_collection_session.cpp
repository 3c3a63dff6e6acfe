// A collector's round across the whole program: the main menu opens the coin
// form, a coin is typed in with its front and back pictures, the form is left
// through Quit, and opening it again from the menu shows the coin as it was
// left.

#include "test_env.h"
#include "test_files.h"

#include "chooser_driver.h"
#include "child_process.h"
#include "modal_driver.h"

#include "collections/collection_form_base.h"
#include "controls/zel_button.h"
#include "controls/zel_zoom.h"
#include "details/comment.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_format.h"
#include "collections/collection_opener.h"
#include "dressing/messages.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/state/handovers.h"
#include "wiring.h"
#include "shell/start.h"
#include "store/item_rec.h"
#include "store/record_io.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

class Tst_Collection_Session : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    static void click(ZelButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    }
    static Collection_Form_Base *open_form(const char *class_name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits(class_name) && w->isVisible())
                return static_cast<Collection_Form_Base *>(w);
        return nullptr;
    }
    static void type_into(QWidget *box, const QString &text)
    {
        auto *line = qobject_cast<QLineEdit *>(box);
        QVERIFY(line);
        line->setFocus(Qt::MouseFocusReason);
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
    }
    static void trigger(Collection_Form_Base *form, const char *item)
    {
        QAction *a = form->Menu_Item(QLatin1String(item));
        QVERIFY2(a && a->isEnabled(), item);
        a->trigger();
    }

private Q_SLOTS:
    // The rows of texts and pictures of tens of megabytes are most of the
    // test's time: they run as a part of their own (tests/CMakeLists.txt),
    // beside the rest.
    void init()
    {
        const QByteArray function = QTest::currentTestFunction();
        const bool large =
            function == "stamp_with_a_large_pasted_picture_saved_quit_and_opened_again" ||
            function == "save_all_reading_back_what_memory_cannot_hold_is_told";
        if (!Test_Part(large ? "large" : "session"))
            QSKIP("run by another part");
        Reset_Globals();
        Wire_Program();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/data/";
        G_Pic_Dir = dir->path() + "/pics/";
        QVERIFY(QDir().mkpath(G_Data_Dir));
        QVERIFY(QDir().mkpath(G_Pic_Dir + "C"));
    }

    void coin_typed_pictured_quit_and_opened_again()
    {
        const QString card = dir->path() + "/card";
        QVERIFY(QDir().mkpath(card));
        QImage front(90, 90, QImage::Format_RGB32);
        front.fill(QColor(200, 160, 60));
        QVERIFY(front.save(card + "/front.jpg"));
        QImage back(70, 90, QImage::Format_RGB32);
        back.fill(Qt::gray);
        QVERIFY(back.save(card + "/back.bmp"));

        Wire_Program();
        Start menu;
        click(menu.MBX1(int(Menu_Button::Coins)));
        QPointer<Collection_Form_Base> coin = open_form("Coin");
        QVERIFY(coin);
        QCOMPARE(G_Kind, QStringLiteral("C"));
        QCOMPARE(coin->Text1_Text(2), QStringLiteral("Blank Record")); // a first start

        type_into(coin->Text1(0), "GB-1890-CR");
        type_into(coin->Text1(2), "1 Crown");
        type_into(coin->Text1(7), "1890");
        {
            Chooser_Driver chooser({Chooser_Driver::Pick("front.jpg")}, {card + "/"});
            trigger(coin, "frontA");
        }
        {
            Chooser_Driver chooser({Chooser_Driver::Pick("back.bmp")}, {card + "/"});
            trigger(coin, "mnu_revers");
        }
        QCOMPARE(coin->Zoom_Picture(1), G_Pic_Dir + "C/front.jpg");
        QCOMPARE(coin->Zoom_Picture(2), G_Pic_Dir + "C/back.jpg");

        Msg_Script::Queue({"4", "4", "4"});
        click(coin->DMBX1(Collection_Form::Btn_Quit));
        QVERIFY(!coin || !coin->isVisible());
        QCOMPARE(G_Kind, QStringLiteral("MAIN"));
        delete coin.data();

        // What reached the disk, read back apart from the form.
        QCOMPARE(Load_Records(G_Data_Dir + "Coins.zel"), 0);
        const Item_Rec stored = G_Records[0];
        QCOMPARE(stored.Fields[0], QStringLiteral("GB-1890-CR"));
        QCOMPARE(stored.Fields[10], QStringLiteral("1 Crown"));
        QCOMPARE(stored.Fields[11], QStringLiteral("1890"));
        QCOMPARE(stored.Fields[8], QStringLiteral("front.jpg"));
        QCOMPARE(stored.Fields[20], QStringLiteral("back.jpg"));
        QCOMPARE(QImage(G_Pic_Dir + "C/back.jpg").size(), QSize(70, 90));

        click(menu.MBX1(int(Menu_Button::Coins)));
        coin = open_form("Coin");
        QVERIFY(coin);
        QCOMPARE(coin->Text1_Text(0), QStringLiteral("GB-1890-CR"));
        QCOMPARE(coin->Text1_Text(7), QStringLiteral("1890"));
        QCOMPARE(coin->My_Zoom(1)->Picture(), G_Pic_Dir + "C/front.jpg");
        QCOMPARE(coin->My_Zoom(2)->Picture(), G_Pic_Dir + "C/back.jpg");
        QVERIFY(!coin->My_Zoom(2)->Piccy().isNull());
        Msg_Script::Queue({"4", "4", "4"});
        coin->close();
        delete coin.data();
    }

    // A stamp whose memo holds a photograph pasted from the clipboard (3000
    // by 2000 points of noise, about 18 MB as PNG, a text of about 36 MB):
    // Save All, the form left through Quit, opened again from the menu, and
    // the record and its picture are as they were.
    void stamp_with_a_large_pasted_picture_saved_quit_and_opened_again()
    {
        QImage photo(3000, 2000, QImage::Format_RGB32);
        QRandomGenerator noise(142);
        for (int y = 0; y < photo.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x)
                line[x] = noise.generate() | 0xFF000000u;
        }
        QApplication::clipboard()->setImage(photo);

        Start menu;
        click(menu.MBX1(int(Menu_Button::Stamps)));
        QPointer<Collection_Form_Base> stamp = open_form("Stamp");
        QVERIFY(stamp);
        type_into(stamp->Text1(0), "AU-1913-KANGAROO");
        qsizetype pasted = 0;
        {
            Modal_Driver driver;
            driver.Next<Comment>([&](Comment &details) {
                details.MBX3_MouseUp(3); // Memo
                RichTextBox *memo = details.RT(4);
                memo->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
                pasted = memo->pictureBytes();
                details.MBX2_MouseUp();
            });
            QTest::mouseClick(stamp->MBX1(10), Qt::LeftButton);
            QCOMPARE(driver.Waiting(), 0);
        }
        QVERIFY2(pasted > (qsizetype(16) << 20),
                 qPrintable(QStringLiteral("%1 bytes of picture pasted").arg(pasted)));

        Msg_Script::Queue({"4"});
        click(stamp->DMBX1(Collection_Form::Btn_Save_All));
        QCOMPARE(Asked_Texts(), QStringList{"All Records Saved"});
        QVERIFY(QFileInfo(G_Data_Dir + "Stamps.zel").size() > 2 * pasted);
        Msg_Script::Reset();
        Msg_Script::Queue({"4", "4", "4"});
        click(stamp->DMBX1(Collection_Form::Btn_Quit));
        QVERIFY(!stamp || !stamp->isVisible());
        QCOMPARE(G_Kind, QStringLiteral("MAIN"));
        delete stamp.data();

        click(menu.MBX1(int(Menu_Button::Stamps)));
        stamp = open_form("Stamp");
        QVERIFY(stamp);
        QCOMPARE(stamp->Text1_Text(0), QStringLiteral("AU-1913-KANGAROO"));
        QImage shown;
        {
            Modal_Driver driver;
            driver.Next<Comment>([&](Comment &details) {
                details.MBX3_MouseUp(3);
                const QTextDocument *doc = details.RT(4)->document();
                for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
                    for (auto it = b.begin(); !it.atEnd(); ++it)
                        if (it.fragment().charFormat().isImageFormat())
                            shown = QImage::fromData(rtf::pictureBytes(
                                doc, QUrl(it.fragment().charFormat().toImageFormat().name())));
                details.MBX2_MouseUp();
            });
            QTest::mouseClick(stamp->MBX1(10), Qt::LeftButton);
            QCOMPARE(driver.Waiting(), 0);
        }
        QVERIFY2(shown.convertToFormat(QImage::Format_RGB32) == photo,
                 "the picture read back is not the one pasted");
        Msg_Script::Queue({"4", "4", "4"});
        stamp->close();
        delete stamp.data();
    }

    // A collection larger than the memory left (a text of 80 MB, which
    // takes 160 MB once read; the address space held to 160 MB more than
    // the program has, room for the form itself): the menu's
    // button tells which file could not be read and why, no form opens,
    // nothing is written and no copy is made; the menu goes on.
    void a_collection_memory_cannot_hold_is_told_and_not_opened()
    {
        G_Back_Dir = dir->path() + "/back/";
        const QString file = G_Data_Dir + "Stamps.zel";
        {
            Item_Rec big;
            big.Live() = -1;
            big.Fields[0] = QStringLiteral("BIG");
            big.Fields[18] = QString(qsizetype(80) << 20, QLatin1Char('m'));
            Write_Records(file, {big});
        }
        const QByteArray before =
            QCryptographicHash::hash(Read_File(file), QCryptographicHash::Sha256);
        Start menu;
        const QString told = Child_Text(
            [&] {
                if (!Hold_Address_Space(qint64(160) << 20))
                    return QStringLiteral("the address space could not be held");
                Msg_Script::Queue({"4"});
                click(menu.MBX1(int(Menu_Button::Stamps)));
                Child_Checks check;
                const QStringList asked = Asked_Texts();
                check(asked.size() == 1 && asked[0].contains(QDir::toNativeSeparators(file)) &&
                          asked[0].contains("not enough memory") && !asked[0].contains("damaged"),
                      "told: " + asked.join(" | "));
                check(!open_form("Stamp") && !Open_Collection_Form(), "a form opened");
                check(G_Kind == QLatin1String("MAIN"), "G_Kind is " + G_Kind);
                check(!QFileInfo::exists(G_Back_Dir), "a copy was made");
                return check.result();
            },
            QStringLiteral("the child ended without a word"));
        QCOMPARE(told, Child_Checks::done);
        QCOMPARE(QCryptographicHash::hash(Read_File(file), QCryptographicHash::Sha256), before);
    }

    // Save All writes the collection and reads it back. Where the reading
    // back runs out of memory, the collector is told which file and why, as
    // when a collection too large is opened, and nothing is written over the
    // file, which the save wrote whole. A stamp holds a text of 48 MB (96 MB
    // once read), kept by a second holder too, so that freeing the records
    // on their own thread makes no room. Memory this process freed before
    // (earlier tests) is taken up, so that blocks of a megabyte and more come
    // only from new address space, and that is held to 124 MB more than the
    // program has: room for the save, which writes the record from one block
    // of 96 MB (it fails below some 100 MB), but not for the reading back,
    // which maps the file's 48 MB and reads the text into 96 MB (it succeeds
    // from some 150 MB).
    void save_all_reading_back_what_memory_cannot_hold_is_told()
    {
        G_Back_Dir = dir->path() + "/back/";
        const QString file = G_Data_Dir + "Stamps.zel";
        const QString big_text(qsizetype(48) << 20, QLatin1Char('b'));
        {
            // The long text first: the room the loading makes for records
            // follows the size of those read first.
            Item_Rec big;
            big.Live() = -1;
            big.Fields[0] = QStringLiteral("AA-BIG");
            big.Fields[40] = big_text;
            Item_Rec small;
            small.Live() = -1;
            small.Fields[0] = QStringLiteral("BB-SMALL");
            Write_Records(file, {big, small});
        }
        Start menu;
        const QString told = Child_Text(
            [&] {
                Msg_Script::Queue({"4", "4"});
                click(menu.MBX1(int(Menu_Button::Stamps)));
                Collection_Form_Base *stamp = open_form("Stamp");
                if (!stamp || G_Records.size() != 2)
                    return QStringLiteral("the stamps did not open whole");
                const QList<Item_Rec> held = G_Records;
                const qint64 before = Address_Space();
                if (before < 0)
                    return QStringLiteral("the address space could not be read");
                std::vector<std::unique_ptr<char[]>> taken_up;
                while (Address_Space() == before)
                    taken_up.emplace_back(new char[1 << 20]);
                if (!Hold_Address_Space(qint64(124) << 20))
                    return QStringLiteral("the address space could not be held");
                try {
                    click(stamp->DMBX1(Collection_Form::Btn_Save_All));
                } catch (const std::bad_alloc &) {
                    return QStringLiteral("memory ran out in the save itself, before the reading "
                                          "back (the save does not catch it)");
                }
                Child_Checks check;
                // The file left alone first: the reading back did run out.
                check(!Write_Allowed(file), "the file was read back whole");
                const QStringList asked = Asked_Texts();
                check(asked.size() == 2 && asked[0].contains(QDir::toNativeSeparators(file)) &&
                          asked[0].contains("not enough memory") && !asked[0].contains("damaged") &&
                          asked[1] == "All Records Saved",
                      "told: " + asked.join(" | "));
                check(!QFileInfo::exists(G_Back_Dir), "a copy was made");
                return check.result();
            },
            QStringLiteral("the child ended without a word"));
        QCOMPARE(told, Child_Checks::done);
        QCOMPARE(Load_Records(file), 1);
        QCOMPARE(G_Records[0].Fields[0], QStringLiteral("AA-BIG"));
        QVERIFY2(G_Records[0].Fields[40] == big_text, "the long text was not written whole");
        QCOMPARE(G_Records[1].Fields[0], QStringLiteral("BB-SMALL"));
    }

    // Another program puts a collection of its own over the file while the
    // form is open (a copy put over it, a sync tool, a file put back by
    // hand): Save All keeps that version in the backup folder and says so
    // once, naming both; the form's coins are saved. Saved again, nothing
    // more is kept or said.
    void save_all_over_a_file_another_program_replaced_data()
    {
        QTest::addColumn<bool>("renamed");
        QTest::newRow("renamed over it") << true;
        QTest::newRow("written over it") << false;
    }
    void save_all_over_a_file_another_program_replaced()
    {
        QFETCH(bool, renamed);
        G_Back_Dir = dir->path() + "/back/";
        const QString file = G_Data_Dir + "Coins.zel";
        const auto coins = [](const char *prefix, int n) {
            QList<Item_Rec> list;
            for (int i = 1; i <= n; ++i) {
                Item_Rec r;
                r.Fields[0] =
                    QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(i, 3, 10, QChar('0'));
                r.Live() = -1;
                list << r;
            }
            return list;
        };
        Write_Records(file, coins("OURS", 50));
        const QString theirs_file = dir->path() + "/theirs.zel";
        Write_Records(theirs_file, coins("THEIRS", 15));
        const QByteArray theirs = Read_File(theirs_file);

        Start menu;
        click(menu.MBX1(int(Menu_Button::Coins)));
        QPointer<Collection_Form_Base> coin = open_form("Coin");
        QVERIFY(coin);
        QCOMPARE(coin->Text1_Text(0), QStringLiteral("OURS-001"));
        if (renamed) {
            QCOMPARE(std::rename(QFile::encodeName(theirs_file).constData(),
                                 QFile::encodeName(file).constData()),
                     0);
        } else {
            QFile over(file);
            QVERIFY(over.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(over.write(theirs), theirs.size());
        }

        const auto kept = [&] { return QDir(G_Back_Dir).entryList({"Coins 2*"}, QDir::Files); };
        Msg_Script::Queue({"4", "4"});
        click(coin->DMBX1(Collection_Form::Btn_Save_All));
        const QStringList asked = Asked_Texts();
        QCOMPARE(kept().size(), 1);
        const QString copy = G_Back_Dir + kept()[0];
        QCOMPARE(Read_File(copy), theirs);
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[0].contains("changed by another program") && asked[0].contains(file) &&
                     asked[0].contains(copy),
                 qPrintable(asked[0]));
        QCOMPARE(asked[1], QStringLiteral("All Records Saved"));
        QList<Item_Rec> saved;
        QCOMPARE(Read_Records(file, &saved), 49);
        QCOMPARE(saved.last().Fields[0], QStringLiteral("OURS-050"));

        Msg_Script::Reset();
        Msg_Script::Queue({"4", "4"});
        click(coin->DMBX1(Collection_Form::Btn_Save_All));
        QCOMPARE(Asked_Texts(), QStringList{"All Records Saved"});
        QCOMPARE(kept().size(), 1);
        Msg_Script::Queue({"4", "4", "4"});
        coin->close();
        delete coin.data();
    }
};

TAVRO_TEST_MAIN(Tst_Collection_Session)
#include "tst_collection_session.moc"
