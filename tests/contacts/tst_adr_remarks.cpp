// The contacts book beside a photograph in a contact's remarks: keys typed
// and a move cost what they cost beside a contact without one, whose
// remarks hold a drawing of as many pixels in a few kilobytes (the remarks
// are written out only where they changed, never at every key), and what is
// typed reaches the file by every way out and every move.

#include "test_env.h"

#include "contacts/adr.h"
#include "controls/zel_button.h"
#include "dressing/messages.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"
#include "shell/collection_form.h"
#include "store/contact_rec.h"
#include "store/record_mail.h"
#include "store/state/contacts_state.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <sched.h>

namespace {

// The CPU time this thread has used, in milliseconds.
double thread_cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double cpu_ms_of(const std::function<void()> &work)
{
    const double start = thread_cpu_ms();
    work();
    return thread_cpu_ms() - start;
}

// Keeps this thread on the processor it runs on while it lives. On a shared
// machine a processor can run a third slower than another for as long as
// its neighbour is busy; moved about, a thread can land on a slow one after
// the one side's work and on a fast one after the other's. Held to one, both
// sides meet the same.
class Held_To_This_Processor {
public:
    Held_To_This_Processor()
    {
        held_ = sched_getaffinity(0, sizeof(before_), &before_) == 0;
        const int cpu = sched_getcpu();
        if (held_ && cpu >= 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            held_ = sched_setaffinity(0, sizeof(one), &one) == 0;
        }
    }
    ~Held_To_This_Processor()
    {
        if (held_)
            sched_setaffinity(0, sizeof(before_), &before_);
    }
    Held_To_This_Processor(const Held_To_This_Processor &) = delete;
    Held_To_This_Processor &operator=(const Held_To_This_Processor &) = delete;

private:
    cpu_set_t before_;
    bool held_ = false;
};

constexpr QSize k_picture_size(2000, 1500);

QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A camera's photograph as far as its bytes go: grain, a JPEG of some
// megabytes.
const QByteArray &photo_jpeg()
{
    static const QByteArray bytes = [] {
        QImage image(k_picture_size, QImage::Format_RGB32);
        QRandomGenerator grain(11);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = grain.generate() | 0xFF000000u;
        }
        return encoded(image, "JPEG", 95);
    }();
    return bytes;
}

// A drawing of the same size in pixels, a PNG of a few kilobytes: shown,
// laid out and let go as the photograph is, but little to write out.
const QByteArray &drawing_png()
{
    static const QByteArray bytes = [] {
        QImage image(k_picture_size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setBrush(Qt::darkCyan);
        p.drawEllipse(QRect(QPoint(200, 150), k_picture_size - QSize(400, 300)));
        p.end();
        return encoded(image, "PNG");
    }();
    return bytes;
}

enum class Picture { None, Photo, Drawing };

const QString k_remarks_words = QStringLiteral("Met at the fair");

// Remarks of some words and the picture; without one, pages of formatted
// notes, so that showing them is work of its own.
QString remarks(Picture picture)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi ") + k_remarks_words + QStringLiteral("\\par ");
    if (picture == Picture::None)
        for (int n = 0; n < 500; ++n)
            rtf += QStringLiteral("\\pard\\li%1 Note %2: \\b bold\\b0 , \\i italic\\i0  and plain "
                                  "words that fill the line and wrap.\\par ")
                       .arg(n % 3 * 200)
                       .arg(n);
    if (picture == Picture::Photo)
        rtf += QStringLiteral("{\\pict\\jpegblip ") + QString::fromLatin1(photo_jpeg().toHex()) +
               QStringLiteral("}\\par ");
    else if (picture == Picture::Drawing)
        rtf += QStringLiteral("{\\pict\\pngblip ") + QString::fromLatin1(drawing_png().toHex()) +
               QStringLiteral("}\\par ");
    return rtf + QStringLiteral("}");
}

Contact_Rec contact(const QString &surname, Picture picture)
{
    Contact_Rec c;
    c.Contact_Id = QStringLiteral("1");
    c.Surname = surname;
    c.First_Name = QStringLiteral("Jo");
    c.Remarks = remarks(picture);
    return c;
}

// Able's remarks hold the photograph, Baker's the drawing, Cole's pages of
// notes.
void write_book()
{
    G_Contacts = {contact(QStringLiteral("Able"), Picture::Photo),
                  contact(QStringLiteral("Baker"), Picture::Drawing),
                  contact(QStringLiteral("Cole"), Picture::None)};
    G_Adr_Last = 2;
    QVERIFY(Save_Contacts());
    G_Contacts.clear();
    G_Adr_Last = -1;
}

Contact_Rec stored(const QString &surname)
{
    for (const Contact_Rec &c : Read_Contacts_File())
        if (c.Surname == surname)
            return c;
    return {};
}

// The pictures' bytes a text holds.
qsizetype picture_bytes(const QString &rtf)
{
    return rtf::pictureBytesIn(rtf);
}

void ctrl(QWidget *w, Qt::Key key)
{
    QTest::keyClick(w, key, Qt::ControlModifier);
}

// Ctrl+Up, and the book shown on the last contact.
void move_to_last(ADR *f)
{
    ctrl(f->Text1(2), Qt::Key_Up);
    f->repaint();
}

// Keys typed into a box: a letter and its Backspace, count times over.
void type_and_take_back(QWidget *box, int count)
{
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(box, Qt::Key_Q);
        QTest::keyClick(box, Qt::Key_Backspace);
    }
}

} // namespace

class Tst_Adr_Remarks : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    ADR *open_book()
    {
        ADR *f = Load_Adr();
        f->show();
        QApplication::processEvents();
        return f;
    }

private slots:
    void initTestCase()
    {
        // Made once: the photograph takes a moment to encode.
        QVERIFY(photo_jpeg().size() > 2 << 20);
        QVERIFY(drawing_png().size() < 64 << 10);
    }

    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Adr_Dir = dir->path() + "/";
        G_People_Dir = dir->path() + "/";
        G_Stand_Ins.modem_settle_ms = 0;
        G_Stand_Ins.dial_up = [] { return false; };
        write_book();
    }

    void cleanup()
    {
        delete G_Adr_Form.data();
        Msg_Script::Reset();
    }

    // Keys typed into the first name box, and a move to the last contact
    // (Ctrl+Up), in the contact whose remarks hold the photograph and in
    // the one whose remarks hold the drawing, counted in this thread's CPU
    // time. On a busy machine the same work takes up to half as long again
    // for seconds at a time, so the two sides are taken turn about, each
    // after the same settling and on the same processor, and what counts
    // is the rounds' ratios, each round's two sides taken within a second
    // of each other. A key or a move that wrote the remarks out would cost
    // by the photograph's megabytes: a key some hundred times what the
    // words cost, a move tens of times, in every round.
    void keys_and_a_move_cost_beside_a_photograph_what_they_cost_without()
    {
        ADR *f = open_book();
        QCOMPARE(f->Text1(1)->text(), QString("Able"));
        QCOMPARE(f->RText1()->pictureBytes(), photo_jpeg().size());
        constexpr int k_rounds = 12;
        constexpr int k_key_takes = 4; // a round, each of
        constexpr int k_keys = 25;     // a letter and its Backspace
        const auto show = [&](Qt::Key key, const QString &surname) {
            ctrl(f->Text1(2), key);
            QCOMPARE(f->Text1(1)->text(), surname);
            // Shown and settled, and the keys' own work warm, before
            // anything is counted.
            f->repaint();
            QApplication::processEvents();
            QTest::qWait(100);
            type_and_take_back(f->Text1(2), 10);
        };
        const auto least_keys = [&] {
            double least = 1e9;
            for (int take = 0; take < k_key_takes; ++take)
                least =
                    std::min(least, cpu_ms_of([&] { type_and_take_back(f->Text1(2), k_keys); }));
            return least;
        };
        struct Round {
            double keys_with, keys_without, move_with, move_without;
        };
        QList<Round> rounds;
        const Held_To_This_Processor held;
        for (int n = 0; n < k_rounds; ++n) {
            Round r{};
            // Baker: next to Able, before Cole.
            show(n == 0 ? Qt::Key_Right : Qt::Key_Left, "Baker");
            r.keys_without = least_keys();
            r.move_without = cpu_ms_of([&] { move_to_last(f); });
            QCOMPARE(f->Text1(1)->text(), QString("Cole"));
            show(Qt::Key_Down, "Able"); // the first contact
            r.keys_with = least_keys();
            r.move_with = cpu_ms_of([&] { move_to_last(f); });
            QCOMPARE(f->Text1(1)->text(), QString("Cole"));
            rounds.append(r);
            // Many times as much is no busy machine: no more rounds are
            // needed to tell.
            if (r.keys_with > 5 * r.keys_without || r.move_with > 5 * r.move_without)
                break;
        }
        // The round a quarter of the way up by the ratio asked for: a
        // moment's stall in either side's part of a round moves it up or
        // down; every round of a fault stands high.
        const auto quarter_up = [&](auto ratio) {
            QList<Round> sorted = rounds;
            std::sort(sorted.begin(), sorted.end(),
                      [&](const Round &a, const Round &b) { return ratio(a) < ratio(b); });
            return sorted[sorted.size() / 4];
        };
        const Round keys = quarter_up([](const Round &r) { return r.keys_with / r.keys_without; });
        const Round move = quarter_up([](const Round &r) { return r.move_with / r.move_without; });
        qInfo("CPU, the round a quarter up of %d: %d keys %.2f ms beside the photograph, %.2f ms "
              "beside the drawing; a move %.2f ms from the one, %.2f ms from the other",
              int(rounds.size()), 2 * k_keys, keys.keys_with, keys.keys_without, move.move_with,
              move.move_without);
        QVERIFY2(keys.keys_with <= 1.2 * keys.keys_without,
                 qPrintable(QString("keys beside the photograph took %1 ms of CPU, %2 ms beside "
                                    "the drawing, %3 times as much: remarks written out at every "
                                    "key cost a hundred times and more")
                                .arg(keys.keys_with)
                                .arg(keys.keys_without)
                                .arg(keys.keys_with / keys.keys_without, 0, 'f', 2)));
        QVERIFY2(move.move_with <= 1.2 * move.move_without,
                 qPrintable(QString("a move from the photograph took %1 ms of CPU, %2 ms from "
                                    "the drawing, %3 times as much: unchanged remarks written out "
                                    "cost ten times and more")
                                .arg(move.move_with)
                                .arg(move.move_without)
                                .arg(move.move_with / move.move_without, 0, 'f', 2)));
        // Nothing typed changed anything.
        f->DMBX1_MouseUp(Collection_Form::Btn_Quit);
        QCOMPARE(stored("Able").Remarks, remarks(Picture::Photo));
    }

    // Words typed into the remarks beside the photograph, and a letter into
    // the first name, reach the file whatever way the user leaves the
    // contact; typing them costs less than writing the remarks out once.
    void what_is_typed_beside_the_photograph_is_kept_by_every_way_out_data()
    {
        QTest::addColumn<QString>("way");
        for (const char *way : {"Quit button", "Ctrl+Q", "window closed", "Next, then Quit",
                                "Ctrl+Right, then Ctrl+Q", "Save All", "F12 and back, then Quit"})
            QTest::newRow(way) << QString(way);
    }
    void what_is_typed_beside_the_photograph_is_kept_by_every_way_out()
    {
        QFETCH(QString, way);
        Wire_Program();
        Msg_Script::Queue({});
        G_Adr_Menu = true;
        int edits = 0;
        G_Handovers.editor = [&](QWidget *) {
            ++edits;
            G_Handovers.edit_returns[1](G_Edit_Text, 0xF8FFFF);
        };
        ADR *f = open_book();
        QCOMPARE(f->Text1(1)->text(), QString("Able"));
        const double write_out =
            cpu_ms_of([&] { QVERIFY(!rtf::writeDocument(f->RText1()->document()).isEmpty()); });

        const double typing = cpu_ms_of([&] {
            QTest::keyClick(f->Text1(2), Qt::Key_End);
            QTest::keyClicks(f->Text1(2), "x");
            f->RText1()->setFocus();
            ctrl(f->RText1(), Qt::Key_End);
            QTest::keyClicks(f->RText1(), " typed words");
        });
        QVERIFY2(typing < write_out,
                 qPrintable(QString("13 keys beside the photograph took %1 ms of CPU, more than "
                                    "writing the remarks out once (%2 ms): they are written at "
                                    "every key")
                                .arg(typing)
                                .arg(write_out)));

        const auto click = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); };
        if (way == "Quit button") {
            click(f->DMBX1(Collection_Form::Btn_Quit));
        } else if (way == "Ctrl+Q") {
            ctrl(f->RText1(), Qt::Key_Q);
        } else if (way == "window closed") {
            f->close();
        } else if (way == "Next, then Quit") {
            click(f->DMBX1(Collection_Form::Btn_Next));
            QCOMPARE(f->Text1(1)->text(), QString("Baker"));
            click(f->DMBX1(Collection_Form::Btn_Quit));
        } else if (way == "Ctrl+Right, then Ctrl+Q") {
            ctrl(f->RText1(), Qt::Key_Right);
            QCOMPARE(f->Text1(1)->text(), QString("Baker"));
            ctrl(f->Text1(2), Qt::Key_Q);
        } else if (way == "Save All") {
            click(f->DMBX1(Collection_Form::Btn_Save_All));
        } else if (way == "F12 and back, then Quit") {
            QTest::keyClick(f->RText1(), Qt::Key_F12);
            QCOMPARE(edits, 1);
            click(f->DMBX1(Collection_Form::Btn_Quit));
        }
        const Contact_Rec able = stored("Able");
        QCOMPARE(able.First_Name, QString("Jox"));
        const QString words = rtf::plainText(able.Remarks);
        QVERIFY2(words.contains(k_remarks_words) && words.contains("typed words"),
                 qPrintable(words));
        QCOMPARE(picture_bytes(able.Remarks), photo_jpeg().size());
        QCOMPARE(stored("Baker").Remarks, remarks(Picture::Drawing));
    }
};

TAVRO_TEST_MAIN(Tst_Adr_Remarks)
#include "tst_adr_remarks.moc"
