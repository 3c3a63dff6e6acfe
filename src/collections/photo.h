#pragma once

#include "collections/collection_form_base.h"

class RichTextBox;

// The photo album: kind "P", "Photos.zel", one picture a record, sorted on
// the subject and the category. Its own: the story RText1, a rich text kept
// in Fields(5) on its own back colour (Memo_Color), the picture's size under
// the view, and F12, which hands the story to the rich-text editor. It has no
// "Det&ails".
class Photo : public Collection_Form_Base {
    Q_OBJECT

public:
    explicit Photo(const Kind_Definition &kind, QWidget *parent = nullptr);

    RichTextBox *RText1() const { return story_; }
    ZelLabel *UCD() const { return ucd_; }
    bool Key_Down(int key_code, int shift) override;

protected:
    void Show_Kind_Fields(const Item_Rec &rec) override;
    void Show_Pictures(const Item_Rec &rec) override;
    void Store_Kind_Fields(Item_Rec &rec) override;
    void Clear_Kind_Fields() override;
    void Load_Kind() override;
    void Text1_GotFocus(int index) override;
    void Pick_List_Reloaded(ZelCombo *list) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void story_to_editor();
    // What is typed into a new story: the label font, bold, centred.
    void apply_typing_format();

    RichTextBox *story_ = nullptr;
    ZelLabel *ucd_ = nullptr;
    // The story was changed on screen since the record was shown. Only then is
    // it stored: the box drops what it cannot show, so writing back an
    // untouched story would lose that.
    bool story_edited_ = false;
    bool showing_story_ = false;
    // The rich text of a new record's empty story.
    QString new_story_;
};
