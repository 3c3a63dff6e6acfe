#pragma once

#include "collections/collection_form_base.h"

#include <optional>

// The collection forms whose records carry a front picture (Main_Pic,
// Fields(8)) and a back picture (Back_Pic, Fields(20)): coins and bank notes.
// Both keep one date as text in Fields(11), tidied into "dd-mmm-yyyy" when it
// reads as a date and otherwise kept as typed (a bare year stays a year), and
// lay out their two views from the two picture names in Get_Pic.
class Two_Sided_Form : public Collection_Form_Base {
    Q_OBJECT

public:
    // Shows the pictures named front and back (bare names in the kind's
    // picture folder) in My_Zoom1 and My_Zoom2, laid out by the kind's rule.
    void Get_Pic(const QString &front, const QString &back) override = 0;

    // The date box: its text becomes "dd-mmm-yyyy" when it reads as a date.
    void Tidy_Date_Box();

protected:
    // date_box: the Text1 index of the date; first_box: where the focus goes
    // on a new record.
    Two_Sided_Form(const Kind_Definition &kind, int date_box, int first_box,
                   QWidget *parent = nullptr);

    void Show_Kind_Fields(const Item_Rec &rec) override;
    void Show_Pictures(const Item_Rec &rec) override;
    void Prefetch_Pictures(const Item_Rec &rec) override;
    bool Check_Screen() override;
    void Store_Kind_Fields(Item_Rec &rec) override;
    void Clear_Kind_Fields() override;
    void Text1_LostFocus(int index) override;

    // A name counts as a picture for the one-picture layout when it holds
    // more than 4 characters after trimming, and as none below 4; a name of
    // exactly 4 is loaded but makes no one-picture case.
    static bool Long_Name(const QString &name) { return name.trimmed().size() > 4; }
    static bool Empty_Name(const QString &name) { return name.trimmed().size() < 4; }

    // One run of Get_Pic. While it lasts the views are hidden and the form
    // does not repaint, so the intermediate sizes are never drawn. A step
    // that fails (a product beyond 16 bits, a picture on show that can no
    // longer be read while its box is resized) is skipped; a side whose guard
    // is up then falls back to an empty picture in a small box, and the run
    // goes on with its next step.
    class Picture_Run {
    public:
        Picture_Run(Two_Sided_Form &form, int fallback_twips);
        ~Picture_Run();
        Picture_Run(const Picture_Run &) = delete;
        Picture_Run &operator=(const Picture_Run &) = delete;

        ZELZoom *view(int n) const;
        void guard(int n, bool up) { guards_[n - 1] = up; }
        void center_x(int n, int twips);
        // MaxHeight from the horizontal factor, MaxWidth from the vertical
        // one, as the two-sided forms have always set them.
        void limits(int n, int height_twips, int width_twips);
        void start_size(int n, int x_twips, int y_twips);
        // The path of name in the kind's folder, or "" for the placeholder.
        void picture(int n, const QString &name);
        // Shows My_Zoom1, and My_Zoom2 too when both; releases the lock.
        void finish(bool both);

    private:
        void failed();
        void release();

        Two_Sided_Form &form_;
        int fallback_;
        bool guards_[2] = {false, false};
        bool locked_ = false;
        bool was_enabled_ = true;
    };

private:
    int date_box_;
    int first_box_;
};

// The "Pictures" menu of a two-sided form: the front's entries under avers,
// the back's under "mnu_R"; the coin and currency forms name the back's edit
// entry differently.
constexpr std::array<Menu_Row, 18> Two_Sided_Picture_Menu(const char *avers,
                                                          const char *edit_reverse)
{
    return {{
        {"", "pi", "Pictures"},
        {"pi", avers, "Avers Picture"},
        {avers, "sc", "Scan"},
        {avers, "frontA", "Add Picture"},
        {avers, "Del_pic", "Delete Picture"},
        {avers, "mnu_Edit_Pic", "Edit Picture"},
        {avers, "mnu_refresh_Pic", "Refresh Edited Picture"},
        {avers, "mnu_Wall_A", "Set as Wallpaper"},
        {avers, "mnu_PicPrintA", "Print Picture Only"},
        {"pi", "mnu_R", "Reverse Picture"},
        {"mnu_R", "mnu_SCR", "Scan"},
        {"mnu_R", "mnu_revers", "Add Picture"},
        {"mnu_R", "mnu_delR", "Delete Picture"},
        {"mnu_R", edit_reverse, "Edit Picture"},
        {"mnu_R", "mnu_refreshR", "Refresh Edited Picture"},
        {"mnu_R", "mnu_Wall_R", "Set as Wallpaper"},
        {"mnu_R", "mnu_PicPrintR", "Print Picture Only"},
        {"pi", "mnu_Slideshow", "Slideshow"},
    }};
}

// A designed size times a screen factor, rounded half to even; nothing when
// the product does not fit the 16 bits the views keep their sizes in.
std::optional<qint16> Scaled_16(int twips, double factor);
