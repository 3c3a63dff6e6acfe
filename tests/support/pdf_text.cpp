/*
 * Reads printed PDFs back through the pdftotext command, either as the text of each page or as
 * words with their boxes. Both readers return an empty list on any failure, and Pdf_Read_Failure()
 * can then work out the likely cause from the file and the PATH. Printing is sent to a chosen file
 * through the global G_Stand_Ins, which is set only while the print routine runs.
 */
#include "pdf_text.h"

#include "test_ends.h"

#include "store/state/stand_ins.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QProcess>
#include <QRegularExpression>

QStringList Pdf_Pages_Text(const QString &pdf_path)
{
    QProcess p;
    p.setChildProcessModifier(End_With_Test());
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), pdf_path, QStringLiteral("-")});
    // Also false when pdftotext could not be started at all.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    // "A\fB\f" splits into "A", "B" and an empty piece. Just one piece is dropped below, so a
    // blank last page still counts.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Meant for after an empty result. The checks go from the file to the tool, and the last text is
// what remains.
QString Pdf_Read_Failure(const QString &pdf_path)
{
    const QFileInfo pdf(pdf_path);
    if (!pdf.exists())
        return QStringLiteral("no PDF was written to ") + pdf_path;
    if (pdf.size() == 0)
        return QStringLiteral("the PDF written to %1 is empty").arg(pdf_path);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return QStringLiteral("pdftotext is missing: install poppler-utils (scripts/test.sh does)");
    return QStringLiteral("pdftotext read no page from ") + pdf_path;
}

QStringList Print_And_Read_Back(const QString &pdf_path, const std::function<void()> &print)
{
    // A file left from an earlier print would otherwise pass for this one.
    QFile::remove(pdf_path);
    const QString kept = G_Stand_Ins.print_pdf_file;
    G_Stand_Ins.print_pdf_file = pdf_path;
    print();
    G_Stand_Ins.print_pdf_file = kept;
    if (!QFile::exists(pdf_path))
        return {};
    return Pdf_Pages_Text(pdf_path);
}

QRectF Pdf_Page_Words::percent(const Pdf_Word &w) const
{
    // A page without a size gives an empty rectangle instead of a division by zero.
    if (width <= 0 || height <= 0)
        return {};
    // On a page 600 wide, a word at x = 60 is at 10 percent.
    return QRectF(w.box.x() * 100 / width, w.box.y() * 100 / height, w.box.width() * 100 / width,
                  w.box.height() * 100 / height);
}

QList<Pdf_Word> Pdf_Page_Words::find(const QString &text) const
{
    QList<Pdf_Word> found;
    // Whole words only, and case matters.
    for (const Pdf_Word &w : words)
        if (w.text == text)
            found << w;
    return found;
}

QList<Pdf_Page_Words> Pdf_Words(const QString &pdf_path)
{
    QProcess p;
    p.setChildProcessModifier(End_With_Test());
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf_path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression page_re(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression word_re(QStringLiteral(
        R"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">(.*?)</word>)re"));
    QList<Pdf_Page_Words> pages;
    for (const QString &line : html.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch pm = page_re.match(line);
        // Words follow their page's tag, so each one found later belongs to the last page added.
        if (pm.hasMatch()) {
            pages.append({pm.captured(1).toDouble(), pm.captured(2).toDouble(), {}});
            continue;
        }
        const QRegularExpressionMatch wm = word_re.match(line);
        if (!wm.hasMatch() || pages.isEmpty())
            continue;
        QString text = wm.captured(5);
        // &amp; must come last: "&amp;lt;" stands for the text "&lt;", and replacing it earlier
        // would turn that into "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&#39;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        // The tool gives two corners, while QRectF wants a size: xMin 72 and xMax 100 make a width
        // of 28.
        const double x0 = wm.captured(1).toDouble(), y0 = wm.captured(2).toDouble();
        pages.last().words.append(
            {text, QRectF(x0, y0, wm.captured(3).toDouble() - x0, wm.captured(4).toDouble() - y0)});
    }
    return pages;
}
