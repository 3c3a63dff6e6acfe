/*
 * Hands the kind definition and parent to Five_Picture_Form and adds nothing.
 */
#include "collections/antik.h"

Antik::Antik(const Kind_Definition &kind, QWidget *parent) : Five_Picture_Form(kind, parent)
{
}
