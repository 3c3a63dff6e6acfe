// Reading and writing large rich-text documents: a memo of about 1 MB with
// mixed formatting, and one with a large embedded picture.
#include "platform/rich_text_box.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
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

} // namespace

TAVRO_WIDGET_BENCH_MAIN()
