#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

class ImageBox;
class ImageList;
class QTableWidget;
class QTimer;
class RichTextBox;
class ZelButton;
class ZelLabel;

// The calendar "Notes and Appointments" (G_Kind "APP"): a month view of 42
// day cells, the chosen day's 48 half-hour rows of appointments and
// reminders, and 25 notes pages under index tabs. Its data are the day table
// and notes pages of store/cal_data.h, written on a reminder entry, on Print
// and whenever the form closes: each file only where what it would hold
// differs from what it holds.
class Cal : public QWidget {
    Q_OBJECT

public:
    explicit Cal(QWidget *owner = nullptr);
    ~Cal() override;

    ImageList *Fronts = nullptr;
    ImageBox *Front = nullptr;
    ImageBox *ImageF = nullptr;
    ZelLabel *UC = nullptr;            // clock
    ZelLabel *Usercontrol12 = nullptr; // date on show
    ImageBox *Image4 = nullptr;        // previous month
    ImageBox *Image5 = nullptr;        // next month
    std::array<ZelLabel *, 7> Weekdays{}; // Usercontrol11, Sunday first
    std::array<ZelLabel *, 42> Usercontrol14{};
    std::array<ImageBox *, 42> Image1{};
    std::array<ZelLabel *, 26> Usercontrol15{}; // 0 to 24 tabs, 25 the hint
    RichTextBox *Text1 = nullptr;
    QTableWidget *Flex = nullptr;
    ImageBox *Status = nullptr;
    ZelButton *MBX4 = nullptr; // "&Print"
    ZelButton *MBX2 = nullptr; // "&Quit"
    QTimer *Timer1 = nullptr;

    int Shown_Year = 0, Shown_Month = 0, Shown_Day = 0;
    int Day_Current = -1;
    int Page_Shown = 25;

    void Form_Load();
    void Enter_Hours();
    void get_day();
    void save_Day();
    // Writes the calendar files that changed; false (after its message)
    // when one could not be written.
    bool Save_Data();
    void FindApps();
    void P_Notes();
    void P_Apps();

    void Day_Click(int cell);
    void Previous_Month();
    void Next_Month();
    // A mouse button went down on grid row (1 to 48); right for a reminder.
    void Flex_Enter(int row, bool right_button);
    void Tab_Click(int tab);
    void Edit_Notes(); // F12
    void Print();
    void Quit();

    // The day as the appointment sheet reads it: rows 1 to 48 of time,
    // appointment and reminder.
    QList<std::array<QString, 3>> Day_Rows() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handle_key(QKeyEvent *event);
    void Show_Month();
    // The day grid's columns shared out over its width, so the reminders
    // show without sideways scrolling.
    void fit_grid_columns();
    void tick();
    void remove_cell_pictures();
    // Quit's saving steps when the program ends with the calendar open.
    void save_all();
    // FindApps' first step: the box into the page it shows, where it was
    // changed since it was shown.
    void store_page();
    // Cal_Save_Data for the files whose content changed: the day file
    // where its bytes would differ, the notes file where a page differs
    // from what it was last read or written with.
    QStringList write_files(QStringList *why);

    bool page_edited_ = false; // the box, since it showed its page
    bool showing_page_ = false;
    // Pages 0 to 24 as the notes file holds them; none where that is not
    // known (no file, or one read in part), and the file is then written.
    std::optional<QStringList> notes_on_disk_;
    bool saved_ = false; // saved on the way out (or closed without, by choice)
    bool quitting_ = false;
};

// Opens the calendar modelessly over the main menu (the menu's
// "Appointments"); it registers its editor return code 12.
void Show_Cal(QWidget *owner);
// The calendar while it is open, else nullptr.
Cal *Cal_Form();
// The editor's return code 12: the edited notes page back into Text1.
void Cal_Edit_Return(const QString &rtf, quint32 back_colour);
