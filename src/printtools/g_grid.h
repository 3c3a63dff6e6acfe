#pragma once

#include "printtools/grid.h"
#include "store/text_table.h"

// The results of the global text search: the record picker's twin. At load
// it searches the open collection's records for the text left in G_Answer
// and lists one row per hit (record index, title, field, excerpt); a release
// on a row answers the record index in G_Answer, "-1" where there is no hit,
// "" after Esc.
class G_Grid : public Grid {
    Q_OBJECT

public:
    explicit G_Grid(QWidget *owner = nullptr);

    // Dresses the window, runs the search and lists the hits.
    void Form_Load();
    // The search pass: fills Found_Table, G_Sel_Last, the headings and the
    // column places, then lays out the window.
    void Data_Get();
    // Measures the rows, sets up the slider and draws.
    void get_set();
    void Draw_Me_2() { draw_table(); }

    const Text_Table &Found_Table() const { return found_table_; }

protected:
    QString cell(int row, int col) const override;
    double last_row() const override;
    int answer_column() const override { return 1; }
    int last_cell_column() const override { return 4; }
    double band_extra() const override { return 60; }
    bool form_key(int key_code, int shift) override;

private:
    Text_Table found_table_;
    QString find_text_;
};

// Shows the results window modally over owner for the search text in
// G_Answer; the chosen record index (or "-1", or "") is in G_Answer after.
void Show_G_Grid(QWidget *owner);
