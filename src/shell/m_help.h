#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class ImageBox;
class RichTextBox;
class ZelButton;
class ZelLabel;

// The help viewer: one topic of "Help.zel" at a time, the main topics as
// labels on the left, printing through the report preview and rewriting a
// topic in the rich-text editor (F12). The caller sets G_Help_Topic and shows
// it modally (Show_Help_Viewer). While it is open G_Kind reads "Help"; it is
// put back to the caller's code however the viewer closes.
class M_Help : public QDialog {
    Q_OBJECT

public:
    explicit M_Help(QWidget *owner = nullptr);
    ~M_Help() override;

    // The file: reads the 41 topics into G_Help_Pages when the file exists;
    // writes them all through a temporary file (false on failure).
    static void get_Data();
    static bool Save_Data();

    // The caption of a topic's label ("" for a topic without one).
    static QString Topic_Caption(int topic);

    RichTextBox *RichTextBox1 = nullptr;
    ImageBox *Image1 = nullptr;
    std::array<ZelLabel *, 31> UC{};
    ZelButton *MBX2 = nullptr; // "&Quit"
    ZelButton *MBX3 = nullptr; // "&Print"

    // The load steps, in order: scaling, G_Kind, the file, the page box,
    // the dressing and title, the list panel's frame, the first page.
    void Form_Load();
    // Each activation: the page of G_Help_Topic and its label in red.
    void Form_Activate();
    void UC_Click(int index);
    void MBX2_MouseUp(); // Quit
    void MBX3_MouseUp(); // Print
    // F12: the page on show goes to the editor and comes back edited.
    void Edit_Page();

    bool Page_Edited() const { return page_edited_; }
    // The label colours as the viewer set them (&HBBGGRR), for the tests.
    quint32 Label_Colour(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool handle_key(QKeyEvent *event);
    void restore_kind();
    void show_page(int topic);
    void colour_labels(int red_index);

    bool page_edited_ = false;
    bool closed_ = false;
};

// Shows the viewer modally on G_Help_Topic and returns when it has closed.
void Show_Help_Viewer(QWidget *owner);

// The forms the viewer hands work to register themselves here once they
// exist; until then Print stays disabled and F12 does nothing.
namespace Help_Handover {
using Opener = std::function<void(QWidget *owner)>;
// Shows the rich-text editor modally on G_Edit_Text (G_Edit_Help set); the
// editor hands the edited RTF back in G_Edit_Text.
void Set_Editor(Opener opener);
// Shows the report preview modally for G_Report_Kind "Help"; it prints the
// viewer's RichTextBox1 (Help_Viewer_Form) under "The Help File " and the
// topic's caption.
void Set_Preview(Opener opener);
bool Editor_Ready();
bool Preview_Ready();
} // namespace Help_Handover

// The viewer while it is open (the preview prints its page), else nullptr.
M_Help *Help_Viewer_Form();

// Registers the help viewer and the shortcut list as the openers of F1 and
// F4 on every form (Help_Keys). Start-up calls it once.
void Register_Help_Forms();
