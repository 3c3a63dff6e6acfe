// The video form's own listings and its media and film look-up items.

#include "collections/video.h"

#include "collections/video_order.h"
#include "dressing/messages.h"
#include "platform/busy_pointer.h"
#include "platform/values.h"
#include "shell/report_requests.h"
#include "shell/web_site.h"
#include "store/kind_slots.h"
#include "store/report_select.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "store/video_listing.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QUrl>

namespace {

constexpr int k_cancel = 10;
constexpr int k_start_box = 3; // Text1(3)
constexpr int k_title_box = 1; // Text1(1)
const QString k_code = QStringLiteral("V");

// The six short listings in menu order: the layout, whether the fifth column
// is the category or reference, and the order (key1 < 0: by video number).
struct Listing_Order {
    const char *layout;
    bool extra_col;
    int key1, key2;
};
constexpr Listing_Order k_listing_orders[] = {
    {"Video_ListA", false, -1, -1}, {"Video_ListB", false, 7, 7}, {"Video_ListD", true, 10, 7},
    {"Video_ListC", false, 4, 7},   {"Video_ListDD", true, 0, 7}, {"Video_ListE", false, 11, 7},
};

// The typed answer as the whole number it stands for; a number beyond the
// 16-bit answers counts as no valid choice.
int choice_of(const QString &answer)
{
    const double value = Leading_Number(answer);
    return std::abs(value) < 32767.5 ? Round_Even_Int(value) : -1;
}

void put_columns(const Report_Columns &columns)
{
    G_Col_Head = columns.head;
    G_Col_X = columns.x;
}

// The video options answer the media in G_Answer and the long text in
// G_Field_Show; false when they could not be asked.
bool ask_options(QWidget *owner)
{
    const Handovers::Opener options = G_Handovers.options_small;
    if (!options)
        return false;
    options(owner);
    return true;
}

bool valid_media(int choice)
{
    return choice >= 0 && choice < k_media_choices;
}

} // namespace

// ---- listings ----

void Video::Short_Listing(int order)
{
    if (order < 0 || order >= int(std::size(k_listing_orders)))
        return;
    const Listing_Order &o = k_listing_orders[order];
    G_Kind = k_code;
    G_Report_Layout = QLatin1String(o.layout);
    G_Extra_Col = o.extra_col;
    if (o.key1 < 0)
        Video_Renumber(*this);
    else
        Video_Sort(*this, o.key1, o.key2);
}

void Video::get_set_videos()
{
    if (G_Rec_Last < 0 || !ask_options(this))
        return;
    const int media = choice_of(G_Answer);
    if (media == k_cancel)
        return;
    if (!valid_media(media)) {
        Show_Msg(this, QStringLiteral("Invalid Input - Please try again"), 1, 1);
        return;
    }
    int rows = 0;
    QString sub;
    Report_Table listing = Video_Listing_Table(G_Sort_Recs, G_Rec_Last, media, G_Field_Show,
                                               G_Report_Layout, G_Extra_Col, &rows, &sub);
    G_Table = std::move(listing.cells);
    G_Sel_Last = rows - 1;
    G_Report_Sub = sub;
    Busy_Pointer();
    put_columns(listing.columns);
    G_Report_Kind = QStringLiteral("Video");
    Request_Preview(this);
}

void Video::Video_Sel()
{
    if (!ask_options(this))
        return;
    const int media = choice_of(G_Answer);
    if (media == k_cancel)
        return;
    if (!valid_media(media)) {
        Show_Msg(this, QStringLiteral("Invalid Input - Please try again"), 1, 1);
        return;
    }
    G_Sel = Video_Selection(G_Records, G_Rec_Last, media, G_Field_Show);
    G_Sel_Last = int(G_Sel.size()) - 1;
    G_Report_Sub = Video_Selection_Sub(media);
    G_Report_Title = Video_Selection_Title(media);
    if (G_Sel_Last < 0) {
        Show_MsgL(this, QStringLiteral("No Records Found"), 1, 1);
    } else if (G_Report_Kind.compare(QLatin1String("CAT"), Qt::CaseInsensitive) != 0) {
        Request_Preview(this);
    } else if (const auto catalog = G_Handovers.catalog) {
        catalog();
    }
    G_Cur_Rec = 0;
    Get_Record(G_Cur_Rec);
}

void Video::Short_Review()
{
    G_Kind = k_code;
    G_Report_Kind = QStringLiteral("Review");
    Video_Sel();
}

void Video::Print_Catalog()
{
    G_Kind = k_code;
    G_Report_Kind = QStringLiteral("CAT");
    Video_Sel();
    G_Kind = k_code;
}

void Video::Comprehensive_Listing()
{
    G_Report_Kind = QStringLiteral("LongList");
    // This listing has no heading of its own: the last report's must not
    // stand over it.
    G_Report_Title.clear();
    G_Report_Sub.clear();
    G_Kind = k_code;
    G_Sel.clear();
    for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i)
        if (G_Records[i].Live() == -1)
            G_Sel.append(G_Records[i]);
    G_Sel_Last = int(G_Sel.size()) - 1;
    Request_Preview(this);
    G_Kind = k_code;
    raise();
    activateWindow();
}

void Video::Music_Details()
{
    Busy_Pointer();
    const QList<Track_Rec> tracks = Load_All_Tracks();
    G_Tracks = QList<Track_Rec>(1) + tracks;
    G_Rep_Tracks = int(tracks.size()) - 1;
    if (tracks.isEmpty()) {
        Normal_Pointer();
        Show_Msg(this, QStringLiteral("No Records Found"), 1, 1);
        return;
    }
    Report_Table music = Music_Table(tracks);
    G_Table = std::move(music.cells);
    const double answer = Music_Sort();
    // Only the four orders make a listing.
    if (!Find_Music_Order(answer >= 1 ? choice_of(G_Answer) : 0)) {
        Normal_Pointer();
        return;
    }
    G_Sel_Last = G_Rep_Tracks;
    G_Extra_Col = false;
    put_columns(music.columns);
    G_Report_Kind = QStringLiteral("Music");
    Request_Preview(this);
    G_Cur_Rec = 0;
    Get_Record(G_Cur_Rec);
}

double Video::Music_Sort()
{
    Save_Record(G_Cur_Rec);
    Input_Msg(this,
              QStringLiteral("<1> to sort by Title\r\n      <2> by CD Name        \r\n"
                             "  <3> by Artist           \r\n     <4> By Composer      "),
              QString());
    const double answer = Leading_Number(G_Answer);
    if (answer >= 1) {
        if (const Music_Order *order = Find_Music_Order(choice_of(G_Answer))) {
            G_Report_Sub = QStringLiteral("The Music Collection") + QLatin1String(order->words);
            music_key1_ = order->key1;
            music_key2_ = order->key2;
            G_Report_Layout = QLatin1String(order->layout);
            Sort_Music_Table(G_Table, G_Rep_Tracks, music_key1_, music_key2_);
        }
    }
    return answer;
}

void Video::Watch_List()
{
    G_Found_Recs.clear();
    for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i)
        if (G_Records[i].Flags[Video_Flag::Shortlist] != 0 && G_Records[i].Live() == -1)
            G_Found_Recs.append(G_Records[i]);
    if (G_Found_Recs.isEmpty()) {
        Show_Msg(this, QStringLiteral("No Records Selected"), 1, 1);
        return;
    }
    Busy_Pointer();
    Report_Table watch = Watch_List_Table(G_Found_Recs);
    G_Table = std::move(watch.cells);
    G_Sel_Last = int(G_Found_Recs.size()) - 1;
    G_Report_Layout = QStringLiteral("Video_ListH");
    G_Report_Sub = QStringLiteral("My Watch & Listen Wish List");
    G_Extra_Col = false;
    put_columns(watch.columns);
    G_Report_Kind = QStringLiteral("Video");
    Request_Preview(this);
    Get_Record(G_Cur_Rec);
}

// ---- media and look-ups ----

void Video::Add_Delete_Media()
{
    if (!Save_Record(G_Cur_Rec) || G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size())
        return;
    QString &media = G_Records[G_Cur_Rec].Fields[Video_Field::Media_File];
    if (!media.isEmpty()) {
        Show_Msg(this, QStringLiteral("Do you wish to delete the current media file?"), 2, 3);
        // Only an explicit Yes lets the media file go.
        if (G_Answer != QLatin1String("1"))
            return;
    }
    media.clear();
    const QString title = QStringLiteral("Please Select Media");
    const QString start = G_Pic_Dir + k_code;
    if (G_Stand_Ins.file_dialog)
        media = G_Stand_Ins.file_dialog(this, title, start);
    else
        media = QFileDialog::getOpenFileName(
            this, title, start,
            QStringLiteral(
                "Supported Media Files (*.avi *.mp3 *.wav *.mpg *.wmv *.mpeg *.mid *.wma)"));
    Set_Record_Button_Disabled(Btn_Play_Media, media.isEmpty());
}

namespace {

// The title is the query's value: its "&", "#" and blanks stay part of it.
bool look_up_film(const QString &title)
{
    const QUrl url =
        QUrl::fromEncoded(QByteArray(k_film_search_page) + QUrl::toPercentEncoding(title));
    return G_Stand_Ins.url_opener ? G_Stand_Ins.url_opener(url) : QDesktopServices::openUrl(url);
}

const QString k_browser_message =
    QStringLiteral("This function may not work if no default web browser is set up");

} // namespace

void Video::Check_This_Movie()
{
    if (!look_up_film(Text1_Text(k_title_box).trimmed()))
        Show_MsgL(this, k_browser_message, 0, 1);
}

void Video::Check_Another_Movie()
{
    Input_Msg(this, QStringLiteral("Enter Film Title to Check :"), QString());
    if (!look_up_film(G_Answer.trimmed()))
        Show_MsgL(this, k_browser_message, 0, 1);
}

// ---- the start box ----

void Video::Text1_Change(int index, bool user_edit)
{
    auto *box = qobject_cast<QLineEdit *>(Text1(index));
    if (index != k_start_box || !box)
        return;
    const QString before = start_before_;
    QString text = box->text();
    start_before_ = text;
    // The colon goes after the second character, and only while text is
    // added, so that backspace can take it away again. A separator in third
    // place becomes the colon; a digit or letter there is kept after it, so
    // that nothing typed or pasted is lost ("1234" gives "12:34").
    if (!user_edit || text.size() <= before.size() || text.size() < 2)
        return;
    if (text.size() == 2)
        text += QLatin1Char(':');
    else if (text[2] == QLatin1Char(':'))
        return;
    else if (text[2].isLetterOrNumber())
        text.insert(2, QLatin1Char(':'));
    else
        text[2] = QLatin1Char(':');
    box->setText(text);
    box->setCursorPosition(int(text.size()));
}
