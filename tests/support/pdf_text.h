#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Runs a print (the shared report printer writes its PDF to pdf_path, no
// printer being installed in the tests) and reads the file back with
// pdftotext: the text of each page, in order. Empty when nothing was written
// or pdftotext is missing (poppler-utils).
QStringList Print_And_Read_Back(const QString &pdf_path, const std::function<void()> &print);

// The text of each page of a PDF.
QStringList Pdf_Pages_Text(const QString &pdf_path);

// Why nothing was read back from pdf_path: the print wrote no file, or
// pdftotext (poppler-utils, which the scripts install) is missing or failed.
QString Pdf_Read_Failure(const QString &pdf_path);

// A PDF check fails, never skips, when no page could be read back.
#define VERIFY_PDF_READ(pages, pdf_path)                                                           \
    QVERIFY2(!(pages).isEmpty(), qPrintable(Pdf_Read_Failure(pdf_path)))

#include <QList>
#include <QRectF>

// One word of a PDF page and its box, in points from the page's top left.
struct Pdf_Word {
    QString text;
    QRectF box;
};

// The words of one page (pdftotext -bbox) and the page's size in points.
struct Pdf_Page_Words {
    double width = 0;
    double height = 0;
    QList<Pdf_Word> words;

    // A word's box in percent of the page (the reports' 100 by 100 scale).
    QRectF percent(const Pdf_Word &w) const;
    // The words equal to text, in page order.
    QList<Pdf_Word> find(const QString &text) const;
};

// The words of each page of a PDF with their places; empty when pdftotext is
// missing or the file cannot be read.
QList<Pdf_Page_Words> Pdf_Words(const QString &pdf_path);
