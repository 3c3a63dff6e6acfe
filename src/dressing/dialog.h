#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

class QLabel;
class QTimer;
class ZelButton;
class ZelLabel;

// The system's one message and question box, raised through Show_Msg. The
// caller sets D_Msg, D_Typ and D_Icon, then Form_Load lays the box out; the
// pressed button comes back in G_Answer: "1" Yes, "2" Cancel, "3" No, "4" OK,
// "0" when it closed without one. Layouts:
//   1 OK; 2 Cancel, OK; 3 Yes, No; 4 Cancel, Yes, No (all modal);
//   5 no buttons, closes itself after five seconds (modal);
//   6 no buttons; 7 Yes, No; 8 no buttons and a progress track (modeless).
// Sizes and places are twips of the 1280 by 960 design.
class Dialog : public QDialog {
    Q_OBJECT

public:
    explicit Dialog(QWidget *owner = nullptr);
    ~Dialog() override;

    // Read by Form_Load only.
    QString D_Msg;
    int D_Icon = 0; // 0 stop, 1 exclamation, 2 question, 3 OK; 4 and above none
    int D_Typ = 1;  // the layout, 1 to 8

    // The controls as designed.
    std::array<QLabel *, 4> Image1{};
    ZelLabel *ZelLabel1 = nullptr;
    QWidget *Picture1 = nullptr;       // the progress track
    QLabel *Image2 = nullptr;          // the bar inside it, three tracks wide
    std::array<ZelButton *, 4> MBX1{}; // OK, Cancel, Yes, No
    QTimer *Timer1 = nullptr;

    // Lays the box out from D_Msg, D_Typ and D_Icon and resets G_Answer.
    void Form_Load();

    // The bar's left edge inside the track, in twips. A caller that drives the
    // bar itself shows fraction f done with
    // Set_Image2_Left(f * Picture1_Width() - Image2_Width()).
    double Image2_Left() const { return image2_left_; }
    void Set_Image2_Left(double twips);
    double Picture1_Width() const { return track_.width(); }
    double Image2_Width() const { return bar_width_; }
    // Shows the track with fraction f (0 to 1) of the work done.
    void Show_Progress(double fraction);

    // One tick of Timer1.
    void Timer1_Timer();
    // A click of MBX1(index).
    void MBX1_MouseUp(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool handle_key(QKeyEvent *event);
    void answer_and_close(const QString &answer);
    void dress_dialog();
    // Makes the box taller when its message needs more lines than the
    // label's designed height shows.
    void grow_to_message();
    void lay_out_track();
    void place_buttons();

    QRectF track_;           // Picture1 in twips
    double image2_left_ = 0; // twips inside the track
    double bar_width_ = 0;   // twips
    double bar_height_ = 0;  // twips
    double step_ = 0;        // twips per progress tick
    int ticks_ = 0;
};

// The box while it is up modelessly (layouts 6 to 8), for callers that
// rewrite its text or drive its bar; nullptr when none is up.
Dialog *Dialog_Form();
// Closes and releases the modeless box, if one is up.
void Unload_Dialog();
// Made the modeless box by Show_Msg.
void Set_Modeless_Dialog(Dialog *box);

// Puts the mouse pointer back to the normal arrow, whatever wait pointer a
// caller left up.
void Default_Pointer();
