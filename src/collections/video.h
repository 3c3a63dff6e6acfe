#pragma once

#include "collections/five_pictures.h"
#include "shell/collection_form.h"

#include <QImage>
#include <array>

class ImageBox;
class Media_Player;
class RichTextBox;
class ZelLabel;
class ZELToggle;

// The video collection: kind "V", "Videos.zel", five pictures a record, for
// tapes, DVDs, music discs, MP3 collections and other media. Besides the
// pattern it shows the media type (Numbers(2)) with its picture, the colour
// and shortlist toggles, a star rating, a rich-text memo, and plays the
// record's media file through the media player.
class Video : public Five_Picture_Form, public Video_Listing_Form {
    Q_OBJECT

public:
    // The extra record buttons of the video row.
    enum Video_Button { Btn_Play_Media = 9, Btn_Music = 10, Btn_Details = 11, Btn_Accounts = 12 };
    static constexpr int k_media_types = 5; // Video, DVD, Music, Other, MP3

    explicit Video(const Kind_Definition &kind, QWidget *parent = nullptr);
    ~Video() override;

    bool Key_Down(int key_code, int shift) override;

    void DMBX1_MouseUp(int index) override;
    void Open_Pick_List(const Pick_List_Row &row) override;
    void set_schema() override;
    void Dress_Again() override;

    // The "MCI" entries of the settings store: the driver of a device type,
    // "None" when the key is missing; and writing one.
    static QString GetDefaultDevice(const QString &type_device);
    static void SetDefaultDevice(const QString &type_device, const QString &driver);

    // True once the playback has ended or failed, or a stop was asked.
    bool Get_Finish() const;

    // The small controls (clicks as the user makes them).
    void Image7_MouseUp(); // next media type
    void Rating_Down();    // Image4
    void Rating_Up();      // Image5
    void ZELToggle2_Click();
    void Shortlist_Click(); // ZELToggle1(5)

    int Rating_Level() const { return rating_level_; }
    QString Play_Path() const { return play_path_; }
    QString Play_Device() const { return play_device_; }
    QString Play_Ext() const { return play_ext_; }
    bool Play_Stop() const { return play_stop_; }
    Media_Player &Player() const { return *player_; }

    RichTextBox *RText1() const { return rtext1_; }
    ZelLabel *MyType() const { return my_type_; }
    ZelLabel *Colour_Caption() const { return colour_caption_; }       // Usercontrol12(0)
    ZelLabel *Shortlist_Caption() const { return shortlist_caption_; } // Usercontrol11(22)
    ZELToggle *ZELToggle2() const { return toggle2_; }
    ZELToggle *Shortlist_Toggle() const { return shortlist_; } // ZELToggle1(5)
    ImageBox *Image7() const { return image7_; }
    ZelLabel *Label1() const { return label1_; }
    // Picture number type + 1 of the form's image list IL.
    static QImage IL(int number);

    // The listings of the "Reports" menu (video_reports.cpp). The short
    // listing of G_Sort_Recs in the media chosen, shown in the preview.
    void get_set_videos() override;
    // The media chosen into G_Sel for the short review or the catalogue
    // (G_Report_Kind "Review" or "CAT"), then that report; record 0 after.
    void Video_Sel();
    // Asks the music listing's order and sorts G_Table by it; the typed
    // answer's number.
    double Music_Sort();
    // The menu items, after the menu has stored the screen: the short
    // listing in one of the six orders (menu order), the music details, the
    // watch list, the comprehensive listing, the short review, the catalogue.
    void Short_Listing(int order);
    void Music_Details();
    void Watch_List();
    void Comprehensive_Listing();
    void Short_Review();
    void Print_Catalog();
    // The music listing's two sort keys, kept from one listing to the next.
    int Music_Key1() const { return music_key1_; }
    int Music_Key2() const { return music_key2_; }

    // "Add/Delete Media" and the two film look-ups (video_reports.cpp).
    void Add_Delete_Media();
    void Check_This_Movie();
    void Check_Another_Movie();
    // The start box Text1(3) changed; user_edit: typed or pasted.
    void Text1_Change(int index, bool user_edit);

protected:
    void Show_Kind_Fields(const Item_Rec &rec) override;
    bool Check_Screen() override;
    void Store_Kind_Fields(Item_Rec &rec) override;
    void Clear_Kind_Fields() override;
    void Load_Kind() override;
    void Text1_LostFocus(int index) override;
    void Text1_GotFocus(int index) override;
    bool Record_Button_Available(int index) const override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void present_media_type(int type, const Item_Rec &rec);
    void show_rating();
    void show_shortlist_caption(int type);
    void dress_own_controls();
    void check_drivers();
    void end_playback();
    void comments_to_editor();
    void play_media();
    void play_dvd();
    void find_video();
    void new_video();
    void details();
    void accounts();
    void music();
    void media_hint(int button);
    Item_Rec *record_on_show() const;
    int shown_type() const;

    RichTextBox *rtext1_ = nullptr;
    ZelLabel *my_type_ = nullptr;
    ZelLabel *colour_caption_ = nullptr;
    ZelLabel *shortlist_caption_ = nullptr;
    ZelLabel *label1_ = nullptr;
    ZELToggle *toggle2_ = nullptr;
    ZELToggle *shortlist_ = nullptr;
    ImageBox *image7_ = nullptr;
    ImageBox *image4_ = nullptr;
    ImageBox *image5_ = nullptr;
    Media_Player *player_ = nullptr;

    int rating_level_ = 0;
    // The memo colour on show, as the record holds it; the box's colour is
    // stored only when it was changed.
    qint32 shown_memo_color_ = 0;
    QString play_path_;
    QString play_device_;
    QString play_ext_;
    bool play_stop_ = false;
    int music_key1_ = 0;
    int music_key2_ = 0;
    QString start_before_; // the start box's text before its last change
};
