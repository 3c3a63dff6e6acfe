/*
 * Hands the kind definition and parent to Five_Picture_Form and adds nothing.
 */
#include "collections/ceramic.h"

Ceramic::Ceramic(const Kind_Definition &kind, QWidget *parent) : Five_Picture_Form(kind, parent)
{
}
