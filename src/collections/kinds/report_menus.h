#pragma once

#include "collections/report_menu.h"

#include <array>

// The one "Reports" pattern of the stamp, coin, currency, carnival glass and
// antiques forms and of the art, ceramics, book and free-form forms: the
// items (only two names differ between the forms) and the two ways the
// forms store and show records around them. Each kind's file makes its own
// menu from it with its words and differences.
namespace report_menus {

// The items of the pattern; only two names differ between the forms.
constexpr std::array<Report_Item, 16> Items(const char *search, const char *comprehensive)
{
    return {{
        {.item = "mnu_Gallery", .action = Report_Action::Gallery},
        {.item = search, .action = Report_Action::Global_Search},
        {.item = "mnu_Review", .action = Report_Action::Review},
        {.item = comprehensive, .action = Report_Action::Comprehensive},
        {.item = "mnu_Cat_Front", .action = Report_Action::Front_Page},
        {.item = "mnu_Cat_Print", .action = Report_Action::Print_Catalog},
        {.item = "mnu_ind", .action = Report_Action::Individual, .arg = 0},
        {.item = "mnu_W_Back", .action = Report_Action::Individual, .arg = 1},
        {.item = "mnu_insurance", .action = Report_Action::Current_Values},
        {.item = "mnu_InsVal", .action = Report_Action::Insured_Value},
        {.item = "mnu_InsCo", .action = Report_Action::Insured_By},
        {.item = "mnu_CurrentT", .action = Report_Action::Current_Transactions},
        {.item = "mnu_AllT", .action = Report_Action::All_Transactions},
        {.item = "mnu_InventSumm", .action = Report_Action::Inventory_Summary},
        {.item = "mnu_OnLoan", .action = Report_Action::On_Loan},
        {.item = "mnu_OverDue", .action = Report_Action::Overdue_Loans},
    }};
}

inline constexpr auto k_search_items = Items("mnu_GlobalSearch", "mnu_Comprehensive");
inline constexpr auto k_find_items = Items("mnu_GlobalFind", "mnu_Comprehensive");
inline constexpr auto k_find_items_2 = Items("mnuGlobalFind", "mnu_Comprhensive");

// The stamp, coin, currency, carnival glass and antiques forms store first
// before every item and show the record again after the gallery.
constexpr Report_Menu_Spec First_Pattern(std::span<const Report_Item> items,
                                         const char *all_transactions, const char *loans_word)
{
    return {
        .items = items,
        .all_transactions_title = all_transactions,
        .loans_word = loans_word,
        .individual_layout = nullptr,
        .refusal_stops_all = false,
    };
}

// The art, ceramics, book and free-form forms: where they store before the
// sheets and show the record after the gallery is each form's own.
struct Second_Differences {
    bool sheet_stores;
    bool backed_sheet_stores;
    bool gallery_shows_record;
    const char *overdue_sub;
};

constexpr Report_Menu_Spec Second_Pattern(std::span<const Report_Item> items,
                                          const char *all_transactions, const char *loans_word,
                                          Second_Differences d, bool user_title = false)
{
    return {
        .items = items,
        .all_transactions_title = all_transactions,
        .loans_word = loans_word,
        .individual_layout = nullptr,
        .overdue_sub = d.overdue_sub,
        .user_title = user_title,
        .refusal_stops_all = false,
        .stores_before_sheet = d.sheet_stores,
        .stores_before_backed_sheet = d.backed_sheet_stores,
        .gallery_shows_record = d.gallery_shows_record,
    };
}

inline constexpr const char *k_overdue = "Overdue Loans sorted by Return Date Required";
inline constexpr const char *k_outstanding = "Outstanding Loans sorted by Return Date Required";

} // namespace report_menus
