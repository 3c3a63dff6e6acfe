// Feeds arbitrary bytes to the RTF reader. Besides not crashing, what the
// reader makes of any input must write out and read back to the same RTF.
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QStringLiteral("{\\rtf1 ") + rtf::fromFileBytes(QByteArrayView(data, qsizetype(size)));
    rtf::plainText(text);
    QTextDocument doc;
    rtf::readDocument(&doc, text);
    const QByteArray once = rtf::writeDocument(&doc);
    QTextDocument again;
    rtf::readDocument(&again, QString::fromLatin1(once));
    const QByteArray twice = rtf::writeDocument(&again);
    if (once != twice) {
        std::fprintf(stderr, "round trip differs:\n%s\n---\n%s\n", once.constData(),
                     twice.constData());
        std::abort();
    }
    return 0;
}
