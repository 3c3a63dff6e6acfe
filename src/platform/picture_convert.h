#pragma once

#include <QString>

// Stands in for the image conversion control: reads a picture file (JPEG,
// GIF, BMP, recognised by its content) and writes it as a JPEG file. The JPEG
// is written to a temporary file beside the target and put in its place only
// when complete, so a failed conversion leaves any old file as it was.
class PictureConverter {
public:
    void setSourceFile(const QString &path) { source_ = path; }
    QString sourceFile() const { return source_; }
    // False, with errorString, when the source cannot be read or the JPEG
    // cannot be written.
    bool writeJpeg(const QString &target);
    // The same for a picture already in memory (the source file is not read).
    bool writeJpeg(const QImage &image, const QString &target);
    QString errorString() const { return error_; }

private:
    QString source_;
    QString error_;
};
