#pragma once

#include "collections/five_pictures.h"

// The art collection: kind "R", "Art.zel", five pictures a record, the title
// in Fields(7) and the reference in Fields(0).
class Art : public Five_Picture_Form {
    Q_OBJECT

public:
    explicit Art(const Kind_Definition &kind, QWidget *parent = nullptr);

    // The "Accounts" listing of the report selection G_Sel(0..G_Sel_Last) in
    // G_Table, shown in the preview.
    void get_set_antik();
};
