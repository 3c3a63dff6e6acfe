#pragma once

#include <QDialog>
#include <QImage>
#include <array>

class ZELZoom;
class QProgressBar;
class Scanner;
class ZelButton;
class ZelLabel;

// The scanning dialog: asks for a short file name, scans one page from the
// scanner, writes it as a JPEG file of that name into the picture folder of
// the kind on show (or the contact-picture folder) and shows it. The picture
// can be turned, flipped, mirrored, edited in the drawing program and scanned
// again. "&OK" hands back the name in G_Answer and the path in G_Conv_Path;
// "&Cancel" clears both.
class Scan_Form : public QDialog {
    Q_OBJECT

public:
    explicit Scan_Form(QWidget *parent = nullptr);
    ~Scan_Form() override;

    // Dresses the form and asks for the first name; the form may already
    // have closed when this returns (empty name, no scanner).
    void Form_Load();
    // Asks for a file name and starts a scan.
    void Get_Name();
    void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // The accepted name ("" before one) and the JPEG file of the last scan
    // ("" until a picture has arrived).
    QString Scan_Name() const { return scan_name_; }
    QString Scan_Path() const { return scan_path_; }
    // True once the form has closed (by OK, Cancel, an empty name or a failure).
    bool Closed() const { return closed_; }
    bool Scanning() const;
    // The working copy that the transforms start from.
    QImage Working_Picture() const { return picture1_; }

    // The buttons by index: 0 "Rotate 90 Deg &Left", 1 "Rotate 90 Deg &Right",
    // 2 "Upside &Down", 3 "Re&verse Left && Right".
    void ZelButton1_MouseUp(int index);
    void MBX1_MouseUp(); // Edit / Refresh
    void MBX2_MouseUp(); // OK
    void MBX3_MouseUp(); // Scan
    void MBX4_MouseUp(); // Cancel

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ZelButton *make_button(const QString &name, const QString &caption, int y);
    void dress();
    void set_preview_limits();
    QString target_folder() const;
    QString scratch_folder() const;
    bool start_scan();
    void on_image_ready(const QImage &image);
    void on_scan_failed(const QString &message);
    void on_scan_cancelled();
    void on_progress(int percent);
    void show_preview();
    void update_buttons();
    void close_form();

    QString scan_name_;
    QString scan_path_;
    QString pending_path_; // where the scan under way will be written
    QImage picture1_;
    bool closed_ = false;
    bool editing_ = false;

    Scanner *scanner_ = nullptr;
    ZELZoom *My_Zoom1 = nullptr;
    ZelLabel *ZelLabel1 = nullptr;
    QProgressBar *progress_ = nullptr;
    std::array<ZelButton *, 4> ZelButton1{};
    ZelButton *MBX1 = nullptr;
    ZelButton *MBX2 = nullptr;
    ZelButton *MBX3 = nullptr;
    ZelButton *MBX4 = nullptr;
};

// Shows the scanning form modally for G_Folder and G_Kind; the result is in
// G_Answer ("" when nothing was scanned) and G_Conv_Path.
void Show_Scan_Form(QWidget *owner);
