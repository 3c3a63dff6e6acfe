#pragma once

#include <QImage>
#include <QString>

// Pictures come from files through one loader, so that the memory a single
// picture may take is decided in one place. Qt refuses images above 256 MB by
// default; a scanned map at 600 dpi easily needs several times that.
constexpr qint64 k_default_picture_memory = qint64(2048) * 1024 * 1024;

// The largest picture, in bytes of 32-bit pixels, that the loader accepts and
// that the picture controls allocate for a drawing surface. Setting it also
// sets Qt's image reader limit.
qint64 pictureMemoryLimit();
void setPictureMemoryLimit(qint64 bytes);
// Whether a w by h surface of 32-bit pixels fits the limit.
bool pictureFitsMemory(qint64 width, qint64 height);

enum class PictureLoadResult { Loaded, Unreadable, TooLarge };

// Loads a bitmap, GIF, JPEG or PNG file. A file that is missing, unreadable,
// not a regular file (a folder, a pipe) or not a picture gives a null image;
// *result tells why when asked.
QImage loadPicture(const QString &path, PictureLoadResult *result = nullptr);
