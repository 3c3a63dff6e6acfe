#pragma once

#include "collections/five_pictures.h"

#include <QImage>

class ImageBox;
class ZelLabel;
class ZELToggle;

// The book collection: kind "B", "Books.zel", five pictures a record, sorted
// on the title Fields(7). Beside the plain fields it shows three marks: the
// kind of cover Fields(18) ("H", "S", "P"; a click cycles it and writes it
// into the record at once), the jacket Kind_Flag1 and the first edition
// Kind_Flag2 (both stored by Save_Record).
class Book : public Five_Picture_Form {
    Q_OBJECT

public:
    explicit Book(const Kind_Definition &kind, QWidget *parent = nullptr);

    // The form's own image list; the marks use pictures 11 to 13 (jacket not
    // held, held in the dark schemes, held in the light ones) and 15 to 17
    // (hardcover, soft cover, paperback).
    static QImage IL(int number);

    // The image-list picture each mark shows now.
    int Cover_Picture() const { return cover_picture_; }
    int Jacket_Picture() const { return jacket_picture_; }
    ImageBox *Image2() const { return image2_; }
    ImageBox *Image6() const { return image6_; }
    ZELToggle *Edition_Toggle() const { return edition_; }
    ZelLabel *UC(int index) const;

    // The clicks of the marks.
    void Image2_Click();
    void Image6_Click();
    void Edition_Click();

    // The two look-ups: the stored ISBN on its look-up page; the title on
    // the clipboard and the library catalogue's search page.
    void Find_ISBN();
    void Search_Catalogue();

    // The inventory listing of the report selection, shown in the preview.
    void get_set_inv();

protected:
    void Show_Kind_Fields(const Item_Rec &rec) override;
    bool Check_Screen() override;
    void Store_Kind_Fields(Item_Rec &rec) override;
    void Clear_Kind_Fields() override;
    void Text1_GotFocus(int index) override;
    void Text1_LostFocus(int index) override;

private:
    void centre_caption(ZelLabel *label, int left, int top, int width, int height);
    void show_cover(int picture);
    void show_jacket(bool held);
    void show_edition_caption();
    bool open_page(const QUrl &url);

    ImageBox *image2_ = nullptr;
    ImageBox *image6_ = nullptr;
    ZELToggle *edition_ = nullptr;
    ZelLabel *uc0_ = nullptr;
    ZelLabel *uc1_ = nullptr;
    ZelLabel *edition_caption_ = nullptr;
    int cover_picture_ = 17;
    int jacket_picture_ = 11;
    bool title_refused_ = false;
};
