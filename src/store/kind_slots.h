#pragma once

#include "store/item_rec.h"

// What the record slots that are not shared (item_rec.h) hold on each kind,
// for the code that reads or writes them by their meaning. Only the slots
// code names are listed; the forms' field tables give every slot of a kind.

// Antiques.
namespace Antik_Field {
inline constexpr int Caption = 10;
} // namespace Antik_Field

// Art.
namespace Art_Field {
inline constexpr int Title = 7;
} // namespace Art_Field

// What ceramics and carnival glass keep in the same slots.
namespace Ceramic_Glass_Field {
inline constexpr int Width = 17;
inline constexpr int Height = 18;
inline constexpr int Depth = 19;
// Three reference books: book n (0 to 2) in First_Book + n, the page in
// First_Page + n and the plate in First_Plate + n.
inline constexpr int First_Book = 31;
inline constexpr int First_Page = 34;
inline constexpr int First_Plate = 37;
} // namespace Ceramic_Glass_Field

// Ceramics.
namespace Ceramic_Field {
inline constexpr int Caption = 10;
} // namespace Ceramic_Field

// Carnival glass.
namespace Carnival_Field {
inline constexpr int Title = 10;
} // namespace Carnival_Field

// Books.
namespace Book_Field {
inline constexpr int Author = 3;
inline constexpr int Publisher = 4;
inline constexpr int Subject = 5;
inline constexpr int Location = 6;
inline constexpr int Title = 7;
inline constexpr int Isbn = 9;
inline constexpr int Year = 11;
inline constexpr int Description = 13;
inline constexpr int Condition_Details = 15;
// The binding: "H" hardcover, "S" soft cover, anything else paperback.
inline constexpr int Cover = 18;
inline constexpr int Pages = 24;
inline constexpr int Edition = 26;
inline constexpr int Printing = 31;
} // namespace Book_Field

namespace Book_Flag {
inline constexpr int Jacket_Held = Item_Flag::Kind_Flag1;
inline constexpr int First_Edition = Item_Flag::Kind_Flag2;
} // namespace Book_Flag

// What coins and bank notes, the two-sided kinds, keep in the same slot;
// their pictures are Main_Pic and Back_Pic.
namespace Two_Sided_Field {
// The mint date of a coin, the issue date of a note: text as typed, a date,
// a year or words.
inline constexpr int Date = 11;
} // namespace Two_Sided_Field

// Coins.
namespace Coin_Field {
inline constexpr int Catalog = 3;
inline constexpr int Cat_No = 4;
} // namespace Coin_Field

// Bank notes.
namespace Note_Field {
inline constexpr int Cat_No = 4;
inline constexpr int Catalog = 15;
} // namespace Note_Field

// Stamps.
namespace Stamp_Field {
inline constexpr int Catalog = 3;
inline constexpr int Cat_No = 4;
inline constexpr int Issue_Date = 11;
} // namespace Stamp_Field

namespace Stamp_Flag {
inline constexpr int Hinged = Item_Flag::Kind_Flag1;
} // namespace Stamp_Flag

// Maps.
namespace Map_Field {
inline constexpr int Caption = 10;
} // namespace Map_Field

// The free-form collection.
namespace My_Field {
inline constexpr int Title = 7;
} // namespace My_Field

// Photos.
namespace Photo_Field {
// Rich text, on the Memo_Color background.
inline constexpr int Story = 5;
inline constexpr int Subject = 7;
} // namespace Photo_Field

// Videos and music: one record a video, DVD, music disc, MP3 collection or
// other medium (Media_Type).
namespace Video_Field {
inline constexpr int Start = 3;
// Stars, or the words "Delete" or "Re-Record".
inline constexpr int Rating = 4;
// Rich text, on the Memo_Color background.
inline constexpr int Memo = 5;
// The director of a film, the artist of music.
inline constexpr int Person = 6;
// The film or disc name; a music disc's tracks are filed under it.
inline constexpr int Title = 7;
// The studio of a film, the label of music.
inline constexpr int Company = 9;
inline constexpr int Category = 10;
inline constexpr int Year = 11;
inline constexpr int Length = 13;
// The full path of the media file Play Media plays.
inline constexpr int Media_File = 18;
inline constexpr int Plot = 19;
inline constexpr int Actors = 20;
} // namespace Video_Field

namespace Video_Flag {
inline constexpr int Colour = Item_Flag::Kind_Flag1;
// On the watch and listen list.
inline constexpr int Shortlist = Item_Flag::Kind_Flag2;
} // namespace Video_Flag
