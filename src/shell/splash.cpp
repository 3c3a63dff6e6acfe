/*
 * Builds, dresses and times the start-up window. The constructor makes the labels and hands over
 * to Form_Load, which scales the form, paints artwork and emblem, cuts the window to its ellipse
 * and starts the timer. The ticks arrive once exec runs the event loop; they drive both fades and
 * end the modal loop. The tick handler shares closing_ with reject and closeEvent, which refuse to
 * close the window until it is true.
 */
#include "shell/splash.h"

#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/emblem.h"
#include "dressing/raster_ops.h"
#include "platform/persistent_canvas.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "dressing/res.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "tavro_version.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {


struct Label_Def {
    const char *name;
    int left, top, width, height;
    double font_size; // times G_Scale_Y at load
};

// The constructor picks these by position, so their order must match its make_label calls. Places
// are in twips: at 15 to the pixel, 2160 is 144 pixels.
constexpr Label_Def k_labels[] = {
    {"ZelLabel1", 2160, 876, 3012, 360, 12},
    {"LAB", 2244, 2300, 2628, 312, 8},
    {"ZelLabel2", 2604, 2900, 1848, 780, 8},
};

int px(double twips)
{
    return Twips_To_Pixels(twips);
}

// The parent owns the label and deletes it. The point size set here holds only until Form_Load
// sets one scaled to the screen.
ZelLabel *make_label(QWidget *parent, const Label_Def &d)
{
    auto *label = new ZelLabel(parent);
    label->setObjectName(QLatin1String(d.name));
    label->setGeometry(px(d.left), px(d.top), px(d.width), px(d.height));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(11.4);
    f.setBold(true);
    label->Set_Font(f);
    label->Set_ShadowType(3);
    label->Set_Alignment(2);
    label->Set_ForeColor(0x000000);
    label->Set_ShadowColor(0xFFFFFF);
    return label;
}

// A parchment ground with a gold ring and faint sepia outlines of what a
// collection holds: coins, a perforated stamp, a bank note.
QImage draw_artwork()
{
    const QSize size(px(7224), px(3624));
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The radius is 0.6 of the width, so the side edges, 0.5 away from the centre, lie about 0.83
    // of the way out and the darkest tone is never quite reached.
    QRadialGradient ground(size.width() / 2.0, size.height() / 2.0, size.width() * 0.6);
    ground.setColorAt(0, QColor(255, 250, 232));
    ground.setColorAt(0.6, QColor(240, 222, 180));
    ground.setColorAt(1, QColor(196, 160, 102));
    p.fillRect(img.rect(), ground);

    const QColor sepia(120, 84, 40, 60);
    p.setPen(QPen(sepia, 2));
    p.setBrush(Qt::NoBrush);
    // Coins with a milled rim.
    for (const QPointF c : {QPointF(70, 150), QPointF(112, 180), QPointF(410, 70)}) {
        p.drawEllipse(c, 30, 30);
        p.drawEllipse(c, 24, 24);
        for (int i = 0; i < 36; ++i) {
            // Steps of 10 degrees, so 36 marks go once round the rim; i = 9 stands at 90 degrees.
            const double a = i * M_PI / 18;
            p.drawLine(c + QPointF(27 * std::cos(a), 27 * std::sin(a)),
                       c + QPointF(30 * std::cos(a), 30 * std::sin(a)));
        }
    }
    // A stamp with its perforated edge.
    const QRectF stamp(370, 130, 58, 70);
    p.drawRect(stamp.adjusted(6, 6, -6, -6));
    // The perforations are filled dots; the brush is cleared again after them so that the note and
    // the rings stay outlines.
    p.setBrush(sepia);
    for (double x = stamp.left(); x <= stamp.right(); x += 6) {
        p.drawEllipse(QPointF(x, stamp.top()), 1.5, 1.5);
        p.drawEllipse(QPointF(x, stamp.bottom()), 1.5, 1.5);
    }
    for (double y = stamp.top(); y <= stamp.bottom(); y += 6) {
        p.drawEllipse(QPointF(stamp.left(), y), 1.5, 1.5);
        p.drawEllipse(QPointF(stamp.right(), y), 1.5, 1.5);
    }
    p.setBrush(Qt::NoBrush);
    // A bank note.
    const QRectF note(40, 40, 110, 56);
    p.drawRoundedRect(note, 4, 4);
    p.drawEllipse(note.center() + QPointF(28, 0), 16, 16);
    p.drawRect(note.adjusted(8, 8, -60, -30));

    // The gold ring just inside the window's ellipse.
    const QRectF ring(QPointF(12, 12), QPointF(size.width() - 18, size.height() - 17));
    QLinearGradient gold(ring.topLeft(), ring.bottomRight());
    gold.setColorAt(0, QColor(250, 222, 120));
    gold.setColorAt(0.5, QColor(176, 128, 32));
    gold.setColorAt(1, QColor(250, 222, 120));
    p.setPen(QPen(QBrush(gold), 4));
    p.drawEllipse(ring);
    p.setPen(QPen(QColor(150, 110, 40, 120), 1));
    p.drawEllipse(ring.adjusted(6, 6, -6, -6));
    return img;
}

} // namespace

Splash::Splash(QWidget *owner) : QDialog(owner)
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("Tavro"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(px(7200), px(3624));
    ZelLabel1 = make_label(this, k_labels[0]);
    ZelLabel1->Set_Caption(QStringLiteral("Velomarin Presents :"));
    LAB = make_label(this, k_labels[1]);
    ZelLabel2 = make_label(this, k_labels[2]);
    ZelLabel2->Set_Caption(QStringLiteral("Tavro 5\nCatalogue"));
    Timer1.setInterval(G_Stand_Ins.splash_tick_ms);
    connect(&Timer1, &QTimer::timeout, this, &Splash::Timer1_Timer);
    Form_Load();
}

void Splash::Show_Splash(QWidget *owner)
{
    // A local object: exec returns only after the last tick has called done, and the window is
    // then destroyed before the caller goes on.
    Splash splash(owner);
    splash.exec();
}

QList<int> Splash::Fade_Steps(bool fade_in)
{
    QList<int> steps;
    steps.reserve(511);
    // Counting in halves keeps the loop in whole numbers. The values run 0, 0, 1, 2, 2, 2, 3, 4,
    // since 0.5 goes to 0 and both 1.5 and 2.5 go to 2.
    for (int half = 0; half <= 510; ++half)
        steps.append(Round_Even_Int((fade_in ? half : 510 - half) / 2.0));
    return steps;
}

QRect Splash::Ellipse_Box(int width, int height)
{
    const double tpp = k_twips_per_pixel;
    const int left = Round_Even_Int(75 * G_Scale_X / tpp);
    const int top = Round_Even_Int(75 * G_Scale_Y / tpp);
    // The width goes back to twips before the margin comes off. At 15 twips to the pixel and a
    // factor of 1, a width of 480 gives left 5 and right 470, a box 465 pixels wide.
    const int right = Round_Even_Int((width * tpp - 150 * G_Scale_X) / tpp);
    const int bottom = Round_Even_Int((height * tpp - 150 * G_Scale_Y) / tpp);
    // The right and bottom edges lie outside the ellipse, as the window
    // system's regions have them.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QImage Splash::Artwork()
{
    static const QImage art = draw_artwork();
    return art;
}

void Splash::Form_Load()
{
    // Each step goes on whatever the one before it managed.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    G_Kind = QStringLiteral("SP");
    Apply_Schema(this, true);

    const QImage art = Artwork();
    // This must stay a reference: the artwork is painted into the form's own stored picture, and
    // changed() is called once that is done.
    QImage &canvas = persistentCanvas::imageOf(this);
    Paint_Picture(canvas, rect(), art, art.rect(), Rop::Src_Copy);
    persistentCanvas::changed(this);

    // The emblem stands above "Velomarin Presents :", never across it: it is
    // made as large as the room over the words allows, 80 at the most.
    constexpr int k_gap = 4;
    int top = 100;
    // top is in twips, the label's place in scaled pixels; both become unscaled pixels here. With
    // the label at 58 and a factor of 1, 54 less 6.67 gives 47 after truncation, within the limits
    // of 16 and 80.
    const int room = int((ZelLabel1->y() - k_gap) / G_Scale_Y - top / double(k_twips_per_pixel));
    int w = std::clamp(room, 16, 80), h = w, opacity = 50, left = 0;
    Draw_Shadow(this, top, w, h, opacity, left);

    LAB->Set_FontSize(float(8 * G_Scale_Y));
    ZelLabel1->Set_FontSize(float(12 * G_Scale_Y));
    ZelLabel2->Set_FontSize(float(8 * G_Scale_Y));
    LAB->Set_Caption(QStringLiteral("Version : ") + QLatin1String(k_tavro_version));

    // The mask and the centring use the window's final size, so they must come after Scale_Form.
    setMask(QRegion(Ellipse_Box(width(), height()), QRegion::Ellipse));
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    // Set before the window is first shown, so it does not flash up opaque ahead of the fade.
    set_alpha(0);
    ticks_ = 0;
    Timer1.start();
}

void Splash::set_alpha(int alpha)
{
    alpha_ = alpha;
    setWindowOpacity(alpha / 255.0);
}

// The steps follow one another with no wait and no return to the event loop, so a fade lasts as
// long as its opacity calls take.
void Splash::fade(bool fade_in)
{
    for (int alpha : Fade_Steps(fade_in))
        set_alpha(alpha);
}

void Splash::Timer1_Timer()
{
    if (ticks_ == 0)
        fade(true);
    ++ticks_;
    // The first tick makes ticks_ 1, so nine intervals lie between the start of the fade in and
    // this one.
    if (ticks_ == 10) {
        Timer1.stop();
        fade(false);
        // Must come before done, so that the guards let the closing through.
        closing_ = true;
        done(0);
    }
}

void Splash::reject()
{
    // Only the splash's own timer closes it.
    if (closing_)
        QDialog::reject();
}

// Accepting the key without handing it to QDialog keeps Escape from calling reject and Enter from
// pressing a default button.
void Splash::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

// A close request from the desktop is ignored, which leaves the window open and the timer running.
void Splash::closeEvent(QCloseEvent *event)
{
    if (closing_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}
