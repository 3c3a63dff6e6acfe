// Reading and writing large rich-text documents: a memo of about 1 MB with
// mixed formatting, and one with a large embedded picture. And the rich-text
// box showing a text that holds a 12-megapixel photograph against the same
// text without it: a keystroke beside the picture, a cursor blink, a scroll,
// a layout; the paste of the photograph against one decode of it. And a key
// typed in the contacts book, in a contact whose remarks hold a camera's
// photograph of 22 MiB against the same contact without it.
#include "contacts/adr.h"
#include "dressing/messages.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"
#include "store/contact_rec.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include "widget_bench_main.h"

namespace {

QString formatted_document(int target_bytes)
{
    QString rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman "
                  "Times New Roman;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n";
    int i = 0;
    while (rtf.size() < target_bytes) {
        rtf += QString("\\pard\\li%1\\tx2000 \\f%2\\fs%3 Paragraph %4 of the memo: \\b bold "
                       "words\\b0 , \\i italic words\\i0 , \\cf1 coloured\\cf0 , caf\\'e9 "
                       "\\u8364? and a longer stretch of plain text that fills the line and "
                       "wraps.\\tab tabbed\\par\r\n")
                   .arg(i % 3 * 200)
                   .arg(i % 2)
                   .arg(20 + i % 4 * 2)
                   .arg(i);
        ++i;
    }
    return rtf + "}";
}

QString picture_document()
{
    QImage image(600, 500, QImage::Format_RGB32);
    QRandomGenerator noise(3);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, noise.generate() | 0xFF000000u);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return "{\\rtf1\\ansi Memo\\par{\\pict\\jpegblip\\picwgoal6000\\pichgoal5000 " +
           QString::fromLatin1(jpeg.toHex()) + "}\\par}";
}

const QString &doc_1mb()
{
    static const QString d = formatted_document(1 << 20);
    return d;
}

const QString &doc_picture()
{
    static const QString d = picture_document();
    return d;
}

void BM_Read_1MB(benchmark::State &state)
{
    for (auto _ : state) {
        QTextDocument doc;
        rtf::readDocument(&doc, doc_1mb());
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * doc_1mb().size());
}
BENCHMARK(BM_Read_1MB)->Unit(benchmark::kMillisecond);

void BM_Write_1MB(benchmark::State &state)
{
    QTextDocument doc;
    rtf::readDocument(&doc, doc_1mb());
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::writeDocument(&doc));
}
BENCHMARK(BM_Write_1MB)->Unit(benchmark::kMillisecond);

void BM_Plain_Text_1MB(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::plainText(doc_1mb()));
}
BENCHMARK(BM_Plain_Text_1MB)->Unit(benchmark::kMillisecond);

void BM_Box_TextRTF_1MB(benchmark::State &state)
{
    RichTextBox box;
    for (auto _ : state) {
        box.setTextRTF(doc_1mb());
        benchmark::DoNotOptimize(box.TextRTF());
    }
}
BENCHMARK(BM_Box_TextRTF_1MB)->Unit(benchmark::kMillisecond);

void BM_Picture_Round_Trip(benchmark::State &state)
{
    for (auto _ : state) {
        QTextDocument doc;
        rtf::readDocument(&doc, doc_picture());
        benchmark::DoNotOptimize(rtf::writeDocument(&doc));
    }
    state.SetBytesProcessed(state.iterations() * doc_picture().size());
}
BENCHMARK(BM_Picture_Round_Trip)->Unit(benchmark::kMillisecond);

// A photograph of 12 megapixels (4000 by 3000) as a camera's JPEG: smooth
// shades with grain, so that it compresses and decodes as a photograph does.
const QByteArray &photo_jpeg()
{
    static const QByteArray bytes = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QRandomGenerator grain(7);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int n = int(grain.bounded(24));
                line[x] = qRgb((x / 16 + n) & 255, (y / 12 + n) & 255, ((x + y) / 28 + n) & 255);
            }
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 90);
        return jpeg;
    }();
    return bytes;
}

// Some forty formatted paragraphs, the photograph (shown at its own size,
// as a paste puts it in) after the first when with_photo.
QString memo_of(bool with_photo)
{
    const QString text = formatted_document(8 << 10);
    const qsizetype first = text.indexOf("\\par\r\n") + 6;
    if (!with_photo)
        return text;
    return text.left(first) + "{\\pict\\jpegblip " + QString::fromLatin1(photo_jpeg().toHex()) +
           "}\\par\r\n" + text.mid(first);
}

// A box of 800 by 600 on show, holding the memo, the caret just after the
// photograph (or where it would stand).
struct Shown_Memo {
    RichTextBox box;
    explicit Shown_Memo(bool with_photo)
    {
        box.resize(800, 600);
        box.setTextRTF(memo_of(with_photo));
        box.show();
        QApplication::processEvents();
        const QTextBlock second = box.document()->begin().next();
        QTextCursor c(second);
        if (with_photo)
            c.movePosition(QTextCursor::NextCharacter);
        box.setTextCursor(c);
        box.setFocus();
        box.viewport()->repaint();
    }
};

void key(QWidget *w, int k, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

const char *photo_label(const benchmark::State &state)
{
    return state.range(0) ? "with the photograph" : "without it";
}

// A letter typed beside the picture and taken back, each shown.
void BM_Memo_Keystroke(benchmark::State &state)
{
    Shown_Memo memo(state.range(0));
    for (auto _ : state) {
        key(&memo.box, Qt::Key_X, "x");
        memo.box.viewport()->repaint();
        key(&memo.box, Qt::Key_Backspace, QString());
        memo.box.viewport()->repaint();
    }
    state.SetLabel(photo_label(state));
}
BENCHMARK(BM_Memo_Keystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A cursor blink: where the caret stands is asked of the layout, and the
// caret drawn there.
void BM_Memo_Blink(benchmark::State &state)
{
    Shown_Memo memo(state.range(0));
    for (auto _ : state) {
        const QRect at = memo.box.cursorRect().adjusted(-2, -2, 2, 2);
        memo.box.viewport()->repaint(at);
    }
    state.SetLabel(photo_label(state));
}
BENCHMARK(BM_Memo_Blink)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A scroll by a page and back, each shown.
void BM_Memo_Scroll(benchmark::State &state)
{
    Shown_Memo memo(state.range(0));
    QScrollBar *bar = memo.box.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->pageStep());
        memo.box.viewport()->repaint();
        bar->setValue(0);
        memo.box.viewport()->repaint();
    }
    state.SetLabel(photo_label(state));
}
BENCHMARK(BM_Memo_Scroll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole text laid out again (as a change of width or of the default
// font does), to its last paragraph.
void BM_Memo_Layout(benchmark::State &state)
{
    Shown_Memo memo(state.range(0));
    QTextDocument *doc = memo.box.document();
    for (auto _ : state) {
        doc->markContentsDirty(0, doc->characterCount());
        benchmark::DoNotOptimize(doc->documentLayout()->blockBoundingRect(doc->lastBlock()));
    }
    state.SetLabel(photo_label(state));
}
BENCHMARK(BM_Memo_Layout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The photograph pasted from the clipboard (as a picture viewer offers it,
// its JPEG bytes) into an empty memo on show, and shown.
void BM_Photo_Paste(benchmark::State &state)
{
    RichTextBox box;
    box.resize(800, 600);
    box.show();
    QApplication::processEvents();
    auto *mime = new QMimeData;
    mime->setData("image/jpeg", photo_jpeg());
    QApplication::clipboard()->setMimeData(mime);
    for (auto _ : state) {
        state.PauseTiming();
        box.clear();
        state.ResumeTiming();
        box.paste();
        box.viewport()->repaint();
    }
    if (box.pictureBytes() != photo_jpeg().size())
        state.SkipWithError("the photograph was not pasted as it came");
}
BENCHMARK(BM_Photo_Paste)->Unit(benchmark::kMillisecond);

// Beside it: one decode of the photograph.
void BM_Photo_Decode(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QImage::fromData(photo_jpeg()));
}
BENCHMARK(BM_Photo_Decode)->Unit(benchmark::kMillisecond);

// A camera's photograph of 22 MiB: 6000 by 4500, grain over shades, as a
// JPEG.
const QByteArray &camera_jpeg()
{
    static const QByteArray bytes = [] {
        QImage image(6000, 4500, QImage::Format_RGB32);
        QRandomGenerator grain(5);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const quint32 n = grain.generate();
                line[x] = qRgb((x / 24 + int(n & 63)) & 255, (y / 18 + int((n >> 6) & 63)) & 255,
                               ((x + y) / 40 + int((n >> 12) & 63)) & 255);
            }
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 95);
        return jpeg;
    }();
    return bytes;
}

// The contacts book, loaded once, over a book of two contacts alike but for
// their surnames and the photograph in the first's remarks.
ADR *contacts_book()
{
    static QTemporaryDir dir;
    static ADR *form = [] {
        Reset_Globals();
        Msg_Script::Queue({});
        G_Adr_Dir = G_Data_Dir = G_People_Dir = dir.path() + "/";
        G_Stand_Ins.modem_settle_ms = 0;
        G_Stand_Ins.dial_up = [] { return false; };
        const QString words = "{\\rtf1\\ansi Met at the fair, a collector of maps\\par ";
        for (const bool with_photo : {true, false}) {
            Contact_Rec c;
            c.Contact_Id = QString::number(G_Contacts.size());
            c.Surname = with_photo ? "Able" : "Baker";
            c.First_Name = "Jo";
            c.Remarks = words +
                        (with_photo ? "{\\pict\\jpegblip " +
                                          QString::fromLatin1(camera_jpeg().toHex()) + "}\\par "
                                    : QString()) +
                        "}";
            G_Contacts.append(c);
        }
        G_Adr_Last = 1;
        if (!Save_Contacts())
            qFatal("cannot write the contacts");
        ADR *book = Load_Adr();
        book->resize(1280, 960);
        book->show();
        QApplication::processEvents();
        return book;
    }();
    return form;
}

// A letter typed into the first name box of the contact on show and taken
// back, each shown; the contact beside the photograph (1) or without it.
void BM_Contact_Key(benchmark::State &state)
{
    ADR *book = contacts_book();
    const bool with_photo = state.range(0);
    book->DMBX1_MouseUp(with_photo ? 0 : 6); // the first contact or the last
    if (book->Text1(1)->text() != (with_photo ? "Able" : "Baker") ||
        (book->RText1()->pictureBytes() == camera_jpeg().size()) != with_photo) {
        state.SkipWithError("the contact is not on show");
        return;
    }
    book->repaint();
    QApplication::processEvents();
    QLineEdit *first_name = book->Text1(2);
    first_name->setFocus();
    for (auto _ : state) {
        key(first_name, Qt::Key_Q, "q");
        first_name->repaint();
        key(first_name, Qt::Key_Backspace, QString());
        first_name->repaint();
    }
    state.SetLabel(with_photo ? "beside a photograph of 22 MiB" : "without it");
    state.counters["picture_MB"] = double(book->RText1()->pictureBytes()) / (1 << 20);
}
BENCHMARK(BM_Contact_Key)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

TAVRO_WIDGET_BENCH_MAIN()
