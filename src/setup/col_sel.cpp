/*
 * Mixes a colour from three sliders and hands it back through G_Answer. The constructor locks the
 * opener, builds the controls, picks a starting colour by G_Col_Mode and sets the sliders; from
 * then on the sliders hold the colour, and draw and OK both read it through Colour. The buttons
 * and their keys share the two MouseUp handlers, which set G_Answer and answered_ before closing.
 * The common way out is done, which empties G_Answer if nothing was answered and gives the opener
 * back.
 */
#include "setup/col_sel.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/input_border.h"
#include "dressing/picture_stores.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/persistent_canvas.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "shell/open_forms.h"
#include "store/state/setup_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QSlider>

namespace {

constexpr quint32 k_back = 0xC0E0FF;          // &HBBGGRR: light orange
constexpr quint32 k_slide_default = 0xE0E0E0; // the slide show's own default
constexpr double k_preview_w = 2388, k_preview_h = 2400;
constexpr double k_preview_left = 3900, k_preview_top = 1992;

// Any mode but 0 gets the plain square. The constructor tests for -1 by itself, as only that mode
// starts from the stored colour.
bool slide_mode()
{
    return G_Col_Mode != 0;
}

} // namespace

quint32 Slide_Back_Start(const QString &text, bool present)
{
    if (!present)
        return k_slide_default;
    const QString digits = text.trimmed();
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    // A sign or an 0x prefix is turned down by hand, so that only bare digits count even where the
    // conversion would accept more.
    if (digits.isEmpty() || !ok || digits.startsWith(QLatin1Char('+')) ||
        digits.startsWith(QLatin1Char('-')) ||
        digits.contains(QLatin1Char('x'), Qt::CaseInsensitive))
        return k_slide_default;
    // Bits above the three colour bytes are dropped: "FFC0E0FF" gives 0xC0E0FF, which is red 255,
    // green 224, blue 192.
    return quint32(value & 0xFFFFFF);
}

ColSel::ColSel(QWidget *opener)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint), lock_(opener)
{
    setObjectName(QStringLiteral("ColSel"));
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    Take_Owner(this, opener);
    resize(Twips_To_Pixels(6852), Twips_To_Pixels(5652));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(9);
    f.setBold(true);
    setFont(f);

    static constexpr double lefts[] = {684, 1680, 2688};
    static const char *names[] = {"Red", "Green", "Blue"};
    static constexpr quint32 colours[] = {0x0000FF, 0x00C800, 0xFF0000};
    for (int i = 0; i < 3; ++i) {
        auto *s = new QSlider(Qt::Vertical, this);
        s->setObjectName(QStringLiteral("Slider1_%1").arg(i));
        s->setRange(0, 255);
        s->setMouseTracking(true);
        Place_Twips(s, lefts[i], 1872, 300, 2604);
        // The preview follows every change, whether by mouse or by keys.
        connect(s, &QSlider::valueChanged, this, [this] { draw(); });
        Slider1[size_t(i)] = s;

        auto *l = new ZelLabel(this);
        l->setObjectName(QStringLiteral("ZelLabel1_%1").arg(i));
        l->Set_AutoSize(false);
        l->Set_Alignment(2);
        QFont lf(QStringLiteral("Arial"));
        lf.setPointSizeF(12);
        lf.setBold(true);
        l->Set_Font(lf);
        l->Set_Caption(QString::fromLatin1(names[i]));
        Place_Twips(l, lefts[i] - 300, 1500, 900, 330);
        ZelLabel1[size_t(i)] = l;
        Q_UNUSED(colours);
    }

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Place_Twips(Picture1, k_preview_left, k_preview_top, k_preview_w, k_preview_h);

    ZelButton1 = new ZelButton(this);
    ZelButton1->setObjectName(QStringLiteral("ZelButton1"));
    ZelButton1->Set_Text(QStringLiteral("&Cancel"));
    Place_Twips(ZelButton1, 1656, 4920, 1596, 300);
    connect(ZelButton1, &ZelButton::MouseUp, this, [this] { ZelButton1_MouseUp(); });
    ZelButton2 = new ZelButton(this);
    ZelButton2->setObjectName(QStringLiteral("ZelButton2"));
    ZelButton2->Set_Text(QStringLiteral("&Ok"));
    Place_Twips(ZelButton2, 3576, 4920, 1596, 300);
    connect(ZelButton2, &ZelButton::MouseUp, this, [this] { ZelButton2_MouseUp(); });

    qApp->installEventFilter(this);

    // Load.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    persistentCanvas::clear(this, Bgr_Colour(k_back));
    Dress_Dialog(this, 35);
    int size = 28;
    Draw_Title(this, size, QStringLiteral("Please Select the Color"),
               Round_Even_Int(600 * G_Scale_Y));
    // Each box type uses two neighbouring pictures, counted from 0: type 1 takes 0 and 1, type 3
    // takes 4 and 5.
    const int k = G_Box_Type;
    // Read after Scale_Form, so that the picture is placed by the preview's final geometry. The
    // pixels are turned back into twips because the margins are given in twips.
    const QRect p = Picture1->geometry();
    Tile_Picture(this, true, Store_G::Box1(2 * k - 2), Store_G::Box1(2 * k - 1),
                 Pixels_To_Twips(p.left()), Pixels_To_Twips(p.top()) + 30 * G_Scale_Y,
                 Pixels_To_Twips(p.width()) - 60 * G_Scale_X,
                 Pixels_To_Twips(p.height()) - 90 * G_Scale_Y);

    quint32 start = G_Alt_Back;
    if (G_Col_Mode == -1) {
        const QString key = QStringLiteral("backCol");
        const bool present = settings::contains(QStringLiteral("init"), key);
        start = Slide_Back_Start(settings::value(QStringLiteral("init"), key), present);
    }
    for (int i = 0; i < 3; ++i) {
        // Signals are held back while the sliders are set one by one, so the preview is not drawn
        // from a half-set mix; the draw after the loop shows the result. A start of 0xC0E0FF sets
        // 255, 224 and 192.
        QSignalBlocker quiet(Slider1[size_t(i)]);
        Slider1[size_t(i)]->setValue(int((start >> (8 * i)) & 0xFF));
        ZelLabel1[size_t(i)]->Set_ForeColor(colours[i]);
        ZelLabel1[size_t(i)]->Set_ShadowType(3);
        ZelLabel1[size_t(i)]->Set_ShadowColor(0);
    }
    draw();
    Reset_Borders(this);
    Default_Pointer();
}

ColSel::~ColSel()
{
    // Taken off the application before the members that the filter reads are destroyed.
    qApp->removeEventFilter(this);
}

quint32 ColSel::Colour() const
{
    // Red sits in the lowest byte: 255, 224 and 192 give 0xC0E0FF, which OK answers as "12640511".
    return quint32(Slider1[0]->value()) | quint32(Slider1[1]->value()) << 8 |
           quint32(Slider1[2]->value()) << 16;
}

void ColSel::draw()
{
    QImage &img = persistentCanvas::imageOf(Picture1);
    const QColor colour = Bgr_Colour(Colour());
    if (slide_mode()) {
        img.fill(colour);
    } else {
        // Coloured bands for the shaded rows of a listing, the window colour
        // between them for the plain rows.
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(font());
        const QFontMetricsF fm(font(), &img);
        const double w = img.width();
        // Each step of 400 twips is a pair of rows, a band 200 high in the colour and then 200
        // left white, so the bands start at 0, 400, 800 and so on.
        for (int y = 0; y <= 2400; y += 400) {
            const double top = double(y) / k_twips_per_pixel;
            p.fillRect(QRectF(0, top, w, 200.0 / k_twips_per_pixel), colour);
            p.setPen(Qt::black);
            p.drawText(QPointF(800.0 / k_twips_per_pixel, top + fm.ascent()),
                       QStringLiteral("Text...."));
            p.drawText(
                QPointF(800.0 / k_twips_per_pixel, top + 200.0 / k_twips_per_pixel + fm.ascent()),
                QStringLiteral("Text"));
        }
    }
    persistentCanvas::changed(Picture1);
}

void ColSel::ZelButton2_MouseUp()
{
    // A second click or key while the dialog closes must not change the answer.
    if (answered_)
        return;
    G_Answer = QString::number(Colour());
    // Marked before accept, because done would otherwise wipe G_Answer.
    answered_ = true;
    accept();
}

void ColSel::ZelButton1_MouseUp()
{
    if (answered_)
        return;
    G_Answer = QString();
    answered_ = true;
    reject();
}

bool ColSel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !Key_For(this, watched) || answered_)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // "+" and "-" typed on a slider move it by one, within 0 to 255.
    for (QSlider *s : Slider1)
        if (watched == s &&
            (key->text() == QLatin1String("+") || key->text() == QLatin1String("-"))) {
            // At 255 a "+" gives 256, which is cut back to 255; at 0 a "-" stays at 0.
            s->setValue(qBound(0, s->value() + (key->text() == QLatin1String("+") ? 1 : -1), 255));
            draw();
            // The key is used up here, so the slider and the form's own keys do not act on it as
            // well.
            return true;
        }
    return Help_Keys::Take_Key(this, key, 16, 10,
                               {
                                   {Qt::Key_O, true, [this] { ZelButton2_MouseUp(); }},
                                   {Qt::Key_C, true, [this] { ZelButton1_MouseUp(); }},
                                   {Qt::Key_Return, false, [this] { ZelButton2_MouseUp(); }},
                                   {Qt::Key_Enter, false, [this] { ZelButton2_MouseUp(); }},
                                   {Qt::Key_Escape, false, [this] { ZelButton1_MouseUp(); }},
                               });
}

void ColSel::done(int result)
{
    // Every way out but OK answers nothing chosen.
    if (!answered_)
        G_Answer = QString();
    answered_ = true;
    // The opener is enabled before the dialog goes away, as a disabled window cannot take the
    // activation back.
    lock_.release();
    QDialog::done(result);
}
