#pragma once

#include <QDialog>
#include <QTimer>
#include <array>

class QLineEdit;
class QLabel;
class ZELSlider;
class ZelButton;
class ZelLabel;
struct Cddb_Disc;

// The track list of the music disc on show in the video form (its Fields(7)
// keys the tracks in the track file): a striped grid, the selected track in
// five boxes, and the CD buttons (play a track, play the disc with the
// selection following it, the volume control, and Index, which builds the
// list from the disc in the drive).
class Music : public QDialog {
    Q_OBJECT

public:
    explicit Music(QWidget *owner = nullptr);

    void Form_Load();
    void set_schema();
    void Header();
    void Draw_Me_2();
    void Get_Record(int n);
    void Save_Record(int n);

    // The user's actions, as the buttons, arrows and keys run them.
    void Grid_Press();
    void Grid_Release(double y_twips);
    void Previous_Track();
    void Next_Track();
    void Delete_Track();
    void Exit();
    void Play();
    void Play_Cd_Press();
    void Volume();
    void Index();
    // The tracks the CD database found become the list.
    void Fill_From_Database(const QString &disc, const Cddb_Disc &found);
    // One tick of the timer that follows the disc while it plays.
    void Follow_Disc();

    int Cur_Track() const { return cur_track_; }
    int Row_Height() const { return row_height_; }
    int Rows_Shown() const { return rows_shown_; }
    bool Went_Online() const { return went_online_; }
    QLineEdit *Text1(int i) const { return text1_[size_t(i)]; }
    ZELSlider *Slider1() const { return slider1_; }
    QWidget *Picture1() const { return picture1_; }
    ZelButton *Button(const QString &name) const;
    QLabel *Image4() const { return image4_; }
    QLabel *Image5() const { return image5_; }
    QTimer *Timer1() { return &timer1_; }

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    // The message of a failed save of the list, with why it failed.
    static QString tracks_not_saved(const QString &why);
    // Exit's save: false when it failed and the user went back to the list.
    bool save_for_exit();
    bool form_key(int key_code, int shift);
    void outline(bool on);
    void select(int track);
    bool holds(int n) const;
    void finish_new_list();
    // The arrow's face: "AL"/"AR" up, "BL"/"BR" pressed.
    void arrow_face(QLabel *arrow, bool pressed);
    // The online lookup; true when it made the new list.
    bool look_up(const QString &disc);
    QString disc_name() const;

    QWidget *picture1_ = nullptr;
    ZELSlider *slider1_ = nullptr;
    std::array<ZelLabel *, 5> heads_{};
    std::array<QLineEdit *, 5> text1_{};
    std::array<ZelLabel *, 5> labels_{};
    ZelButton *volume_ = nullptr, *play_ = nullptr, *play_cd_ = nullptr, *delete_ = nullptr,
              *index_ = nullptr, *exit_ = nullptr;
    QLabel *image4_ = nullptr, *image5_ = nullptr;
    QTimer timer1_;
    int cur_track_ = 1;
    int row_height_ = 240;
    int rows_shown_ = 1;
    bool went_online_ = false;
    bool unloading_ = false;
    bool exiting_ = false; // Exit has saved (or the user chose to close without)
    QString disc_id_;
    QString user_email_;
};

// Shows the track list of G_Records(G_Cur_Rec) modally over owner.
void Show_Music(QWidget *owner);
