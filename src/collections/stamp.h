#pragma once

#include "collections/collection_form_base.h"

class ShapeBox;
class ZELToggle;

// The stamp collection: kind "S", "Stamps.zel", one picture a record. Its own
// rules: the Issue Date is kept as a date, a bare year meaning the first of
// January, an empty one staying empty (only a new record starts with today);
// the Value holds at most 15 characters; the hinge toggle keeps Kind_Flag1.
class Stamp : public Collection_Form_Base {
    Q_OBJECT

public:
    explicit Stamp(const Kind_Definition &kind, QWidget *parent = nullptr);

    ZELToggle *ZELToggle1() const { return hinge_; }
    ZelLabel *Usercontrol11(int index) const { return index == 20 ? hinge_label_ : nullptr; }

    // Every way a picture reaches the view (the record, Add Picture, a scan,
    // a refresh) shows it at the one size.
    void Set_Zoom_Picture(int zoom, const QString &path) override;

protected:
    void Show_Kind_Fields(const Item_Rec &rec) override;
    void Show_Pictures(const Item_Rec &rec) override;
    void Prefetch_Pictures(const Item_Rec &rec) override;
    bool Check_Screen() override;
    void Store_Kind_Fields(Item_Rec &rec) override;
    void Clear_Kind_Fields() override;
    void Load_Kind() override;
    void Text1_LostFocus(int index) override;

private:
    void show_picture(const QString &path);
    void show_no_picture();
    void refuse_issue_date();

    ZELToggle *hinge_ = nullptr;
    ZelLabel *hinge_label_ = nullptr;
    ShapeBox *hinge_frame_ = nullptr;
    // The Issue Date as the record on show put it in the box (today for a
    // new record): what a refused date gives way to, and what is kept as it
    // stands when the user has not changed it.
    QString issue_shown_;
};
