#pragma once

#include "store/listing_rows.h"

#include <QList>

class Page_Target;

// The comprehensive listing's row printer: the rows of the table that have a
// caption, from start_line down, each caption bold with " :" and its value
// wrapped beside it within the kind's line allowance, until fewer than one
// of rows_left lines is left. h is the page's line height (percent).
struct Listing_Print {
    Listing_Shape shape = Listing_Shape::None;
    double h = 0;
    Layout_Stops stops{};
    int start_line = 0;
    int rows_left = 0;
};

// Where a row went: its first line (counted from the top of the row area)
// and the lines it took.
struct Listing_Placed {
    int row;
    int line;
    int lines;
};

constexpr double k_listing_top = 12.3;

QList<Listing_Placed> Print_Listing_Rows(Page_Target &X, const Listing_Table &rows,
                                         const Listing_Print &spec);
