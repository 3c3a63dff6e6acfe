#pragma once

#include <QList>
#include <QString>

// The text table of a column listing or of the record picker, addressed
// (row, column) everywhere. Cells outside the dimensions read as "".
class Text_Table {
public:
    // Dimensions anew to rows 0..last_row and columns 0..last_col, all empty.
    void Redim(int last_row, int last_col);
    // Keeps the cells while changing the number of rows (columns fixed).
    void Redim_Preserve(int last_row);

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }

    QString &operator()(int row, int col);
    QString operator()(int row, int col) const;

    // Exchanges two whole rows.
    void Swap_Rows(int a, int b);

private:
    int rows_ = 0;
    int cols_ = 0;
    QList<QString> cells_;
};
