#pragma once

#include "collections/five_pictures.h"

// The ceramics collection: kind "E", "Cer.zel", five pictures a record. The
// reference is kept in Fields(40); Fields(0) holds the "Dated" mark that the
// details form edits.
class Ceramic : public Five_Picture_Form {
    Q_OBJECT

public:
    explicit Ceramic(const Kind_Definition &kind, QWidget *parent = nullptr);
};
