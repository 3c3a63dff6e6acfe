/*
 * Brings a form's window forward and turns picture names into full paths, next to zoom and toggle
 * accessors that keep no state here.
 */
#include "shell/collection_form.h"

#include "store/state/shell_state.h"

#include <QString>
#include <QWidget>

QString Collection_Form::Zoom_Picture(int zoom)
{
    (void)zoom;
    return {};
}

void Collection_Form::Set_Zoom_Picture(int zoom, const QString &path)
{
    (void)zoom;
    (void)path;
}

void Collection_Form::Show_Form()
{
    QWidget *w = Widget();
    if (!w)
        return;
    w->show();
    // Showing an already visible window leaves it where it is in the stack, hence the raise and
    // activation.
    w->raise();
    w->activateWindow();
}

int Collection_Form::Toggle_Value(int k)
{
    (void)k;
    return 0;
}

void Collection_Form::Set_Toggle_Value(int k, int value)
{
    (void)k;
    (void)value;
}

void Collection_Form::Get_Pic(const QString &front, const QString &back)
{
    // No separator is added after G_Pic_Dir, so it must end in one: "/p/" and "x" give "/p/x/".
    const QString folder = G_Pic_Dir + Kind_Code() + QLatin1Char('/');
    // A blank name yields an empty path, not the bare folder.
    Set_Zoom_Picture(1, front.trimmed().isEmpty() ? QString() : folder + front);
    Set_Zoom_Picture(2, back.trimmed().isEmpty() ? QString() : folder + back);
}
