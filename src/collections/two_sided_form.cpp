#include "collections/two_sided_form.h"

#include "controls/zel_zoom.h"
#include "store/state/shell_state.h"
#include "store/date_text.h"
#include "store/kind_slots.h"
#include "platform/values.h"

#include <QDate>

std::optional<qint16> Scaled_16(int twips, double factor)
{
    const qint64 v = Round_Even(twips * factor);
    if (v < -32768 || v > 32767)
        return std::nullopt;
    return qint16(v);
}

Two_Sided_Form::Two_Sided_Form(const Kind_Definition &kind, int date_box, int first_box,
                               QWidget *parent)
    : Collection_Form_Base(kind, parent), date_box_(date_box), first_box_(first_box)
{
    // The boxes of these forms are designed with 12-point text.
    for (const Field_Spec &f : Kind().fields)
        if (f.control != Field_Control::Combo)
            if (QWidget *box = Text1(f.index)) {
                QFont font = box->font();
                font.setPointSizeF(12);
                box->setFont(font);
            }
}

void Two_Sided_Form::Tidy_Date_Box()
{
    const QString typed = Text1_Text(date_box_);
    const QString tidy = Format_Date_Text(typed);
    if (tidy != typed)
        Set_Text1_Text(date_box_, tidy);
}

void Two_Sided_Form::Show_Kind_Fields(const Item_Rec &rec)
{
    // Stored as text: a date in whatever form an older file holds is shown in
    // the fixed form, anything else (a year, "circa 1850") as it stands.
    Set_Text1_Text(date_box_, Format_Date_Text(rec.Fields[Two_Sided_Field::Date]));
}

void Two_Sided_Form::Show_Pictures(const Item_Rec &rec)
{
    Get_Pic(rec.Main_Pic(), rec.Back_Pic());
}

void Two_Sided_Form::Prefetch_Pictures(const Item_Rec &rec)
{
    for (int n = 1; n <= 2; ++n) {
        const QString &name = n == 1 ? rec.Main_Pic() : rec.Back_Pic();
        if (!Empty_Name(name))
            My_Zoom(n)->Prefetch(Picture_Path(name));
    }
}

bool Two_Sided_Form::Check_Screen()
{
    Tidy_Date_Box();
    return true;
}

void Two_Sided_Form::Store_Kind_Fields(Item_Rec &rec)
{
    rec.Fields[Two_Sided_Field::Date] = Text1_Text(date_box_);
}

void Two_Sided_Form::Clear_Kind_Fields()
{
    Set_Text1_Text(date_box_, QString::number(QDate::currentDate().year()));
    Get_Pic(QString(), QString());
    Text1(first_box_)->setFocus(Qt::OtherFocusReason);
}

void Two_Sided_Form::Text1_LostFocus(int index)
{
    // Whichever box is left, the date is shown tidied at once.
    (void)index;
    Tidy_Date_Box();
}

// ---- one run of Get_Pic

Two_Sided_Form::Picture_Run::Picture_Run(Two_Sided_Form &form, int fallback_twips)
    : form_(form), fallback_(fallback_twips)
{
    was_enabled_ = form_.updatesEnabled();
    form_.setUpdatesEnabled(false);
    locked_ = true;
    view(1)->hide();
    view(2)->hide();
}

Two_Sided_Form::Picture_Run::~Picture_Run()
{
    release();
}

ZELZoom *Two_Sided_Form::Picture_Run::view(int n) const
{
    return form_.My_Zoom(n);
}

void Two_Sided_Form::Picture_Run::release()
{
    if (!locked_)
        return;
    locked_ = false;
    form_.setUpdatesEnabled(was_enabled_);
}

void Two_Sided_Form::Picture_Run::failed()
{
    // Usually the picture on show could not be read again while its box was
    // resized: that side shows the empty picture in a small box instead.
    for (int n = 1; n <= 2; ++n) {
        if (!guards_[n - 1])
            continue;
        ZELZoom *v = view(n);
        v->Set_Picture(QString());
        if (const auto x = Scaled_16(fallback_, G_Scale_X))
            v->Set_Start_SizeX(*x);
        if (const auto y = Scaled_16(fallback_, G_Scale_Y))
            v->Set_Start_SizeY(*y);
    }
    release();
}

void Two_Sided_Form::Picture_Run::center_x(int n, int twips)
{
    if (const auto x = Scaled_16(twips, G_Scale_X))
        view(n)->Set_CenterX(*x);
    else
        failed();
}

void Two_Sided_Form::Picture_Run::limits(int n, int height_twips, int width_twips)
{
    if (const auto h = Scaled_16(height_twips, G_Scale_X))
        view(n)->Set_MaxHeight(*h);
    else
        failed();
    if (const auto w = Scaled_16(width_twips, G_Scale_Y))
        view(n)->Set_MaxWidth(*w);
    else
        failed();
}

void Two_Sided_Form::Picture_Run::start_size(int n, int x_twips, int y_twips)
{
    const auto x = Scaled_16(x_twips, G_Scale_X);
    if (!x || !view(n)->Set_Start_SizeX(*x))
        failed();
    const auto y = Scaled_16(y_twips, G_Scale_Y);
    if (!y || !view(n)->Set_Start_SizeY(*y))
        failed();
}

void Two_Sided_Form::Picture_Run::picture(int n, const QString &name)
{
    // A file that is missing or unreadable shows the view's placeholder.
    view(n)->Set_Picture(name.isEmpty() ? QString() : form_.Picture_Path(name));
}

void Two_Sided_Form::Picture_Run::finish(bool both)
{
    view(1)->show();
    if (both)
        view(2)->show();
    release();
}
