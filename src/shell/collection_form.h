#pragma once

#include "controls/form_keys.h"

class QString;
class QWidget;

// What the shared routines reach on the collection form on show. Each of the
// twelve collection forms implements it next to its QWidget base; a routine
// receives it as an argument, and a control finds it as its window through
// dynamic_cast<Collection_Form *>(widget->window()).
class Collection_Form : public Form_Key_Receiver {
public:
    // The record buttons DMBX1 by index.
    enum Record_Button {
        Btn_First = 0,
        Btn_Previous = 1,
        Btn_New = 2,
        Btn_Save_All = 3,
        Btn_Delete = 4,
        Btn_Next = 5,
        Btn_Last = 6,
        Btn_Find = 7,
        Btn_Quit = 8,
    };

    virtual ~Collection_Form() = default;

    // Shows record index of G_Records. A record that is not live shows
    // "Deleted", and DMBX1(4) then reads "Un &Delete" (else "&Delete").
    virtual void Get_Record(int index) = 0;
    // Stores the screen into record index of G_Records, with the form's own
    // field checks. False when a check refused the screen: the form has shown
    // its message and put the focus on the field, nothing of the record
    // changed, and the caller stops (no move, no save, no quit) so that nothing
    // typed is lost. An index outside G_Records stores nothing and is no
    // refusal.
    virtual bool Save_Record(int index) = 0;
    // The form itself: the owner of the routines' questions and messages.
    virtual QWidget *Widget() = 0;
    // The code of the collection the form holds ("S", "C", ...): the shared
    // routines take the record file and the picture folder from it, never
    // from G_Kind, which other windows set as they open.
    virtual QString Kind_Code() const = 0;
    // The framed pictures My_Zoom1 (zoom 1) and My_Zoom2 (zoom 2, the back
    // picture of coins and bank notes): the path on show, "" for none. Every
    // form with framed pictures overrides both; the record picture routines
    // reach the pictures only through them.
    virtual QString Zoom_Picture(int zoom);
    // Shows the picture file at path in that framed picture ("" empties it).
    virtual void Set_Zoom_Picture(int zoom, const QString &path);
    // Makes the form visible and brings it to the front, after a modal
    // picture dialog.
    virtual void Show_Form();
    // The picture toggles ZELToggle1(0..4) of the five-picture forms: Value
    // (1 selected, 0 not) of element k. Forms without them keep the defaults.
    virtual int Toggle_Value(int k);
    virtual void Set_Toggle_Value(int k, int value);
    // Shows the front and back picture files (bare names in the kind's
    // picture folder) of the coin and bank-note forms in My_Zoom1 and
    // My_Zoom2.
    virtual void Get_Pic(const QString &front, const QString &back);
    // DMBX1(index).Disabled.
    virtual void Set_Record_Button_Disabled(int index, bool disabled) = 0;
    // A form without its own handling of the keys its controls hand on
    // ignores them.
    void Form_KeyDown(int key_code, int shift) override
    {
        (void)key_code;
        (void)shift;
    }
};

// The video form also builds its short listing from G_Sort_Recs, which the
// video orderings of the store fill.
class Video_Listing_Form : public virtual Collection_Form {
public:
    // Builds the short listing from G_Sort_Recs(0..G_Rec_Last) in that order,
    // after asking which media to list, and shows it in the report preview.
    virtual void get_set_videos() = 0;
};
