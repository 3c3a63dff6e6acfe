#pragma once

#include "controls/zel_control.h"

#include <QImage>
#include <QWidget>

class FormScrollBar;

// The scrolling and zooming picture viewer. The picture is kept at its natural
// size in a hidden buffer and drawn, stretched to the zoom percentage, once per
// zoom onto a view inside the main area; two scroll bars move the view within
// that area. Sizes inside the control are pixels.
class SuperPicCtl : public Zel_Control {
    Q_OBJECT

public:
    explicit SuperPicCtl(QWidget *parent = nullptr);
    ~SuperPicCtl() override;

    bool AllowZoomOut() const { return allow_zoom_out_; }
    void Set_AllowZoomOut(bool value);
    bool AllowZoomIn() const { return allow_zoom_in_; }
    void Set_AllowZoomIn(bool value);
    bool AutoRedraw() const { return auto_redraw_; }
    void Set_AutoRedraw(bool value);
    // The view's back colour; writing colours the buffer, the main area and the view.
    quint32 BackColor() const;
    void Set_BackColor(quint32 colour);
    bool Enabled() const { return isEnabled(); }
    void Set_Enabled(bool value);
    bool HasDC() const { return true; }
    // The view's kept drawing; after drawing on it, update hwnd().
    QImage *hDC();
    QWidget *hwnd() const;
    QImage Image() const;
    qint16 MousePointer() const { return mouse_pointer_; }
    void Set_MousePointer(qint16 value);
    bool PanActive() const { return pan_active_; }
    void Set_PanActive(bool value);
    QImage Picture() const { return buffer_; }
    void Set_Picture(const QImage &picture);
    double Zoom() const { return zoom_; }
    void Set_Zoom(double value);
    void Cls();
    void LoadImage(const QString &path);
    void RecallPosition();
    void StorePosition();
    void UnloadImage();
    QImage BackPic() const;
    void Set_BackPic(const QImage &picture);

    // The natural size of the picture on show as the view took it, border included.
    int Natural_Width() const { return natural_width_; }
    int Natural_Height() const { return natural_height_; }

    void Read_Properties(const Property_Bag &bag) override;
    void Write_Properties(Property_Bag &bag) const override;
    QString Class_Name() const override { return QStringLiteral("Tavro5.SuperPicCtl"); }

signals:
    void Click();
    void DblClick();
    void Paint();
    void Resize();
    void Scroll();
    void ZoomChanged(int ZoomPercent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class View;
    class Area;

    void show_buffer();
    void take_natural_size();
    bool apply_zoom();
    void arrange_bars();

    Area *main_ = nullptr; // picMain, with the view and the bars inside its border
    View *view_ = nullptr; // picView
    FormScrollBar *hsc_ = nullptr;
    FormScrollBar *vsc_ = nullptr;
    QImage buffer_; // picBuffer: the picture at natural size
    quint32 buffer_back_ = 0x8000000C;

    double zoom_ = 0;
    int natural_width_ = 0;
    int natural_height_ = 0;
    bool allow_zoom_in_ = false;
    bool allow_zoom_out_ = false;
    bool auto_redraw_ = true;
    bool pan_active_ = false;
    qint16 mouse_pointer_ = 0;
    int saved_hmax_ = 0, saved_hvalue_ = 0, saved_vmax_ = 0, saved_vvalue_ = 0;
};
