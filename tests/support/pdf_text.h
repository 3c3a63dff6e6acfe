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
