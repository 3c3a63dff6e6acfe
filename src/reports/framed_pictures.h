#pragma once

#include "dressing/picture_frame_pieces.h"
#include "platform/picture_cache.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QThreadPool>

class Page_Target;
class Preview;

// Framed pictures on a percent page: the picture fitted into a box (centre
// x, y, size w by h, percent of the page) with its own proportions on
// paper, composed with its frame design on the preview's scratch Picture2 at
// 300 twips a percent times the screen factors (on paper, at the printer's
// own pixels), drawn centred in the box and outlined in black. The scratch
// pictures keep the last picture, frame and composition.

// The fit: start from pw by ph read as percent (pw narrowed by the page's
// W / H) and shrink by 0.98 until both sides are within the box.
QSizeF Fit_Framed(float pw, float ph, float w, float h, double page_w, double page_h);

// The composition of a picture fitted to fw by fh percent, with the frame
// picture's corners inset percent of its width (of its height for square
// corners, design 18) by inset percent of its height. frame_first copies the
// eight frame pieces before the picture.
QImage Compose_Framed(const QImage &picture, const QImage &frame, float inset, bool square_corners,
                      double fw, double fh, double sx, double sy, bool frame_first);

// path is the picture file's full path; only a regular, readable picture
// file is loaded, anything else draws the framed placeholder. A picture
// larger than its place is decoded at the size it is drawn at.
void Print_Picture(Preview &owner, Page_Target &target, const QString &path, double x, double y,
                   double w, double h);
// The same for a picture in memory, framed with the dialog frame design.
void Print_Dialog_Sample(Preview &owner, Page_Target &target, const QImage &picture, double x,
                         double y, double w, double h);

// The picture files a report is about to frame with Print_Picture, in the
// order it draws them, decoded ahead on the machine's cores, each at the very
// size Print_Picture decodes it at on target, into the record pictures'
// cache, where Print_Picture finds it (or waits for the decode still
// running). Only a window of pictures ahead of the one drawn is decoded, so
// memory stays bounded whatever their count; what is drawn is the same as
// without it.
class Framed_Decodes_Ahead {
public:
    struct Place {
        QString path;
        double w = 0, h = 0;
    };
    Framed_Decodes_Ahead(const Page_Target &target, QList<Place> places);
    ~Framed_Decodes_Ahead();
    Framed_Decodes_Ahead(const Framed_Decodes_Ahead &) = delete;
    Framed_Decodes_Ahead &operator=(const Framed_Decodes_Ahead &) = delete;

    // places[index] is drawn next: the decodes up to the window after it
    // start. Call it with the target as it draws (its scale set).
    void Drawing(qsizetype index);

private:
    // The pictures decoded ahead and not yet drawn take at most this.
    static constexpr qint64 k_ahead_bytes = Picture_Cache::k_default_budget / 2;

    const Page_Target &target_;
    QList<Place> places_;
    QList<qint64> bytes_; // of each place started
    qsizetype next_ = 0;  // the first place not yet started
    // Last, so it is destroyed first.
    QThreadPool pool_;
};
