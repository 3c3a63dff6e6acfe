#pragma once

#include <span>

class QWidget;

// A text box of a full-screen form that keeps a height of its own instead of
// the one-line height: Text1(text1), designed twips.
struct Box_Height {
    int text1;
    int twips;
};

inline constexpr int k_no_emblem = -1;

// What a form adds to, or leaves out of, the common dressing. Each form passes
// its own row; the defaults dress a collection form and most other forms and
// dialogs. Forms still to come set theirs as noted:
//   report preview "Prev", map menu "MAPM": .emblem = k_no_emblem
//   appointments "APP": .appointment_pictures = true
//   details "Comm": .rich_text_borders = false
//   details "Comm2": .box_borders = false, .rich_text_borders = false
//   editor "Editor": .rich_text_borders = false
//   paper "Paper": .picture_box_borders = true
//   map viewer "MapView": .emblem = k_no_emblem, .shape_borders_in_status = true
//   free-form collection "MY": .disabled_boxes_bordered = false, .low_text_borders = true
struct Schema_Options {
    // Full-screen forms, after the scheme background.
    // A picture of the dialog store drawn over the whole form (the help
    // viewer's 25); 0 for none.
    int backdrop = 0;
    // The emblem hanging from the top edge at this opacity; k_no_emblem for
    // none.
    int emblem = 0;
    // The main menu: "Image2" boxes show the scheme's separator and "ImageF"
    // boxes its frame; the buttons wear the scheme's own faces at their
    // designed height, caption to the right.
    bool menu_faces = false;
    // The appointments form: "ImageF" boxes show the fixed frame, "Front"
    // boxes the scheme's front from the form's image list "Fronts", "Status"
    // boxes the status bar; its controls keep the look they have.
    bool appointment_pictures = false;

    // A dialog whose toggles are chosen at Value 1: they show the marked face
    // then and the empty one otherwise, as set-up shows a choice (the other
    // dialogs' toggles are chosen at 0 and wear the faces the other way).
    bool chosen_at_one = false;

    // Input borders round text boxes, drop-down lists and lists.
    bool box_borders = true;
    // ... round disabled text boxes and drop-down lists too.
    bool disabled_boxes_bordered = true;
    // ... a text box's border set lower, for boxes designed without a margin.
    bool low_text_borders = false;
    // Input borders round rich-text boxes.
    bool rich_text_borders = true;
    // Input borders round picture boxes.
    bool picture_box_borders = false;
    // A borderless shape's input border drawn into the status bar "Status"(0)
    // it lies on, instead of onto the form.
    bool shape_borders_in_status = false;

    // Full-screen text boxes take the one-line height, except these boxes...
    std::span<const Box_Height> box_heights = {};
    // ... and, when set, every box that is not a Text1, which keeps its
    // designed height.
    bool fit_text1_only = false;
};

// Dresses a form in the current look: a dialog gets its frame, background and
// emblem (Draw_Frame) and its buttons in the dialog skin; a full-screen form
// is moved to the top-left corner, sized to the screen, painted with the
// scheme background and given the extras its options ask for; then every
// control takes the scheme's fonts, colours, skins, pictures and input
// borders by its kind. A step that finds nothing to work on is skipped.
void Apply_Schema(QWidget *frm, bool is_dialog, const Schema_Options &options = {});

// The dressing of a dialog at load, after Scale_Form: the rounded window
// (radius 35 unless the form says otherwise), the window shadow, the scheme.
void Dress_Dialog(QWidget *frm, int radius = 35, const Schema_Options &options = {});
