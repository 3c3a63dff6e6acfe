#pragma once

#include "collections/collection_kinds.h"
#include "collections/record_button_kinds.h"
#include "store/state/handovers.h"

#include <QString>
#include <span>

class Collection_Form_Base;
struct Five_Picture_Spec;
struct Picture_Menu_Spec;
struct Report_Menu_Spec;

// Everything one collection kind is, in one place. Each kind's file under
// collections/kinds/ defines one and all_kinds.cpp lists it; its record file
// is store/kinds.h's, found by its code.
struct Kind_Definition {
    // The frame, fields, pick lists, menus and dressing of its form.
    Collection_Form_Kind form;
    // The record buttons and the Find columns.
    Record_Button_Kind buttons;
    // Its pictures: the "Pictures" menu of a form with one or two pictures a
    // record, or the selector of a five-picture form; nullptr where unused.
    const Picture_Menu_Spec *picture_menu = nullptr;
    const Five_Picture_Spec *five_pictures = nullptr;
    // The items of its "Reports" menu that the report-menu table drives;
    // nullptr where none is built yet.
    const Report_Menu_Spec *report_menu = nullptr;
    // The main menu's button that opens it.
    Menu_Button menu_button;
    // Makes its form, not yet loaded.
    Collection_Form_Base *(*make)(const Kind_Definition &kind);
};

// Every collection kind whose form is built.
std::span<const Kind_Definition *const> All_Kinds();

// The definition of a kind code ("S", "C", ...); nullptr for a kind whose form
// is not built.
const Kind_Definition *Find_Kind_Definition(const QString &code);
