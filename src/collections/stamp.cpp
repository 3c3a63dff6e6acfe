#include "collections/stamp.h"

#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "platform/form_controls.h"
#include "store/state/shell_state.h"
#include "platform/twips.h"
#include "store/date_text.h"
#include "store/kind_slots.h"
#include "platform/values.h"

#include <QDate>
#include <QFileInfo>

namespace {

constexpr int k_issue_date = 4; // Text1(4)
constexpr int k_value = 2;      // Text1(2)
constexpr int k_reference = 0;  // Text1(0)
constexpr int k_value_limit = 15;

QString today()
{
    return Date_Text(QDate::currentDate());
}

qint16 twips_x(int twips)
{
    return qint16(Round_Even_Int(twips * G_Scale_X));
}

qint16 twips_y(int twips)
{
    return qint16(Round_Even_Int(twips * G_Scale_Y));
}

const QString k_hinged = QStringLiteral("Hinged");
const QString k_not_hinged = QStringLiteral("Not Hinged");

} // namespace

Stamp::Stamp(const Kind_Definition &kind, QWidget *parent) : Collection_Form_Base(kind, parent)
{
    Add_Label(QStringLiteral("ZelLabel1"), 7, QStringLiteral("Picture"), 192, 3588);
    Add_Zoom(1, 3000, 5700, 2600, 2600);

    hinge_frame_ = new ShapeBox(Client());
    hinge_frame_->setObjectName(QStringLiteral("Shape1"));
    Place(hinge_frame_, 8556, 12456, 1776, 780);
    hinge_ = new ZELToggle(Client());
    hinge_->setObjectName(QStringLiteral("ZELToggle1"));
    hinge_->Set_Stretch(true);
    Place(hinge_, 9216, 12468, 420, 420);
    hinge_label_ = Add_Label(QStringLiteral("Usercontrol11"), 20, k_not_hinged, 8580, 12900);
    hinge_label_->Set_AutoSize(false);
    hinge_label_->resize(Twips_To_Pixels(1632), Twips_To_Pixels(420));
    hinge_label_->Set_Alignment(2);
    // The label turns at once; the record's flag follows when the screen is
    // next stored.
    connect(hinge_, &ZELToggle::Click, this,
            [this] { hinge_label_->Set_Caption(hinge_->Value() == 1 ? k_hinged : k_not_hinged); });
}

void Stamp::Load_Kind()
{
    // The hinge caption reads the same in every colour scheme.
    hinge_label_->Set_ForeColor(0);
    hinge_label_->Set_ShadowType(0);
    hinge_->Set_Up_picture(QPixmap::fromImage(Store_Start::IL3(1)));
    hinge_->Set_Down_Picture(QPixmap::fromImage(Store_Start::IL3(2)));
}

void Stamp::Show_Kind_Fields(const Item_Rec &rec)
{
    if (rec.Flags[Stamp_Flag::Hinged] == -1) {
        hinge_->Set_Value(1);
        hinge_label_->Set_Caption(k_hinged);
    } else {
        hinge_label_->Set_Caption(k_not_hinged);
        hinge_->Set_Value(0);
    }
    // A bare year (or anything as short) is shown as it is stored; an empty
    // date stays empty.
    const QString &issued = rec.Fields[Stamp_Field::Issue_Date];
    issue_shown_ = issued.trimmed().size() > 4 ? Format_Date_Text(issued) : issued;
    Set_Text1_Text(k_issue_date, issue_shown_);
}

void Stamp::show_no_picture()
{
    ZELZoom *view = My_Zoom(1);
    const bool sized = view->Set_Start_SizeX(twips_x(3000)) & view->Set_Start_SizeY(twips_y(3000));
    view->Set_Picture(QString());
    if (!sized) {
        // The picture on show could not be read again: a smaller empty box.
        view->Set_Start_SizeX(twips_x(2300));
        view->Set_Start_SizeY(twips_y(2300));
    }
}

void Stamp::show_picture(const QString &path)
{
    ZELZoom *view = My_Zoom(1);
    view->Set_Start_SizeX(twips_x(6000));
    view->Set_Start_SizeY(twips_y(6000));
    view->Set_Picture(path);
}

void Stamp::Show_Pictures(const Item_Rec &rec)
{
    const QString &name = rec.Main_Pic();
    if (name.size() > 4)
        show_picture(Picture_Path(name));
    else
        show_no_picture();
}

void Stamp::Set_Zoom_Picture(int zoom, const QString &path)
{
    if (zoom != 1) {
        Collection_Form_Base::Set_Zoom_Picture(zoom, path);
        return;
    }
    // The record's rule: a name of more than 4 characters is a picture.
    if (QFileInfo(path).fileName().size() > 4)
        show_picture(path);
    else
        show_no_picture();
}

void Stamp::Prefetch_Pictures(const Item_Rec &rec)
{
    const QString &name = rec.Main_Pic();
    if (name.size() > 4)
        My_Zoom(1)->Prefetch(Picture_Path(name));
}

void Stamp::refuse_issue_date()
{
    // The box shows the record's own date again, so that the next store
    // keeps it instead of losing it; it is put back before the message so
    // that leaving the box for the message does not judge it again.
    Set_Text1_Text(k_issue_date, issue_shown_);
    Show_Msg(this, QStringLiteral("Please enter a Valid Date"), 0, 1);
    Text1(k_issue_date)->setFocus(Qt::OtherFocusReason);
}

bool Stamp::Check_Screen()
{
    const QString date = Text1_Text(k_issue_date);
    const int length = int(date.trimmed().size());
    QDate read;
    // An empty date stays empty: only a new record starts with today
    // (Clear_Kind_Fields), so showing and storing a record changes nothing.
    if (length == 4) {
        Set_Text1_Text(k_issue_date, Format_Date_Text(QStringLiteral("01-01-") + date));
    } else if (length > 4) {
        if (Read_Date_Text(date, &read)) {
            Set_Text1_Text(k_issue_date, Date_Text(read));
        } else if (date != issue_shown_) {
            refuse_issue_date();
            return false;
        }
        // The record's own text, no date and not typed: kept as it stands.
    }

    const QString value = Text1_Text(k_value).trimmed();
    if (value.size() > k_value_limit) {
        Set_Text1_Text(k_value, value.left(k_value_limit));
        Show_Msg(this, QStringLiteral("The Denomination has been shortened to 15 Characters"), 0,
                 1);
        Text1(k_value)->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void Stamp::Store_Kind_Fields(Item_Rec &rec)
{
    if (hinge_->Value() == 0) {
        rec.Flags[Stamp_Flag::Hinged] = 0;
        hinge_label_->Set_Caption(k_not_hinged);
    } else {
        rec.Flags[Stamp_Flag::Hinged] = -1;
        hinge_label_->Set_Caption(k_hinged);
    }
    // Kept in one fixed form whatever the machine's date settings; an empty
    // box is an empty date, and any other text that is no date leaves the
    // stored one as it was.
    const QString typed = Text1_Text(k_issue_date);
    QDate issued;
    if (typed.trimmed().isEmpty())
        rec.Fields[Stamp_Field::Issue_Date] = typed;
    else if (Read_Date_Text(typed, &issued))
        rec.Fields[Stamp_Field::Issue_Date] = Date_Text(issued);
}

void Stamp::Clear_Kind_Fields()
{
    issue_shown_ = today();
    Set_Text1_Text(k_issue_date, issue_shown_);
    ZELZoom *view = My_Zoom(1);
    view->Set_Picture(QString());
    view->Set_Start_SizeX(twips_x(3000));
    view->Set_Start_SizeY(twips_y(3000));
    hinge_->Set_Value(0);
    Text1(k_reference)->setFocus(Qt::OtherFocusReason);
}

void Stamp::Text1_LostFocus(int index)
{
    if (index != k_issue_date)
        return;
    const QString date = Text1_Text(k_issue_date);
    const int length = int(date.trimmed().size());
    QDate read;
    if (length == 0)
        return;
    if (length <= 4)
        Set_Text1_Text(k_issue_date, Format_Date_Text(QStringLiteral("01-01-") + date));
    else if (Read_Date_Text(date, &read))
        Set_Text1_Text(k_issue_date, Date_Text(read));
    else if (date != issue_shown_)
        refuse_issue_date();
}
