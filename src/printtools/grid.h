#pragma once

#include <QDialog>

class QPaintEvent;
class ZELSlider;

// The record picker: a modal list of the rows of G_Table (columns 1 to 5 under
// the headings G_Col_Head at the places G_Col_X, twips), scrolled by a slider
// and by type-ahead on the kind's key column. The caller fills the table and
// G_Rows (the last row), shows the picker and reads G_Answer: the chosen
// row's key (column 6), "-1" when the release (or Enter) found no row with a
// key, "" when the picker was left with Esc.
class Grid : public QDialog {
    Q_OBJECT

public:
    explicit Grid(QWidget *owner = nullptr);
    ~Grid() override;

    // Designed twips of the form, the table box and the slider.
    struct Layout {
        double form_w, form_h;
        double pic_left, pic_top, pic_w, pic_h;
        double slider_left, slider_top, slider_w, slider_h;
    };

    // Dresses the picker, lays out the rows and empties G_Answer.
    void Form_Load();

    // Measures the rows, sets up the slider and draws.
    void get_set();
    // Draws the table from the slider's row on.
    void Draw_MeG();

    QWidget *Picture1() const { return picture1_; }
    ZELSlider *Slider1() const { return slider1_; }

    // Twips of Picture1, as the last drawing measured them.
    double Line_Height() const { return line_height_; }
    int Header_Height() const { return header_height_; }
    int Visible_Rows() const { return visible_rows_; }
    // The first table row in view.
    int Top_Row() const;
    // The last first row that keeps the last page full: the rows that do not
    // fit, 0 when all fit.
    int Max_Top_Row() const { return max_top_; }
    // The row Enter answers: the row the type-ahead found while it is in
    // view, else the first row in view.
    int Current_Row() const;
    // The type-ahead column for G_Kind: 0 for a module without keys.
    int Key_Column() const;

protected:
    Grid(QWidget *owner, const Layout &layout);

    // What a twin of the picker (the text search's results) changes.
    virtual QString cell(int row, int col) const;
    // The last row of the table.
    virtual double last_row() const;
    // The column whose cell a release answers.
    virtual int answer_column() const { return 6; }
    // The last cell column drawn (headings are always 1 to 5).
    virtual int last_cell_column() const { return 5; }
    // Where the black heading band ends below the line height, twips.
    virtual double band_extra() const;
    // The key handler; true when the key was answered.
    virtual bool form_key(int key_code, int shift);
    // Lays out rows and slider for the last row; max_top is the last first
    // row the view may scroll to, large the Ctrl+Up/Down page.
    void measure_rows();
    void set_rows(int max_top, int large);

    void scroll_to(int row);
    void scroll_by(int rows);
    // Draws (the slider's Change lands here).
    void draw_table();

    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void answer_row(int row);
    void picture_press(double y_twips);
    void picture_release(double y_twips);

    QWidget *picture1_ = nullptr;
    ZELSlider *slider1_ = nullptr;
    double line_height_ = 0;
    int visible_rows_ = 0;
    int header_height_ = 0;
    int key_column_ = 0;
    int max_top_ = 0;
    int current_row_ = -1;
};

// Shows the picker modally over owner; the answer is in G_Answer.
void Show_Grid(QWidget *owner);
