#pragma once

#include "store/listing_rows.h"

#include <QDialog>
#include <QImage>
#include <QSizeF>
#include <array>
#include <memory>
#include <vector>

class Page_Target;
class QFrame;
class QLabel;
class QSlider;
class RichTextBox;
class ZELSlider;
class ZelButton;
class ZelLabel;
struct Contact_Rec;
struct Item_Rec;

// The report preview: the request in the report state (G_Report_Kind and
// the rest) drawn page by page on the hidden canvas Pic, shown stretched to
// the zoom in Dis, paged with the five page images and printed with Print.
// Full screen, modal; it closes only through Quit, which leaves G_Kind at
// G_Return_Kind.
class Preview : public QDialog {
    Q_OBJECT

public:
    explicit Preview(QWidget *owner = nullptr);
    ~Preview() override;

    // Controls, by their designed names.
    std::array<QWidget *, 2> Status{}; // 0 bottom bar, 1 top bar
    ZelLabel *ZelLabel1 = nullptr;     // page caption
    ZelLabel *ZelLabel2 = nullptr;     // "Adjust Display Size :"
    ZelLabel *ZelLabel3 = nullptr;     // zoom text
    QSlider *SliderA = nullptr;        // zoom, 50 to 200
    QFrame *Shape1 = nullptr;          // frame about the zoom slider
    std::array<QLabel *, 7> Image{};   // 2 first, 3 last, 4 previous, 5 next, 6 go to
    ZelButton *ZelButton1 = nullptr;   // "&Quit"
    ZelButton *ZelButton2 = nullptr;   // "&Print"
    ZELSlider *Slider1 = nullptr;      // vertical scroll
    ZELSlider *Slider2 = nullptr;      // horizontal scroll
    QLabel *Dis = nullptr;             // the page at the zoom
    std::shared_ptr<Page_Target> Pic;  // the hidden page canvas
    RichTextBox *RB = nullptr;
    RichTextBox *RTB = nullptr;
    QImage Frame, Picture1, Picture2; // scratch pictures of report routines
    // Framed pictures composed lately, by what they were made of: a picture
    // drawn again (the "no picture" of every band of a long job) is the same
    // image, which a print job then holds once.
    struct Framed_Made {
        qint64 picture = 0, frame = 0;
        int design = 0;
        bool sample = false;
        double fw = 0, fh = 0, sx = 0, sy = 0;
        QImage made;
    };
    std::vector<Framed_Made> Framed_Kept;

    // The load steps, in order, ending with the first show of the report.
    void Form_Load();
    // Runs the report kind's routine on target: zeig -1 is a first show
    // (printer set-up, page 1, default zoom), 0 a redraw or a print.
    void SelCase(Page_Target &target, int zeig);
    // Shows the canvas in Dis at the zoom, with caption and page images.
    void ResizeDisplay_Dis();

    // Page commands (the page images and Ctrl with an arrow or "/").
    enum class Page_Command { First, Previous, Go_To, Next, Last };
    void Page_Image_MouseUp(Page_Command command);
    void ZelButton2_MouseUp(); // Print
    void ZelButton1_MouseUp(); // Quit
    // Asks the print range into G_First_Page and G_Last_Page.
    void Ask_PageRange();

    // The zoom and the two scroll sliders.
    void SliderA_Change();
    void Slider1_Change();
    void Slider2_Change();
    QSizeF Display_Twips() const { return {disp_w_, disp_h_}; }
    QPointF Display_Place_Twips() const;

    // Page furniture on a percent-scaled target, and the twips variants.
    static void Header_Print(Page_Target &X, const int &Orientation, const QString &Cap_Title,
                             const QString &Estring);
    static void Footer_Print(Page_Target &X, const int &Orientation, const int &Page);
    static void Border_Page(Page_Target &Pic);
    static QString Shorten(Page_Target &Pic, const QString &R);
    static void Header_Print2(Page_Target &X, const int &Orientation, const QString &Cap_Title,
                              const QString &Estring);
    static void Footer_Print2(Page_Target &X, const int &Orientation, const int &Page);

    // The column listings: the short listing (cells wrapped to three lines)
    // and the one-line listing, on the canvas page G_Page or on the printer
    // the range G_First_Page to G_Last_Page.
    void S_List(Page_Target &X);
    int GetTotalPages(Page_Target &X, int TT, double T);
    void A_List(Page_Target &X);

    // The short review: page G_Page of G_Sel (of the kept contacts for
    // "ADR"), seven records a landscape page. Review_Cells[column][row]: row
    // 0 the headings, row 1 the values of the record being drawn; column 0
    // the picture, 11 the reverse picture of coins and bank notes.
    void Review_P(Page_Target &X);
    // The page set-up the short review and the comprehensive listing share:
    // the printer turned to G_Orient or the canvas sized to the page, percent
    // scale, the label font at 8 points bold drawn transparent, the canvas
    // cleared.
    static void Set_Up_Label_Page(Page_Target &X);
    void Review_Headings();
    void Review_Values(int index);
    std::array<std::array<QString, 2>, 12> Review_Cells{};

    // The sheet reports. Each draws page G_Page on the canvas and shows it,
    // or prints on the printer (the gallery its range, the design sheets
    // their one page, the others every page and the end of the job).
    void Gallery(Page_Target &X);
    void Summs_P(Page_Target &X);
    void Apps_P(Page_Target &X);
    void Notes_P(Page_Target &X);
    // Appends a notes tab's label and its page's text to RB.
    void TextAdd_2(const QString &T, const QString &T1);
    void Help_Print(Page_Target &X, RichTextBox &box);
    void Help_Topic_P(Page_Target &X); // Help_Print with the help viewer's topic
    void Back_Sel_P(Page_Target &X);
    void Frame_Sel_P(Page_Target &X);
    void BorderSel_P(Page_Target &X);
    void DiaSel_P(Page_Target &X);
    void DiaColSel_P(Page_Target &X);
    void Button_Sel_P(Page_Target &X);
    // The individual record sheet: ind of the record on show (the contact on
    // show for "ADR"), Ind_2 of G_Sel(z) for the catalogue. On the canvas a
    // run shows page G_Page; on the printer it prints the whole sheet. A
    // record index outside its array draws nothing.
    void ind(Page_Target &X);
    void Ind_2(Page_Target &X, int z);
    // "Record from " what at top - 2, the title centred at top + 1.
    void Ind_Header(Page_Target &X, double top, const QString &what, const QString &title);
    // Appends to RB: T (and T1 after an empty line) in bold label type; a
    // detail member's plain text.
    void TextAdd(const QString &T, const QString &T1);
    void TextAdd_1(const QString &T);
    // The value and provenance block of G_Records(G_Cur_Rec) or G_Sel(z).
    void PrintCurrent(Page_Target &X);
    void PrintCurrent_2(Page_Target &X, int z);
    std::array<double, 26> Sheet_X{}; // used from 1 to 25
    QString Sheet_Text;
    // The comprehensive listing: page G_Page, one record of G_Sel (one
    // contact of G_Adr_Sel for "ADR") with every row of its kind.
    void L_List(Page_Target &obj);
    Listing_Table Listing_Rows{};

    // Form state of the listings.
    std::array<double, 11> List_Col_X{};
    double List_Row_H = 0;
    int List_Rows = 0;
    int List_Row = 0;
    // The page breaks the short listing's page count found: the first row of
    // each page, with the measures they hold for. A page is drawn from its
    // first row, never by laying out the pages before it.
    struct List_Breaks {
        std::vector<int> first_rows;
        int sel_last = -1, rows = 0, dpi = 0, page_w = 0, page_h = 0;
        double row_h = 0;
    };
    List_Breaks List_Page_Breaks{};

    // The printed catalogue of G_Sel(0..G_Sel_Last) for G_Kind: asks which
    // form, then prints its front page, body and back page as one job.
    void Catalog();

    bool Closed() const { return closed_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool handle_key(QKeyEvent *event);
    void build_controls();
    // The window's title: the report's (G_Report_Title) as it stands.
    void show_title();
    void print_looped();
    int clamp_page(int page) const;
    void place_display();
    // The list cell's text and colour (the video listing's own rules).
    QString list_cell(Page_Target &X, int row, int col) const;
    // Lines the row needs when every cell is wrapped (measured, not drawn).
    int list_row_need(Page_Target &X, int row, double line_height);
    // The first row of the listing's page `page` on X, when the breaks kept
    // hold for X's measures; -1 otherwise.
    int list_page_row(const Page_Target &X, int page) const;
    QString review_value(const Item_Rec &rec, int how, int a, int b, int c, const char *text);
    void review_pictures(Page_Target &X, double top);
    void sheet(Page_Target &X, const Item_Rec *rec, const Contact_Rec *contact, int z);
    void value_block(Page_Target &X, const Item_Rec &rec);

    bool loaded_ = false;
    bool closed_ = false;
    int centre_x_ = 9600, centre_y_ = 7200;
    double disp_w_ = 0, disp_h_ = 0;
};

// Shows the preview modally over owner for the report state.
void Show_Preview(QWidget *owner);

// The short review's page title of a kind ("" for a kind it does not know),
// and the number of records it lists.
QString Review_Title(const QString &kind);
int Review_Records();

// The catalogue on a preview that is never shown ("CAT").
void Show_Catalog();

// Whether the preview draws a report kind (a kind whose routine is still to
// come shows an empty page).
bool Preview_Draws(const QString &report_kind);
