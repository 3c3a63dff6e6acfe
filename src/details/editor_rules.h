#pragma once

// The editor's rules that need no form: titles, document names, the
// centimetre and percent rules and the special-character tables.

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// The title of the collection G_Kind names ("" for "Help" and any other code);
// "MY" reads the free-form collection's own title from the settings.
QString Kind_Title(const QString &kind);

// The collection's name in a printed heading ("" for any other code).
QString Print_Kind_Name(const QString &kind);
// The heading printed on the first page in the mode the flags name (wish
// list, notes, help page, tested in that order); "" for the other modes.
QString Print_Heading(const QString &kind, const QString &prog_name);

// The editor's six modes, in the order the load tests them.
enum class Edit_Mode { Help, Wish, Notes, Quote, Field, Front };
Edit_Mode Edit_Mode_Now();

// The font list's entries: the families as a user knows them, without the
// foundry the system adds where two foundries make one family ("C059
// [UKWN]" is "C059"), each once, sorted as the list keeps them.
QStringList Font_Family_Names(const QStringList &families);

// The front-page choice of answer "1" to "3" (compared as text), 0 for "4"
// (cancel) and -1 for anything else (ask again).
int Front_Page_Choice(const QString &answer);
// The front page's file ending and caption ending of choice 1 to 3.
QString Front_Page_File(int choice);
QString Front_Page_Caption(int choice);

// An amount in centimetres as twips (x 576, halves to even). No value when
// the text is not a number or the twips leave the signed 16-bit range.
std::optional<int> Cm_To_Twips(const QString &amount);

// A tab stop of p percent of the right margin, in twips, and the percent a
// stop at x twips shows: the whole part of the quotient plus 1.
int Tab_Twips(int right_margin, double percent);
int Tab_Percent_Shown(int stop_twips, int right_margin);

// The special-character tables drawn on the editor: a press at x, y (twips)
// in the table rectangle gives the character code, or no value outside the
// table, left of its first column or past code 255.
std::optional<int> Special_Char_Code(bool right_table, const QRect &table, int x, int y);

// The character of a panel code in the Windows-1252 code page; no value for
// a code the code page lacks (0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<QChar> Special_Char(int code);
