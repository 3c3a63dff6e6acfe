#pragma once

#include "controls/zel_control.h"
#include "platform/picture_loader.h"

#include <QImage>
#include <QString>
#include <QWidget>

// The framed picture of a record. The host gives a picture file; the control
// fits the picture into its start box, centres itself, picture and frame, on a
// point of the host, paints a frame copied from a frame picture around it and
// lets the user step the picture larger or smaller with the mouse. Sizes and
// positions of the public values are twips of the host form.
class ZELZoom : public Zel_Control {
    Q_OBJECT

public:
    explicit ZELZoom(QWidget *host = nullptr);

    void draw();
    void FrameDraw(qint16 band, qint16 slice);
    void ResizeMe();

    qint16 CenterX() const { return center_x_; }
    void Set_CenterX(qint16 value);
    qint16 CenterY() const { return center_y_; }
    void Set_CenterY(qint16 value);
    qint16 MaxWidth() const { return max_width_; }
    void Set_MaxWidth(qint16 value);
    qint16 MaxHeight() const { return max_height_; }
    void Set_MaxHeight(qint16 value);
    bool Zoom_Enabled() const { return zoom_enabled_; }
    void Set_Zoom_Enabled(bool value);
    QString Picture() const { return picture_; }
    void Set_Picture(const QString &path);
    float FrameWidth() const { return frame_width_; }
    void Set_FrameWidth(float value);
    qint16 TargetFrameWidth() const { return target_frame_width_; }
    void Set_TargetFrameWidth(qint16 value);
    qint16 INC() const { return inc_; }
    void Set_INC(qint16 value);
    QImage PicFrame() const { return frame_; }
    void Set_PicFrame(const QImage &picture);
    float Orig_Width() const;
    float Orig_Height() const;
    quint32 TrannsparentColor() const { return transparent_color_; }
    void Set_TrannsparentColor(quint32 colour);
    QImage MaskPicture() const { return mask_picture_; }
    void Set_MaskPicture(const QImage &picture);
    qint16 BackStyle() const { return back_style_; }
    void Set_BackStyle(qint16 value);
    // The picture at its natural size. Only a reduced copy is kept for the
    // screen, so the whole picture is read again when asked for.
    QImage Piccy() const;
    void Set_Piccy(const QImage &picture);
    qint16 Start_SizeX() const { return start_size_x_; }
    // False when the picture named by Picture could not be loaded again; the
    // value is stored then, but the picture is not fitted anew.
    bool Set_Start_SizeX(qint16 value);
    qint16 Start_SizeY() const { return start_size_y_; }
    bool Set_Start_SizeY(qint16 value);
    qint16 FrameHeight() const { return frame_height_; }
    void Set_FrameHeight(qint16 value);

    // The size, in twips, at which the picture is painted inside the frame.
    float Shown_Width() const { return shown_width_; }
    float Shown_Height() const { return shown_height_; }

    // Decodes the picture at path ahead, off the user-interface thread, at a
    // size this view can show it, so that showing it next is immediate.
    void Prefetch(const QString &path) const;

    // The host's stored design.
    void Read_Properties(const Property_Bag &bag) override;
    void Write_Properties(Property_Bag &bag) const override;
    QString Class_Name() const override { return QStringLiteral("Tavro5.ZELZoom"); }

Q_SIGNALS:
    // The picture needs more memory than a picture may take; it shows the
    // "too large" placeholder. The picture chooser tells the user.
    void Picture_Too_Large();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Step_Result { Done, Failed, Too_Large };

    QWidget *host() const { return parentWidget(); }
    void put_placeholder_for_start_size();
    void put_large_placeholder();
    void show_whole(const QImage &picture);
    void take_aspect_and_size();
    void fit_shown();
    bool read_picture(PictureLoadResult *result);
    void decode_for(QSize target);
    QSize shown_pixels() const;
    QSize box_pixels() const;
    bool refit_after_start_size();
    bool zoom_step(int button);
    Step_Result place();
    Step_Result paint_picture();
    void clear_surface();
    void draw_failed(Step_Result why);
    void apply_pointer();
    void apply_surface_look();

    // Stored values, as a newly placed control starts.
    qint16 center_x_ = 2000;
    qint16 center_y_ = 2000;
    qint16 max_width_ = 5000;
    qint16 max_height_ = 5000;
    qint16 start_size_x_ = 2000;
    qint16 start_size_y_ = 2000;
    qint16 inc_ = 30;
    qint16 target_frame_width_ = 300;
    qint16 frame_height_ = 400;
    float frame_width_ = 400;
    bool zoom_enabled_ = false;
    quint32 transparent_color_ = 0;
    QImage mask_picture_;
    qint16 back_style_ = 1;
    QImage frame_;

    QString picture_;
    QImage pic_;           // the picture on show, decoded at no less than its shown size
    QSize natural_{0, 0};  // its own size in pixels
    bool reduced_ = false; // pic_ is smaller than natural_
    Picture_Stamp stamp_;  // the version of picture_ that pic_ was read from
    float shown_width_ = 0;
    float shown_height_ = 0;
    float pic_aspect_ = 1;
    bool released_ = false;

    QImage surface_; // what is painted on the control, kept between paints
    QImage scaled_;  // the picture at its shown size, so a redraw at the same size does not rescale
    qint64 scaled_from_ = 0;
};
