/*
 * Builds the "Reports" menu descriptions of nine collection forms as compile-time constants. One
 * function makes the item table from the two names that vary, and three tables come out of it.
 * Each description then passes one of these tables, with the form's own words, through one of two
 * pattern functions; the second also takes a small set of flags for storing and showing records.
 * The patterns take the table as a span, which does not own its rows, so the tables have to remain
 * objects that live as long as the program. A change to the item function or to a pattern reaches
 * every form built on it.
 */
#include "collections/kinds/report_menus.h"

#include <array>

namespace {

using A = Report_Action;

// The items of the pattern; only two names differ between the forms.
constexpr std::array<Report_Item, 16> report_items(const char *search, const char *comprehensive)
{
    // The outer braces are for std::array and the inner ones for the plain array inside it; with
    // braced rows one pair would not compile. The size 16 in the return type must follow the rows:
    // a seventeenth row is an error, but a removed row compiles and leaves a blank item at the
    // end. The two individual sheets share one action and differ only in arg, 0 or 1.
    return {{
        {.item = "mnu_Gallery", .action = A::Gallery},
        {.item = search, .action = A::Global_Search},
        {.item = "mnu_Review", .action = A::Review},
        {.item = comprehensive, .action = A::Comprehensive},
        {.item = "mnu_Cat_Front", .action = A::Front_Page},
        {.item = "mnu_Cat_Print", .action = A::Print_Catalog},
        {.item = "mnu_ind", .action = A::Individual, .arg = 0},
        {.item = "mnu_W_Back", .action = A::Individual, .arg = 1},
        {.item = "mnu_insurance", .action = A::Current_Values},
        {.item = "mnu_InsVal", .action = A::Insured_Value},
        {.item = "mnu_InsCo", .action = A::Insured_By},
        {.item = "mnu_CurrentT", .action = A::Current_Transactions},
        {.item = "mnu_AllT", .action = A::All_Transactions},
        {.item = "mnu_InventSumm", .action = A::Inventory_Summary},
        {.item = "mnu_OnLoan", .action = A::On_Loan},
        {.item = "mnu_OverDue", .action = A::Overdue_Loans},
    }};
}

// Only the stamp menu below uses this table; its search item is "mnu_GlobalSearch" where the next
// table has "mnu_GlobalFind".
constexpr auto k_search_items = report_items("mnu_GlobalSearch", "mnu_Comprehensive");
// Shared by the coin, currency, art, book and free-form menus, so a renamed item here changes all
// five.
constexpr auto k_find_items = report_items("mnu_GlobalFind", "mnu_Comprehensive");
// Shared by the carnival glass, antiques and ceramics menus. Both names are spelled differently
// from those in the table above, and the spelling is the key, so it has to agree letter for letter
// with the menu rows of these forms.
constexpr auto k_find_items_2 = report_items("mnuGlobalFind", "mnu_Comprhensive");

// The stamp, coin, currency, carnival glass and antiques forms store first
// before every item and show the record again after the gallery.
constexpr Report_Menu_Spec first_pattern(std::span<const Report_Item> items,
                                         const char *all_transactions, const char *loans_word)
{
    // The members for storing before a sheet and for showing the record after the gallery are not
    // set, so the defaults of Report_Menu_Spec decide them for all five forms. Designated
    // initializers must keep the order in which the struct declares its members.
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
    // Becomes stores_before_sheet; true for ceramics alone. The forms fill this struct by
    // position, so swapping two of the three flags would still compile and silently change what is
    // stored.
    bool sheet_stores;
    // Becomes stores_before_backed_sheet, separate from the flag above because the book form sets
    // this one and not the other.
    bool backed_sheet_stores;
    // Becomes gallery_shows_record; true for ceramics and books, false for art and the free-form
    // collection.
    bool gallery_shows_record;
    // Points to one of the two wordings below, which are string literals and so outlive each
    // description.
    const char *overdue_sub;
};

// With user_title left at false the caller supplies both words itself. The free-form collection
// passes true and nullptr for both, so code that reads these two members has to look at user_title
// before using them as text.
constexpr Report_Menu_Spec second_pattern(std::span<const Report_Item> items,
                                          const char *all_transactions, const char *loans_word,
                                          Second_Differences d, bool user_title = false)
{
    // Each flag is written out even when it is false, so these four forms do not depend on the
    // defaults that first_pattern relies on.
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

// Used by the ceramics and book forms.
constexpr const char *k_overdue = "Overdue Loans sorted by Return Date Required";
// Used by the art and free-form forms; only the first word differs.
constexpr const char *k_outstanding = "Outstanding Loans sorted by Return Date Required";

} // namespace

// The one menu here built on k_search_items.
constexpr Report_Menu_Spec k_stamp_reports =
    first_pattern(k_search_items, "All Stamp Transactions", "Stamps");
// Takes the same table as the currency menu; only the words differ.
constexpr Report_Menu_Spec k_coin_reports =
    first_pattern(k_find_items, "All Coin Transactions", "Coins");
// The title has no leading "All", unlike the other fixed titles, and the loans word is "Bank
// Notes" rather than the word in the title.
constexpr Report_Menu_Spec k_note_reports =
    first_pattern(k_find_items, "Currency Transactions", "Bank Notes");
// The loans word is a plural phrase of its own, not cut from the title, so both have to be changed
// by hand.
constexpr Report_Menu_Spec k_carnival_reports =
    first_pattern(k_find_items_2, "All Carnival Glass Transactions", "Carnival Glass Items");
// Differs from the carnival glass menu in its two words only.
constexpr Report_Menu_Spec k_antik_reports =
    first_pattern(k_find_items_2, "All Antiques Transactions", "Antiques");

// The three false flags mean no storing before either sheet and no showing of the record after the
// gallery.
constexpr Report_Menu_Spec k_art_reports = second_pattern(
    k_find_items, "All Art Transactions", "Art Objects", {false, false, false, k_outstanding});
// All three flags are true, the opposite of the art form, and the item table is the one with the
// different spelling.
constexpr Report_Menu_Spec k_ceramic_reports = second_pattern(
    k_find_items_2, "All Ceramics Transactions", "Ceramics", {true, true, true, k_overdue});
// The mixed case: false, true, true gives no storing before the plain sheet, storing before the
// backed one, and the record shown after the gallery.
constexpr Report_Menu_Spec k_book_reports =
    second_pattern(k_find_items, "All Book Transactions", "Books", {false, true, true, k_overdue});
// The free-form collection's words come from its name at each request.
constexpr Report_Menu_Spec k_my_collection_reports =
    second_pattern(k_find_items, nullptr, nullptr, {false, false, false, k_outstanding}, true);
