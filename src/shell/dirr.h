#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "platform/folder_lists.h"

class QComboBox;
class ZelButton;

// The folder picker. The caller sets G_Folder (the folder to start in) and
// shows it modally (Show_Folder_Picker); Select answers the open folder in
// G_Answer with its trailing "/", Cancel answers "". The places list stands
// where the drives were: home, the file system's root and the mounted
// volumes; each place keeps the folder last opened in it.
class DIRr : public QDialog {
    Q_OBJECT

public:
    explicit DIRr(QWidget *owner = nullptr);
    ~DIRr() override;

    QComboBox *Drive1 = nullptr;     // the places
    Folder_List_Box *Dir1 = nullptr; // the folders
    File_List_Box *File1 = nullptr;  // hidden; for callers that walk a folder
    ZelButton *MBX1 = nullptr;       // "Cancel"
    ZelButton *MBX2 = nullptr;       // "Select"

    // The load steps: scaling, the lists on G_Folder, the dressing, the
    // lists' fonts and frame.
    void Form_Load();
    void MBX1_MouseUp(); // Cancel
    void MBX2_MouseUp(); // Select
    // A change of place in Drive1.
    void Drive1_Change();
    // Offers these places instead of the machine's own (after Form_Load).
    void Use_Places(const QList<Folder_Place> &places);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool handle_key(QKeyEvent *event);
    void set_place(int index);

    QList<Folder_Place> places_;
    QList<QString> place_folder_; // the folder last open in each place
    int place_ = -1;
};

// Shows the picker modally on G_Folder; the answer is in G_Answer.
void Show_Folder_Picker(QWidget *owner);

// Shows the folder picker registered as G_Handovers.folder_picker (the
// system's DIRr in the program; tests register their own answers): modal,
// opening at G_Folder, the chosen folder (with its trailing "/") in G_Answer.
// False, with G_Answer "", when none is registered: the picture chooser's
// "&Directory" is then disabled and an import that needs a folder ends.
bool Pick_Folder(QWidget *owner);
