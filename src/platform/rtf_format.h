#pragma once

#include <QTextFormat>
#include <QUrl>

#include <QImage>

class QTextDocument;

// What the RTF reader, the writer and the rich-text box agree on about how RTF
// formatting lives inside a QTextDocument.
namespace rtf {

// Lengths in RTF are twips; QTextDocument lays out in pixels of the 96-DPI
// screen, 15 twips to a pixel. Pixels are kept as doubles, so a length read and
// written again comes back to the same twips.
constexpr double k_twips_per_px = 15.0;

inline double twipsToPx(int twips)
{
    return twips / k_twips_per_px;
}
int pxToTwips(double px);

// A bulleted paragraph shows its bullet left of the text, so its text starts at
// the left indent; the first-line indent it had in the file is kept here and
// written back.
constexpr int k_first_indent_prop = QTextFormat::UserProperty + 0x5201;
// The bullet indent of a bulleted paragraph, in twips.
constexpr int k_bullet_indent_prop = QTextFormat::UserProperty + 0x5202;

// Pictures: the image name of a QTextImageFormat is a URL of this scheme,
// under which the document holds the picture decoded, for the layout and
// every paint. The PNG or JPEG bytes it was read from are stored beside it
// under a URL of their own (a document keeps one resource per URL, whatever
// its type), so that the writer puts back the very bytes that were read.
inline constexpr char k_picture_scheme[] = "rtfpict";
QUrl newPictureUrl();

// Puts a picture's PNG or JPEG bytes into doc under a new URL, answered:
// the bytes for the writer, and the picture decoded here, once, as the
// ImageResource the layout, the cursor and every paint use. Given the
// encoded bytes, Qt would decode the whole picture again at each of those,
// which for a photograph takes seconds every cursor blink. A picture that
// cannot be decoded stands as a blank of its size. A caller that has
// decoded the bytes already gives the picture (decoded).
QUrl addPicture(QTextDocument *doc, const QByteArray &bytes, QImage decoded = QImage());
// The PNG or JPEG bytes of the picture named picture in doc; empty when doc
// holds none under that name.
QByteArray pictureBytes(const QTextDocument *doc, const QUrl &picture);

// Largest values the reader accepts, so hostile input cannot ask for absurd
// layouts.
constexpr int k_max_twips = 31680;      // 22 inches
constexpr int k_max_half_points = 3276; // 1638 points
constexpr int k_max_tabs = 32;
constexpr int k_max_depth = 400;

} // namespace rtf
