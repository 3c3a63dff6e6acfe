#include "dressing/res.h"

#include "platform/settings.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "platform/values.h"

#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QTextEdit>

namespace {

// The system message box, as the screen check uses it (it runs before any of
// the system's own dialogs can be dressed).
void system_message(const QString &text)
{
    QMessageBox::critical(nullptr, QStringLiteral("Tavro"), text);
}

bool is_container(const QWidget *w)
{
    const QVariant marked = w->property("container");
    if (marked.isValid())
        return marked.toBool();
    const char *name = w->metaObject()->className();
    return qstrcmp(name, "QWidget") == 0 || qstrcmp(name, "QFrame") == 0 ||
           qstrcmp(name, "QGroupBox") == 0;
}

// The form's controls in the order they were made, containers before what
// they hold. Other windows (dialogs it owns) are forms of their own.
void collect_controls(const QWidget *parent, QList<QWidget *> &out)
{
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;
        out.append(w);
        if (is_container(w))
            collect_controls(w, out);
    }
}

bool keeps_font_size(const QWidget *w)
{
    if (qobject_cast<const QListView *>(w) || qobject_cast<const QTextEdit *>(w))
        return true;
    const auto *label = qobject_cast<const QLabel *>(w);
    return label && !label->pixmap().isNull();
}

bool placed_by_layout(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(w) >= 0;
}

QRect scaled_rect(const QRect &r)
{
    return QRect(Round_Even_Int(r.x() * G_Scale_X), Round_Even_Int(r.y() * G_Scale_Y),
                 Round_Even_Int(r.width() * G_Scale_X), Round_Even_Int(r.height() * G_Scale_Y));
}

QFont scaled_font(QFont font)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * G_Scale_Y);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, Round_Even_Int(font.pixelSize() * G_Scale_Y)));
    return font;
}

} // namespace

bool Set_Screen_Factors(int width, int height, double dpi_factor)
{
    if (width < k_least_width || height < k_least_height)
        return false;
    G_Screen_Width = width;
    G_Screen_Height = height;
    G_Scale_Mode = 0;
    if (dpi_factor == 1.0 && width == k_design_width && height == k_design_height) {
        G_Scale_X = 1.0;
        G_Scale_Y = 1.0;
    } else {
        // Single precision, as the factors have always been kept.
        const float dpi = float(dpi_factor);
        G_Scale_X = float(width) / float(k_design_width) / dpi;
        G_Scale_Y = float(height) / float(k_design_height) / dpi;
        G_Scale_Mode = 2;
    }
    G_Aspect = float(G_Scale_X) / float(G_Scale_Y);
    return true;
}

bool Get_ScreenInfo()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) // nothing to measure or to show on: keep the design factors
        return true;

    // Device pixels, the size the user knows the display by; with Qt's own
    // scaling the font-size factor carries the device pixel ratio, so the
    // factors come out in the logical pixels the forms are placed in.
    const qreal dpr = screen->devicePixelRatio();
    const QSize size = screen->geometry().size();
    G_Start_Width = Round_Even_Int(size.width() * dpr);
    G_Start_Height = Round_Even_Int(size.height() * dpr);
    G_Dpi_Factor = dpr * screen->logicalDotsPerInchY() / 96.0;

    settings::readBool(QStringLiteral("init"), QStringLiteral("Res"), QStringLiteral("False"),
                       &G_Res_Change);

    if (Set_Screen_Factors(G_Start_Width, G_Start_Height, G_Dpi_Factor))
        return true;
    system_message(QStringLiteral("Cannot run in %1 x %2 resolution\nending program now")
                       .arg(G_Start_Width)
                       .arg(G_Start_Height));
    return false;
}

void Scale_Form(QWidget *form)
{
    if (!form)
        return;
    QList<QWidget *> controls;
    collect_controls(form, controls);
    // Fonts are taken before any is set, so that a container's scaled font
    // does not reach the controls inside it a second time by inheritance.
    QList<QFont> fonts;
    fonts.reserve(controls.size());
    for (const QWidget *w : controls)
        fonts.append(w->font());

    // A dialog nothing has placed yet is placed as it is shown, centred
    // over its owner: only its size scales, so that it is not pinned to the
    // screen's corner.
    const QRect scaled = scaled_rect(form->geometry());
    if (form->isWindow() && form->windowType() == Qt::Dialog && !form->testAttribute(Qt::WA_Moved))
        form->resize(scaled.size());
    else
        form->setGeometry(scaled);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QWidget *w = controls[i];
        w->setFont(keeps_font_size(w) ? fonts[i] : scaled_font(fonts[i]));
        if (!placed_by_layout(w))
            w->setGeometry(scaled_rect(w->geometry()));
    }
}
