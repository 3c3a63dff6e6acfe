#include "pdf_text.h"

#include "store/state/stand_ins.h"

#include <QFile>
#include <QProcess>

QStringList Pdf_Pages_Text(const QString &pdf_path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), pdf_path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList Print_And_Read_Back(const QString &pdf_path, const std::function<void()> &print)
{
    QFile::remove(pdf_path);
    const QString kept = G_Stand_Ins.print_pdf_file;
    G_Stand_Ins.print_pdf_file = pdf_path;
    print();
    G_Stand_Ins.print_pdf_file = kept;
    if (!QFile::exists(pdf_path))
        return {};
    return Pdf_Pages_Text(pdf_path);
}
