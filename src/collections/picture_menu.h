#pragma once

#include <QObject>

class Collection_Form_Base;

// The "Pictures" menu and the two picture imports of the collection forms
// with one or two pictures a record (stamps, coins, currency), driven by the
// kind: the items of a kind without a row here are left alone. Each handler
// stores the screen where the kind asks for it and hands over to the store's
// picture routines, the wallpaper or the user's drawing program.
class Picture_Menu : public QObject {
    Q_OBJECT
public:
    // Connects and enables the built items of form's menus; made by the form.
    explicit Picture_Menu(Collection_Form_Base *form);

    // What each action does, by the kind's table: side 1 is the front (or the
    // only) picture, 2 the reverse.
    void Scan_Picture(int side);
    void Add_Picture(int side);
    void Delete_Picture(int side);
    void Edit_Picture(int side);
    void Set_As_Wallpaper(int side);
    // slot: what the refresh routine is handed (5, or 1 for a coin's front).
    void Refresh_Picture(int slot);
    void Import_Directory();
    void Import_From_Camera();

private:
    Collection_Form_Base *form_;
};
