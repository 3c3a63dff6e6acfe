#pragma once

#include "shell/reminders.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>
#include <array>

class ImageBox;
class ZelButton;
class ZelLabel;

// One main-menu button as designed: caption, place and icon size in twips,
// its Ctrl letter, the code it puts into G_Kind ("" for Exit, which leaves
// G_Kind alone) and whether its form opens modally.
struct Menu_Button_Def {
    const char *caption;
    int left, top;
    int icon_width, icon_height;
    char ctrl;
    const char *kind;
    bool modal;
};
extern const std::array<Menu_Button_Def, 18> k_menu_defs;

// The main menu and the system's start-up object: a full-screen borderless
// window with eighteen image buttons around the title banners and a clock.
// Every module opens from here and every collection form returns here.
class Start : public QWidget {
    Q_OBJECT

public:
    explicit Start(QWidget *parent = nullptr);
    ~Start() override;

    // The start-up sequence. False when the program must end (a second copy,
    // a refused screen); the exit code is then in *exit_code.
    bool Form_Load(int *exit_code);
    // Reads the settings and folders.
    void Get_StartData();
    // The menu's own part of start-up, before the splash: icon scaling,
    // Scale_Form, the dressing, the three title banners and the clock.
    void Draw_Menu();
    // Enables the buttons whose module has given its opener.
    void Refresh_Buttons();

    // A menu button's click (index 0 to 17).
    void MBX1_MouseUp(int index);
    // The hover mark follows the mouse from button to button.
    void MBX1_MouseMove(int index);
    // The key preview: true when the key was the menu's.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Every second: the clock and the reminder marks.
    void Timer1_Timer(const QDateTime &now);

    // "ddd  dd-mmm-yyyy  hh:mm", English names.
    static QString Clock_Text(const QDateTime &now);

    ZelButton *MBX1(int index) const { return buttons_[size_t(index)]; }
    ZelLabel *UC = nullptr;
    ImageBox *ImageF = nullptr;
    ImageBox *Image2 = nullptr;
    QTimer Timer1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Activate();
    void exit_question();
    void fit_to_screen();
    void place_as_designed();
    void show_introduction();

    std::array<ZelButton *, 18> buttons_{};
    Reminder_Clock reminders_;
};
