#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QKeyEvent;
class QLabel;
class RichTextBox;
class ZelButton;

// One tab of the details form: its caption and the record slot its box
// edits; a null caption is a hidden tab.
struct Comment_Tab {
    const char *caption = nullptr;
    int field = -1;
};

// What the details form shows for a group of kind codes: the six tabs (tab k
// belongs to box k + 1 and editor return code 6 + k) and the number of equal
// slots the tab bar is divided into.
struct Comment_Kind {
    std::array<Comment_Tab, 6> tabs;
    int slot_count;
};

// The row of a kind code; nullptr for a code the form does not know.
const Comment_Kind *Find_Comment_Kind(const QString &kind);
// The heading of the kind in the editor's title ("" for an unknown code); the
// free-form collection reads its own title from the settings.
QString Comment_Kind_Heading(const QString &kind);
// The left edges of the six tabs in twips, for a bar at bar_left and
// bar_width and tabs tab_width wide (after scaling); a hidden tab gets -1.
std::array<double, 6> Comment_Tab_Places(const Comment_Kind &kind, double bar_left,
                                         double bar_width, double tab_width);

// The details form of an item: up to six rich-text members of
// G_Records(G_Cur_Rec), one on show at a time under a row of tabs. F12 edits
// the box on show in the rich-text editor; the boxes go back into the record
// at Quit.
class Comment : public QDialog {
    Q_OBJECT

public:
    // owner: the collection form it was opened from; F12 hides it and the
    // main menu, Quit shows them again.
    explicit Comment(QWidget *owner = nullptr);
    ~Comment() override;

    void set_schema();
    void Get_Record(int index);
    void Save_Record(int index);

    // The form's keys; true when the key was answered.
    bool Form_KeyDown(int key_code, int shift);
    void MBX3_MouseUp(int k); // tab click
    void MBX1_MouseUp();      // "Accoun&ts"
    void MBX2_MouseUp();      // "&Quit"
    void Edit_Box();          // F12

    RichTextBox *RT(int n) const { return rt_[size_t(n - 1)]; } // 1 to 6
    ZelButton *MBX3(int k) const { return mbx3_[size_t(k)]; }
    ZelButton *MBX1() const { return mbx1_; }
    ZelButton *MBX2() const { return mbx2_; }
    QLabel *Image1() const { return image1_; }
    QString Kind_Heading() const { return kind_heading_; }
    QString Tab_Caption(int k) const { return captions_[size_t(k)]; }

public slots:
    void reject() override {} // Esc does not leave: every way out goes through "&Quit"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *collection_form() const;
    bool type_on_tab(QObject *watched, const QKeyEvent *key);

    QWidget *owner_ = nullptr;
    std::array<RichTextBox *, 6> rt_{};
    std::array<ZelButton *, 6> mbx3_{};
    std::array<QString, 6> captions_;
    ZelButton *mbx1_ = nullptr;
    ZelButton *mbx2_ = nullptr;
    QLabel *image1_ = nullptr;
    QWidget *shape1_ = nullptr;
    QString kind_heading_;
    bool quitting_ = false;
    bool filling_ = false;
    std::array<bool, 6> edited_{}; // each box, since it was shown or stored
};

// Shows the details form modally over the collection form owner.
void Show_Comment(QWidget *owner);
