/*
 * Gives forms without picture views harmless defaults, an empty path and an ignored setter, and
 * brings a form's window to the front.
 */
#include "collections/collection_form.h"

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
    // A form that has no widget is skipped.
    QWidget *w = Widget();
    if (!w)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}
