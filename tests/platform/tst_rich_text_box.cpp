#include "test_env.h"
#include "test_files.h"

#include "platform/plain_text_box.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_format.h"
#include "platform/rtf_reader.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTemporaryDir>

#include <atomic>

#include <dlfcn.h>

namespace {

const QString k_header = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 "
                         "Courier New;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n";

QString rtf_of(const QString &body)
{
    return k_header + body + "}";
}

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void select(RichTextBox &box, int start, int length)
{
    box.setSelStart(start);
    box.setSelLength(length);
}

std::atomic<int> jpeg_decodes{0};

// A JPEG picture of size, with something in it to decode.
QByteArray jpeg_of(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QPainter p(&image);
    p.fillRect(0, 0, size.width() / 2, size.height() / 2, Qt::yellow);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The pictures a text stands, the bytes of each as the text keeps them.
QList<QByteArray> pictures_of(const QTextDocument *doc)
{
    QList<QByteArray> out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                out << rtf::pictureBytes(doc,
                                         QUrl(it.fragment().charFormat().toImageFormat().name()));
    return out;
}

} // namespace

// Every whole decode of a JPEG picture in this process, by whoever asks for
// it, passes here: the JPEG plugin's call binds to the executable's symbol
// (the test exports its symbols), which counts and hands on to libjpeg.
extern "C" int jpeg_start_decompress(void *cinfo)
{
    using Start = int (*)(void *);
    static const Start real = [] {
        void *f = dlsym(RTLD_NEXT, "jpeg_start_decompress");
        if (!f)
            if (void *lib = dlopen("libjpeg.so.62", RTLD_LAZY | RTLD_NOLOAD))
                f = dlsym(lib, "jpeg_start_decompress");
        return reinterpret_cast<Start>(f);
    }();
    if (!real)
        qFatal("libjpeg's jpeg_start_decompress cannot be found");
    ++jpeg_decodes;
    return real(cinfo);
}

class Tst_Rich_Text_Box : public QObject {
    Q_OBJECT

private slots:
    void positions_count_cr_lf();
    void find_data();
    void find();
    void replace_all_with_find();
    void character_attributes();
    void typing_takes_the_caret_format();
    void paragraph_attributes();
    void bullets();
    void tab_stops();
    void selection_rtf_keeps_formatting();
    void insert_text_file_in_the_middle();
    void plain_and_empty_documents();
    void files();
    void pictures();
    void pictures_past_what_a_text_holds_are_refused();
    void a_picture_is_decoded_once_data();
    void a_picture_is_decoded_once();
    void a_text_unchanged_is_neither_read_nor_written_again();
    void a_pasted_picture_is_kept_as_it_came_data();
    void a_pasted_picture_is_kept_as_it_came();
    void a_paste_of_nothing_puts_nothing_in_data();
    void a_paste_of_nothing_puts_nothing_in();
    void right_margin_wraps_lines();
    void page_layout();
    void events();
    void large_document_round_trip();
};

void Tst_Rich_Text_Box::positions_count_cr_lf()
{
    RichTextBox box;
    box.setTextRTF(rtf_of("one\\par two\\line x\\par three"));
    QCOMPARE(box.Text(), QString("one\r\ntwo\vx\r\nthree"));
    select(box, 5, 3);
    QCOMPARE(box.SelText(), QString("two"));
    select(box, 5, 7);
    QCOMPARE(box.SelText(), QString("two\vx\r\n"));
    QCOMPARE(box.SelLength(), 7);
    // Between CR and LF the caret stands at the end of the paragraph.
    box.setSelStart(4);
    QCOMPARE(box.SelStart(), 3);
    box.setSelStart(12);
    QCOMPARE(box.SelText(), QString());
    select(box, 12, 100);
    QCOMPARE(box.SelText(), QString("three"));
    box.setSelStart(1000);
    QCOMPARE(box.SelStart(), int(box.Text().size()));
    box.setSelStart(-5);
    QCOMPARE(box.SelStart(), 0);
    // Typing into a selection replaces it.
    select(box, 5, 3);
    box.setSelText("TWO\r\nnew");
    QCOMPARE(box.Text(), QString("one\r\nTWO\r\nnew\vx\r\nthree"));
    QCOMPARE(box.SelStart(), 13);
}

void Tst_Rich_Text_Box::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("found");
    QTest::newRow("any case, inside words") << "the Catalogue"
                                            << "cat" << 0 << -1 << 0 << 4;
    QTest::newRow("whole words skip catalogue") << "catalogue and the cat"
                                                << "cat" << 0 << -1 << 2 << 18;
    QTest::newRow("match case skips Cat") << "Cat cat"
                                          << "cat" << 0 << -1 << 4 << 4;
    QTest::newRow("whole words and case") << "Cat cats cat"
                                          << "cat" << 0 << -1 << 6 << 9;
    QTest::newRow("start at the match") << "0123456789cat"
                                        << "cat" << 10 << -1 << 0 << 10;
    QTest::newRow("start past the match") << "cat cat"
                                          << "cat" << 1 << -1 << 0 << 4;
    QTest::newRow("match must end by end") << "abc cat"
                                           << "cat" << 0 << 6 << 0 << -1;
    QTest::newRow("match ending at end") << "abc cat"
                                         << "cat" << 0 << 7 << 0 << 4;
    QTest::newRow("not found") << "abc"
                               << "x" << 0 << -1 << 0 << -1;
    QTest::newRow("empty search") << "abc"
                                  << "" << 0 << -1 << 0 << -1;
    QTest::newRow("start before the text") << "cat"
                                           << "cat" << -1 << -1 << 0 << 0;
    QTest::newRow("start past the text") << "cat"
                                         << "cat" << 9 << -1 << 0 << -1;
    QTest::newRow("positions count CR LF") << "a\r\nb\r\ncat"
                                           << "cat" << 0 << -1 << 0 << 6;
    QTest::newRow("punctuation bounds a word") << "(cat)"
                                               << "cat" << 0 << -1 << 2 << 1;
}

void Tst_Rich_Text_Box::find()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, options);
    QFETCH(int, found);
    RichTextBox box;
    box.setText(text);
    select(box, 1, 0);
    QCOMPARE(box.Find(what, start, end, options), found);
    if (found >= 0) {
        QCOMPARE(box.SelStart(), found);
        QCOMPARE(box.SelText(), text.mid(found, what.size()));
        select(box, 0, 0);
        QCOMPARE(box.Find(what, start, end, options | RichTextBox::rtfNoHighlight), found);
        QCOMPARE(box.SelStart(), 0);
    } else {
        QCOMPARE(box.SelStart(), 1); // the selection stays
    }
}

// The editor's Replace All finds from the caret after each replacement.
void Tst_Rich_Text_Box::replace_all_with_find()
{
    const struct {
        const char *text, *what, *with, *result;
    } cases[] = {{"aaaa", "a", "b", "bbbb"},
                 {"Cat catalogue", "cat", "dog", "dog dogalogue"},
                 {"aa", "a", "ab", "abab"}};
    for (const auto &c : cases) {
        RichTextBox box;
        box.setText(c.text);
        int at = box.Find(c.what, 0);
        while (at != -1 && at < box.Text().size()) {
            select(box, at, int(strlen(c.what)));
            box.setSelText(c.with);
            at = box.Find(c.what, box.SelStart());
        }
        QCOMPARE(box.Text(), QString(c.result));
    }
}

void Tst_Rich_Text_Box::character_attributes()
{
    RichTextBox box;
    box.setTextRTF(rtf_of("\\f0\\fs24 plain \\b\\i\\ul\\cf1\\f1\\fs36 marked\\b0\\i0\\ulnone\\cf0"
                          "\\f0\\fs24  plain"));
    select(box, 6, 6);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QCOMPARE(box.SelItalic(), std::optional<bool>(true));
    QCOMPARE(box.SelUnderline(), std::optional<bool>(true));
    QCOMPARE(box.SelFontName(), std::optional<QString>("Courier New"));
    QCOMPARE(box.SelFontSize(), std::optional<double>(18));
    QCOMPARE(box.SelColor(), std::optional<QColor>(QColor(255, 0, 0)));
    // A selection over both kinds of text has no value.
    select(box, 3, 6);
    QCOMPARE(box.SelBold(), std::nullopt);
    QCOMPARE(box.SelItalic(), std::nullopt);
    QCOMPARE(box.SelUnderline(), std::nullopt);
    QCOMPARE(box.SelFontName(), std::nullopt);
    QCOMPARE(box.SelFontSize(), std::nullopt);
    QCOMPARE(box.SelColor(), std::nullopt);
    // Setting makes it uniform.
    box.setSelBold(true);
    box.setSelFontName("Arial");
    box.setSelFontSize(11);
    box.setSelColor(QColor(0, 0, 255));
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QCOMPARE(box.SelFontName(), std::optional<QString>("Arial"));
    QCOMPARE(box.SelFontSize(), std::optional<double>(11));
    QCOMPARE(box.SelColor(), std::optional<QColor>(QColor(0, 0, 255)));
    // What was set survives the trip through RTF.
    const QString rtf = box.TextRTF();
    RichTextBox again;
    again.setTextRTF(rtf);
    select(again, 3, 6);
    QCOMPARE(again.SelBold(), std::optional<bool>(true));
    QCOMPARE(again.SelFontSize(), std::optional<double>(11));
    QCOMPARE(again.SelColor(), std::optional<QColor>(QColor(0, 0, 255)));
    select(again, 0, 3);
    QCOMPARE(again.SelBold(), std::optional<bool>(false));
}

void Tst_Rich_Text_Box::typing_takes_the_caret_format()
{
    RichTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText("ab");
    box.setSelStart(1);
    box.setSelBold(true);
    box.setSelFontSize(20);
    box.setSelAlignment(RichTextBox::rtfCenter);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QTest::keyClicks(&box, "XY");
    QCOMPARE(box.Text(), QString("aXYb"));
    select(box, 1, 2);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QCOMPARE(box.SelFontSize(), std::optional<double>(20));
    select(box, 0, 1);
    QCOMPARE(box.SelBold(), std::optional<bool>(false));
    QCOMPARE(box.SelAlignment(), std::optional<int>(RichTextBox::rtfCenter));
}

void Tst_Rich_Text_Box::paragraph_attributes()
{
    RichTextBox box;
    box.setTextRTF(rtf_of("\\qr one\\par\\pard two\\par three"));
    select(box, 0, 1);
    QCOMPARE(box.SelAlignment(), std::optional<int>(RichTextBox::rtfRight));
    select(box, 0, 8);
    QCOMPARE(box.SelAlignment(), std::nullopt);
    box.setSelAlignment(RichTextBox::rtfCenter);
    QCOMPARE(box.SelAlignment(), std::optional<int>(RichTextBox::rtfCenter));
    // Indents: 2 cm in the editor's rule is 1152 twips, 0.5 cm 288.
    box.setSelIndent(1152);
    QCOMPARE(box.SelIndent(), std::optional<int>(1152));
    box.setSelHangingIndent(288);
    QCOMPARE(box.SelIndent(), std::optional<int>(1152));
    QCOMPARE(box.SelHangingIndent(), std::optional<int>(288));
    box.setSelRightIndent(500);
    QCOMPARE(box.SelRightIndent(), std::optional<int>(500));
    QVERIFY(box.TextRTF().contains("\\fi-288\\li1440\\ri500"));
    box.setSelIndent(0);
    QCOMPARE(box.SelHangingIndent(), std::optional<int>(288));
    // The third paragraph was not selected.
    select(box, 0, 12);
    QCOMPARE(box.SelHangingIndent(), std::nullopt);
    QCOMPARE(box.SelRightIndent(), std::nullopt);
    QCOMPARE(box.SelAlignment(), std::nullopt);
}

void Tst_Rich_Text_Box::bullets()
{
    RichTextBox box;
    box.setText("one\r\ntwo\r\nthree");
    select(box, 0, 6);
    QCOMPARE(box.SelBullet(), std::optional<bool>(false));
    box.setSelBullet(true);
    box.setSelBulletIndent(576);
    QCOMPARE(box.SelBullet(), std::optional<bool>(true));
    QCOMPARE(box.SelBulletIndent(), std::optional<int>(576));
    select(box, 0, 12);
    QCOMPARE(box.SelBullet(), std::nullopt);

    RichTextBox again;
    again.setTextRTF(box.TextRTF());
    QCOMPARE(again.Text(), box.Text());
    select(again, 5, 0);
    QCOMPARE(again.SelBullet(), std::optional<bool>(true));
    QCOMPARE(again.SelBulletIndent(), std::optional<int>(576));
    const int indent = *again.SelIndent();
    select(again, 0, 6);
    again.setSelBullet(false);
    QCOMPARE(again.SelBullet(), std::optional<bool>(false));
    QCOMPARE(again.SelIndent(), std::optional<int>(indent));
    QVERIFY(!again.TextRTF().contains("pnlvlblt"));
}

void Tst_Rich_Text_Box::tab_stops()
{
    RichTextBox box;
    box.setText("a\tb\r\nc");
    box.setSelStart(0);
    box.setSelTabCount(3);
    box.setSelTabs(0, 902);
    box.setSelTabs(1, 2256);
    box.setSelTabs(2, 9024);
    QCOMPARE(box.SelTabCount(), std::optional<int>(3));
    QCOMPARE(box.SelTabs(1), std::optional<int>(2256));
    RichTextBox again;
    again.setTextRTF(box.TextRTF());
    QCOMPARE(again.SelTabCount(), std::optional<int>(3));
    QCOMPARE(again.SelTabs(0), std::optional<int>(902));
    QCOMPARE(again.SelTabs(2), std::optional<int>(9024));
    // Paragraphs with different stops answer no count.
    select(again, 0, 5);
    QCOMPARE(again.SelTabCount(), std::nullopt);
    again.setSelTabCount(0);
    QCOMPARE(again.SelTabCount(), std::optional<int>(0));
}

void Tst_Rich_Text_Box::selection_rtf_keeps_formatting()
{
    RichTextBox box;
    box.setTextRTF(rtf_of("a \\b bold\\b0  word"));
    select(box, 2, 4);
    const QString clip = box.SelRTF();
    box.setSelStart(int(box.Text().size()));
    box.setSelRTF(clip);
    QCOMPARE(box.Text(), QString("a bold wordbold"));
    select(box, 11, 4);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QCOMPARE(box.SelStart(), 11);
    // A selection over a paragraph end brings the paragraph end along.
    box.setTextRTF(rtf_of("\\qc one\\par\\pard two"));
    select(box, 0, 5);
    const QString both = box.SelRTF();
    box.setSelStart(int(box.Text().size()));
    box.setSelRTF(both);
    QCOMPARE(box.Text(), QString("one\r\ntwoone\r\n"));
    select(box, 5, 3);
    QCOMPARE(box.SelAlignment(), std::optional<int>(RichTextBox::rtfCenter));
}

// The editor's "Insert TextFile as Text": the document is kept aside in two
// parts, the file replaces it, and the parts go back around it.
void Tst_Rich_Text_Box::insert_text_file_in_the_middle()
{
    QTemporaryDir env;
    const QString path = env.path() + "/lines.txt";
    write_file(path, "first line\r\nsecond line");
    RichTextBox box;
    box.setTextRTF(rtf_of("\\b Hello bold world"));
    const int p = 6;
    box.setSelStart(p);
    const int length = int(box.TextRTF().size());
    select(box, 0, p);
    const QString before = box.SelRTF();
    select(box, p, length);
    const QString after = box.SelRTF();
    QVERIFY(box.LoadFile(path, RichTextBox::rtfText));
    box.setSelStart(0);
    box.setSelRTF(before);
    box.setSelStart(length);
    box.setSelRTF(after);
    QCOMPARE(box.Text(), QString("Hello first line\r\nsecond linebold world"));
    QCOMPARE(box.SelStart(), 39);
    select(box, 0, 6);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    select(box, 29, 10);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    select(box, 6, 5);
    QCOMPARE(box.SelBold(), std::optional<bool>(false));
}

void Tst_Rich_Text_Box::plain_and_empty_documents()
{
    RichTextBox box;
    // A member that holds plain text shows as plain text.
    box.setTextRTF("plain words\r\nline two");
    QCOMPARE(box.Text(), QString("plain words\r\nline two"));
    // Text is taken as it is, even when it looks like RTF.
    box.setText("{\\rtf1 not read}");
    QCOMPARE(box.Text(), QString("{\\rtf1 not read}"));
    // An empty box still gives a whole RTF document, which reads back empty.
    box.setText("");
    const QString empty = box.TextRTF();
    QVERIFY(empty.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(empty.trimmed().endsWith('}'));
    box.setTextRTF(empty);
    QCOMPARE(box.Text(), QString());
    // Characters outside Windows-1252 survive.
    box.setText(QString::fromUtf8("Łódź € ✓ 😀"));
    RichTextBox again;
    again.setTextRTF(box.TextRTF());
    QCOMPARE(again.Text(), QString::fromUtf8("Łódź € ✓ 😀"));
    QVERIFY(!box.document()->isUndoAvailable());
}

void Tst_Rich_Text_Box::files()
{
    QTemporaryDir env;
    const QString dir = env.path();
    RichTextBox box;
    box.setTextRTF(rtf_of("\\b caf\\'e9\\b0\\par end"));
    QVERIFY(box.SaveFile(dir + "/doc.rtf"));
    QVERIFY(Read_File(dir + "/doc.rtf").startsWith("{\\rtf1"));
    RichTextBox loaded;
    QVERIFY(loaded.LoadFile(dir + "/doc.rtf"));
    QCOMPARE(loaded.Text(), QString::fromUtf8("café\r\nend"));
    select(loaded, 0, 4);
    QCOMPARE(loaded.SelBold(), std::optional<bool>(true));

    // Text files are Windows-1252 with CR LF.
    QVERIFY(box.SaveFile(dir + "/doc.txt", RichTextBox::rtfText));
    QCOMPARE(Read_File(dir + "/doc.txt"), QByteArray("caf\xe9\r\nend"));
    QVERIFY(loaded.LoadFile(dir + "/doc.txt", RichTextBox::rtfText));
    QCOMPARE(loaded.Text(), QString::fromUtf8("café\r\nend"));

    // Failures leave the document as it was and say why.
    QVERIFY(!loaded.LoadFile(dir + "/missing.rtf"));
    QVERIFY(!loaded.lastError().isEmpty());
    QVERIFY(!loaded.LoadFile(dir + "/doc.txt", RichTextBox::rtfRTF));
    QCOMPARE(loaded.lastError(), QString("Invalid file format"));
    QCOMPARE(loaded.Text(), QString::fromUtf8("café\r\nend"));

    QDir(dir).mkpath("locked");
    write_file(dir + "/locked/doc.rtf", "old");
    {
        Read_Only_Folder locked(dir + "/locked");
        QVERIFY(locked.ok());
        QVERIFY(!box.SaveFile(dir + "/locked/doc.rtf"));
        QVERIFY(!box.lastError().isEmpty());
    }
    QCOMPARE(Read_File(dir + "/locked/doc.rtf"), QByteArray("old"));
}

void Tst_Rich_Text_Box::pictures()
{
    QTemporaryDir env;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString jpeg = env.path() + "/pic.jpg";
    QVERIFY(image.save(jpeg, "JPEG"));
    const QString gif_like = env.path() + "/pic.bmp";
    QVERIFY(image.save(gif_like, "BMP"));

    RichTextBox box;
    box.setText("ab");
    box.setSelStart(1);
    QVERIFY(box.insertPicture(jpeg));
    QCOMPARE(box.Text(), QString("a b"));
    QVERIFY(box.insertPicture(gif_like));
    QVERIFY(!box.insertPicture(env.path() + "/none.png"));
    const QString rtf = box.TextRTF();
    QVERIFY(rtf.contains("\\jpegblip"));
    QVERIFY(rtf.contains("\\pngblip")); // the bitmap went in as PNG
    QVERIFY(rtf.contains(QString::fromLatin1(Read_File(jpeg).toHex().left(64))));

    // The pictures show.
    box.resize(300, 120);
    const QImage shot = box.grab().toImage();
    int green = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            green += c.green() > 90 && c.red() < 60 && c.blue() < 60;
        }
    QVERIFY(green >= 2 * 40 * 20 * 9 / 10);

    // A picture pasted from the clipboard goes in too.
    auto *mime = new QMimeData;
    mime->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(mime);
    box.setSelStart(0);
    box.paste();
    QCOMPARE(box.Text(), QString(" a  b"));
    RichTextBox again;
    again.setTextRTF(box.TextRTF());
    QCOMPARE(again.Text(), box.Text());
    QCOMPARE(again.TextRTF().count("\\pict"), 3);
}

// A text holds k_most_picture_bytes of pictures: a picture inserted from a
// file, pasted from the clipboard or pasted in RTF that would take it past
// that is refused with words, and the text is left as it was; up to it,
// a picture goes in.
void Tst_Rich_Text_Box::pictures_past_what_a_text_holds_are_refused()
{
    QTemporaryDir env;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QByteArray small;
    {
        QBuffer buffer(&small);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(image.save(&buffer, "PNG"));
    }
    // A PNG whose size is its header's: its points are never read here.
    const auto png_of_size = [&](const QString &name, qsizetype size) {
        const QString path = env.path() + "/" + name;
        write_file(path, small);
        QFile grown(path);
        if (!grown.resize(size))
            return QString();
        return path;
    };
    const qsizetype most = RichTextBox::k_most_picture_bytes;

    RichTextBox box;
    QSignalSpy told(&box, &RichTextBox::PictureRefused);
    box.setText("ab");
    box.setSelStart(1);
    QVERIFY(box.insertPicture(png_of_size("small.png", small.size())));
    const QString too_large = png_of_size("large.png", most - small.size() + 1);
    QVERIFY(!too_large.isEmpty());
    QVERIFY(!box.insertPicture(too_large));
    QVERIFY2(box.lastError().contains("too large") && box.lastError().contains("256 MB"),
             qPrintable(box.lastError()));
    QCOMPARE(box.Text(), QString("a b"));
    QCOMPARE(box.pictureBytes(), small.size());
    QVERIFY(told.isEmpty()); // the caller of insertPicture tells

    // Up to the last byte, it goes in.
    QFile::remove(too_large);
    const QString fits = png_of_size("fits.png", most - small.size());
    QVERIFY(!fits.isEmpty());
    QVERIFY2(box.insertPicture(fits), qPrintable(box.lastError()));
    QCOMPARE(box.pictureBytes(), most);
    QFile::remove(fits);

    // The text is full: a picture pasted is refused, and said so.
    auto *mime = new QMimeData;
    mime->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(mime);
    const QString text = box.Text();
    box.paste();
    QCOMPARE(box.Text(), text);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0][0].toString().contains("too large"), qPrintable(told[0][0].toString()));

    RichTextBox other;
    other.setText("c");
    QVERIFY(other.insertPicture(png_of_size("small2.png", small.size())));
    other.selectAll();
    other.copy();
    QVERIFY(QString::fromLatin1(QGuiApplication::clipboard()->mimeData()->data("text/rtf"))
                .contains("\\pict"));
    box.paste();
    QCOMPARE(box.Text(), text);
    QCOMPARE(told.size(), 2);
    QCOMPARE(box.pictureBytes(), most);
}

// A picture is decoded when it goes into the text, inserted or read, and
// never again while the caret moves beside it and the text is laid out,
// painted and paged: decoding a photograph takes seconds.
void Tst_Rich_Text_Box::a_picture_is_decoded_once_data()
{
    QTest::addColumn<bool>("read");
    QTest::newRow("inserted from a file") << false;
    QTest::newRow("read from RTF") << true;
}

void Tst_Rich_Text_Box::a_picture_is_decoded_once()
{
    QFETCH(bool, read);
    QTemporaryDir env;
    const QByteArray jpeg = jpeg_of(QSize(64, 48));
    const QString path = env.path() + "/photo.jpg";
    write_file(path, jpeg);
    {
        const int before = jpeg_decodes;
        QVERIFY(!QImage::fromData(jpeg).isNull());
        QVERIFY2(jpeg_decodes == before + 1,
                 "the count of JPEG decodes saw no decode: it cannot tell how often a picture is "
                 "decoded (is libjpeg's symbol reached through the executable?)");
    }
    QString rtf;
    {
        RichTextBox source;
        source.setText("ab");
        source.setSelStart(1);
        QVERIFY(source.insertPicture(path));
        rtf = source.TextRTF();
    }

    QWidget window;
    auto *box = new RichTextBox(&window);
    box->resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int before = jpeg_decodes;
    if (read) {
        box->setTextRTF(rtf);
    } else {
        box->setText("ab");
        box->setSelStart(1);
        QVERIFY(box->insertPicture(path));
    }
    QCOMPARE(box->Text(), QString("a b"));
    box->setFocus();
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_Left);
        box->viewport()->repaint();
    }
    QTest::keyClick(box, Qt::Key_X);
    box->resize(300, 200); // laid out again
    const QImage shot = box->grab().toImage();
    // And laid out into pages, as printing and the preview do.
    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        p.scale(1.0 / 15, 1.0 / 15); // twips
        QCOMPARE(box->formatRange(&p, QRectF(0, 0, 850 * 15, 1100 * 15), 0), 4);
    }
    QCOMPARE(jpeg_decodes - before, 1);
    // And what shows is the picture.
    bool yellow = false;
    for (int y = 0; y < shot.height() && !yellow; ++y)
        for (int x = 0; x < shot.width() && !yellow; ++x) {
            const QColor c = shot.pixelColor(x, y);
            yellow = c.red() > 200 && c.green() > 200 && c.blue() < 80;
        }
    QVERIFY2(yellow, "the picture is not shown");
}

// A text set again as the box holds it unchanged (as it was set, or as it
// was last taken) is not read again, so its pictures are not decoded again;
// taken again unchanged, it is what was written, so they are not encoded
// again. A change, an edit or a new font, is written anew.
void Tst_Rich_Text_Box::a_text_unchanged_is_neither_read_nor_written_again()
{
    const QByteArray jpeg = jpeg_of(QSize(64, 48));
    const QString rtf = "{\\rtf1\\ansi Ferry times\\par{\\pict\\jpegblip " +
                        QString::fromLatin1(jpeg.toHex()) + "}\\par}";
    RichTextBox box;
    int before = jpeg_decodes;
    box.setTextRTF(rtf);
    QCOMPARE(jpeg_decodes - before, 1);
    box.moveCursor(QTextCursor::End);
    before = jpeg_decodes;
    box.setTextRTF(QString(rtf)); // an equal text, not the same string
    QCOMPARE(jpeg_decodes - before, 0);
    QCOMPARE(box.textCursor().position(), 0); // as after a reading
    QVERIFY(!box.document()->isUndoAvailable());

    const QString written = box.TextRTF();
    QVERIFY2(box.TextRTF().constData() == written.constData(),
             "a text taken again unchanged is written again");
    box.setTextRTF(written);
    QCOMPARE(jpeg_decodes - before, 0);
    QCOMPARE(box.pictureBytes(), jpeg.size());

    // Changed, it is written and read anew.
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, "x");
    const QString typed = box.TextRTF();
    QVERIFY(typed != written && rtf::plainText(typed).contains("x"));
    box.setTextRTF(rtf);
    QCOMPARE(jpeg_decodes - before, 1);
    QVERIFY(!box.Text().contains("x"));
    const QString plain = box.TextRTF();
    box.setFont(QFont("Courier New", 17));
    QVERIFY(box.TextRTF() != plain);
}

// A picture pasted as PNG or JPEG bytes is kept as those bytes, once read
// whole: PNG wherever it is offered (a program that holds a picture offers
// every type it can encode, its JPEG a lossy copy), JPEG where it comes
// without PNG. A picture of any other type goes in as PNG.
void Tst_Rich_Text_Box::a_pasted_picture_is_kept_as_it_came_data()
{
    // A drawing: sharp edges and thin lines, which JPEG blurs.
    QImage drawing(120, 90, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    {
        QPainter p(&drawing);
        p.fillRect(10, 10, 50, 30, Qt::darkMagenta);
        p.setPen(Qt::black);
        for (int x = 0; x < 120; x += 7)
            p.drawLine(x, 50, 119 - x, 89);
    }
    const auto encoded = [&drawing](const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        drawing.save(&buffer, format);
        return bytes;
    };
    const QByteArray png = encoded("PNG");
    const QByteArray bmp = encoded("BMP");
    const QByteArray drawing_jpeg = encoded("JPEG");
    QVERIFY(QImage::fromData(drawing_jpeg).convertToFormat(QImage::Format_RGB32) != drawing);
    const QByteArray jpeg = jpeg_of(QSize(40, 30));
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QList<QByteArray>>("offered");
    QTest::addColumn<QByteArray>("kept"); // empty: any PNG of the picture
    QTest::addColumn<QImage>("copied");   // the pixels it must show, where known
    QTest::newRow("JPEG") << QStringList{"image/jpeg"} << QList<QByteArray>{jpeg} << jpeg
                          << QImage();
    QTest::newRow("JPEG and BMP, no PNG") << QStringList{"image/jpeg", "image/bmp"}
                                          << QList<QByteArray>{jpeg, bmp} << jpeg << QImage();
    QTest::newRow("PNG and JPEG of one picture")
        << QStringList{"image/jpeg", "image/png"} << QList<QByteArray>{drawing_jpeg, png} << png
        << drawing;
    QTest::newRow("BMP") << QStringList{"image/bmp"} << QList<QByteArray>{bmp} << QByteArray()
                         << drawing;
}

void Tst_Rich_Text_Box::a_pasted_picture_is_kept_as_it_came()
{
    QFETCH(QStringList, types);
    QFETCH(QList<QByteArray>, offered);
    QFETCH(QByteArray, kept);
    QFETCH(QImage, copied);
    auto *mime = new QMimeData;
    for (int i = 0; i < types.size(); ++i)
        mime->setData(types[i], offered[i]);
    QGuiApplication::clipboard()->setMimeData(mime);

    RichTextBox box;
    box.setText("ab");
    box.setSelStart(1);
    const int before = jpeg_decodes;
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.Text(), QString("a b"));
    const QList<QByteArray> pictures = pictures_of(box.document());
    QCOMPARE(pictures.size(), 1);
    if (!kept.isEmpty()) {
        QVERIFY2(pictures[0] == kept, "the picture pasted is not kept byte for byte");
        // A JPEG kept is read whole once, and that is what shows.
        QCOMPARE(jpeg_decodes - before, kept.startsWith("\xFF\xD8") ? 1 : 0);
    } else {
        QVERIFY2(pictures[0].startsWith("\x89PNG"), "a pasted bitmap is not kept as PNG");
    }
    if (!copied.isNull())
        QVERIFY2(QImage::fromData(pictures[0]).convertToFormat(QImage::Format_RGB32) == copied,
                 "the picture kept is not the one copied, pixel for pixel");
    // And the record gets those bytes.
    RichTextBox again;
    again.setTextRTF(box.TextRTF());
    QCOMPARE(pictures_of(again.document()), pictures);
}

// A paste, by any key or the menu, of what holds nothing a box takes (an
// empty clipboard, text or RTF that reads as nothing) puts nothing in and
// leaves the selection as it was: Qt's own paste ends the program on a
// clipboard without formats.
void Tst_Rich_Text_Box::a_paste_of_nothing_puts_nothing_in_data()
{
    QTest::addColumn<QString>("kind"); // "plain", "rich", or "plain QTextEdit"
    QTest::addColumn<int>("way");      // 0 Ctrl+V, 1 Shift+Insert, 2 the menu's Paste
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("bytes");
    const QStringList ways{"Ctrl+V", "Shift+Insert", "Paste"};
    for (const char *kind : {"plain", "rich"})
        for (int way = 0; way < 3; ++way)
            QTest::addRow("%s box, %s, empty clipboard", kind, qPrintable(ways[way]))
                << QString(kind) << way << QString() << QByteArray();
    QTest::newRow("plain QTextEdit box, Ctrl+V, empty clipboard")
        << "plain QTextEdit" << 0 << QString() << QByteArray();
    QTest::newRow("rich box, empty text") << "rich" << 0 << "text/plain" << QByteArray("");
    QTest::newRow("rich box, empty RTF") << "rich" << 0 << "text/rtf" << QByteArray("");
    QTest::newRow("rich box, RTF of nothing")
        << "rich" << 0 << "text/rtf" << QByteArray("{\\rtf1\\ansi }");
}

void Tst_Rich_Text_Box::a_paste_of_nothing_puts_nothing_in()
{
    QFETCH(QString, kind);
    QFETCH(int, way);
    QFETCH(QString, type);
    QFETCH(QByteArray, bytes);
    // An X clipboard with nothing on it, or whose owner has gone, offers
    // data without formats; the headless clipboard, cleared, offers none.
    auto *mime = new QMimeData;
    if (!type.isEmpty())
        mime->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats().isEmpty(), type.isEmpty());

    std::unique_ptr<QAbstractScrollArea> box;
    std::function<QString()> text;
    std::function<void()> paste;
    if (kind == "plain QTextEdit") {
        auto *e = new PlainTextEditBox;
        e->setPlainText("keep all this");
        QTextCursor c = e->textCursor();
        c.setPosition(5);
        c.setPosition(8, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
        text = [e] { return e->toPlainText(); };
        paste = [e] { e->paste(); };
        box.reset(e);
    } else if (kind == "rich") {
        auto *r = new RichTextBox;
        r->setText("keep all this");
        select(*r, 5, 3);
        text = [r] { return r->toPlainText(); };
        paste = [r] { r->paste(); };
        box.reset(r);
    } else {
        auto *p = new PlainTextBox;
        p->setPlainText("keep all this");
        QTextCursor c = p->textCursor();
        c.setPosition(5);
        c.setPosition(8, QTextCursor::KeepAnchor);
        p->setTextCursor(c);
        text = [p] { return p->toPlainText(); };
        paste = [p] { p->paste(); };
        box.reset(p);
    }
    if (way == 0)
        QTest::keyClick(box.get(), Qt::Key_V, Qt::ControlModifier);
    else if (way == 1)
        QTest::keyClick(box.get(), Qt::Key_Insert, Qt::ShiftModifier);
    else
        paste();
    QCOMPARE(text(), QString("keep all this"));
    // And a paste of text still goes in.
    QGuiApplication::clipboard()->setText("every");
    paste();
    QCOMPARE(text(), QString("keep every this"));
}

void Tst_Rich_Text_Box::right_margin_wraps_lines()
{
    RichTextBox box;
    box.resize(1000, 400);
    box.setText(QString("word ").repeated(200));
    box.setRightMargin(4500); // 300 pixels
    QCOMPARE(box.RightMargin(), 4500);
    QCOMPARE(box.lineWrapMode(), QTextEdit::FixedPixelWidth);
    box.document()->documentLayout()->documentSize();
    const QTextLayout *layout = box.document()->begin().layout();
    QVERIFY(layout->lineCount() > 1);
    QVERIFY(layout->lineAt(0).naturalTextWidth() <= 300);
    QVERIFY(layout->lineAt(0).naturalTextWidth() >
            300 - QFontMetricsF(box.font()).horizontalAdvance("word "));
    box.setRightMargin(0);
    QCOMPARE(box.lineWrapMode(), QTextEdit::WidgetWidth);
    box.setBackColor(QColor(0xFF, 0xFF, 0xF8));
    QCOMPARE(box.BackColor(), QColor(0xFF, 0xFF, 0xF8));
}

void Tst_Rich_Text_Box::page_layout()
{
    RichTextBox box;
    QString body;
    for (int i = 1; i <= 120; ++i)
        body += QString("\\fs24 Paragraph %1 of the long document, with enough words to wrap "
                        "around the page width at least once or twice.\\par ")
                    .arg(i);
    box.setTextRTF(rtf_of(body));
    const int n = int(box.Text().size());
    const QRectF page(1100, 1100, 9216, 12000);

    // Counting: every pass moves on and the last reaches the end.
    int pages = 0;
    for (int p = 0; p < n; ++pages) {
        const int next = box.formatRange(nullptr, page, p, false);
        QVERIFY(next > p);
        p = next;
    }
    QVERIFY(pages >= 3);
    QCOMPARE(box.formatRange(nullptr, page, n, false), n);

    // Page 2 begins where page 1 ended, at the start of a line.
    const int second = box.formatRange(nullptr, page, 0, false);
    const QString text = box.Text();
    QVERIFY(second > 0 && second < n);
    QVERIFY(text[second - 1].isSpace() || text.mid(second - 2, 2) == "\r\n");

    // A page drawn onto a twips-scaled surface carries ink inside the page rectangle only.
    QImage canvas(680, 880, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.scale(canvas.width() / 11520.0, canvas.height() / 14900.0);
    QCOMPARE(box.formatRange(&painter, page, second, true),
             box.formatRange(nullptr, page, second, false));
    painter.end();
    canvas.save(Test_Env::renderings_dir() + "/rich_text_page2.png");
    int ink_inside = 0, ink_outside = 0;
    const QRect inside(int(1100 * 680 / 11520.0), int(1100 * 880 / 14900.0),
                       int(9216 * 680 / 11520.0) + 2, int(12000 * 880 / 14900.0) + 2);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != qRgb(255, 255, 255))
                ++(inside.contains(x, y) ? ink_inside : ink_outside);
    QVERIFY(ink_inside > 1000);
    QCOMPARE(ink_outside, 0);

    RichTextBox empty;
    QCOMPARE(empty.formatRange(nullptr, page, 0, false), 0);
}

void Tst_Rich_Text_Box::events()
{
    QWidget window;
    auto *box = new RichTextBox(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 300);
    QSignalSpy sel(box, &RichTextBox::SelChange);
    QSignalSpy got(box, &RichTextBox::GotFocus);
    QSignalSpy lost(box, &RichTextBox::LostFocus);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTRY_COMPARE(got.size(), 1);
    box->setText("hello world");
    sel.clear();
    select(*box, 2, 3);
    QVERIFY(sel.size() >= 1);
    box->setSelStart(4);
    const qsizetype before = sel.size();
    box->setSelStart(4);
    QCOMPARE(sel.size(), before); // nothing moved
    QTest::keyClick(box, Qt::Key_Right);
    QCOMPARE(sel.size(), before + 1);
    other->setFocus();
    QTRY_COMPARE(lost.size(), 1);
}

// A rich memo with a picture passes whole through TextRTF and back.
void Tst_Rich_Text_Box::large_document_round_trip()
{
    QImage image(200, 150, QImage::Format_RGB32);
    QRandomGenerator noise(5);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            image.setPixel(x, y, noise.generate() | 0xFF000000u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QString body = "{\\pict\\pngblip\\picwgoal4500\\pichgoal3000 " +
                   QString::fromLatin1(png.toHex()) + "}\\par ";
    for (int i = 0; i < 500; ++i)
        body += QString("\\b Line %1\\b0  caf\\'e9 \\i text\\i0\\par ").arg(i);
    RichTextBox box;
    box.setTextRTF(rtf_of(body));
    const QString rtf = box.TextRTF();
    QVERIFY(rtf.size() > 100000);
    RichTextBox again;
    again.setTextRTF(rtf);
    QCOMPARE(again.Text(), box.Text());
    QCOMPARE(again.TextRTF(), rtf);
}

TAVRO_TEST_MAIN(Tst_Rich_Text_Box)
#include "tst_rich_text_box.moc"
