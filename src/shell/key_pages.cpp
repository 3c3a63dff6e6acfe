/*
 * Keeps the shortcut lists as constant tables and hands them out by page number. A page is an
 * array of rows in which a row can be a marker for a group that other pages use too; k_pages ties
 * each number to its array and its starting grid row. The public functions all look the page up
 * with find_page, and Key_Page_Rows then lets append_rows replace the markers and turn the text
 * into QStrings. Nothing here changes at run time, so the calls can come in any order. The tables
 * are display text only: the keys themselves are handled by the forms, and the two have to be kept
 * in step by hand.
 */
#include "shell/key_pages.h"

#include <iterator>

namespace {

// One row as the list shows it. A row whose shift is nullptr stands for a
// group of rows that several pages share, named by its key.
struct Key_Row {
    // Text for the modifier column. A key without a modifier has "" here, not nullptr, because
    // append_rows takes nullptr as the sign of a group.
    const char *shift;
    // In a group row this is the group's name, which append_rows compares with its own literals.
    const char *key;
    // nullptr in a group row, where append_rows does not read it.
    const char *action;
};

// Changing a row here changes every page that carries the FIELDS marker, but not k_video-like
// pages that write the same rows out, such as p47.
constexpr Key_Row k_fields[] = {
    {"", "Up", "Previous Textfield"},
    {"", "Down", "Next Textfield"},
};
// Ctrl+Q is part of this group, so pages with RECORDS do not list it themselves, while p1, which
// has no RECORDS, does. Adding it to a page that has the marker would show it twice.
constexpr Key_Row k_records[] = {
    {"Ctrl", "Q", "Closes the Form"},    {"Ctrl", "Down", "First Record"},
    {"Ctrl", "Left", "Previous Record"}, {"Ctrl", "N", "New Record"},
    {"Ctrl", "S", "Save All Records"},   {"Ctrl", "D", "Delete Record"},
    {"Ctrl", "Right", "Next Record"},    {"Ctrl", "Up", "Last Record"},
    {"Ctrl", "F", "Find Record"},
};
// Unlike the other groups, this one also opens a page: p33 and p47 start with it, so its place in
// the list is up to the page.
constexpr Key_Row k_marks[] = {
    {"", "F5", "Mark/Unmark the Record"},
    {"", "F6", "Unmark All Records"},
};
// One row of three empty strings, which shows as an empty line. The shift must stay "" here: with
// nullptr append_rows would take the row for a group, fall through to k_blank again and never come
// to an end.
constexpr Key_Row k_blank[] = {{"", "", ""}};

// The markers are copied into the page arrays below, so they have to be defined before them and be
// constexpr themselves. The name must match the literal in append_rows exactly; a name it does not
// know gives a blank row, with no error.
constexpr Key_Row FIELDS{nullptr, "fields", nullptr};
constexpr Key_Row RECORDS{nullptr, "records", nullptr};
constexpr Key_Row MARKS{nullptr, "marks", nullptr};
// append_rows has no test for this name: it is what remains after the other three.
constexpr Key_Row BLANK{nullptr, "blank", nullptr};

// Used by eight entries of k_pages, so an edit here reaches all of those forms. The six entries
// become 16 rows: 2 fields, 1, 9 records, 1, 2 marks and 1 blank.
constexpr Key_Row k_collection[] = {
    FIELDS, {"Ctrl", "A", "Show Comments"}, RECORDS, {"Ctrl", "T", "Show Accounts"}, MARKS, BLANK,
};

// Four rows once expanded: the two field rows, Ctrl+Q and the blank one.
constexpr Key_Row p1[] = {FIELDS, {"Ctrl", "Q", "Closes the Form"}, BLANK};
constexpr Key_Row p2[] = {FIELDS, {"", "F12", "Open Remarks Field in the Editor"}, RECORDS, BLANK};
// Differs from k_collection by the F12 row and by having Accounts before Comments, so it needs an
// array of its own.
constexpr Key_Row p3[] = {
    FIELDS,
    {"", "F12", "Open Remarks Field in the Editor"},
    RECORDS,
    {"Ctrl", "T", "Show Accounts"},
    {"Ctrl", "A", "Show Comments"},
    MARKS,
    BLANK,
};
constexpr Key_Row p6[] = {{"Ctrl", "P", "Prints this Screen"}};
constexpr Key_Row p7[] = {
    {"", "F12", "Open Notes in the Editor"},
    {"Ctrl", "Q", "Closes the Form"},
    {"Ctrl", "P", "Prints Notes and/or Appointments"},
};
constexpr Key_Row p9[] = {{"", "Enter", "Closes the Form"}};
// A row holds one key, so two keys with the same effect take two rows, as Cancel and Escape do
// here.
constexpr Key_Row p10[] = {
    {"", "Tab", "Changes the focus to the next slider"},
    {"", "+", "Increases the value of the current slider"},
    {"", "-", "Decreases the value of the current slider"},
    {"", "Cancel", "Closes the Form without selection"},
    {"", "Escape", "Closes the Form without selection"},
    {"", "O", "Closes the Form and sets the color"},
    {"", "Enter", "Closes the Form and sets the color"},
};
constexpr Key_Row p11[] = {
    {"", "F12", "Opens she selected text in the Editor"},
    {"Ctrl", "Q", "Closes the Form"},
    {"Ctrl", "T", "Shows Accounts"},
};
// The rows of p11 with the field group after the first one; a marker may stand anywhere in a page.
constexpr Key_Row p12[] = {
    {"", "F12", "Opens she selected text in the Editor"},
    FIELDS,
    {"Ctrl", "Q", "Closes the Form"},
    {"Ctrl", "T", "Shows Accounts"},
};
constexpr Key_Row p13[] = {
    {"", "Escape", "Closes the Form"},         {"", "Enter", "Closes the Form"},
    {"Ctrl", "Q", "Closes the Form"},          {"Ctrl", "S", "Sorts the List"},
    {"Ctrl", "D", "Delete Current Selection"}, {"Ctrl", "N", "New Entry"},
    {"Ctrl", "V", "Save New Entry"},           BLANK,
};
constexpr Key_Row p14[] = {
    {"", "Enter", "Returns Yes or OK"}, {"", "Escape", "Returns No or Cancel"},
    {"Ctrl", "C", "Returns Cancel"},    {"Ctrl", "N", "Returns No"},
    {"Ctrl", "Y", "Returns Yes"},       {"Ctrl", "O", "Returns OK"},
};
constexpr Key_Row p15[] = {
    {"Ctrl", "Enter", "Closes the Form and returns Selection"},
    {"Ctrl", "S", "Closes the Form and returns Selection"},
    {"Ctrl", "Escape", "Closes the Form without return"},
    {"Ctrl", "C", "Closes the Form without return"},
};
// Two of the four rows of p15, with the same wording; a change to the text belongs in both.
constexpr Key_Row p16[] = {
    {"Ctrl", "S", "Closes the Form and returns Selection"},
    {"Ctrl", "C", "Closes the Form without return"},
};
constexpr Key_Row p17[] = {
    {"", "Enter", "Closes the Form"},
    {"", "F3", "Find Next"},
    {"Ctrl", "T", "Input Tabs"},
    {"Ctrl", "X", "Cut selected text"},
    {"Ctrl", "C", "Copy selected text"},
    {"Ctrl", "D", "Delete selected text"},
    {"Ctrl", "S", "Select All"},
    {"Ctrl", "P", "Prints the Text"},
    {"Ctrl", "M", "Emails the Text - Available for Wish Lists"},
};
constexpr Key_Row p18[] = {{"", "Enter", "Exit"}, {"Ctrl", "O", "Exit"}};
constexpr Key_Row p19[] = {
    {"", "Escape", "Stops the Slideshow"}, {"Ctrl", "Q", "Closes the Form"},
    {"Ctrl", "Down", "First Record"},      {"Ctrl", "Up", "Last Record"},
    {"Ctrl", "Left", "Previous Record"},   {"Ctrl", "Right", "Next Record"},
};
constexpr Key_Row p20[] = {{"Ctrl", "P", "Prints the Form"}};
constexpr Key_Row p21[] = {
    {"", "Escape", "Exits without Selection"},
    {"Ctrl", "Down", "Next Screen"},
    {"Ctrl", "Up", "Previous Screen"},
    {"", "Down", "Next Item"},
    {"", "Up", "Previous Item"},
};
// Repeats the five rows of p21 and adds one. The two arrays are separate, so a change to the
// common rows has to be made twice.
constexpr Key_Row p22[] = {
    {"", "Escape", "Exits without Selection"},
    {"Ctrl", "Down", "Next Screen"},
    {"Ctrl", "Up", "Previous Screen"},
    {"", "Down", "Next Item"},
    {"", "Up", "Previous Item"},
    {"", "Any Other Key", "Jumps to the First Entry starting with this letter"},
};
constexpr Key_Row p23[] = {
    FIELDS,
    {"Ctrl", "P", "Print Labels"},
    {"Ctrl", "C", "Closes the Form without Printing"},
};
// The help viewer asks for this page by its number, 24, when F4 is pressed. The keys listed are
// acted on in M_Help::handle_key, so a key changed there needs its row changed here.
constexpr Key_Row p24[] = {
    {"", "Escape", "Closes the Form"},
    {"", "F5", "Prints the Current Help"},
    {"Ctrl", "Q", "Closes the Form"},
    {"Ctrl", "P", "Prints the Current Help"},
};
// The rows of k_collection with Show Map added after Show Accounts, 17 in all once expanded.
constexpr Key_Row p25[] = {
    FIELDS,
    {"Ctrl", "A", "Show Comments"},
    RECORDS,
    {"Ctrl", "T", "Show Accounts"},
    {"Ctrl", "V", "Show Map"},
    MARKS,
    BLANK,
};
constexpr Key_Row p26[] = {
    {"", "+", "Zoom In 10%"},    {"", "-", "Zoom Out 10%"},  {"Ctrl", "C", "Close the Form"},
    {"Ctrl", "L", "Load a Map"}, {"Ctrl", "A", "Add a Map"}, {"Ctrl", "R", "Clear All"},
};
constexpr Key_Row p27[] = {
    {"", "Escape", "Closes the Form"},
    {"", "Up Arrow", "Increases the map size"},
    {"", "Down Arrow", "Decreases the map size"},
    {"Ctrl", "Q", "Closes the Form"},
    {"Ctrl", "P", "Prints the Map"},
};
constexpr Key_Row p28[] = {
    FIELDS,
    {"Ctrl", "+", "Next Track"},
    {"Ctrl", "-", "Previous Track"},
    {"Ctrl", "X", "Closes the Form"},
    {"Ctrl", "C", "Plays the CD"},
    {"Ctrl", "D", "Deletes the Track"},
    {"Ctrl", "P", "Plays the Track"},
    {"Ctrl", "I", "Index the CD"},
    {"Ctrl", "O", "Show the Volumne Controls"},
};
constexpr Key_Row p31[] = {
    {"", "Enter", "Closes the Form with Selection"},
    {"", "Escape", "Closes the Form without Selection"},
    {"Ctrl", "C", "Closes the Form without Selection"},
    {"Ctrl", "S", "Closes the Form with Selection"},
};
// Differs from p31 only in the last key, O in place of S.
constexpr Key_Row p32[] = {
    {"", "Enter", "Closes the Form with Selection"},
    {"", "Escape", "Closes the Form without Selection"},
    {"Ctrl", "C", "Closes the Form without Selection"},
    {"Ctrl", "O", "Closes the Form with Selection"},
};
// The marks come first and the fields after the F12 row, so k_collection's order does not fit. It
// expands to 16 rows.
constexpr Key_Row p33[] = {
    MARKS, {"", "F12", "Edit Story in the Editor"}, FIELDS, {"Ctrl", "A", "Show Comments"}, RECORDS,
    BLANK,
};
constexpr Key_Row p34[] = {
    {"", "Q", "Closes the Form"},
    {"", "Enter", "Closes the Form"},
    {"", "P", "Prints"},
};
constexpr Key_Row p35[] = {
    {"", "Left", "Previous Picture"},         {"", "Right", "Next Picture"},
    {"", "Down", "10 Picures Back"},          {"", "Up", "10 Pictures Further"},
    {"Ctrl", "O", "Select Current"},          {"Ctrl", "C", "Cancel"},
    {"Ctrl", "D", "Open Directory Selector"}, {"Ctrl", "E", "Edit/Refresh Edited Picture"},
};
// Written out because the record group does not fit: Ctrl+Up is the first record here and
// Ctrl+Down the last, the reverse of k_records.
constexpr Key_Row p36[] = {
    {"Ctrl", "Right", "Next Record"}, {"Ctrl", "Left", "Previous Record"},
    {"Ctrl", "Up", "First Record"},   {"Ctrl", "Down", "Last Record"},
    {"Ctrl", "?", "Select Record"},   {"Ctrl", "Q", "Close the Form"},
    {"Ctrl", "P", "Print"},
};
constexpr Key_Row p37[] = {
    {"Ctrl", "Right", "Next Record"},
    {"Ctrl", "Left", "Previous Record"},
    {"", "O", "Saves Settings and Closes the Form"},
    {"", "Enter", "Saves Settings and Closes the Form"},
    {"", "Escape", "Closes the Form without saving the Settings"},
    {"", "C", "Closes the Form without saving the Settings"},
};
constexpr Key_Row p40[] = {{"", "Enter", "Return Entry"}};
constexpr Key_Row p41[] = {
    {"", "Enter", "OK"},
    {"", "Escape", "Cancel"},
    {"Ctrl", "O", "Ok"},
    {"Ctrl", "C", "Cancel"},
    {"Ctrl", "E", "Edit"},
    {"Ctrl", "S", "Scan"},
    {"Ctrl", "R", "Rotate Right"},
    {"Ctrl", "L", "Rotate Left"},
    {"Ctrl", "V", "Reverse Left & Right"},
    {"Ctrl", "D", "Upside Down"},
};
constexpr Key_Row p42[] = {
    {"", "Down", "Next Field"}, {"", "Up", "Previous Field"}, {"", "Enter", "Exit"},
    {"", "Escape", "Cancel"},   {"Ctrl", "Q", "Exit"},        {"Ctrl", "C", "Cancel"},
};
constexpr Key_Row p43[] = {
    {"", "Down", "Next Field"}, {"", "Up", "Previous Field"}, {"Ctrl", "C", "Cancel"},
    {"Ctrl", "O", "OK"},        {"", "Enter", "OK"},
};
constexpr Key_Row p44[] = {
    {"", "Down", "Next Field"}, {"", "Up", "Previous Field"},
    {"", "Enter", "Exit"},      {"", "Escape", "Cancel - Many Items will NOT be saved"},
    {"Ctrl", "Q", "Exit"},
};
constexpr Key_Row p45[] = {
    {"", "Escape", "Exit"},
    {"", "H", "Help"},
    {"Ctrl", "U", "SetUp"},
    {"Ctrl", "T", "Contacts"},
    {"Ctrl", "A", "The Antiques Vantrel"},
    {"Ctrl", "R", "The Art Vantrel"},
    {"Ctrl", "C", "The Coin Vantrel"},
    {"Ctrl", "N", "The Currency Vantrel"},
    {"Ctrl", "S", "The Stamp Vantrel"},
    {"Ctrl", "B", "The Book Vantrel"},
    {"Ctrl", "V", "The Video Vantrel"},
    {"Ctrl", "X", "Exit"},
    {"Ctrl", "P", "The Photo Album"},
    {"Ctrl", "W", "Slideshow"},
    {"Ctrl", "I", "Appointments"},
    {"Ctrl", "M", "The Map Vantrel"},
    {"Ctrl", "E", "The Ceramics Vantrel"},
    {"Ctrl", "Y", "My Vantrel"},
    {"Ctrl", "L", "The Carnival Vantrel"},
};
constexpr Key_Row p46[] = {
    {"", "Enter", "OK"},
    {"", "Escape", "Cancel"},
    {"Ctrl", "O", "OK"},
    {"Ctrl", "C", "Cancel"},
};
// Only the marks come from a group. The field and record rows are written out among the others, so
// a change to k_fields or k_records does not reach this page and must be repeated here. It comes
// to 25 rows.
constexpr Key_Row p47[] = {
    MARKS,
    {"", "F7", "Take All Records off the Short List"},
    {"", "F12", "Open Memo in the Editor"},
    {"", "Up", "Previous Textfield"},
    {"Ctrl", "Up", "Last Record"},
    {"", "Down", "Next Textfield"},
    {"Ctrl", "Down", "First Record"},
    {"Ctrl", "-", "Decrease Rating"},
    {"", "-", "Show Volumne Controls"},
    {"Ctrl", "+", "Increase Rating"},
    {"", "+", "Show Volumne Controls"},
    {"", "Escape", "Stops playing Media Files"},
    {"Ctrl", "A", "Show Comments"},
    {"Ctrl", "E", "Play Media - if available"},
    {"Ctrl", "M", "Show Music - if available"},
    {"Ctrl", "Q", "Closes the Form"},
    {"Ctrl", "Left", "Previous Record"},
    {"Ctrl", "N", "New Record"},
    {"Ctrl", "S", "Save All Records"},
    {"Ctrl", "D", "Delete Record"},
    {"Ctrl", "Right", "Next Record"},
    {"Ctrl", "T", "Show Accounts"},
    {"Ctrl", "F", "Find Record"},
    {"Alt", "Space", "Toggle Color/B & W"},
};
// Lists F4 among its own rows and is the one page that starts at grid row 1, so its 18 rows take
// grid rows 1 to 18. The modifier column is free text, shown as written: "Control" here, "Ctrl"
// elsewhere.
constexpr Key_Row p51[] = {
    {"", "Escape", "Unload Form"},
    {"", "Enter", "Add Map on Top of Old Map"},
    {"Shift", "Enter", "Add Map on Behind Old Map"},
    {"", "Left", "Move Left 1 Pixel"},
    {"", "Right", "Move Right 1 Pixel"},
    {"", "Up", "Up 1 Pixel"},
    {"", "Down", "Down 1 Pixel"},
    {"", "Page Down", "Down 100 Pixel"},
    {"", "Page Up", "Up 100 Pixel"},
    {"", "Home", "Left 100 Pixel"},
    {"", "End", "Right 100 Pixel"},
    {"", "Minus", "Make Smaller"},
    {"", "Plus", "Make Larger"},
    {"", "F4", "Show Shortcuts"},
    {"Shift", "Plus", "More Transparent"},
    {"Shift", "Minus", "Less Transparent"},
    {"Control", "Plus", "Make All Larger"},
    {"Control", "Minus", "Make All Smaller"},
};

// Ties a page number to its table. Several entries may point to the same rows, as those with
// k_collection do.
struct Page {
    // The key find_page searches for. It must be unique, since a second entry with the same number
    // would never be reached. The numbers need not be consecutive: 38 and 39 have no entry.
    int number;
    // Points to one of the constant arrays above, which last as long as the program; nothing is
    // owned or freed.
    const Key_Row *rows;
    // Entries in the array, with a group counted as one. For k_collection this is 6 although the
    // page shows 16 rows, so the length of the shown list has to come from Key_Page_Rows.
    int count;
    // Grid row for the first expanded row; row i of the list goes to first_row + i.
    int first_row;
};

// Takes the count from the array itself, so adding a row to a page needs no second edit. The
// argument has to be the array's name: std::size does not accept a pointer.
#define KEY_PAGE(n, rows, first)                                                                   \
    Page                                                                                           \
    {                                                                                              \
        n, rows, int(std::size(rows)), first                                                       \
    }

// Page number (the owning form in the comment), rows, first grid row.
constexpr Page k_pages[] = {
    KEY_PAGE(1, p1, 3),            // Account
    KEY_PAGE(2, p2, 3),            // ADR
    KEY_PAGE(3, p3, 3),            // Antik
    KEY_PAGE(4, k_collection, 3),  // Art
    KEY_PAGE(5, k_collection, 3),  // Book
    KEY_PAGE(6, p6, 3),            // Button_Sel
    KEY_PAGE(7, p7, 3),            // Cal
    KEY_PAGE(8, k_collection, 3),  // Carnival
    KEY_PAGE(9, p9, 3),            // Cat_Sel
    KEY_PAGE(10, p10, 3),          // ColSel
    KEY_PAGE(11, p11, 3),          // Comment
    KEY_PAGE(12, p12, 3),          // Comment2
    KEY_PAGE(13, p13, 3),          // DefGrad
    KEY_PAGE(14, p14, 3),          // Dialog
    KEY_PAGE(15, p15, 3),          // DIRr
    KEY_PAGE(16, p16, 3),          // EditOptions
    KEY_PAGE(17, p17, 3),          // Editor
    KEY_PAGE(18, p18, 3),          // EnterPass
    KEY_PAGE(19, p19, 3),          // Form2
    KEY_PAGE(20, p20, 3),          // Frame_Sel
    KEY_PAGE(21, p21, 3),          // G_Grid
    KEY_PAGE(22, p22, 3),          // Grid
    KEY_PAGE(23, p23, 3),          // Label_Print
    KEY_PAGE(24, p24, 2),          // M_Help
    KEY_PAGE(25, p25, 3),          // Map
    KEY_PAGE(26, p26, 3),          // MapMake
    KEY_PAGE(27, p27, 3),          // MapView
    KEY_PAGE(28, p28, 3),          // Music
    KEY_PAGE(29, k_collection, 3), // MyCollection
    KEY_PAGE(30, k_collection, 3), // Note
    KEY_PAGE(31, p31, 3),          // Options
    KEY_PAGE(32, p32, 3),          // Options_Small
    KEY_PAGE(33, p33, 3),          // Photo
    KEY_PAGE(34, p34, 3),          // PhotoPrint2
    KEY_PAGE(35, p35, 3),          // Pic_Form
    KEY_PAGE(36, p36, 3),          // Preview
    KEY_PAGE(37, p37, 3),          // PrinterSetUp
    KEY_PAGE(40, p40, 3),          // M_Input
    KEY_PAGE(41, p41, 3),          // Scan_Form
    KEY_PAGE(42, p42, 3),          // SelectMyColl
    KEY_PAGE(43, p43, 3),          // SetPass
    KEY_PAGE(44, p44, 3),          // SetUp
    KEY_PAGE(45, p45, 3),          // Start
    KEY_PAGE(46, p46, 3),          // TB
    KEY_PAGE(47, p47, 3),          // Video
    KEY_PAGE(48, k_collection, 3), // Ceramic
    KEY_PAGE(49, k_collection, 3), // Coin
    KEY_PAGE(50, k_collection, 3), // Stamp
    KEY_PAGE(51, p51, 1),          // MapAdd
};

#undef KEY_PAGE

// Walks the table from the start and compares numbers, so an entry's position does not matter and
// zero, negative or unused numbers simply find nothing. The result points into k_pages and stays
// valid for good.
const Page *find_page(int number)
{
    // By reference, because the address of the element is returned; the address of a copy would
    // dangle.
    for (const Page &p : k_pages)
        if (p.number == number)
            return &p;
    return nullptr;
}

// Adds to the end of out and leaves what is there alone, which lets it call itself for a group and
// have those rows land in the marker's place. For p1, FIELDS adds two rows, Ctrl+Q one and BLANK
// one. The recursion goes one level deep because the group arrays hold plain rows only; a group
// that contained its own marker would never end.
void append_rows(QList<Key_Row_Text> &out, const Key_Row *rows, int count)
{
    for (int i = 0; i < count; ++i) {
        const Key_Row &r = rows[i];
        // Tests the pointer, not the text: a "" shift is an ordinary row without a modifier.
        if (r.shift) {
            // fromLatin1 reads each byte as one character, so text in the tables has to stay
            // within Latin-1; UTF-8 text beyond ASCII would come out garbled.
            out.append({QString::fromLatin1(r.shift), QString::fromLatin1(r.key),
                        QString::fromLatin1(r.action)});
            continue;
        }
        // Wrapped so that == compares the characters; on two plain char pointers it would compare
        // addresses.
        const QLatin1String group(r.key);
        // The last branch takes "blank" and any unknown name alike, so a new group needs its own
        // test here as well as its array and marker.
        if (group == QLatin1String("fields"))
            append_rows(out, k_fields, int(std::size(k_fields)));
        else if (group == QLatin1String("records"))
            append_rows(out, k_records, int(std::size(k_records)));
        else if (group == QLatin1String("marks"))
            append_rows(out, k_marks, int(std::size(k_marks)));
        else
            append_rows(out, k_blank, int(std::size(k_blank)));
    }
}

} // namespace

bool Key_Page_Exists(int page)
{
    return find_page(page) != nullptr;
}

// Builds a new list on each call, which the caller may keep or change without touching the tables.
QList<Key_Row_Text> Key_Page_Rows(int page)
{
    QList<Key_Row_Text> out;
    // An unknown page skips the expansion and leaves the list empty. Each page in the table has at
    // least one row, so an empty result means that the number names no page.
    if (const Page *p = find_page(page))
        append_rows(out, p->rows, p->count);
    return out;
}

// The result goes with Key_Page_Rows for the same number: page 24 gives 2 and four rows, which
// fill grid rows 2 to 5.
int Key_Page_First_Row(int page)
{
    const Page *p = find_page(page);
    // 0 stands for no page; the table's own values are 1, 2 and 3, so it cannot be mistaken for a
    // real start.
    return p ? p->first_row : 0;
}
