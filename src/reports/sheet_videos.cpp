// The video sheet and the music disc's. A video (any medium but the music
// disc, MP3 included) prints nine rows with its rating in red and three
// sections. A music disc prints two panels instead: a header panel with the
// record header again and six short rows, and a track panel with its first
// 20 tracks; further tracks go on pages of their own, 52 a page, before its
// one section, the memo. Neither prints the value block.

#include "reports/preview.h"
#include "reports/sheet_rows.h"
#include "reports/text_layout.h"

#include "platform/page_target.h"
#include "store/item_rec.h"
#include "store/kind_slots.h"
#include "store/state/report_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "store/track_rec.h"

namespace {

using D = Sheet_Decoding;
using W = Sheet_Row_When;

constexpr quint32 k_red = 255;
constexpr quint32 k_silver = 0xC0C0C0;
constexpr quint32 k_pale_blue = 0xFFF0F0; // red 240, green 240, blue 255

// The rating: a row of stars red and large after a black caption; the two
// words red at the body size in the caption's own row.
constexpr Item_Sheet_Row k_video_rows[] = {
    {.caption = "Reference", .field = 0, .dy = 4},
    {.caption = "Video No", .field = -1, .decoding = D::Video_No, .dy = 8},
    {.caption = "Medium", .field = -1, .decoding = D::Medium, .columns = k_sheet_right, .dy = 8},
    {.caption = "Year", .field = 11, .dy = 12},
    {.caption = "Start", .field = 3, .columns = k_sheet_right, .dy = 12},
    {.caption = "Rating",
     .field = -1,
     .decoding = D::Nothing,
     .columns = k_sheet_full,
     .dy = 20,
     .when = W::Not_Rating_Word},
    {.caption = "",
     .field = 4,
     .columns = {1, 2, 5, 5, 2},
     .dy = 19.5,
     .when = W::Not_Rating_Word,
     .colour = k_red,
     .size = 20},
    {.caption = "Rating",
     .field = 4,
     .columns = {1, 4, 5},
     .dy = 20,
     .when = W::Rating_Word,
     .colour = k_red},
    {.caption = "Category", .field = 10, .dy = 24},
    {.caption = "Color", .field = -1, .decoding = D::Colour, .dy = 28},
    {.caption = "On Shortlist",
     .field = -1,
     .decoding = D::Shortlist,
     .columns = k_sheet_right,
     .dy = 28},
};

// The header panel's rows; the rating's size follows the screen factor.
constexpr Item_Sheet_Row k_music_rows[] = {
    {.caption = "Music CD No",
     .field = -1,
     .decoding = D::Video_No,
     .columns = k_sheet_full,
     .dy = -2},
    {.caption = "Year", .field = 11, .columns = k_sheet_right, .dy = -2},
    {.caption = "Label", .field = 9, .dy = 0},
    {.caption = "Rating", .field = -1, .decoding = D::Nothing, .columns = k_sheet_right, .dy = 0},
    {.caption = "",
     .field = 4,
     .columns = {3, 4, 5, 5, 0},
     .dy = 0,
     .when = W::Not_Rating_Word,
     .colour = k_red,
     .size = 20,
     .scaled = true},
    {.caption = "",
     .field = 4,
     .columns = {3, 4, 5, 5, 0},
     .dy = 0,
     .when = W::Rating_Word,
     .colour = k_red,
     .size = 10,
     .scaled = true},
    {.caption = "Catgory", .field = 10, .dy = 2},
    {.caption = "Media Type", .field = -1, .decoding = D::Music, .columns = k_sheet_right, .dy = 2},
};

// "Memo :" has no blank after its colon.
constexpr Sheet_Section k_video_sections[] = {
    {"Memo :", 5, "End of Memo"},
    {"Plot : ", 19, "End of Plot"},
    {"Actors etc : ", 20, "End of Actors etc"},
};
constexpr Sheet_Section k_music_sections[] = {
    {"Memo :", 5, "End of Memo"},
};

// The track columns: x, the heading's width and the cell's. The artist ends
// where the composer begins and the composer at the panel's edge, so that no
// cell runs off the page.
struct Track_Column {
    const char *heading;
    double x, heading_w, cell_w;
};
constexpr Track_Column k_columns[] = {
    {"Track", 8, 14, 14},
    {"Title", 14, 36, 28},
    {"Artist(s)", 43, 25, 25},
    {"Composer", 68, 24.1, 24.1},
};
constexpr int k_first_page_tracks = 20;
constexpr int k_page_tracks = 52;

// One line of a panel through the wrapped printer: one line, cut at the
// last whole word that fits, at the label font's own line height.
void cell(Page_Target &X, bool bold, double x, double width, double y, const QString &text)
{
    const double line_height = X.TextHeight(QStringLiteral("Hy")) + 0.1;
    int lines = 1;
    Print_Wrapped(X, bold ? -1 : 0, 0, x, width, y, lines, 5, text, line_height);
}

void panel_caption(Page_Target &X, const char *caption, double y)
{
    X.Set_FontName(G_Label_Font);
    X.Set_FontSize(G_Label_Size);
    X.Set_ForeColor(k_red);
    cell(X, true, 8, 36, y, QString::fromLatin1(caption));
    X.Set_ForeColor(0);
}

void headings(Page_Target &X, double y)
{
    for (const Track_Column &c : k_columns)
        cell(X, true, c.x, c.heading_w, y, QString::fromLatin1(c.heading));
}

void track_row(Page_Target &X, const Track_Rec &t, double y, double number_x)
{
    const QString texts[] = {QString::number(t.Track_No), t.Track_Title, t.Artist, t.Composer};
    for (int c = 0; c < 4; ++c)
        cell(X, false, c == 0 ? number_x : k_columns[c].x, k_columns[c].cell_w, y, texts[c]);
}

// The two panels, the record header inside the first and the first tracks
// in the second. The header leaves the heading font's italic on: every text
// of the disc's pages follows it.
void draw_music(Preview &p, Page_Target &X, const Item_Rec &rec)
{
    X.Box(7.3, 43, 92.7, 57, k_silver);
    X.Fill_Box(8, 43.4, 92.1, 56.6, k_pale_blue);
    X.Box(7.3, 57.5, 92.7, 93.1, k_silver);
    X.Fill_Box(8, 57.9, 92.1, 92.7, k_pale_blue);
    p.Ind_Header(X, 45.5, G_Report_Title, rec.Fields[Video_Field::Title]);

    panel_caption(X, "Music Tracks on this CD     : ", 58);
    headings(X, 60);
    G_Rep_Tracks = Load_Tracks(rec.Fields[Video_Field::Title]);
    for (int i = 1; i <= std::min(G_Rep_Tracks, k_first_page_tracks); ++i)
        if (i < G_Tracks.size())
            track_row(X, G_Tracks[i], 64 - 3 + 1.5 * i, 9);
    X.Set_FontName(G_Label_Font);
    X.Set_FontSize(G_Label_Size);
    X.Set_ForeColor(0);
}

int music_pages()
{
    return Music_Continuation_Pages(G_Rep_Tracks);
}

void draw_more_tracks(Preview &, Page_Target &X, int n)
{
    X.Box(6, 6, 94, 94, 0);
    X.Box(6.3, 6.3, 93.7, 93.7, 0);
    X.Box(7, 7, 93, 93, k_silver);
    X.Fill_Box(7.3, 7.3, 92.7, 92.7, k_pale_blue);
    panel_caption(X, "Further Music Tracks on this CD     : ", 9);
    headings(X, 12);
    const auto [first, last] = Music_Continuation_Tracks(n, G_Rep_Tracks);
    for (int i = first; i <= last && i < G_Tracks.size(); ++i)
        track_row(X, G_Tracks[i], 12 + 1.5 * (i - first + 2), 8);
}

const Item_Sheet_Block k_music_block{
    .kind = "V",
    .rows = k_music_rows,
    .sections = k_music_sections,
    .value_block = false,
    .draw = draw_music,
    .extra_pages = music_pages,
    .draw_extra = draw_more_tracks,
};

const Item_Sheet_Block *music_disc(const Item_Rec &rec)
{
    return rec.Media_Type() == 2 ? &k_music_block : nullptr;
}

const Item_Sheet_Block k_blocks[] = {
    {.kind = "V",
     .rows = k_video_rows,
     .sections = k_video_sections,
     .value_block = false,
     .variant = music_disc},
};

} // namespace

int Music_Continuation_Pages(int tracks)
{
    if (tracks <= k_first_page_tracks)
        return 0;
    return (tracks - k_first_page_tracks + k_page_tracks - 1) / k_page_tracks;
}

QPair<int, int> Music_Continuation_Tracks(int page, int tracks)
{
    const int first = k_first_page_tracks + 1 + (page - 1) * k_page_tracks;
    return {first, std::min(tracks, first + k_page_tracks - 1)};
}

std::span<const Item_Sheet_Block> Video_Sheet_Blocks()
{
    return k_blocks;
}
