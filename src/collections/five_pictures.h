#pragma once

#include "collections/collection_form_base.h"
#include "collections/picture_import.h"
#include "collections/record_pics.h"
#include "collections/record_pics_scan.h"

#include <QObject>
#include <QString>
#include <array>

class QWidget;
class ZELToggle;
class ZELZoom;

// The forms whose records carry five pictures (carnival glass, antiques, art,
// ceramics, books, the free-form collection) show them one at a time in
// My_Zoom1, chosen with the toggles ZELToggle1(0..4), and share one
// "Pictures" menu and the two picture imports of "Import/Export". What
// differs between those forms is this row.
struct Five_Picture_Spec {
    // With no toggle down, "Scan" either puts toggle 1 down and scans into the
    // main picture or asks the user to choose a toggle first.
    enum class Scan_Without_Choice { Main_Picture, Ask };
    // "Refresh Edited Picture" either reloads the chosen slot only (nothing
    // when none is chosen), or stores the screen and reloads the chosen slot
    // (an empty view when none is).
    enum class Refresh_Rule { Chosen_Only, Store_First };

    int large_size;            // start size of a picture on show, twips (8000, books 8500)
    bool hide_while_switching; // the view is hidden while the toggle switches it
    bool report_switch_errors; // a failing step of the switch is reported
    Scan_Without_Choice scan_without_choice;
    Refresh_Rule refresh_rule;
    bool wide_guard_on_print; // the print guard goes through Show_MsgL
    const char *import_kind;  // the kind the import sets in G_Kind first, nullptr for none

    // Menu entry names that differ between the forms.
    const char *add_item;     // "frontA"
    const char *refresh_item; // "mnu_refresh_Pic"
    const char *import_item;  // "nmu_ImportDir"

    // "Pictures :" (ZelLabel1 index, left, top), then the toggles and their
    // number labels "1" to "5", designed twips.
    int caption_label, caption_left, caption_top;
    std::array<int, 5> toggle_left, toggle_top;
    std::array<int, 5> number_label; // ZelLabel1 index, -1 for an unnamed label
    std::array<int, 5> number_left, number_top;
    // The start height of a picture on show when it differs from its width
    // (videos: 8000 by 7500); 0 for a square box.
    int large_height = 0;
    // A picture name shorter than this, blanks trimmed, counts as none
    // (videos take no name of three characters or fewer).
    int shortest_name = 1;
    // The record's main picture, shown with the record, is measured as
    // stored, blanks and all; the selectors measure names trimmed.
    bool main_name_as_stored = false;
    // The other menu entry names, where a form names them its own way
    // (nullptr: the form has no such entry).
    const char *scan_item = "sc";
    const char *delete_item = "Del_pic";
    const char *edit_item = "mnu_Edit_Pic";
    const char *wallpaper_item = "mnu_Wall";
    // Whether a deleted picture's toggle goes up with it.
    bool toggle_up_after_delete = false;
};

// The "Pictures" menu of a five-picture form; the entries that differ are
// named by its row.
constexpr std::array<Menu_Row, 9> Five_Picture_Menu(const Five_Picture_Spec &spec)
{
    return {{
        {"", "pi", "Pictures"},
        {"pi", "sc", "Scan"},
        {"pi", spec.add_item, "Add Picture"},
        {"pi", "Del_pic", "Delete Picture"},
        {"pi", "mnu_Edit_Pic", "Edit Picture"},
        {"pi", spec.refresh_item, "Refresh Edited Picture"},
        {"pi", "mnu_Wall", "Set as Wallpaper"},
        {"pi", "mnu_Slideshow", "Slideshow"},
        {"pi", "mnu_PicPrint", "Print Picture Only"},
    }};
}

// The selector and the picture menu of one form. The form builds it in its
// constructor (after its field table is built), lets it show the main
// picture from Get_Record and the empty view from Clear_Record, and does the
// rest through the menu items it wires.
class Five_Pictures : public QObject {
    Q_OBJECT

public:
    // The Fields slot behind toggle 0 to 4 (Item_Field::Five_Pics).
    static int Slot_Field(int toggle);

    Five_Pictures(Collection_Form_Base &form, const Five_Picture_Spec &spec);

    ZELToggle *Toggle(int index) const;
    ZELZoom *View() const { return view_; }

    // The first toggle, in index order, that is down; -1 for none. A toggle
    // put down by the Space key counts the same as one clicked.
    int Chosen() const;

    // What showing a record does to the selector: every toggle up, then the
    // main picture (toggle 1 down) or the empty view at the small size.
    void Show_Record(const Item_Rec &rec);
    // Decodes the record's main picture ahead (see ZELZoom::Prefetch).
    void Prefetch_Record(const Item_Rec &rec) const;
    // The empty view at the small size, for a new record; toggles untouched.
    void Show_Empty();

    // The toggle's Click: that toggle alone down, its picture on show.
    void Toggle_Click(int index);

    // The menu items, as the user chooses them.
    void Scan();
    void Add_Picture();
    void Delete_Picture();
    void Edit_Picture();
    void Refresh_Picture();
    void Set_As_Wallpaper();
    void Slideshow();
    void Print_Picture();
    void Import_Directory();
    void Import_From_Camera();

    // Enables the items whose work exists and connects them; the others stay
    // disabled.
    void Wire_Menu();

private:
    QString slot_text(int toggle) const;
    QString picture_path(const QString &name) const;
    bool fit(int twips); // both start sizes; false when the view failed
    bool fit_large();
    bool no_picture(const QString &name) const;
    bool no_main_picture(const QString &name) const;
    void show_empty_size();
    void guard();
    bool store_screen();

    Collection_Form_Base &form_;
    const Five_Picture_Spec &spec_;
    ZELZoom *view_ = nullptr;
    std::array<ZELToggle *, 5> toggles_{};
};

// A collection form with five pictures a record: the selector shows the main
// picture with every record and the empty view for a new one; the text boxes
// take a capital first letter when the user leaves them.
class Five_Picture_Form : public Collection_Form_Base {
    Q_OBJECT

public:
    // The kind's definition names its five-picture row and its tab order.
    explicit Five_Picture_Form(const Kind_Definition &kind, QWidget *parent = nullptr);

    Five_Pictures &Pictures() const { return *pictures_; }
    ZELToggle *ZELToggle1(int index) const { return pictures_->Toggle(index); }
    // ZELToggle1(k).Value, as the record picture routines read and set it.
    int Toggle_Value(int k) override;
    void Set_Toggle_Value(int k, int value) override;

protected:
    void Show_Pictures(const Item_Rec &rec) override;
    void Prefetch_Pictures(const Item_Rec &rec) override;
    void Clear_Kind_Fields() override;
    void Text1_LostFocus(int index) override;

private:
    // Tab order, by control names ("Text1(1)", "Combo4", "ZELToggle1(3)").
    void set_tab_order(std::span<const char *const> names);

    Five_Pictures *pictures_ = nullptr;
};
