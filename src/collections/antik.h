#pragma once

#include "collections/five_pictures.h"

// The antiques collection: kind "A", "Antik.zel", five pictures a record,
// the reference in Fields(0) and the caption, its sort key, in Fields(10).
class Antik : public Five_Picture_Form {
    Q_OBJECT

public:
    explicit Antik(const Kind_Definition &kind, QWidget *parent = nullptr);
};
