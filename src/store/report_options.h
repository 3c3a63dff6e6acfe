#pragma once

#include <QString>

// What the report options dialog offers for each collection kind: the field
// toggles it shows, the record member each stands for, the second sort key,
// and the words it adds to the report's headings. Pure data and text rules;
// the dialog itself is reports/options.h.

struct Option_Field {
    int toggle;                // 2 to 9
    const char *caption;       // nullptr: the free-form collection's user field 1 or 2
    int member;                // Fields() slot searched and sorted first (0 is Reference)
    int key2;                  // Fields() slot of the second sort key
    const char *sort_phrase;   // joined to the sub-heading in "Sort By :" mode
    const char *select_phrase; // put in front of it in "Select In :" mode
};

struct Option_Kind {
    const char *kind;
    const char *title; // nullptr: the free-form collection's own title
    const Option_Field *fields;
    int field_count;
};

// The kind's row set; nullptr for a kind the dialog does not serve.
const Option_Kind *Find_Option_Kind(const QString &kind);
// The kind's field toggle, nullptr when the kind does not show it.
const Option_Field *Find_Option_Field(const QString &kind, int toggle);

// The caption of the free-form collection's user field n (1 to 9): the open
// free-form form's label, or with none open the "MyForm" setting n
// ("Label n" when missing); both give the same text.
QString My_Field_Caption(int n);
// The free-form collection's title ("MyForm", "Title"; "My Collection").
QString My_Collection_Title();

// The toggle's caption, phrases and the kind's report title, the free-form
// collection's user captions read now.
QString Option_Caption(const QString &kind, int toggle);
QString Option_Sort_Phrase(const QString &kind, int toggle);
QString Option_Select_Phrase(const QString &kind, int toggle);
QString Option_Report_Title(const QString &kind);

// "Country" -> "Countries containing ", "Maker" -> "Makers containing "; only
// a lower-case final "y" changes.
QString Plural_Phrase(const QString &caption);

// The report's sub-heading for the mode, the current-stock choice, the
// toggle's phrase of that mode and the (upper-case) selection text.
QString Option_Report_Sub(bool select_in, bool current_only, const QString &phrase,
                          const QString &text);
