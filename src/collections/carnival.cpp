/*
 * Puts the cursor in the title box once Five_Picture_Form has cleared the fields for a new record.
 */
#include "collections/carnival.h"

namespace {

constexpr int k_title = 1; // Text1(1)

} // namespace

Carnival::Carnival(const Kind_Definition &kind, QWidget *parent) : Five_Picture_Form(kind, parent)
{
}

void Carnival::Clear_Kind_Fields()
{
    Five_Picture_Form::Clear_Kind_Fields();
    Text1(k_title)->setFocus(Qt::OtherFocusReason);
}
