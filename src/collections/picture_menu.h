#pragma once

#include <QObject>
#include <span>

class Collection_Form_Base;

// The "Pictures" menu and the two picture imports of the collection forms
// with one or two pictures a record (stamps, coins, currency, maps, photos),
// driven by the kind's row below. Each handler stores the screen where the
// kind asks for it and hands over to the store's picture routines, the
// wallpaper, the slide show, the photo printing or the user's drawing program.

enum class Pic_Action {
    Scan,
    Add,
    Delete,
    Edit,
    Refresh,
    Wallpaper,
    Import,
    Camera,
    Print,
    Slideshow,
};

struct Pic_Item {
    const char *item; // the menu entry's name
    Pic_Action action;
    int side = 1; // 1 front or the only picture, 2 reverse
    // Refresh: the slot handed over (both sides of a coin or note are shown
    // again whatever it is).
    int refresh_slot = 5;
    // Scan: the slot handed to the scan routine (-1: 1 for the front, 5 for
    // the reverse); Add: the slot handed to the add routine.
    int scan_slot = -1;
    int add_slot = 5;
};

// What the view shows after a picture was deleted; Reset_Stamp_View empties
// the view at the kind's empty start size.
enum class After_Delete { Reset_Stamp_View, Show_Pictures, Get_Record };

struct Picture_Menu_Spec {
    std::span<const Pic_Item> items;
    const char *delete_question;
    bool front_delete_saves; // the coin form's front item deletes without storing
    After_Delete after_delete;
    bool wallpaper_checks_slot; // the stamp form refuses an empty slot itself
    int import_mode;            // 1 pairs reverse pictures with their fronts by name
    // Coins and currency store the screen and refuse an empty side before
    // printing; the stamp form hands its slot over as it is.
    bool print_checks_slot = false;
    // The photo album refuses an empty picture before printing without
    // storing its screen.
    bool print_keeps_screen = false;
    // The view's start size without a picture, designed twips (maps 4000).
    int empty_view_size = 2300;
    // The record is shown again after a picture was added (the photo form's
    // picture size caption follows it).
    bool add_shows_again = false;
    // The pictures are shown again from the record after a picture was added
    // (the map form's "&View Map" follows the picture at once).
    bool add_shows_pictures = false;
    // The map form stores its screen before looking for the picture to edit.
    bool edit_saves = false;
};

class Picture_Menu : public QObject {
    Q_OBJECT
public:
    // Connects and enables the built items of form's menus; made by the form.
    Picture_Menu(Collection_Form_Base *form, const Picture_Menu_Spec &spec);

    // What each action does, by the kind's table: side 1 is the front (or the
    // only) picture, 2 the reverse.
    void Scan_Picture(int side, int slot = -1);
    void Add_Picture(int side, int slot = 5);
    void Delete_Picture(int side);
    void Edit_Picture(int side);
    void Set_As_Wallpaper(int side);
    void Print_Picture(int side);
    void Slideshow();
    // slot: what the refresh routine is handed (5, or 1 for a coin's front).
    void Refresh_Picture(int slot);
    void Import_Directory();
    void Import_From_Camera();

private:
    Collection_Form_Base *form_;
    const Picture_Menu_Spec &spec_;
};
