/*
 * Stores the table as one list, row after row: with 5 columns, cell (2, 3) is at 2 * 5 + 3 = 13.
 */
#include "store/text_table.h"

void Text_Table::Redim(int last_row, int last_col)
{
    // A last_row of -1 gives a table without rows.
    rows_ = qMax(0, last_row + 1);
    cols_ = qMax(0, last_col + 1);
    cells_ = QList<QString>(qsizetype(rows_) * cols_);
}

void Text_Table::Redim_Preserve(int last_row)
{
    rows_ = qMax(0, last_row + 1);
    // Row positions depend only on cols_, so kept rows stay put and added ones are empty.
    cells_.resize(qsizetype(rows_) * cols_);
}

// Chosen for any non-const table, for reads too, so row and col must lie within the dimensions.
QString &Text_Table::operator()(int row, int col)
{
    Q_ASSERT(row >= 0 && row < rows_ && col >= 0 && col < cols_);
    return cells_[qsizetype(row) * cols_ + col];
}

QString Text_Table::operator()(int row, int col) const
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        return {};
    return cells_[qsizetype(row) * cols_ + col];
}

void Text_Table::Swap_Rows(int a, int b)
{
    for (int c = 0; c < cols_; ++c)
        cells_.swapItemsAt(qsizetype(a) * cols_ + c, qsizetype(b) * cols_ + c);
}
