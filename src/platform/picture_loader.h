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

// What tells one version of a picture file from another: a file edited,
// rescanned or replaced under the same name gets a new stamp. Invalid for a
// path that is no regular file.
struct Picture_Stamp {
    qint64 size = -1;
    qint64 mtime_ns = 0;
    qint64 ctime_ns = 0;
    quint64 inode = 0;
    bool valid() const { return size >= 0; }
    bool operator==(const Picture_Stamp &) const = default;
};
Picture_Stamp pictureStamp(const QString &path);

// The size of the picture as it is shown (turned by its orientation tag),
// read from its header alone. Invalid with *result set when loadPicture
// would fail for it: not a regular file, not a picture, or too large.
QSize pictureSize(const QString &path, PictureLoadResult *result = nullptr);

// Decodes the picture straight at size (in its shown orientation); a JPEG is
// then decoded at a fraction of its resolution, far faster than whole. A size
// at or above the natural one reads the picture whole.
QImage loadPictureAt(const QString &path, QSize size, PictureLoadResult *result = nullptr);

// The smallest size of the natural one's shape that covers at_least in both
// sides, and never above natural.
QSize pictureSizeCovering(QSize natural, QSize at_least);
