#pragma once

#include "collections/collection_form_base.h"

// The map collection: kind "M", "Map.zel", one picture a record, sorted on
// the caption (Fields(10)). Its own: the "&View Map" button, which hands the
// record's picture to the map viewer, and a capital first letter in every box
// the user leaves, and the two map assembly items of "Import/Export".
class Map : public Collection_Form_Base {
    Q_OBJECT

public:
    explicit Map(const Kind_Definition &kind, QWidget *parent = nullptr);

    ZelButton *MBX3() const { return mbx3_; }
    // "&View Map", acting on the press.
    void MBX3_MouseDown();
    void set_schema() override;
    // "Import/Export": scanning map pieces into the map picture folder, and
    // the map assembly that finds them there.
    void Scan_For_Assembly();
    void Assemble_Map();
    bool Key_Down(int key_code, int shift) override;

protected:
    void Show_Pictures(const Item_Rec &rec) override;
    void Clear_Kind_Fields() override;
    void Load_Kind() override;
    void Text1_LostFocus(int index) override;

private:
    ZelButton *mbx3_ = nullptr;
};
