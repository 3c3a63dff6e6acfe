#pragma once

#include "collections/five_pictures.h"

// The carnival glass collection: kind "K", "K.zel", five pictures a record.
// Its reference is kept in Fields(26); Fields(0) holds the "Dated" mark that
// the details form edits.
class Carnival : public Five_Picture_Form {
    Q_OBJECT

public:
    explicit Carnival(const Kind_Definition &kind, QWidget *parent = nullptr);

protected:
    void Clear_Kind_Fields() override;
};
