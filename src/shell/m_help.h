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
    // writes them all through a temporary file (false on failure, with *why
    // the file and the system's reason).
    static void get_Data();
    static bool Save_Data(QString *why = nullptr);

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
// Print goes to the report preview (G_Handovers.preview, G_Report_Kind
// "Help": it prints RichTextBox1 of Help_Viewer_Form() under "The Help File "
// and the topic's caption); F12 to the rich-text editor
// (G_Handovers.help_editor, G_Edit_Help set, the edited RTF back in
// G_Edit_Text). Without them Print is disabled and F12 does nothing.
void Show_Help_Viewer(QWidget *owner);

// The viewer while it is open (the preview prints its page), else nullptr.
M_Help *Help_Viewer_Form();
