#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class ZELSlider;
class ZELZoom;
class ZelButton;
class ZelLabel;

// The picture chooser. The caller sets G_Folder to the target folder (with its
// trailing "/") and shows the form modally (Show_Pic_Form). The user steps
// through the JPEG, GIF and BMP files of a source folder (at first the target
// folder itself), may change folder, delete or edit the file on show, and
// "&OK" places the picture on show in the target folder: a JPEG copied, a BMP
// or GIF converted to JPEG. Results:
//   "&OK": G_Answer = the file's name in the target folder, G_Conv_Path =
//          G_Folder followed by it (also when an existing file was kept);
//          G_Answer "" (and a message) when the copy or conversion failed;
//   "&Cancel", or a cancelled folder picker: G_Answer "", G_Conv_Path kept.
// The chooser never changes G_Folder.
class Pic_Form : public QDialog {
    Q_OBJECT

public:
    explicit Pic_Form(QWidget *parent = nullptr);
    ~Pic_Form() override;

    // The load steps; the form may have closed already when it returns
    // (folder picker cancelled), see Closed().
    void Form_Load();
    // Shows the picture at Pic_Path and its place in the list.
    void Get_Pic();
    // Asks for a position in the list and shows that picture.
    void Sel();
    void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void Slider2_Change();
    void ZelButton1_MouseUp(); // Delete
    void MBX1_MouseUp();       // Edit / Refresh
    void MBX2_MouseUp();       // OK
    void MBX3_MouseUp();       // Directory
    void MBX4_MouseUp();       // Cancel

    QString Pic_Path() const { return pic_path_; }
    int Pic_Index() const { return pic_index_; }
    int Pic_Last() const { return pic_last_; }
    QString Source_Folder() const { return source_; }
    QStringList Files() const { return files_; }
    bool Closed() const { return closed_; }

    ZELZoom *My_Zoom1 = nullptr;
    ZELSlider *Slider2 = nullptr;
    ZelLabel *UC = nullptr;  // "Record n of m"
    ZelLabel *UC2 = nullptr; // the path on show
    ZelButton *ZelButton1 = nullptr;
    ZelButton *MBX1 = nullptr;
    ZelButton *MBX2 = nullptr;
    ZelButton *MBX3 = nullptr;
    ZelButton *MBX4 = nullptr;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ZelButton *make_button(const QString &name, const QString &caption, int index);
    void dress();
    void list_folder(const QString &folder);
    void list_rule();
    void show_first();
    void step(int by);
    QString entry_path(int index) const;
    void update_delete();
    void close_with(const QString &answer);

    QString source_;    // the folder listed, without a trailing "/"
    QStringList files_; // its pictures, by name
    QString pic_path_;
    int pic_index_ = 0;
    int pic_last_ = -1;
    bool closed_ = false;
};

// Shows the chooser modally on G_Folder (see Pic_Form for the results).
void Show_Pic_Form(QWidget *owner);

// The picture files of a folder as the chooser and the import list them:
// plain files (not hidden) whose names end in the given extensions, case
// ignored, in name order.
QStringList Picture_Files(const QString &folder, const QStringList &extensions);

// Tells the user that the picture chosen is too large to be shown.
void Tell_Picture_Too_Large(QWidget *owner);
