#pragma once

// What a report request hands to the preview, the page counters of the
// report on hand (G_Orient 1 portrait, 2 landscape) and the shared printer
// (made on first use by The_Printer(), reports/printer_setup.h) beside the
// open preview's page canvas G_Pic.
// Reset_Globals() (store/state/reset_globals.h) puts each back to its start
// value. G_Select_In, G_Current_Only and G_Search_Text are the report
// options' choices; G_Field_Show the video options' field (6 plot, 7 actors,
// 8 memo, 0 none).

#include <QString>
#include <memory>

class Page_Target;

// X(type, name, start value)
#define TAVRO_GLOBALS_REPORTS(X)                                                                   \
    X(QString, G_Report_Kind, {})                                                                  \
    X(QString, G_Report_Title, {})                                                                 \
    X(QString, G_Report_Sub, {})                                                                   \
    X(QString, G_Report_Layout, {})                                                                \
    X(bool, G_With_Back, false)                                                                    \
    X(bool, G_Current_Only, false)                                                                 \
    X(bool, G_Select_In, false)                                                                    \
    X(QString, G_Search_Text, {})                                                                  \
    X(int, G_Field_Show, 0)                                                                        \
    X(int, G_Orient, 1)                                                                            \
    X(int, G_Page, 1)                                                                              \
    X(int, G_Pages, -1)                                                                            \
    X(int, G_Page_No, 1)                                                                           \
    X(int, G_First_Page, 1)                                                                        \
    X(int, G_Last_Page, 1)                                                                         \
    X(int, G_Count_Pages, -1)                                                                      \
    X(bool, G_Extra_Col, false)                                                                    \
    X(std::shared_ptr<Page_Target>, G_Printer, {})                                                 \
    X(std::shared_ptr<Page_Target>, G_Pic, {})

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_REPORTS(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
