/*
 * Edits the list of tracks on the current record's disc and plays the disc. Form_Load reads the
 * tracks into G_Tracks, where entry 0 is a blank placeholder and the tracks run from 1 to
 * G_Cd_Tracks. The grid is painted into a stored image, with a red outline on cur_track_, whose
 * values stand in the text boxes. Moving by mouse, arrow or key first stores the boxes with
 * Grid_Press and then selects through Grid_Release. Index builds a new list from the internet or
 * the drive, and the ways out pass through save_for_exit.
 */
#include "collections/music.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "controls/zel_slider.h"
#include "dressing/apply_schema.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/input_border.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "dressing/way_out.h"
#include "platform/busy_pointer.h"
#include "platform/cd_audio.h"
#include "platform/cddb.h"
#include "platform/ole_color.h"
#include "platform/persistent_canvas.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "platform/virtual_keys.h"
#include "shell/damaged_file.h"
#include "shell/mcidat.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/damaged_files.h"
#include "store/kind_slots.h"
#include "store/state/store_state.h"
#include "store/track_rec.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QLabel>
#include <cmath>

namespace {

// In twips. A column's stripe starts this far left of its text: at scale 1 the title prints at
// 1200 and its stripe begins at 1084.8. The outline keeps the same distance from the grid's right
// edge.
constexpr double k_cut_before = 115.2;
constexpr double k_outline_left = 38.4;
constexpr int k_help_topic = 30;
constexpr int k_keys_page = 28;

double px(double twips)
{
    return twips / k_twips_per_pixel;
}

QFont verdana(double points)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// The disc's audio tracks as the drive lists them, "Track01.cda" on; empty
// when no drive is set or no disc can be read.
QStringList cda_listing()
{
    QStringList names;
    if (G_CD_Drive.trimmed().isEmpty())
        return names;
    CdAudio &cd = CdAudio::instance();
    // The CD object is shared with playback, so it is closed before the source is set and opened
    // afresh for the listing.
    cd.close();
    CdAudio::setSource(G_CD_Drive);
    if (!cd.open())
        return names;
    // Data tracks are left out but the names keep the disc's own numbers: with a data track in
    // second place, three tracks give Track01.cda and Track03.cda.
    for (int t = cd.firstTrack(); t <= cd.lastTrack(); ++t)
        if (cd.isAudioTrack(t))
            names << QStringLiteral("Track%1.cda").arg(t, 2, 10, QLatin1Char('0'));
    cd.close();
    return names;
}

} // namespace

Music::Music(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Music"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, translateOleColor(0xE0E0E0));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(Twips_To_Pixels(19200), Twips_To_Pixels(14400));

    picture1_ = new QWidget(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setFont(verdana(9.6));
    picture1_->setAttribute(Qt::WA_OpaquePaintEvent);
    Place_Twips(picture1_, 780, 2880, 17550, 8925);
    picture1_->installEventFilter(this);

    slider1_ = new ZELSlider(this);
    slider1_->setObjectName(QStringLiteral("Slider1"));
    slider1_->Set_Alignment(true);
    Place_Twips(slider1_, 18100, 2880, 225, 8940);
    // Scrolling also selects: the slider's value becomes the current track, which then stands in
    // the top row. The old outline goes first, while cur_track_ still tells where it was drawn.
    connect(slider1_, &ZELSlider::Change, this, [this] {
        outline(false);
        cur_track_ = slider1_->Val();
        Draw_Me_2();
        Get_Record(cur_track_);
        outline(true);
    });

    const char *heads[] = {"Track", "Title", "Artist", "Composer", "Track Length"};
    const int head_x[] = {660, 2508, 7032, 11616, 16644};
    for (int k = 0; k < 5; ++k) {
        auto *l = new ZelLabel(this);
        l->setObjectName(QStringLiteral("Usercontrol12_%1").arg(k));
        l->Set_Caption(QString::fromLatin1(heads[k]));
        l->Set_Font(verdana(12));
        Place_Twips(l, head_x[k], 2496, 1800, 300);
        heads_[size_t(k)] = l;
    }

    // Box index, then its place and its label's caption and place.
    struct Box {
        int index;
        double left, top, width;
        const char *label;
        double label_left;
    };
    // The index is what Get_Record and Save_Record use: 0 artist, 1 composer, 2 title, 3 track
    // number, 4 length. The order of the rows here is the order in which the boxes are created.
    const Box boxes[] = {{3, 1800, 12240, 600, "Track", 492},
                         {4, 6648, 12240, 1152, "Track Length", 4452},
                         {2, 11475, 12240, 6000, "Title", 9792},
                         {0, 1800, 12888, 6000, "Artist", 492},
                         {1, 11475, 12888, 6000, "Composer", 9792}};
    for (const Box &b : boxes) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Text1_%1").arg(b.index));
        t->setFrame(false);
        t->setFont(verdana(12));
        QPalette p = t->palette();
        p.setColor(QPalette::Base, translateOleColor(0xF8FFFF));
        t->setPalette(p);
        // Track number and length, boxes 3 and 4, can be read but not typed into.
        t->setReadOnly(b.index >= 3);
        Place_Twips(t, b.left, b.top, b.width, 300);
        t->installEventFilter(this);
        text1_[size_t(b.index)] = t;
        auto *l = new ZelLabel(this);
        l->Set_Caption(QString::fromLatin1(b.label));
        l->Set_Font(verdana(12));
        l->Set_ForeColor(0);
        l->Set_ShadowColor(0xFFFFFF);
        Place_Twips(l, b.label_left, b.top, b.left - b.label_left - 60, 300);
        labels_[size_t(b.index)] = l;
    }

    auto arrow = [this](double left, const char *name) {
        auto *a = new QLabel(this);
        a->setObjectName(QLatin1String(name));
        a->setScaledContents(true);
        Place_Twips(a, left, 12204, 360, 360);
        a->installEventFilter(this);
        return a;
    };
    image4_ = arrow(2892, "Image4");
    image5_ = arrow(3372, "Image5");
    // The faces are set after both members are assigned, because arrow_face tells left from right
    // by comparing with image4_. Called from inside the lambda above, it would give the left arrow
    // the right one's picture.
    arrow_face(image4_, false);
    arrow_face(image5_, false);

    auto button = [this](const char *name, const char *caption, double left) {
        auto *b = new ZelButton(this);
        b->setObjectName(QLatin1String(name));
        b->Set_ShadowColor(0xFFFFFF);
        b->Set_TextShadow(3);
        b->Set_FontName(QStringLiteral("Verdana"));
        b->Set_FontSize(11.4f);
        b->Set_FontBold(true);
        b->Set_Text(QString::fromLatin1(caption));
        Place_Twips(b, left, 13812, 1500, 336);
        return b;
    };
    volume_ = button("ZelButton1", "V&olume", 9720);
    play_ = button("MBX2", "&Play", 11280);
    play_cd_ = button("MBX5", "Play &CD", 12840);
    delete_ = button("MBX4", "&Delete Track", 14400);
    index_ = button("MBX3", "&Index", 15960);
    exit_ = button("MBX1", "E&xit", 17520);
    // Connects a button so that it acts on release, and then only for button 1, while enabled and
    // with the pointer still over it. Sliding off before letting go cancels the press. The
    // position arrives in twips and is turned into pixels for the comparison.
    auto on_up = [this](ZelButton *b, void (Music::*act)()) {
        connect(b, &ZelButton::MouseUp, this, [this, b, act](int button, int, float x, float y) {
            if (button == 1 && !b->Disabled() && b->rect().contains(QPoint(int(px(x)), int(px(y)))))
                (this->*act)();
        });
    };
    on_up(volume_, &Music::Volume);
    on_up(play_, &Music::Play);
    on_up(delete_, &Music::Delete_Track);
    on_up(index_, &Music::Index);
    on_up(exit_, &Music::Exit);
    // Whole-disc play acts on the press.
    connect(play_cd_, &ZelButton::MouseDown, this, [this](int button, int, float, float) {
        if (button == 1 && !play_cd_->Disabled())
            Play_Cd_Press();
    });

    // One tick a second while the whole disc plays; Play_Cd_Press starts the timer.
    timer1_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, &Music::Follow_Disc);
}

ZelButton *Music::Button(const QString &name) const
{
    return findChild<ZelButton *>(name);
}

// Empty when no record is current, which makes Index stop with its message about a missing name.
QString Music::disc_name() const
{
    if (G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size())
        return {};
    return G_Records[G_Cur_Rec].Fields[Video_Field::Title];
}

// True for a real track. The size test is needed beside the count because G_Tracks also holds the
// placeholder: ten tracks make a size of eleven, with 10 as the last valid index.
bool Music::holds(int n) const
{
    return n >= 1 && n <= G_Cd_Tracks && n < G_Tracks.size();
}

// Prepares the form before it is shown. Scaling comes first, since set_schema measures the grid to
// find row_height_ and rows_shown_, and the slider's large step is taken from that result. The
// tracks must be loaded before the buttons, the slider's range and the grid can be set.
void Music::Form_Load()
{
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    timer1_.stop();
    set_schema();
    Load_Report report;
    G_Cd_Tracks = Load_Tracks(disc_name(), &report);
    // Copied and told before a save could write over it: the other discs'
    // tracks that could be read are written back as they were read.
    Keep_Damaged_File(this, Tracks_Path(), report);
    Reset_Borders(this);
    slider1_->setVisible(G_Cd_Tracks >= 20);
    const bool none = G_Cd_Tracks < 1;
    play_->Set_Disabled(none);
    delete_->Set_Disabled(none);
    image4_->setEnabled(!none);
    image5_->setEnabled(!none);
    // With no tracks the maximum is held at 1, so that it does not fall below the minimum.
    slider1_->Set_MaxVal(qMax(1, G_Cd_Tracks));
    slider1_->Set_LargeChange(qMax(1, rows_shown_));
    slider1_->Set_MinVal(1);
    slider1_->Set_Val(1);
    Draw_Me_2();
    went_online_ = false;
    cur_track_ = 1;
    Get_Record(1);
    outline(true);
    Stop_CD();
    CdAudio::setSource(G_CD_Drive);
    // Puts the form's filter on the child widgets, so its keys work whichever of them has the
    // focus. For a widget that already has the filter, Qt does not add it a second time. Widgets
    // created after this point would need their own call.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Sets the column places and the row measure that the drawing and the mouse handling share. The
// arrays are filled from 1, so column 1 is the track number and entry 0 stays blank.
void Music::Header()
{
    const char *heads[] = {"Track", "Title", "Artist", "Composer", "Track Length"};
    const double xs[] = {250, 1200, 7300, 12300, 15800};
    G_Col_Head.fill(QString());
    G_Col_X.fill(0);
    for (int j = 1; j <= 5; ++j) {
        G_Col_Head[size_t(j)] = QString::fromLatin1(heads[j - 1]);
        G_Col_X[size_t(j)] = Round_Even_Int(xs[j - 1] * G_Scale_X);
    }
    const QFontMetricsF fm(picture1_->font(), picture1_);
    // The text height is the font's line height, as the grid prints it.
    row_height_ = qMax(1, Round_Even_Int(fm.height() * k_twips_per_pixel));
    // Whole rows only: a grid 8925 twips high with rows of 240 gives 37, and the remainder is a
    // partial row at the bottom.
    rows_shown_ = int(Pixels_To_Twips(picture1_->height()) / row_height_);
}

// Dresses the form and paints its fixed parts, in an order that matters: Header sets the column
// places by which the heading labels are moved, and the dark band is painted after the tiled frame
// so that it lies on top. It runs again at each activation, so it must bear being repeated.
void Music::set_schema()
{
    Apply_Schema(this, false);
    Header();
    int size = 72;
    Draw_Title(this, size, QStringLiteral("Music on this CD"), Round_Even_Int(G_Scale_Y * 600));
    const QRect pic = picture1_->geometry();
    for (int k = 0; k < 5; ++k) {
        ZelLabel *l = heads_[size_t(k)];
        l->move(pic.left() + Twips_To_Pixels(G_Col_X[size_t(k + 1)]), l->y());
        l->Set_ForeColor(0x1FFFF);
        l->Set_ShadowColor(0);
    }
    // The frame pictures come in pairs, one pair for each box type: type 1 takes numbers 0 and 1,
    // type 3 takes 4 and 5.
    const int k = G_Box_Type;
    const QRect head = heads_[0]->geometry();
    Tile_Picture(this, true, Store_G::Box1(2 * k - 2), Store_G::Box1(2 * k - 1),
                 Pixels_To_Twips(pic.left()), Pixels_To_Twips(head.top()),
                 Pixels_To_Twips(pic.width()),
                 Pixels_To_Twips(head.height()) + Pixels_To_Twips(pic.height()) - 100 * G_Scale_Y);
    outline(true);
    // The dark band behind the headings.
    QImage &form = persistentCanvas::imageOf(this);
    QPainter p(&form);
    const double left = Pixels_To_Twips(pic.left()), top = Pixels_To_Twips(pic.top());
    const QRectF band(QPointF(px(left - 75), px(top - 470 * G_Scale_Y)),
                      QPointF(px(left + Pixels_To_Twips(pic.width()) + 70 * G_Scale_Y),
                              px(top - 60 * G_Scale_Y)));
    p.fillRect(band, Qt::black);
    p.end();
    persistentCanvas::changed(this);
}

// Repaints the whole grid from G_Tracks, with the slider's value as the track in the top row. It
// leaves the current row without its red outline, so a caller that wants the selection seen must
// call outline(true) or select afterwards.
void Music::Draw_Me_2()
{
    if (slider1_->Val() < 1)
        slider1_->Set_Val(1);
    const int top = slider1_->Val();
    QImage &image = persistentCanvas::imageOf(picture1_);
    image.fill(Qt::white);
    const double width = Pixels_To_Twips(picture1_->width());
    const QFontMetricsF fm(picture1_->font(), picture1_);
    const QColor alt = translateOleColor(G_Alt_Back);
    auto stripe = [&](int i) { return i % 2 ? QColor(Qt::white) : alt; };
    QPainter p(&image);
    p.setFont(picture1_->font());
    // Runs one row past the whole ones, so that the partial row at the bottom is striped too.
    for (int i = 0; i <= rows_shown_ + 1; ++i)
        p.fillRect(QRectF(0, px((i - 1) * double(row_height_)), px(width), px(row_height_)),
                   stripe(i));
    p.setPen(Qt::black);
    // Row i shows entry top + i - 1 at height (i - 1) rows. With the slider at 5, i = 1 prints
    // track 5 at the top edge, and i = 0 falls above it, out of sight. The limit lets the entry
    // reach G_Cd_Tracks and no further.
    for (int i = 0; i <= rows_shown_ && top + i < G_Cd_Tracks + 2; ++i) {
        const int e = top + i - 1;
        if (e < 0 || e >= G_Tracks.size())
            continue;
        const Track_Rec &t = G_Tracks[e];
        const double y = (i - 1) * double(row_height_);
        auto print = [&](int col, const QString &text) {
            p.drawText(QPointF(px(G_Col_X[size_t(col)]), px(y) + fm.ascent()), text);
        };
        print(1, QString::number(t.Track_No));
        const QString *texts[] = {&t.Track_Title, &t.Artist, &t.Composer};
        for (int col = 2; col <= 4; ++col) {
            // Each column paints its stripe over what the one before ran into.
            const double x = G_Col_X[size_t(col)] - k_cut_before;
            p.fillRect(QRectF(px(x), px(y), px(width - x), px(row_height_)), stripe(i));
            print(col, *texts[col - 2]);
        }
        print(5, QString::number(t.Track_Length));
    }
    p.end();
    persistentCanvas::changed(picture1_);
    outline(false);
}

// Draws the frame of the current row in red, or paints over it in white. The place is worked out
// from cur_track_ and the slider as they are now, so the old frame must be removed before either
// of them changes.
void Music::outline(bool on)
{
    if (!picture1_)
        return;
    const double width = Pixels_To_Twips(picture1_->width());
    const double y = double(cur_track_ - slider1_->Val()) * row_height_;
    QImage &image = persistentCanvas::imageOf(picture1_);
    QPainter p(&image);
    p.setPen(QPen(on ? QColor(Qt::red) : QColor(Qt::white), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(px(k_outline_left), px(y), px(width - k_cut_before - k_outline_left),
                      px(row_height_)));
    p.end();
    persistentCanvas::changed(picture1_);
}

// Fills the boxes from entry n. An index outside the list leaves them as they were, while entry 0
// shows the blank placeholder.
void Music::Get_Record(int n)
{
    if (n < 0 || n >= G_Tracks.size())
        return;
    const Track_Rec &t = G_Tracks[n];
    text1_[0]->setText(t.Artist);
    text1_[1]->setText(t.Composer);
    text1_[2]->setText(t.Track_Title);
    text1_[3]->setText(QString::number(t.Track_No));
    text1_[4]->setText(QString::number(t.Track_Length));
    // During Form_Load the dialog is not yet on screen, so the focus is left alone then.
    if (text1_[2]->isVisible())
        text1_[2]->setFocus();
}

void Music::Save_Record(int n)
{
    // Only a track of the list is stored into; entry 0 and positions beyond
    // the list (a disc without tracks, a drive that reports more) are not.
    if (!holds(n))
        return;
    Track_Rec &t = G_Tracks[n];
    // The text is rounded and then held within 16 bits: "3.6" gives 4, 40000 would give 32767, and
    // text that is no number gives 0.
    t.Track_No =
        qint16(qBound(qint64(-32768), qRound64(text1_[3]->text().toDouble()), qint64(32767)));
    t.Track_Length = qint32(
        qBound(qint64(INT32_MIN), qRound64(text1_[4]->text().toDouble()), qint64(INT32_MAX)));
    t.Track_Title = text1_[2]->text();
    t.Artist = text1_[0]->text();
    t.Composer = text1_[1]->text();
    Draw_Me_2();
}

// First half of a move: it takes the outline away and stores the boxes in the track being left. It
// must run before cur_track_ changes, or the text would be stored in the wrong track.
void Music::Grid_Press()
{
    outline(false);
    Save_Record(cur_track_);
}

void Music::select(int track)
{
    cur_track_ = track;
    Get_Record(cur_track_);
    outline(true);
}

// Second half of a move: turns a height in the grid into a track and selects it. With rows of 300
// twips and the slider at 5, a height of 700 is row 2 and gives track 7. Below the last track the
// last one is taken.
void Music::Grid_Release(double y_twips)
{
    if (row_height_ <= 0)
        return;
    // Rounds down and not towards zero, so a release just above the grid counts as row -1 and not
    // as row 0.
    const int r = int(std::floor(y_twips / row_height_)) + slider1_->Val();
    if (r > G_Cd_Tracks)
        select(G_Cd_Tracks);
    else if (r < 0 || r >= G_Tracks.size())
        select(1);
    else
        select(r);
}

void Music::Previous_Track()
{
    Grid_Press();
    if (cur_track_ > 1)
        --cur_track_;
    // Passes on the height at which the new track lies, so Grid_Release arrives back at cur_track_
    // and applies its limits on the way.
    Grid_Release(double(cur_track_ - slider1_->Val()) * row_height_);
}

void Music::Next_Track()
{
    Grid_Press();
    // The step may go one past the end: on track 12 of 12 it makes 13, which Grid_Release brings
    // back to 12.
    if (G_Cd_Tracks >= cur_track_)
        ++cur_track_;
    Grid_Release(double(cur_track_ - slider1_->Val()) * row_height_);
}

void Music::Delete_Track()
{
    // Save_Record reads the number from this box, so without the zero here it would put the old
    // number back into the track. Number 0 is the mark of a deleted track; the entry keeps its
    // place and G_Cd_Tracks does not change.
    text1_[3]->setText(QStringLiteral("0"));
    if (holds(cur_track_))
        G_Tracks[cur_track_].Track_No = 0;
    Save_Record(cur_track_);
    if (cur_track_ > 0)
        --cur_track_;
    Get_Record(cur_track_);
    outline(true);
}

void Music::Exit()
{
    if (!save_for_exit())
        return;
    Busy_Pointer();
    close();
}

// True means the form may close: the tracks were written, or the user agreed to close without
// saving. On false exiting_ stays unset, and both Exit and closeEvent leave the form open.
bool Music::save_for_exit()
{
    // What was typed into the boxes is kept, not lost with the form.
    Save_Record(cur_track_);
    // A track file that cannot be written holds nobody here: the user closes
    // without saving (the file stays as it was) or goes back to the list.
    if (QString why; !Save_Tracks(&why) && !Ask_Close_Without_Saving(this, tracks_not_saved(why)))
        return false;
    // Tells closeEvent and reject that the saving is done. Without it, the close that Exit starts
    // would save, and perhaps ask, a second time.
    exiting_ = true;
    return true;
}

QString Music::tracks_not_saved(const QString &why)
{
    return QStringLiteral("The tracks could not be saved:\r\n") + why;
}

void Music::reject()
{
    // Esc leaves as Exit does, never past the save; Exit's own closing
    // comes back here to end the dialog.
    if (exiting_)
        QDialog::reject();
    else
        Exit();
}

void Music::Play()
{
    Stop_CD();
    timer1_.stop();
    CdAudio::setSource(G_CD_Drive);
    Play_CDTrack(cur_track_, G_Cd_Tracks);
}

// Starts or stops the whole disc. The button's caption is the state, so the text compared here
// must match the one given in the constructor and set back below. While the disc plays, the
// single-track button is disabled and the timer moves the selection along.
void Music::Play_Cd_Press()
{
    outline(false);
    if (play_cd_->Text() == QLatin1String("Play &CD")) {
        play_->Set_Disabled(true);
        play_cd_->Set_Text(QStringLiteral("Stop"));
        select(1);
        Stop_CD();
        CdAudio::setSource(G_CD_Drive);
        timer1_.start();
        Play_CD();
    } else {
        play_cd_->Set_Text(QStringLiteral("Play &CD"));
        play_->Set_Disabled(false);
        timer1_.stop();
        volume_->Set_Disabled(false);
        Stop_CD();
        select(cur_track_);
    }
}

void Music::Follow_Disc()
{
    volume_->Set_Disabled(true);
    CdAudio &cd = CdAudio::instance();
    // A disc that is not open counts as track 0, the blank placeholder. A number beyond the list
    // changes the outline but leaves the boxes as they were, since Get_Record returns early.
    const int current = cd.isOpen() ? cd.currentTrack() : 0;
    outline(false);
    select(current);
}

void Music::Volume()
{
    timer1_.stop();
    Show_Msg(this,
             QStringLiteral("You must Exit the Volume Control\r\nfrom within the control\r\n"
                            "If nescessary, Alt Tab to bring the control into view again"),
             0, 1);
    Run_Player();
}

void Music::Index()
{
    // The list on hand is written before a new one can replace it; one that
    // cannot be written stays on screen, untouched.
    if (QString why; !Save_Tracks(&why)) {
        Show_Msg(this,
                 tracks_not_saved(why) +
                     QStringLiteral("\r\nThe file was left as it was and the tracks are kept."),
                 0, 1);
        return;
    }
    G_Answer.clear();
    const QString disc = disc_name();
    if (disc.trimmed().isEmpty()) {
        Show_Msg(this,
                 QStringLiteral("You must enter a Video Name - e.g CD Name - (in the Main Form)"),
                 1, 1);
        return;
    }
    // Whatever list is on hand would be replaced, not only one looked up.
    if (G_Cd_Tracks >= 1) {
        Show_Msg(this, QStringLiteral("Indexing will erase all current Records"), 2, 2);
        if (G_Answer == QLatin1String("2"))
            return;
    }
    if (G_CD_Drive.isEmpty()) {
        Show_Msg(this, QStringLiteral("Please set the CD Drive in the Set Up Form"), 1, 1);
        return;
    }
    Show_Msg(this,
             QStringLiteral("Select <Yes> to attempt to get the Details from the Internet\r\n"
                            "or  select <No> to enter them yourself"),
             2, 3);
    // Here "3" is the answer No; anything else tries the internet. When look_up returns false the
    // drive's listing below is used instead, so a failed search still leads to a list to fill in.
    if (G_Answer != QLatin1String("3") && look_up(disc))
        return;
    // The new list is built apart and replaces the one on hand only once it
    // has tracks, so an ending without one leaves list, count and file alone.
    const QStringList files = cda_listing();
    if (files.isEmpty()) {
        Show_Msg(this, QStringLiteral("Please insert a Music CD"), 1, 1);
        return;
    }
    // Starts with one blank entry, the placeholder at index 0, so that the tracks appended below
    // begin at index 1.
    QList<Track_Rec> tracks(1);
    for (int p = 0; p < files.size(); ++p) {
        Track_Rec t;
        t.Disc_Name = disc;
        t.Track_File = files[p];
        // Counts the audio tracks and not the disc's numbers: if the disc's first track is data,
        // Track02.cda becomes number 1.
        t.Track_No = qint16(p + 1);
        tracks << t;
    }
    G_Tracks = tracks;
    G_Cd_Tracks = int(files.size());
    finish_new_list();
    Show_Msg(this, QStringLiteral("Please amend the Details as required"), 1, 1);
}

// Tries to replace the list with what the database knows about the disc. It returns true only
// after the new list is in place; on false G_Tracks and G_Cd_Tracks are untouched and Index goes
// on with the drive.
bool Music::look_up(const QString &disc)
{
    const QString init = QStringLiteral("init"), email = QStringLiteral("email");
    user_email_ = settings::value(init, email);
    bool ask = user_email_.trimmed().isEmpty();
    if (!ask) {
        Show_Msg(this, QStringLiteral("Is your e-mail \r\n") + user_email_ + QStringLiteral(" ?"),
                 3, 3);
        // Only the answer 1 confirms the stored address; an empty answer converts to 0 and leads
        // to the question.
        ask = G_Answer.trimmed().toDouble() != 1;
    }
    if (ask) {
        Input_Msg(this, QStringLiteral("Please enter your e-mail adress"), QString());
        user_email_ = G_Answer;
        Settings_Saved(this, settings::setValue(init, email, user_email_));
    }
    went_online_ = true;
    CdAudio::setSource(G_CD_Drive);
    const Cd_Toc toc = Read_Cd_Toc();
    disc_id_ = Cddb_Disc_Id(toc);
    if (disc_id_.isEmpty()) {
        Show_Msg(this, QStringLiteral("Unable to read the CD,\r\nPlease enter your data manually"),
                 1, 1);
        return false;
    }
    const QString server = settings::value(init, QStringLiteral("cddb"), Cddb_Default_Server());
    Cddb_Disc found;
    const int result = Cddb_Lookup(server, user_email_, toc, G_Stand_Ins.cddb_answer_ms, &found);
    // Zero means the server knew nothing of the disc, and the user is told. A negative result
    // gives no message here and simply falls through to the return below.
    if (result == 0)
        Show_Msg(this, QStringLiteral("No Information Found"), 1, 1);
    // A server that cannot be asked leaves the drive listing, as one that
    // knows nothing of the disc does.
    if (result <= 0 || found.titles.isEmpty())
        return false;
    Fill_From_Database(disc, found);
    finish_new_list();
    return true;
}

// Turns the answer into tracks, one for each title, with the disc's artist on all of them. Titles
// count from 0 and tracks from 1, hence the i - 1. There may be fewer lengths than titles; a track
// without one gets 0.
void Music::Fill_From_Database(const QString &disc, const Cddb_Disc &found)
{
    const int n = int(found.titles.size());
    QList<Track_Rec> tracks(1);
    for (int i = 1; i <= n; ++i) {
        Track_Rec t;
        t.Disc_Name = disc;
        t.Track_No = qint16(i);
        t.Artist = found.artist;
        t.Track_Title = found.titles[i - 1];
        // A table of contents that gives a track less than nothing or more
        // than a disc holds gives no length: the file holds none such.
        const int length = i - 1 < found.lengths.size() ? found.lengths[i - 1] : 0;
        t.Track_Length = length >= 0 && length <= k_longest_track_seconds ? length : 0;
        tracks << t;
    }
    G_Tracks = tracks;
    G_Cd_Tracks = n;
    G_Rep_Tracks = n;
}

// Brings the form into line with a new list; G_Tracks and G_Cd_Tracks must be set before it is
// called. It also enables the buttons and arrows that Form_Load turns off for an empty list.
void Music::finish_new_list()
{
    Draw_Me_2();
    cur_track_ = 1;
    // Selects track 1 wherever the slider stands: at 5 the height is -4 rows, and -4 + 5 gives 1.
    Grid_Release(double(cur_track_ - slider1_->Val()) * row_height_);
    slider1_->Set_MaxVal(qMax(1, G_Cd_Tracks));
    slider1_->setVisible(G_Cd_Tracks > 17);
    for (ZelButton *b : {exit_, play_, index_, delete_, play_cd_})
        b->Set_Disabled(false);
    image4_->setEnabled(true);
    image5_->setEnabled(true);
}

// Handles the form's keys and returns true when one was used. The codes are Windows virtual keys:
// 112 is F1, 115 is F4, 38 and 40 are the up and down arrows, which move the focus. With Ctrl
// alone the letters call the same methods as the buttons, without asking whether the button is
// enabled.
bool Music::form_key(int key_code, int shift)
{
    if (shift == 0) {
        switch (key_code) {
        case 112:
            Help_Keys::Show_Help(this, k_help_topic);
            return true;
        case 115:
            Help_Keys::Show_Keys(this, k_keys_page);
            return true;
        case 38:
            focusNextPrevChild(false);
            return true;
        case 40:
            focusNextPrevChild(true);
            return true;
        default:
            return false;
        }
    }
    if (shift != 2)
        return false;
    switch (key_code) {
    case 107: // keypad +
        Next_Track();
        return true;
    case 109: // keypad -
        Previous_Track();
        return true;
    case 'X':
        Exit();
        return true;
    case 'C':
        Play_Cd_Press();
        return true;
    case 'D':
        Delete_Track();
        return true;
    case 'P':
        Play();
        return true;
    case 'I':
        Index();
        return true;
    case 'V':
        Volume();
        return true;
    default:
        return false;
    }
}

// Sees the children's events before they do, and returning true keeps an event from them. So
// Ctrl+X, Ctrl+C and Ctrl+V act on the form even while a text box has the focus, and do not reach
// the box.
bool Music::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if (form_key(Virtual_Key_Code(ke), Shift_State(ke)))
            return true;
    }
    if (e->type() == QEvent::FocusIn)
        if (auto *t = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, t, &QLineEdit::selectAll);
    if ((watched == image4_ || watched == image5_) &&
        static_cast<QWidget *>(watched)->isEnabled()) {
        auto *arrow = static_cast<QLabel *>(watched);
        if (e->type() == QEvent::MouseButtonPress) {
            arrow_face(arrow, true);
            // The arrow acts on the press; the release just brings back its normal face.
            arrow == image4_ ? Previous_Track() : Next_Track();
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            arrow_face(arrow, false);
            return true;
        }
    }
    if (watched == picture1_) {
        if (e->type() == QEvent::MouseButtonPress) {
            Grid_Press();
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            // The mouse reports pixels and the grid reckons in twips, so the height is converted
            // before it is compared with row_height_.
            Grid_Release(Pixels_To_Twips(1) * static_cast<QMouseEvent *>(e)->position().y());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void Music::arrow_face(QLabel *arrow, bool pressed)
{
    const QString side = arrow == image4_ ? QStringLiteral("L") : QStringLiteral("R");
    arrow->setPixmap(QPixmap::fromImage(
        Store_Start::SliderL((pressed ? QStringLiteral("B") : QStringLiteral("A")) + side)));
}

bool Music::event(QEvent *e)
{
    // Each activation (also when one of the form's messages closes) dresses
    // the form and draws its fixed parts again.
    if (e->type() == QEvent::WindowActivate) {
        set_schema();
        Normal_Pointer();
    }
    return QDialog::event(e);
}

// Takes keys that reach the dialog itself. QDialog's own handler is not called, so Enter does not
// press a default button here.
void Music::keyPressEvent(QKeyEvent *e)
{
    if (!form_key(Virtual_Key_Code(e), Shift_State(e)))
        e->ignore();
}

// Any closing ends here. After Exit the flag is set and the saving is skipped; otherwise
// save_for_exit runs first, and a refusal keeps the window open with the timer untouched.
void Music::closeEvent(QCloseEvent *e)
{
    // The window closed any other way saves as Exit does.
    if (!exiting_ && !save_for_exit()) {
        e->ignore();
        return;
    }
    timer1_.stop();
    if (went_online_)
        Show_Msg(this, QStringLiteral("Please Disconnect from the Internet now"), 1, 1);
    Normal_Pointer();
    QDialog::closeEvent(e);
}

// Form_Load must come between construction and exec, since it loads the tracks and draws the grid
// before the form appears. The call returns once the dialog is closed.
void Show_Music(QWidget *owner)
{
    Music music(owner);
    music.Form_Load();
    music.exec();
}
