#pragma once

#include "collections/report_menu.h"

// The "Reports" menus of the stamp, coin, currency, carnival glass and
// antiques forms and of the art, ceramics, book and free-form forms: one
// pattern, their words and differences (kinds/report_menus.cpp).
extern const Report_Menu_Spec k_stamp_reports;
extern const Report_Menu_Spec k_coin_reports;
extern const Report_Menu_Spec k_note_reports;
extern const Report_Menu_Spec k_carnival_reports;
extern const Report_Menu_Spec k_antik_reports;
extern const Report_Menu_Spec k_art_reports;
extern const Report_Menu_Spec k_ceramic_reports;
extern const Report_Menu_Spec k_book_reports;
extern const Report_Menu_Spec k_my_collection_reports;
