#pragma once

#include "store/item_rec.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>
#include <array>

class Form1B;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QSlider;
class ZelButton;
class ZelLabel;

// The slide show: a full-screen form with a menu bar and a status strip,
// over which the slide window Form1B shows the pictures of one collection's
// records with fades, a caption and voice notes. Opened from the main menu
// (G_Kind "MAIN": the user picks the collection, whose records the show
// reads into a copy of its own, so that it never changes the records of an
// open collection form) or from a collection form's "Slideshow"
// (G_Show_Direct set: the records are that form's G_Records, the collection
// fixed). The show's waits run a nested event loop, so keys, menus and the
// strip's buttons act inside a running show and may show records themselves,
// nested in it.
class Form2 : public QWidget {
    Q_OBJECT

public:
    // owner: the collection form that opened the show (nullptr from the main
    // menu); it takes no input until the show quits.
    explicit Form2(QWidget *owner = nullptr);
    ~Form2() override;

    void Form_Load();
    // Keys in the virtual key codes; Shift 2 is Ctrl. A key handled is
    // consumed (set to 0); Esc is not.
    void Form_KeyDown(int &key_code, int shift);
    void Fade_In();
    void Get_Pic();
    void Pic(int ind);
    void Play();
    void Load_Pic();

    void mnu_Stop_Click();
    void MBX1_MouseUp(); // Quit
    void mnu_Start_Click();
    // The twelve collection items, in menu order (0 antiques to 11 videos).
    void Collection_Click(int item);
    void Size_Click(int item); // 0 "Full" to 4 "Tiny"
    void mnu_Sett_Click();
    void mnu_Grey_Click();
    void mnu_Pic_Click();
    void mnu_Marked_Click();
    void Mnu_one_only_Click();
    void mnu_Fade_Click();
    void mnu_Vol_Click();
    void Sound_Click(int item); // a Sound_Item
    // The picture buttons: 0 Image1 first, 1 Image4 previous, 2 Image6
    // record number, 3 Image5 next, 4 Image3 last.
    void Image_MouseUp(int button);
    void Image_MouseMove(int button);
    void Status_MouseMove();
    void SliderA_Change();

    // The state of the show.
    bool Running() const { return running_; }
    int Slide_Rec() const { return slide_rec_; }
    void Set_Slide_Rec(int rec) { slide_rec_ = rec; }
    int Slide_Last() const { return slide_last_; }
    bool Marked_Only() const { return marked_only_; }
    double Fade_Speed() const { return fade_speed_; }
    int Slide_Delay() const { return slide_delay_; }
    QString Back_Col() const { return back_col_; }
    QColor Back_Colour() const { return back_colour_; }
    // What Load_Pic last did with the background picture: stretched, or tiled
    // in cols by rows.
    QSize Back_Tiles() const { return back_tiles_; }
    bool Back_Stretched() const { return back_stretched_; }
    // The (record, field) of each picture shown, in order.
    QList<QPair<int, int>> Shown() const { return shown_; }
    void Clear_Shown() { shown_.clear(); }
    // Whether the form has quit (it is deleted once no wait is on the stack).
    bool Quitting() const { return closing_; }
    // The kind code of the collection on show ("MAIN" before one is chosen).
    QString Kind() const { return kind_; }
    // The records on show: the show's own copy when it was opened from the
    // main menu, else the opening form's G_Records.
    const QList<Item_Rec> &Records() const;
    int Rec_Last() const;

    QAction *Item(const QString &name) const { return items_.value(name); }
    QMenu *MNU_Coll = nullptr;
    QMenu *mnu_C = nullptr;
    QMenuBar *menu_bar = nullptr;
    Form1B *Slide = nullptr;
    QWidget *Status = nullptr;
    ZelLabel *UC = nullptr;
    ZelLabel *ZelLabel2 = nullptr;
    ZelLabel *ZelLabel3 = nullptr;
    QSlider *SliderA = nullptr;
    QWidget *Shape1 = nullptr;
    std::array<QLabel *, 5> Images{}; // Image1, Image4, Image6, Image5, Image3
    ZelButton *MBX1 = nullptr;

signals:
    // A wait should end now (the form quits).
    void wake();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QAction *add_item(QMenu *menu, const char *name, const QString &caption,
                      bool checkable = false);
    void build();
    void lay_out_strip();
    void place_menu_bar();
    void set_face(int button, bool down);
    void check_size(int item);
    void check_back(const char *item);
    void paint_back_picture(const QImage &picture, bool stretch);
    void paint_back_colour(const QColor &colour);
    void group_fade(bool in);
    void set_sound(const std::array<bool, 6> &on);
    bool find_passing();
    void end_empty();
    void wait();
    void finish_close();

    QPointer<QWidget> owner_;
    QString kind_;
    bool own_records_ = false;
    QList<Item_Rec> records_;
    QHash<QString, QAction *> items_;
    std::array<QAction *, 5> size_items_{};
    std::array<QAction *, 6> sound_items_{};

    bool running_ = false;
    int slide_rec_ = 0;
    int slide_last_ = -1;
    bool marked_only_ = false;
    double fade_speed_ = 1;
    int slide_delay_ = 8;
    QString back_col_;
    QColor back_colour_{0xE0, 0xE0, 0xE0};
    QSize back_tiles_;
    bool back_stretched_ = false;
    QList<QPair<int, int>> shown_;
    int depth_ = 0; // Get_Pic calls on the stack
    bool closing_ = false;
};

// Opens the slide show over owner (nullptr from the main menu); G_Kind and
// G_Show_Direct as its callers set them.
void Show_Slide_Show(QWidget *owner);
// The slide show that is open, if any.
Form2 *Open_Slide_Show();
