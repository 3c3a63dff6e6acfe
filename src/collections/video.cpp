/*
 * Runs the video collection's form: it shows a record of G_Records, writes the screen back into
 * it, and plays the file or disc the record names. G_Cur_Rec is the index on show and G_Rec_Last
 * the last index in use. Work that leaves the record, such as a pick list, a search or the
 * accounts, begins with Save_Record, and where the record is shown afresh Get_Record follows, so
 * typed text has to be saved before that point. The tables at the top decide how each media type
 * looks, which file endings play and which list a button edits. An open playback is marked by
 * play_ext_, and a press of a record button ends it before doing its own work.
 */
#include "collections/video.h"

#include "collections/kinds/kind_definition.h"
#include "collections/record_ops.h"
#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "controls/zel_zoom.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "platform/busy_pointer.h"
#include "platform/files.h"
#include "platform/form_controls.h"
#include "platform/media_player.h"
#include "shell/print_system.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "shell/damaged_file.h"
#include "shell/instance.h"
#include "shell/mcidat.h"
#include "shell/open_forms.h"
#include "store/damaged_files.h"
#include "store/kind_slots.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QAction>
#include <QMenu>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStorageInfo>
#include <QTextDocument>
#include <QTimer>

namespace {

constexpr int k_video_no = 0; // Text1(0)
constexpr int k_title = 1;    // Text1(1)
constexpr int k_rating = 2;   // Text1(2)
constexpr int k_start = 3;    // Text1(3)
// Written blue first like the stored memo colours: red 255, green 255, blue 248, a very pale
// cream.
constexpr qint32 k_new_memo = 0xF8FFFF;
constexpr int k_other = 3;

const QString k_play_caption = QStringLiteral("Play M&edia");

// How each media type shows: its name, what its buttons and lists allow, and
// the captions and lists of Combo2 and Combo3. Play Media of a video follows
// its media file.
enum class Play { By_File, On, Off };
// A row's position is the number kept in the record's Media_Type, so a new type may be added at
// the end but the present rows must keep their places.
struct Media_Row {
    // Shown as the MyType caption and matched again by shown_type, so two names must differ by
    // more than case.
    const char *name;
    Play play;
    bool music;
    bool details;
    bool start_box;      // Text1(3)
    const char *person;  // ZelLabel1(1), nullptr: unchanged list, empty caption
    const char *company; // ZelLabel1(0)
    // Looked for under G_Data_Dir. With nullptr the combo is disabled and keeps the list file it
    // had.
    const char *person_list;
    const char *company_list;
    bool listen; // the shortlist caption speaks of listening
};
// The types are 0 Video, 1 DVD, 2 Music, 3 Other and 4 MP3. Other code relies on these positions:
// play_media takes 1 for a disc, and the film look-up is enabled for 0 and 1.
constexpr Media_Row k_media[Video::k_media_types] = {
    {"Video", Play::By_File, false, true, true, "Director", "Studio", "VDirector.zel",
     "VStudio.zel", false},
    {"DVD", Play::On, false, true, false, "Director", "Studio", "VDirector.zel", "VStudio.zel",
     false},
    {"Music", Play::Off, true, false, false, "Artist", "Label", "VArtist.zel", "VLabel.zel", true},
    {"Other", Play::On, true, true, true, nullptr, nullptr, nullptr, nullptr, false},
    {"MP3", Play::Off, true, true, false, "Artist", "Label", "VArtist.zel", "VLabel.zel", true},
};

// The device each file ending plays through, and whether its pictures go
// full screen.
struct Device_Row {
    // Compared with the last four characters of the file name in capitals, so a three-letter
    // ending keeps its dot and a four-letter one loses it: "clip.avi" gives ".AVI", "clip.mpeg"
    // gives "MPEG".
    const char *ext;
    const char *device;
    bool full_screen;
};
// A file whose ending has no row is refused as invalid, unless the record is a DVD, which then
// goes on to the disc.
constexpr Device_Row k_devices[] = {
    {".AVI", " mpegvideo", true}, {".WAV", "waveaudio", false}, {".MID", "sequencer", false},
    {"MPEG", "MPEGVideo", true},  {".MPG", "MPEGVideo", true},  {".MP3", "MPEGVideo", true},
    {".WMV", "MPEGVideo", true},  {".WMA", "MPEGVideo", true},
};

// The drivers the form makes sure of in section "MCI".
struct Driver_Row {
    const char *key;
    const char *value;
};
constexpr Driver_Row k_drivers[] = {
    {"MPEGVideo", "mciqtz.drv"},
    {"sequencer", "mciseq.drv"},
    {"avivideo", "mciavi.drv"},
};

// The pick-list buttons: the list's tag, and for Combo2 and Combo3 the list
// when its caption names it and the one otherwise.
struct List_Choice {
    // Matched with the tag of the Pick_List_Row that was pressed; a tag without a row here is left
    // to the base form.
    int tag;
    int caption_label; // ZelLabel1 index, -1 for always the first
    const char *word;
    const char *file, *heading;
    const char *other_word, *other_file, *other_heading;
};
// For tag 302 the caption "Artist" opens VArtist.zel, and any other caption, an empty one
// included, opens VDirector.zel. The captions in k_media and the words here must therefore agree.
constexpr List_Choice k_list_choices[] = {
    {301, -1, "Category", "VCat.zel", "Currently Defined Categories", nullptr, nullptr, nullptr},
    {302, 1, "Artist", "VArtist.zel", "Currently Defined Artists", "Director", "VDirector.zel",
     "Currently Defined Directors"},
    {303, 0, "Label", "VLabel.zel", "Currently Defined Labels", "Studio", "VStudio.zel",
     "Currently Defined Studios"},
};

// Stored colours keep red in the lowest byte, so 0xF8FFFF becomes red 255, green 255, blue 248.
// Bits above the lower 24 are dropped, which turns -1 into white.
QColor rgb(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The reverse of rgb for the 24 colour bits; the alpha of the colour is not kept.
quint32 bgr(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

void set_box_font(QWidget *box, double points)
{
    if (!box)
        return;
    QFont f = box->font();
    // Qt does not accept a point size of 0 or less, so a very small screen factor still gives 1.
    f.setPointSize(qMax(1, int(qint16(Round_Even_Int(points)))));
    box->setFont(f);
}

// Whether the text typed as a video number is a number: the whole text,
// blanks at its ends aside, reads as a finite number with "." as the decimal
// point, whatever the machine's locale.
bool numeric(const QString &text, double *value)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // The value can be written even when the result is false, as for "inf", which converts but is
    // not finite. Callers must use it only on true.
    if (ok && value)
        *value = v;
    // The C locale also reads "inf" and "nan" as numbers, so a successful conversion alone is not
    // enough.
    return ok && std::isfinite(v);
}

// The five media-type pictures: a tape, a disc, a note, a question, "MP3".
QImage draw_media_picture(int number)
{
    // A new QImage holds undefined pixels; the transparent fill keeps the area outside the rounded
    // plate clear.
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 64, 64);
    g.setColorAt(0, QColor(250, 250, 255));
    g.setColorAt(1, QColor(170, 180, 205));
    p.setBrush(g);
    p.setPen(QPen(QColor(60, 60, 90), 2));
    p.drawRoundedRect(QRectF(3, 3, 58, 58), 10, 10);
    p.setPen(QPen(QColor(40, 40, 60), 3));
    // Expects 1 to 5, which IL makes sure of; any number without a case of its own would be drawn
    // as the "MP3" picture.
    switch (number) {
    case 1: // tape
        p.setBrush(QColor(40, 40, 50));
        p.drawRoundedRect(QRectF(10, 18, 44, 28), 4, 4);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(22, 32), 6, 6);
        p.drawEllipse(QPointF(42, 32), 6, 6);
        break;
    case 2: { // disc
        QRadialGradient d(32, 32, 24);
        d.setColorAt(0, QColor(230, 230, 240));
        d.setColorAt(0.6, QColor(160, 200, 240));
        d.setColorAt(1, QColor(220, 170, 230));
        p.setBrush(d);
        p.drawEllipse(QPointF(32, 32), 23, 23);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(32, 32), 5, 5);
        break;
    }
    case 3: // note
        p.setBrush(QColor(40, 40, 60));
        p.drawEllipse(QPointF(22, 46), 7, 5);
        p.drawEllipse(QPointF(44, 42), 7, 5);
        p.drawLine(QPointF(28, 46), QPointF(28, 14));
        p.drawLine(QPointF(50, 42), QPointF(50, 10));
        p.drawLine(QPointF(28, 14), QPointF(50, 10));
        break;
    case 4: { // other
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(40);
        f.setBold(true);
        p.setFont(f);
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    default: { // MP3
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(150, 20, 20));
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("MP3"));
        break;
    }
    }
    return img;
}

// The file under folder whose path below it is rel, whatever the case of
// each part; the path as written when there is none.
QString find_ignoring_case(const QString &folder, const QStringList &rel)
{
    // Goes down one part at a time, because each folder has to be found in its real spelling
    // before the next part can be looked up inside it.
    QString at = folder;
    for (const QString &part : rel)
        at = Path_In(at, part);
    return at;
}

} // namespace

// Pictures are numbered from 1 while media types start at 0, so callers pass the type plus one. A
// number outside 1 to 5 gives a null image.
QImage Video::IL(int number)
{
    return number >= 1 && number <= k_media_types ? draw_media_picture(number) : QImage();
}

// Adds the controls the five-picture form lacks and connects them. The arrow faces come later in
// Load_Kind, and the toggle faces and caption colours in dress_own_controls.
Video::Video(const Kind_Definition &kind, QWidget *parent) : Five_Picture_Form(kind, parent)
{
    Place(My_Zoom(1), 12000, 5200, 2600, 2600);

    Add_Label(QStringLiteral("ZelLabel1"), 11, QStringLiteral("Media Type"), 192, 10140);
    image7_ = new ImageBox(Client());
    image7_->setObjectName(QStringLiteral("Image7"));
    Place(image7_, 2544, 10092, 480, 492);
    connect(image7_, &ImageBox::MouseUp, this, [this] { Image7_MouseUp(); });
    my_type_ = Add_Label(QStringLiteral("MyType"), -1, QStringLiteral("Period"), 3228, 10140);

    toggle2_ = new ZELToggle(Client());
    toggle2_->setObjectName(QStringLiteral("ZELToggle2"));
    toggle2_->Set_Stretch(true);
    Place(toggle2_, 5268, 10116, 420, 420);
    connect(toggle2_, &ZELToggle::Click, this, [this] { ZELToggle2_Click(); });
    colour_caption_ =
        Add_Label(QStringLiteral("Usercontrol12"), 0, QStringLiteral("Color"), 5952, 10140);

    shortlist_ = new ZELToggle(Client());
    shortlist_->setObjectName(QStringLiteral("ZELToggle1"));
    shortlist_->setProperty("Index", 5);
    shortlist_->Set_Stretch(true);
    Place(shortlist_, 2544, 10596, 420, 420);
    connect(shortlist_, &ZELToggle::Click, this, [this] { Shortlist_Click(); });
    shortlist_caption_ = Add_Label(QStringLiteral("Usercontrol11"), 22,
                                   QStringLiteral("Don't put this on my shortlist"), 3228, 10620);

    image4_ = new ImageBox(Client());
    image4_->setObjectName(QStringLiteral("Image4"));
    Place(image4_, 7620, 6372, 360, 360);
    image5_ = new ImageBox(Client());
    image5_->setObjectName(QStringLiteral("Image5"));
    Place(image5_, 8100, 6372, 360, 360);
    // Pressing only swaps in the pressed face. The rating changes on release, where Rating_Down
    // and Rating_Up also put the normal face back.
    connect(image4_, &ImageBox::MouseDown, this,
            [this] { image4_->Set_Picture(Store_Start::SliderL(QStringLiteral("BL"))); });
    connect(image4_, &ImageBox::MouseUp, this, [this] { Rating_Down(); });
    connect(image5_, &ImageBox::MouseDown, this,
            [this] { image5_->Set_Picture(Store_Start::SliderL(QStringLiteral("BR"))); });
    connect(image5_, &ImageBox::MouseUp, this, [this] { Rating_Up(); });

    Add_Label(QStringLiteral("ZelLabel1"), 13, QStringLiteral("Memo"), 192, 11580);
    rtext1_ = new RichTextBox(Client());
    rtext1_->setObjectName(QStringLiteral("RText1"));
    Tell_Picture_Refusals(rtext1_);
    Place(rtext1_, 2460, 11580, 14280, 1356);

    // A floating hint with the media file's name, shown by media_hint while the pointer is over
    // the play button. Clicking it does the same as pressing that button.
    label1_ = new ZelLabel(Client());
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->Set_AutoSize(true);
    label1_->setVisible(false);
    // Without tracking, Qt reports moves only while a mouse button is held, and eventFilter could
    // not hide the hint when the pointer merely passes over it.
    label1_->setMouseTracking(true);
    label1_->installEventFilter(this);
    connect(label1_, &ZelLabel::Click, this, [this] { DMBX1_MouseUp(Btn_Play_Media); });

    for (int i = 0; i < k_row_buttons; ++i)
        if (ZelButton *b = DMBX1(i))
            connect(b, &ZelButton::MouseMove, this, [this, i] { media_hint(i); });

    player_ = new Media_Player(this);
    // play_media returns as soon as the player has started, so the busy pointer it set is taken
    // back here when the playback ends.
    connect(player_, &Media_Player::ended, this, [] { Normal_Pointer(); });
    connect(player_, &Media_Player::videoWindowShown, this,
            [this](QWidget *window) { Watch_Keys(window); });

    // The form's own menu items; the reports come through the report-menu
    // table, the pictures through the selector.
    const std::pair<const char *, void (Video::*)()> own_items[] = {
        {"mnuMedia", &Video::Add_Delete_Media},
        {"mnu_FindInfo", &Video::Check_This_Movie},
        {"mnu_OtherInter", &Video::Check_Another_Movie},
    };
    for (const auto &[name, run] : own_items)
        if (QAction *item = Menu_Item(QLatin1String(name))) {
            item->setEnabled(true);
            connect(item, &QAction::triggered, this, run);
        }
    // QLineEdit clears its modified mark when the program sets the text, so isModified tells
    // Text1_Change whether the user typed the change.
    if (auto *start = qobject_cast<QLineEdit *>(Text1(k_start)))
        connect(start, &QLineEdit::textChanged, this,
                [this, start] { Text1_Change(k_start, start->isModified()); });

    // The buttons 9 up were asked for before this form's rules existed.
    for (int i = Btn_Play_Media; i <= Btn_Accounts; ++i)
        Set_Record_Button_Disabled(i, Record_Button_Asked_Disabled(i));
}

Video::~Video() = default;

// A button that opens another form is available only while that form's opener is registered in
// G_Handovers. This decides availability alone; whether the record's media type allows the button
// is settled in present_media_type.
bool Video::Record_Button_Available(int index) const
{
    switch (index) {
    case Btn_Play_Media:
        return true;
    case Btn_Music:
        return bool(G_Handovers.music);
    case Btn_Details:
        return bool(G_Handovers.details.value(QStringLiteral("Comment")));
    case Btn_Accounts:
        return bool(G_Handovers.accounts);
    default:
        return Collection_Form_Base::Record_Button_Available(index);
    }
}

// Gives nullptr when G_Cur_Rec names no record, as in an empty collection, and callers must check
// for it. The pointer leads into G_Records, so it must not be kept across a resize or a reload of
// that array.
Item_Rec *Video::record_on_show() const
{
    return G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size() ? &G_Records[G_Cur_Rec] : nullptr;
}

// ---- load and dressing ----

void Video::Load_Kind()
{
    // The memo wraps as it prints.
    Printer_Width(rtext1_);
    image4_->Set_Picture(Store_Start::SliderL(QStringLiteral("AL")));
    image5_->Set_Picture(Store_Start::SliderL(QStringLiteral("AR")));
    label1_->Set_ForeColor(0);
}

// Sets the look of the controls this form adds itself. It runs after the base dressing in
// set_schema and Dress_Again, and once more after the record picker has been open.
void Video::dress_own_controls()
{
    for (ZelLabel *l : {my_type_, colour_caption_, shortlist_caption_}) {
        l->Set_ForeColor(0);
        l->Set_ShadowColor(0xFFFFFF);
    }
    for (ZELToggle *t : {toggle2_, shortlist_}) {
        t->Set_Up_picture(QPixmap::fromImage(Store_Start::IL3(1)));
        t->Set_Down_Picture(QPixmap::fromImage(Store_Start::IL3(2)));
    }
}

void Video::set_schema()
{
    // The base form goes first, so that the fixed colours and toggle pictures set next are what
    // remains.
    Five_Picture_Form::set_schema();
    dress_own_controls();
    // The dressing gives every button its faces anew; the disabled ones keep
    // their look.
    for (int i = 0; i < k_row_buttons; ++i)
        Set_Record_Button_Disabled(i, Record_Button_Asked_Disabled(i));
    check_drivers();
}

void Video::Dress_Again()
{
    Five_Picture_Form::Dress_Again();
    dress_own_controls();
}

// A missing entry reads as "None", which matches no driver in k_drivers, so check_drivers treats
// it like a wrong one and writes the entry.
QString Video::GetDefaultDevice(const QString &type_device)
{
    return settings::value(QStringLiteral("MCI"), type_device, QStringLiteral("None"));
}

void Video::SetDefaultDevice(const QString &type_device, const QString &driver)
{
    settings::setValue(QStringLiteral("MCI"), type_device, driver);
}

void Video::check_drivers()
{
    for (const Driver_Row &d : k_drivers) {
        const QString key = QLatin1String(d.key);
        const QString value = QLatin1String(d.value);
        // Compared without regard to case, so an entry that differs only in capitals is not
        // rewritten.
        if (GetDefaultDevice(key).compare(value, Qt::CaseInsensitive) != 0)
            SetDefaultDevice(key, value);
    }
}

// ---- record to screen and back ----

void Video::Show_Kind_Fields(const Item_Rec &rec)
{
    // Flags in a record hold -1 for yes and 0 for no, while the toggles use 1 and 0; the same
    // conversion is made for the shortlist and undone in Store_Kind_Fields.
    const qint16 colour = rec.Flags[Video_Flag::Colour];
    toggle2_->Set_Value(colour == -1 ? 1 : 0);
    colour_caption_->Set_Caption(colour == -1 ? QStringLiteral("Color") : QStringLiteral("B/W"));
    Set_Text1_Text(k_video_no, QString::number(rec.Video_No()));

    // The rating is kept as text and turned into a level for the two arrows. The words "Delete"
    // and "Re-Record" are levels 6 and 7 and are set in smaller type than the stars so that they
    // fit the box.
    const QString rating = rec.Fields[Video_Field::Rating];
    if (rating.compare(QLatin1String("Delete"), Qt::CaseInsensitive) == 0) {
        set_box_font(Text1(k_rating), 12 * G_Scale_Y);
        rating_level_ = 6;
    } else if (rating.compare(QLatin1String("Re-Record"), Qt::CaseInsensitive) == 0) {
        set_box_font(Text1(k_rating), 12 * G_Scale_Y);
        rating_level_ = 7;
    } else {
        set_box_font(Text1(k_rating), 16 * G_Scale_Y);
        // For stars the length is the level, so "***" is 3. Other text counts by its length too,
        // and show_rating leaves the box alone while the level is above 7.
        rating_level_ = int(rating.size());
    }

    // Remembered so that Store_Kind_Fields can tell whether the box's colour was changed since the
    // record was shown.
    shown_memo_color_ = rec.Memo_Color();
    rtext1_->setBackColor(rgb(quint32(rec.Memo_Color())));
    rtext1_->setTextRTF(rec.Fields[Video_Field::Memo]);
    // Loading the text is not an edit. With the mark cleared, Store_Kind_Fields writes the memo
    // back only after the user has changed it.
    rtext1_->document()->setModified(false);

    // Runs before the two combos get their text, because this call chooses the list file each of
    // them uses.
    present_media_type(rec.Media_Type(), rec);
    if (QAction *media = Menu_Item(QStringLiteral("mnuMedia")))
        media->setEnabled(true);
    Combo(2)->Set_Text(rec.Fields[Video_Field::Person]);
    Combo(3)->Set_Text(rec.Fields[Video_Field::Company]);
    // The toggle has to be set first, since show_shortlist_caption reads its value and not the
    // record.
    shortlist_->Set_Value(rec.Flags[Video_Flag::Shortlist] == -1 ? 1 : 0);
    show_shortlist_caption(rec.Media_Type());
}

// The presentation of a media type, for a record shown and for the switch
// alike; a type outside the five leaves everything as it was.
void Video::present_media_type(int type, const Item_Rec &rec)
{
    // Stands before the range check, so a type outside the table leaves Details enabled; a known
    // type gets its row's answer further down.
    Set_Record_Button_Disabled(Btn_Details, false);
    // Only films are looked up in the film database.
    if (QAction *look_up = Menu_Item(QStringLiteral("mnu_FindInfo")))
        look_up->setEnabled(type == 0 || type == 1);
    if (type < 0 || type >= k_media_types)
        return;
    const Media_Row &m = k_media[type];
    image7_->Set_Picture(IL(type + 1));
    my_type_->Set_Caption(QLatin1String(m.name));
    // Only type 0, Video, depends on the record here: its button is enabled when the media file is
    // more than blanks. A DVD can play without a file name, from the disc.
    const bool play =
        m.play == Play::On ||
        (m.play == Play::By_File && !rec.Fields[Video_Field::Media_File].trimmed().isEmpty());
    Set_Record_Button_Disabled(Btn_Play_Media, !play);
    Set_Record_Button_Disabled(Btn_Music, !m.music);
    Set_Record_Button_Disabled(Btn_Details, !m.details);
    Text1(k_start)->setEnabled(m.start_box);
    ZelLabel1(1)->Set_Caption(m.person ? QLatin1String(m.person) : QString());
    ZelLabel1(0)->Set_Caption(m.company ? QLatin1String(m.company) : QString());
    // For "Other" both lists are nullptr, so both combos are disabled while their text stays in
    // place and is still stored.
    Combo(2)->Set_Enabled(m.person_list != nullptr);
    Combo(3)->Set_Enabled(m.company_list != nullptr);
    if (m.person_list)
        Combo(2)->Set_FileName(G_Data_Dir + QLatin1String(m.person_list));
    if (m.company_list)
        Combo(3)->Set_FileName(G_Data_Dir + QLatin1String(m.company_list));
}

// Reads the shortlist toggle, so that must be up to date before the call. With the toggle on, a
// type outside the table, such as the -1 passed when there is no record, gets the watching words.
void Video::show_shortlist_caption(int type)
{
    QString caption = QStringLiteral("Don't put this on my shortlist");
    if (shortlist_->Value() == 1)
        caption = type >= 0 && type < k_media_types && k_media[type].listen
                      ? QStringLiteral("I want to listen to this soon")
                      : QStringLiteral("I want to watch this soon");
    shortlist_caption_->Set_Caption(caption);
}

// Finds the type again from the caption on the form. A caption that matches no name, such as the
// "Period" the label is created with, counts as 4, MP3.
int Video::shown_type() const
{
    for (int t = 0; t < k_media_types; ++t)
        if (my_type_->Caption().compare(QLatin1String(k_media[t].name), Qt::CaseInsensitive) == 0)
            return t;
    return 4;
}

bool Video::Check_Screen()
{
    // A bad number is told, and the rest of the screen is stored all the same.
    const QString text = Text1_Text(k_video_no);
    // "None" in any case passes as a deliberate blank, while "0" is told as missing although it is
    // a number.
    if ((!numeric(text, nullptr) &&
         text.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0) ||
        text == QLatin1String("0"))
        Show_Msg(this, QStringLiteral(" Please enter a Video No"), 0, 1);
    return true;
}

void Video::Store_Kind_Fields(Item_Rec &rec)
{
    rec.Flags[Video_Flag::Colour] = toggle2_->Value() == 1 ? -1 : 0;
    double number = 0;
    if (numeric(Text1_Text(k_video_no), &number)) {
        // In the default rounding mode a half goes to the even neighbour, so 2.5 is stored as 2
        // and 3.5 as 4. Text that is no number, "None" included, leaves the record's number as it
        // was.
        const double rounded = std::nearbyint(number);
        // Beyond 32 bits the number is not stored.
        if (rounded >= double(INT32_MIN) && rounded <= double(INT32_MAX))
            rec.Video_No() = qint32(rounded);
    }
    // Compared as colours, so the unused upper bits of the stored number do not count as a change.
    // After Clear_Kind_Fields the remembered -1 reads as white, which differs from the pale cream
    // of a new memo, so the new colour is stored.
    if (rgb(quint32(shown_memo_color_)) != rtext1_->BackColor())
        rec.Memo_Color() = qint32(bgr(rtext1_->BackColor()));
    // What the rich-text box cannot show (tables, metafile pictures) would
    // be lost by writing it back unedited.
    if (rtext1_->document()->isModified())
        rec.Fields[Video_Field::Memo] = rtext1_->TextRTF();
    rec.Fields[Video_Field::Person] = Combo(2)->Text();
    rec.Fields[Video_Field::Company] = Combo(3)->Text();
    // The type makes a round trip through the caption: present_media_type wrote the name that
    // shown_type now looks up.
    rec.Media_Type() = shown_type();
    rec.Flags[Video_Flag::Shortlist] = shortlist_->Value() == 0 ? 0 : -1;
}

void Video::Clear_Kind_Fields()
{
    Five_Picture_Form::Clear_Kind_Fields();
    rating_level_ = 0;
    toggle2_->Set_Value(1);
    for (int i = 0; i < 5; ++i)
        Set_Toggle_Value(i, 0);
    shortlist_->Set_Value(0);
    rtext1_->setBackColor(rgb(k_new_memo));
    rtext1_->setPlainText(QString());
    rtext1_->setSelAlignment(G_Align);
    // An empty memo is stored as it is, in the new colour.
    rtext1_->document()->setModified(true);
    // No real colour number, but it reads as white in Store_Kind_Fields and so differs from
    // k_new_memo, which makes the next store write the colour.
    shown_memo_color_ = -1;
    // Works on whatever record G_Cur_Rec names, so new_video must point it at the added record
    // before clearing the screen; otherwise the former record would get a new entry date.
    if (Item_Rec *rec = record_on_show()) {
        rec->Live() = -1;
        rec->Entered_Date() = Ole_From_DateTime(QDateTime::currentDateTime());
    }
    Set_Record_Button_Disabled(Btn_Play_Media, true);
    Set_Record_Button_Disabled(Btn_Music, true);
    Text1(k_title)->setFocus(Qt::OtherFocusReason);
}

// The zero timer lets the pending mouse event finish first, since a click placing the cursor would
// undo the selection. With the box as the timer's context, the call is dropped if the box is
// destroyed before it runs.
void Video::Text1_GotFocus(int index)
{
    // After the click that brought the focus has placed the cursor.
    if (auto *line = qobject_cast<QLineEdit *>(Text1(index)))
        QTimer::singleShot(0, line, [line] { line->selectAll(); });
}

void Video::Text1_LostFocus(int index)
{
    // Only the title takes a capital.
    if (index == k_title)
        Five_Picture_Form::Text1_LostFocus(index);
}

// ---- the small controls ----

void Video::Image7_MouseUp()
{
    Item_Rec *rec = record_on_show();
    if (!rec)
        return;
    // A reference into the record, so the new type is kept at once without storing the screen, and
    // whatever is typed in the other boxes stays as it is.
    qint32 &type = rec->Media_Type();
    // Steps round the five types: 0 goes to 1, and 4 goes back to 0 because 4 + 1 reaches
    // k_media_types. A stored type outside the range also starts again at 0.
    type = type + 1 >= k_media_types || type < 0 ? 0 : type + 1;
    present_media_type(type, *rec);
    show_shortlist_caption(type);
}

// Turns the level into the box's text and size: level 0 empties the box, 3 gives "***", 6 gives
// "Delete" and 7 "Re-Record". Any other level changes nothing. The record itself gets the text
// only when the screen is stored.
void Video::show_rating()
{
    if (rating_level_ >= 0 && rating_level_ <= 5) {
        set_box_font(Text1(k_rating), 16 * G_Scale_Y);
        Set_Text1_Text(k_rating, QString(rating_level_, QLatin1Char('*')));
    } else if (rating_level_ == 6) {
        set_box_font(Text1(k_rating), 12 * G_Scale_Y);
        Set_Text1_Text(k_rating, QStringLiteral("Delete"));
    } else if (rating_level_ == 7) {
        set_box_font(Text1(k_rating), 12 * G_Scale_Y);
        Set_Text1_Text(k_rating, QStringLiteral("Re-Record"));
    }
}

void Video::Rating_Down()
{
    // Stops at 0. Coming down from "Re-Record" the steps are "Delete" and then five stars.
    if (rating_level_ > 0)
        --rating_level_;
    show_rating();
    image4_->Set_Picture(Store_Start::SliderL(QStringLiteral("AL")));
}

void Video::Rating_Up()
{
    // Stops at 7, so after five stars come "Delete" and "Re-Record" and further clicks change
    // nothing.
    if (rating_level_ < 7)
        ++rating_level_;
    show_rating();
    image5_->Set_Picture(Store_Start::SliderL(QStringLiteral("AR")));
}

// Only the caption follows the click; the record's colour flag is written from the toggle by
// Store_Kind_Fields.
void Video::ZELToggle2_Click()
{
    colour_caption_->Set_Caption(toggle2_->Value() == 1 ? QStringLiteral("Color")
                                                        : QStringLiteral("B/W"));
}

void Video::Shortlist_Click()
{
    const Item_Rec *rec = record_on_show();
    show_shortlist_caption(rec ? rec->Media_Type() : -1);
}

// Opens the editor on the list that fits the current media type, judged by the label's caption,
// then points the combo at the same file.
void Video::Open_Pick_List(const Pick_List_Row &row)
{
    const List_Choice *choice = nullptr;
    for (const List_Choice &c : k_list_choices)
        if (c.tag == row.tag)
            choice = &c;
    if (!choice)
        return Collection_Form_Base::Open_Pick_List(row);
    if (ImageBox *icon = Image(row.icon))
        icon->Set_Picture(Store_Start::IL(1));
    // Get_Record at the end fills the screen from the record again, so anything typed has to be in
    // the record before the editor opens.
    Save_Record(G_Cur_Rec);
    // A caption label of -1 means the row has one list only, and the caption is not asked.
    bool first = choice->caption_label < 0;
    if (!first)
        first = ZelLabel1(choice->caption_label)
                    ->Caption()
                    .compare(QLatin1String(choice->word), Qt::CaseInsensitive) == 0;
    const QString path =
        Path_In(G_Data_Dir, QLatin1String(first ? choice->file : choice->other_file));
    if (const auto edit = G_Handovers.pick_list_editor)
        edit(this, path, QLatin1String(first ? choice->heading : choice->other_heading),
             QLatin1String(first ? choice->word : choice->other_word));
    // Done even when no editor is registered, so the combo always ends up on the file chosen
    // above.
    if (ZelCombo *list = Combo(row.combo)) {
        list->Set_FileName(path);
        if (row.tag == 301) {
            list->Set_Align(2);
            list->Set_ShowItems(10);
        }
    }
    Get_Record(G_Cur_Rec);
}

// ---- keys ----

bool Video::Key_Down(int key_code, int shift)
{
    // The value of shift is compared whole: 2, 4 and 0 each have their own keys, and any other
    // value returns false with nothing done.
    if (shift == 2) {
        switch (key_code) {
        // These are the Windows virtual key codes of the arrows: 40 is down, 37 left, 39 right and
        // 38 up. Down goes to the first record and up to the last.
        case 40:
            DMBX1_MouseUp(Btn_First);
            return true;
        case 37:
            DMBX1_MouseUp(Btn_Previous);
            return true;
        case 39:
            DMBX1_MouseUp(Btn_Next);
            return true;
        case 38:
            DMBX1_MouseUp(Btn_Last);
            return true;
        case 'N':
            DMBX1_MouseUp(Btn_New);
            return true;
        case 'S':
            DMBX1_MouseUp(Btn_Save_All);
            return true;
        case 'D':
            DMBX1_MouseUp(Btn_Delete);
            return true;
        case 'F':
            DMBX1_MouseUp(Btn_Find);
            return true;
        case 'Q':
            DMBX1_MouseUp(Btn_Quit);
            return true;
        case 'E':
        case 'M': {
            // These two answer only while their button is enabled.
            const int button = key_code == 'E' ? Btn_Play_Media : Btn_Music;
            // DMBX1_MouseUp does not look at the button's state, so a disabled button has to be
            // turned away here.
            if (DMBX1(button)->Disabled())
                return false;
            DMBX1_MouseUp(button);
            return true;
        }
        case 'A':
            DMBX1_MouseUp(Btn_Details);
            return true;
        case 'T':
            DMBX1_MouseUp(Btn_Accounts);
            return true;
        case 107:
            Rating_Up();
            return true;
        case 109:
            Rating_Down();
            return true;
        default:
            return false;
        }
    }
    if (shift == 4) {
        if (key_code != 32)
            return false;
        toggle2_->Set_Value(toggle2_->Value() == 1 ? 0 : 1);
        // The click handler is called directly so that the caption follows a change made by key.
        ZELToggle2_Click();
        return true;
    }
    if (shift != 0)
        return false;
    switch (key_code) {
    case 116: // F5, F6, F7 keep what was typed before they show the record again
        if (Item_Rec *rec = record_on_show()) {
            // The save comes before the mark is turned over, so nothing it writes from the screen
            // can undo the change, and Get_Record afterwards shows the new mark.
            Save_Record(G_Cur_Rec);
            rec->Show_Mark() = rec->Show_Mark() == -1 ? 0 : -1;
            Get_Record(G_Cur_Rec);
        }
        return true;
    case 117:
    case 118:
        Save_Record(G_Cur_Rec);
        // F6 clears the Show_Mark flag and F7 the shortlist flag on all records in use. The
        // array's own size is checked as well, because G_Rec_Last is kept separately from it.
        for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i)
            G_Records[i].Flags[key_code == 117 ? Item_Flag::Show_Mark : Video_Flag::Shortlist] = 0;
        Get_Record(G_Cur_Rec);
        return true;
    case 107:
    case 109:
        Show_Msg(this,
                 QStringLiteral("You must Exit the Volume Control\r\nfrom within the control\r\n"
                                "If nescessary, Alt Tab to bring the control into view again"),
                 0, 1);
        Run_Player();
        return true;
    case 27:
        Normal_Pointer();
        // Makes Get_Finish report the end even before the player does. The caption is set here as
        // well because end_playback returns early when no playback is open.
        play_stop_ = true;
        DMBX1(Btn_Play_Media)->Set_Text(k_play_caption);
        end_playback();
        return true;
    default:
        break;
    }
    if (shift == 0 && key_code == 123) { // F12
        comments_to_editor();
        return true;
    }
    // F1, F4, the arrows and the list tags as on every collection form.
    if (key_code == 112 || key_code == 115 || key_code == 38 || key_code == 40 ||
        (key_code >= 301 && key_code <= 303))
        return Collection_Form_Base::Key_Down(key_code, shift);
    return false;
}

// ---- record buttons ----

void Video::end_playback()
{
    // play_ext_ is set when play_media accepts a path and is not cleared when the player ends by
    // itself, so a later press may stop a player that has already finished.
    if (play_ext_.isEmpty())
        return;
    play_ext_.clear();
    DMBX1(Btn_Play_Media)->Set_Text(k_play_caption);
    player_->stop();
}

// Because the open playback is ended first, pressing play again starts the file anew.
void Video::DMBX1_MouseUp(int index)
{
    // Every press first ends an open playback.
    end_playback();
    switch (index) {
    case Btn_New:
        new_video();
        break;
    case Btn_Save_All:
        Save_Record(G_Cur_Rec);
        Collection_Form_Base::DMBX1_MouseUp(index);
        // After a save both buttons are enabled whatever the media type; play_media does its own
        // checks and tells the user when there is nothing to play.
        Set_Record_Button_Disabled(Btn_Play_Media, false);
        Set_Record_Button_Disabled(Btn_Details, false);
        break;
    case Btn_Find:
        find_video();
        break;
    case Btn_Quit:
        // end_playback does nothing when play_ext_ is empty, so the player is stopped here in any
        // case before the form quits.
        player_->stop();
        Collection_Form_Base::DMBX1_MouseUp(index);
        break;
    case Btn_Play_Media:
        play_media();
        break;
    case Btn_Music:
        music();
        break;
    case Btn_Details:
        details();
        break;
    case Btn_Accounts:
        accounts();
        break;
    default:
        Collection_Form_Base::DMBX1_MouseUp(index);
        break;
    }
}

void Video::new_video()
{
    // The screen still belongs to the former record and is about to be cleared, so it is stored
    // while G_Cur_Rec points there.
    Save_Record(G_Cur_Rec);
    // An empty collection has -1 here and gets index 0 and a size of 1; with a last index of 4 the
    // new record is 5 and the size 6. Pointers into G_Records from before the resize are no longer
    // good.
    G_Rec_Last = qMax(-1, G_Rec_Last) + 1;
    G_Records.resize(G_Rec_Last + 1);
    G_Cur_Rec = G_Rec_Last;
    // The new record is made live and dated by the cleared screen.
    Clear_Record();
    G_Records[G_Cur_Rec].Live() = -1;
    // Writes the cleared screen into the new record, so that Get_Record then shows what is really
    // stored, media type and buttons included.
    Save_Record(G_Cur_Rec);
    Get_Record(G_Cur_Rec);
    if (isVisible())
        Text1(k_title)->setFocus(Qt::OtherFocusReason);
}

void Video::find_video()
{
    Save_Record(G_Cur_Rec);
    static constexpr const char *k_heads[4] = {"Video No", "Video Name", "Rating", "Category"};
    static constexpr int k_places[4] = {130, 1800, 7300, 8600};
    // All ten headings are set, the unused ones to blank, so none is left from a search of another
    // collection.
    for (int j = 1; j <= 10; ++j) {
        G_Col_Head[size_t(j)] = j <= 4 ? QLatin1String(k_heads[j - 1]) : QString();
        G_Col_X[size_t(j)] = j <= 4 ? Round_Even_Int(k_places[j - 1] * G_Scale_X) : 0;
    }
    G_Rows = G_Rec_Last;
    G_Table.Redim(qMax(0, G_Rec_Last), 6);
    // With a single record or none there is nothing to choose from, so the picker is not opened.
    if (G_Rec_Last < 1)
        return;
    for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i) {
        const Item_Rec &rec = G_Records[i];
        G_Table(i, 1) = QString::number(rec.Video_No());
        G_Table(i, 2) = rec.Fields[Video_Field::Title];
        G_Table(i, 3) = rec.Fields[Video_Field::Rating];
        G_Table(i, 4) = rec.Fields[Video_Field::Category];
        // The record's index in G_Records, in a column whose heading is blank.
        G_Table(i, 6) = QString::number(i);
    }
    G_Sel_Last = G_Rec_Last;
    if (const Handovers::Opener picker = G_Handovers.record_picker)
        picker(this);
    dress_own_controls();
    // An empty answer means nothing was picked, and the record on show stays.
    if (G_Answer.isEmpty())
        return;
    // Held within the records in use: with a last index of 9 an answer of "12" gives 9. Text that
    // is no number reads as 0, the first record.
    G_Cur_Rec = qBound(0, G_Answer.trimmed().toInt(), qMax(0, G_Rec_Last));
    Get_Record(G_Cur_Rec);
}

void Video::music()
{
    const Handovers::Opener show_music = G_Handovers.music;
    if (!show_music)
        return;
    Save_Record(G_Cur_Rec);
    Busy_Pointer();
    show_music(this);
    // Shows the record afresh, as it may have been changed while the music form was open.
    Get_Record(G_Cur_Rec);
}

void Video::details()
{
    const Handovers::Opener show_details = G_Handovers.details.value(QStringLiteral("Comment"));
    if (!show_details)
        return;
    Save_Record(G_Cur_Rec);
    // The form is out of sight only while the opener runs, so the opener is expected to return
    // when the details are closed.
    hide();
    G_Kind = QStringLiteral("V");
    show_details(this);
    // G_Kind is shared by the whole program, so it is set again whatever the opened form left in
    // it; accounts does the same.
    G_Kind = QStringLiteral("V");
    show();
}

void Video::accounts()
{
    const Handovers::Opener show_accounts = G_Handovers.accounts;
    if (!show_accounts)
        return;
    Save_Record(G_Cur_Rec);
    Busy_Pointer();
    G_Kind = QStringLiteral("V");
    show_accounts(this);
    G_Kind = QStringLiteral("V");
    Normal_Pointer();
}

// ---- playback ----

bool Video::Get_Finish() const
{
    // Finished means either that Esc was pressed or that the player reached its end.
    return play_stop_ || player_->finished();
}

void Video::play_media()
{
    Save_Record(G_Cur_Rec);
    Busy_Pointer();
    const Item_Rec *rec = record_on_show();
    if (!rec) {
        Normal_Pointer();
        return;
    }
    // Every refusal goes through here, so that the busy pointer set above is taken back after the
    // message.
    const auto refuse = [this](const char *message, int icon) {
        Show_Msg(this, QLatin1String(message), icon, 1);
        Normal_Pointer();
    };
    const QString media = rec->Fields[Video_Field::Media_File];
    const bool dvd = rec->Media_Type() == 1;
    // Only a DVD may go on without a file name, so further down an empty path means the disc.
    if (!dvd && media.trimmed().isEmpty())
        return refuse(" No File Specified", 0);
    play_path_ = media;
    // Tests the path untrimmed, so a blank at either end is refused too.
    if (play_path_.contains(QLatin1Char(' ')))
        return refuse("File names must not contain spaces!", 1);
    if (!play_path_.isEmpty() && !File_Exists(play_path_))
        return refuse("File Not Found", 0);
    play_stop_ = false;
    // For "film.mpeg" this is "MPEG". A non-empty ending also marks a playback as open for
    // end_playback.
    play_ext_ = media.trimmed().right(4).toUpper();

    for (const Device_Row &d : k_devices)
        if (play_ext_ == QLatin1String(d.ext)) {
            play_device_ = QLatin1String(d.device);
            // Started, not waited for: the player's end puts the pointer back.
            player_->play(play_path_, d.full_screen);
            return;
        }
    // Reached only when no ending matched, so a DVD record that names a playable file plays the
    // file and not the disc.
    if (dvd)
        return play_dvd();
    refuse("Invalid File", 0);
}

// Hands the disc to the outside player and ends this program. The order matters: ask, find the
// disc, save, close the other forms, and only then start the player, so that a failure or a change
// of mind leaves the program running.
void Video::play_dvd()
{
    if (G_DVD_Prog.trimmed().isEmpty()) {
        Show_Msg(this, QStringLiteral("No DVD Player Specified"), 0, 1);
        Normal_Pointer();
        return;
    }
    Show_Msg(this,
             QStringLiteral("The program will now end\r\nand then the DVD will start playing"), 1,
             2);
    // Any other answer stops here, before anything is saved or closed.
    if (G_Answer != QLatin1String("4")) {
        Normal_Pointer();
        return;
    }
    // The disc's first title: under the folder that stands for the disc, or
    // where the drive's disc is mounted; a disc image goes to the player whole.
    const QString drive = G_CD_Drive.trimmed();
    QString argument;
    QString folder;
    const QFileInfo info(drive);
    // Three cases: a folder is searched for the disc's first title, an ordinary file is taken as a
    // disc image and passed on unchanged, and the rest is treated as a drive whose mount point
    // must be found.
    if (info.isDir()) {
        folder = drive;
    } else if (info.exists() && !drive.startsWith(QLatin1String("/dev/"))) {
        argument = drive;
    } else {
        // Follows links, because the mounted volumes may be listed under the real device: a
        // /dev/cdrom that links to /dev/sr0 is found as /dev/sr0. The name as given is tried too.
        const QString device = info.exists() ? info.canonicalFilePath() : drive;
        for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
            if (QString::fromLocal8Bit(volume.device()) == device ||
                QString::fromLocal8Bit(volume.device()) == drive)
                folder = volume.rootPath();
    }
    // When no mounted volume matches, the path is built on the drive setting itself.
    if (argument.isEmpty())
        argument = find_ignoring_case(folder.isEmpty() ? drive : folder,
                                      {QStringLiteral("VIDEO_TS"), QStringLiteral("VTS_01_0.IFO")});
    // Ending at once runs no close handler: what is on screen is written now,
    // and nothing ends unless it was.
    const QString file = Record_File();
    QString why;
    // On failure the user is told why and the program goes on with its records still in memory.
    if (!Save_Records(file, G_Rec_Last, &why)) {
        Normal_Pointer();
        Tell_Not_Saved(*this, why);
        return;
    }
    // The file was written whole: the array is read back so that the form
    // still holds its records should another open form keep the program.
    // One that ran out of memory is told as at opening, before a later save
    // could write over the file.
    Load_Report report;
    G_Rec_Last = Load_Records(file, &report);
    Keep_Damaged_File(this, file, report);
    // The reload can give another number of records, so the index is brought back into range; with
    // none it is 0, and record_on_show then gives nullptr.
    G_Cur_Rec = qBound(0, G_Cur_Rec, qMax(0, G_Rec_Last));
    // Every other open form goes through its own Quit; one the user goes
    // back to keeps the program, and the disc is not started.
    if (!Close_Open_Forms(this)) {
        Normal_Pointer();
        // The array was reloaded, so the form is filled again from it before the user goes on.
        Get_Record(G_Cur_Rec);
        return;
    }
    // Started detached so that the player outlives this program. The path is one list entry and
    // reaches the player as one argument, blanks and all.
    QProcess::startDetached(G_DVD_Prog.trimmed(), {argument});
    Normal_Pointer();
    End_Program(true);
}

// ---- hints and events ----

void Video::media_hint(int button)
{
    // Moving on to any other record button hides the hint.
    if (button != Btn_Play_Media) {
        label1_->setVisible(false);
        return;
    }
    const Item_Rec *rec = record_on_show();
    ZelButton *play = DMBX1(Btn_Play_Media);
    if (!rec || play->Disabled() || rec->Fields[Video_Field::Media_File].trimmed().isEmpty())
        return;
    label1_->Set_Caption(rec->Fields[Video_Field::Media_File]);
    // Level with the button's left edge and 250 twips above its top, so the hint does not cover
    // the button.
    label1_->move(play->x(), play->y() - Twips_To_Pixels(250));
    label1_->setVisible(true);
    label1_->raise();
}

bool Video::event(QEvent *e)
{
    // A message box or another window taking the focus is no reason to
    // store (it would tell of a bad video number each time).
    if (e->type() == QEvent::WindowDeactivate)
        return QWidget::event(e);
    // Sees moves over the form itself; those over the client area and the hint come through
    // eventFilter.
    if (e->type() == QEvent::MouseMove) {
        label1_->setVisible(false);
        Normal_Pointer();
    }
    return Five_Picture_Form::event(e);
}

bool Video::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == label1_ && e->type() == QEvent::MouseMove) {
        // Moving over the hint hides it, unless it is its press.
        if (!(static_cast<QMouseEvent *>(e)->buttons() & Qt::LeftButton))
            label1_->setVisible(false);
        // Letting the event pass keeps the label's own handling, on which its click depends.
        return false;
    }
    if (watched == Client() && e->type() == QEvent::MouseMove)
        label1_->setVisible(false);
    return Five_Picture_Form::eventFilter(watched, e);
}

void Video::closeEvent(QCloseEvent *e)
{
    // The player stops even if the close is refused further on.
    player_->stop();
    Five_Picture_Form::closeEvent(e);
    // The collection and its sorted copy are not kept once the form is gone
    // (the file was written by the form's own Quit).
    if (e->isAccepted()) {
        // Cleared only when the close was accepted, since a refused one leaves the form open and
        // still in need of its records.
        G_Records.clear();
        G_Sort_Recs.clear();
    }
}

void Video::comments_to_editor()
{
    const Handovers::Opener edit = G_Handovers.record_editor;
    // The checks run in order, so the screen is saved only when there is an editor and a valid
    // record, and a refused save keeps the editor from opening.
    if (!edit || G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size() || !Save_Record(G_Cur_Rec))
        return;
    // Return code 3: the comments go into the record, which is shown again.
    G_Handovers.edit_returns[3] = [this](const QString &rtf, quint32 back) {
        // Checked again because the records may have changed while the editor was open.
        if (G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size())
            return;
        G_Records[G_Cur_Rec].Fields[Video_Field::Memo] = rtf;
        Get_Record(G_Cur_Rec);
        Normal_Pointer();
        rtext1_->setFocus();
        // Set after Get_Record, which puts back the record's own colour. As it then differs from
        // shown_memo_color_, the next store writes it into the record.
        rtext1_->setBackColor(rgb(back));
    };
    // The same number as the slot in edit_returns that takes the text back; the two must agree.
    G_Edit_Source = 3;
    G_Edit_Title = QStringLiteral("The Video Vantrel's Comments");
    // The stored comments: untouched ones keep what the box could not show.
    G_Edit_Text = G_Records[G_Cur_Rec].Fields[Video_Field::Memo];
    Busy_Pointer();
    edit(this);
    // The callback holds this form's pointer, so it is removed as soon as the editor returns and
    // cannot be called after the form is gone. The text therefore has to come back before edit
    // returns.
    G_Handovers.edit_returns[3] = nullptr;
    Normal_Pointer();
}
