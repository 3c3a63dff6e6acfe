#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

class ImageBox;
class QLineEdit;
class QListWidget;
class ZelButton;
class ZelLabel;

// The pick-list editor behind every drop-down list of the collection forms:
// a modal dialog that edits the one list file named by G_List_File. The
// caller sets G_List_File first (construction reads it), then the heading
// Usercontrol11[1] and the field word Usercontrol11[0], and shows it modally;
// Quit writes the file anew and closes the editor (after a failed write, only
// if the user chooses to close without saving). Edit_Pick_List does the whole
// hand-over.
class DefGrad : public QDialog {
    Q_OBJECT

public:
    // The buttons along the bottom, by their index in MBX1.
    enum Button { Btn_Sort = 0, Btn_New = 2, Btn_Delete = 4, Btn_Quit = 10 };

    explicit DefGrad(QWidget *owner = nullptr);
    ~DefGrad() override;

    // [1] the red heading above the list, [0] the entry label above the entry
    // box: the caller gives the field word, shown as "Current " + word + " :".
    std::array<ZelLabel *, 2> Usercontrol11{};
    QListWidget *ListBox1 = nullptr;
    QLineEdit *Text1 = nullptr; // the selected entry, edited in place
    QLineEdit *Text2 = nullptr; // the new entry, shown only while one is typed
    ImageBox *UDUp = nullptr;
    ImageBox *UDDown = nullptr;
    ZelButton *MBX1(int index) const;
    bool Adding() const { return adding_; }

    // Fills the list from the file, adding "None" when an existing file has
    // no entry that is exactly "None".
    void get_Data(const QString &path);
    // Writes the list to the file, unless the file could not be read or its
    // name is not a bare file name of the data folder (the list shown is then
    // not the list stored, and writing it would lose the stored one). When the
    // write fails the user is told why and asked whether to close without
    // saving: false when they go back to the list, everything kept.
    bool Put_Data(const QString &path);

    // The button actions, as a click or their key runs them.
    void MBX1_MouseUp(int index);
    void Sort();
    void New_Or_Save();
    void Delete();
    void Quit();
    void UDUp_MouseDown();
    void UDDown_MouseDown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool form_key(QKeyEvent *event);
    void select_entry(int row);
    void text1_change();
    void text2_lost_focus();
    void move_selected(int step);
    void enter_new_entry();
    void set_new_caption(const QString &caption);

    std::array<ZelButton *, 11> buttons_{};
    bool adding_ = false;
    bool label_built_ = false;
    bool writable_ = true;
    bool quitting_ = false;
    bool changing_text1_ = false;
    bool quiet_ = false;
};

// Opens the editor modally on the list file at path, with its heading and
// field word, as every list button does; the file is written when it closes.
void Edit_Pick_List(QWidget *owner, const QString &path, const QString &heading,
                    const QString &word);
