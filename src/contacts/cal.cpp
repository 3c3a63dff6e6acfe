/*
 * Runs the calendar window: a month of day cells, a grid of 48 half hours for the chosen day, and
 * a box of notes pages chosen by tabs. Show_Cal builds one Cal, calls Form_Load and then shows it.
 * The grid is a working copy of one record in G_Days and the notes box a working copy of one page
 * in G_Cal_Notes, so save_Day and store_page must copy them back before another day or page is
 * shown and before the files are written. Day_Click and the month arrows go through save_Day and
 * Show_Month to get_day, while Tab_Click goes through FindApps. Closing the window and the program
 * ending both save, and saved_ keeps that from being done twice.
 */
#include "contacts/cal.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/way_out.h"
#include "dressing/picture_stores.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/busy_pointer.h"
#include "platform/files.h"
#include "platform/form_controls.h"
#include "platform/ole_color.h"
#include "platform/persistent_canvas.h"
#include "platform/safe_file.h"
#include "shell/print_system.h"
#include "platform/rich_text_box.h"
#include "platform/twips.h"
#include "shell/damaged_file.h"
#include "shell/reminders.h"
#include "store/cal_data.h"
#include "store/state/cal_state.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

namespace {

// The one open calendar. A QPointer turns null by itself when the form is deleted on closing, so
// Cal_Form never hands out a dead pointer and Show_Cal can then build a new form.
QPointer<Cal> g_cal;

constexpr quint32 k_black = 0x000000;
constexpr quint32 k_white = 0xFFFFFF;
constexpr quint32 k_red = 0x0000FF; // &HBBGGRR
const QString k_crlf = QStringLiteral("\r\n");

constexpr const char *k_weekday_names[7] = {"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"};
// Left and top edges, in twips, of the day number labels: seven columns and six rows, so cell k
// takes k_cell_lefts[k % 7] and k_cell_tops[k / 7]. Each label lies over the tile of the same
// index.
constexpr double k_cell_lefts[7] = {852, 1656, 2448, 3252, 4056, 4848, 5652};
constexpr double k_cell_tops[6] = {6540, 7332, 8136, 8940, 9732, 10632};

// Takes a colour whose lowest byte is red, the reverse of the usual RGB order: 0x0000FF gives
// QColor(255, 0, 0), and a top byte above the blue is ignored.
QColor bgr(quint32 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The C locale keeps day and month names in English whatever language the system uses.
QString date_text(const QDate &date, const char *format)
{
    return QLocale::c().toString(date, QString::fromLatin1(format));
}

// The three fronts, one per family of schemes: a soft wash with a darker
// band behind the month view.
QImage front_picture(QColor top, QColor bottom)
{
    QImage img(640, 480, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    p.fillRect(QRect(20, 150, 200, 230), QColor(255, 255, 255, 70));
    return img;
}

// The design element every day cell shows: a rounded tile.
QImage cell_picture()
{
    QImage img(50, 50, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 120, 140), 1.5));
    p.setBrush(QColor(250, 250, 245));
    p.drawRoundedRect(QRectF(3, 3, 44, 44), 7, 7);
    return img;
}

// The date is valid only while Shown_Day fits the month. Show_Month cuts it down after a change of
// month, so call this after that, not between the two.
QDate shown_date(const Cal &c)
{
    return QDate(c.Shown_Year, c.Shown_Month, c.Shown_Day);
}

} // namespace

// Returns null when no calendar is open, so callers must test the result.
Cal *Cal_Form()
{
    return g_cal.data();
}

// A dialog, so that the window it is shown over owns it for a window manager
// too.
Cal::Cal(QWidget *owner) : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Cal"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Twips_To_Pixels(19200), Twips_To_Pixels(14400));

    Fronts = new ImageList(this);
    Fronts->setObjectName(QStringLiteral("Fronts"));
    Fronts->Add(front_picture(QColor(236, 228, 210), QColor(190, 170, 140)));
    Fronts->Add(front_picture(QColor(214, 228, 242), QColor(140, 165, 200)));
    Fronts->Add(front_picture(QColor(222, 238, 220), QColor(150, 185, 150)));

    const auto image = [this](const char *name, double l, double t, double w, double h) {
        auto *i = new ImageBox(this);
        i->setObjectName(QString::fromLatin1(name));
        Place_Twips(i, l, t, w, h);
        return i;
    };
    // Labels made here have a fixed box and centred text; the hint at the bottom sets its own
    // alignment afterwards.
    const auto label = [this](const char *name, double l, double t, double w, double h) {
        auto *z = new ZelLabel(this);
        z->setObjectName(QString::fromLatin1(name));
        z->Set_AutoSize(false);
        z->Set_Alignment(2);
        Place_Twips(z, l, t, w, h);
        return z;
    };

    Front = image("Front", 12, 24, 19200, 14400);
    ImageF = image("ImageF", 14985, 270, 3900, 420);
    UC = label("UC", 15075, 345, 3675, 300);
    Usercontrol12 = label("Usercontrol12", 870, 4965, 4275, 735);
    Image4 = image("Image4", 5124, 5148, 360, 360);
    Image5 = image("Image5", 5580, 5148, 360, 360);
    // One heading a weekday, centred over its column of day cells, so that
    // every name stands over its days whatever the font's widths.
    for (int d = 0; d < 7; ++d) {
        ZelLabel *z = label("Usercontrol11", 770 + 800 * d, 5790, 756, 330);
        z->setProperty("Index", d);
        z->Set_Caption(QString::fromLatin1(k_weekday_names[d]));
        Weekdays[size_t(d)] = z;
    }

    const QImage tile = cell_picture();
    // Tiles start hidden, and Enter_Hours shows those whose cell holds a day. A tile sits under
    // its number label, so both are connected to Day_Click with the same index and a click on
    // either works.
    for (int k = 0; k < 42; ++k) {
        const int week = k / 7, weekday = k % 7;
        Image1[size_t(k)] = image("Image1", 770 + 800 * weekday, 6330 + 800 * week, 756, 756);
        Image1[size_t(k)]->setProperty("Index", k);
        Image1[size_t(k)]->Set_Picture(tile);
        Image1[size_t(k)]->hide();
        connect(Image1[size_t(k)], &ImageBox::MouseUp, this, [this, k] { Day_Click(k); });
    }
    for (int k = 0; k < 42; ++k) {
        ZelLabel *z = label("Usercontrol14", k_cell_lefts[k % 7], k_cell_tops[k / 7], 600, 360);
        z->setProperty("Index", k);
        connect(z, &ZelLabel::Click, this, [this, k] { Day_Click(k); });
        Usercontrol14[size_t(k)] = z;
    }
    // Two rows of twelve tabs: k = 13 falls in the second row at column 1, so its left edge is
    // 6810 + 450 = 7260 twips. The tab's index is also the index of its page in G_Cal_Notes.
    for (int k = 0; k < 24; ++k) {
        ZelLabel *z = label("Usercontrol15", 6810 + 450 * (k % 12), k < 12 ? 4905 : 5190, 465, 405);
        z->Set_Caption(QString::fromLatin1(k_Cal_Tab_Captions[size_t(k)]));
        Usercontrol15[size_t(k)] = z;
    }
    Usercontrol15[24] = label("Usercontrol15", 7140, 5436, 2028, 492);
    Usercontrol15[24]->Set_Caption(QString::fromLatin1(k_Cal_Tab_Captions[24]));
    // Only indexes 0 to 24 are tabs. Index 25 of the same array is the hint on the bottom strip
    // and gets no click handler.
    for (int k = 0; k < 25; ++k) {
        Usercontrol15[size_t(k)]->setProperty("Index", k);
        connect(Usercontrol15[size_t(k)], &ZelLabel::Click, this, [this, k] { Tab_Click(k); });
    }

    Text1 = new RichTextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Tell_Picture_Refusals(Text1);
    // The form sees the keys before its controls.
    Text1->installEventFilter(this);
    Place_Twips(Text1, 6780, 6200, 5505, 4500);
    // Edits made by the user mark the page as changed, while the text FindApps loads does not,
    // because showing_page_ is set during that load.
    connect(Text1, &QTextEdit::textChanged, this, [this] {
        if (!showing_page_)
            page_edited_ = true;
    });

    // Row 0 is the hidden heading and rows 1 to 48 are the half hours of the day, so a grid row
    // can be used directly as the row number in Day_Rec::Cells.
    Flex = new QTableWidget(49, 3, this);
    Flex->setObjectName(QStringLiteral("Flex"));
    // The heading row stays put over the half hours: the header shows it,
    // while row 0 keeps its texts so that rows are numbered as the slots.
    Flex->verticalHeader()->hide();
    Flex->setRowHidden(0, true);
    Flex->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Flex->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Flex->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Flex->horizontalHeader()->setStretchLastSection(true);
    Flex->horizontalHeader()->setHighlightSections(false);
    Flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse presses arrive at the grid's viewport and key presses at the grid itself, so the
    // filter has to be on both.
    Flex->viewport()->installEventFilter(this);
    Flex->installEventFilter(this);
    Place_Twips(Flex, 12765, 6200, 5580, 4500);

    Status = image("Status", 0, 13920, 19200, 480);
    Usercontrol15[25] = label("Usercontrol15", 156, 14016, 14760, 492);
    Usercontrol15[25]->setProperty("Index", 25);
    Usercontrol15[25]->Set_Alignment(0);
    Usercontrol15[25]->Set_Caption(QStringLiteral(
        "Left Click on the Grid to Enter an Appointment, Right Click to Set a Reminder"));

    const auto button = [this](const char *name, const char *caption, double left) {
        auto *b = new ZelButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->Set_Text(QString::fromLatin1(caption));
        Place_Twips(b, left, 14016, 1992, 336);
        return b;
    };
    MBX4 = button("MBX4", "&Print", 14832);
    MBX2 = button("MBX2", "&Quit", 16992);
    connect(MBX4, &ZelButton::MouseUp, this, [this] { Print(); });
    connect(MBX2, &ZelButton::MouseUp, this, [this] { Quit(); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { tick(); });

    // The arrow shows its pressed picture while the button is down; the month changes on release.
    connect(Image4, &ImageBox::MouseDown, this,
            [this] { Image4->Set_Picture(Store_Start::SliderL(QStringLiteral("BL"))); });
    connect(Image4, &ImageBox::MouseUp, this, [this] {
        Image4->Set_Picture(Store_Start::SliderL(QStringLiteral("AL")));
        Previous_Month();
    });
    connect(Image5, &ImageBox::MouseDown, this,
            [this] { Image5->Set_Picture(Store_Start::SliderL(QStringLiteral("BR"))); });
    connect(Image5, &ImageBox::MouseUp, this, [this] {
        Image5->Set_Picture(Store_Start::SliderL(QStringLiteral("AR")));
        Next_Month();
    });

    // The program ending while the calendar is open saves as Quit does.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { save_all(); });
    g_cal = this;
}

Cal::~Cal() = default;

// Prepares a newly built form before it is shown. Scaling comes first, because the steps below
// read the positions and sizes it leaves; the data is read before Show_Month, which looks up the
// day in it.
void Cal::Form_Load()
{
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    G_Kind = QStringLiteral("APP");
    Schema_Options options;
    options.appointment_pictures = true;
    Apply_Schema(this, false, options);
    // The front is the form's background: it goes onto the form's own
    // drawing, under the title banner, instead of covering it.
    {
        QImage &canvas = persistentCanvas::imageOf(this);
        QPainter p(&canvas);
        p.drawImage(Front->geometry(), Front->Picture());
        p.end();
        Front->hide();
        persistentCanvas::changed(this);
    }
    int size = 72;
    Draw_Title(this, size, QStringLiteral("Notes and Appointments"), int(1600 * G_Scale_Y));

    Image4->Set_Picture(Store_Start::SliderL(QStringLiteral("AL")));
    Image5->Set_Picture(Store_Start::SliderL(QStringLiteral("AR")));

    UC->Set_ForeColor(k_black);
    UC->Set_ShadowColor(k_white);
    UC->Set_FontSize(float(9 * G_Scale_Y));
    tick();

    Text1->setRightMargin(Printer_Width(Text1));
    Timer1->start();

    for (ZelLabel *z : Weekdays) {
        z->Set_ForeColor(k_black);
        z->Set_ShadowColor(k_white);
        // Laid out again in the width the scaling gave it, so the name
        // stays centred over its column on any screen.
        z->Set_FontSize(z->FontSize());
    }
    Usercontrol12->Set_ForeColor(G_Report_Col);
    Usercontrol12->Set_ShadowColor(k_white);
    Usercontrol12->Set_FontName(G_Report_Font);
    Usercontrol12->Set_FontSize(float(28 * G_Scale_Y));
    {
        // Twips to whole pixels, rounded: at a scale of 1, 735 / 15 + 0.5 is cut to 49. The label
        // is then centred on the arrow's middle and lifted by int(50 / 15) = 3 pixels.
        const int h = int(735 * G_Scale_Y / 15.0 + 0.5);
        const QRect a = Image4->geometry();
        Usercontrol12->setGeometry(Usercontrol12->x(),
                                   a.top() + a.height() / 2 - h / 2 - int(50 * G_Scale_Y / 15),
                                   Usercontrol12->width(), h);
    }

    // "General Text" sits centred over the notes box.
    ZelLabel *general = Usercontrol15[24];
    general->move(Text1->x() + (Text1->width() - general->width()) / 2, general->y());
    // The hint is one line on the bottom strip: its designed box reached
    // below the strip and out of the form.
    {
        ZelLabel *hint = Usercontrol15[25];
        hint->Set_FontSize(float(10 * G_Scale_Y));
        // The hint starts 90 / 15 = 6 pixels below the top of the strip at a scale of 1.
        // QRect::bottom() is the last pixel row inside the strip, so one is added to get the full
        // height left over.
        const int top = Status->y() + int(90 * G_Scale_Y / 15);
        const int line = Twips_To_Pixels(hint->Height_For_Width(Pixels_To_Twips(hint->width())));
        hint->setGeometry(hint->x(), top, hint->width(),
                          qMin(line, Status->geometry().bottom() + 1 - top));
    }

    for (ZelLabel *z : Usercontrol14) {
        z->Set_ForeColor(k_black);
        z->Set_ShadowColor(k_white);
    }
    for (int k = 0; k < 25; ++k) {
        Usercontrol15[size_t(k)]->Set_ForeColor(k_black);
        Usercontrol15[size_t(k)]->Set_ShadowColor(k_white);
    }

    for (ZelButton *b : {MBX2, MBX4}) {
        b->Set_FontSize(float(10 * G_Scale_Y));
        b->Set_TextShadow(3);
        b->Set_DisPicture(QPixmap::fromImage(Store_Start::ButtonL(1)));
        b->Set_DownPicture(QPixmap::fromImage(Store_Start::ButtonL(2)));
        b->Set_UpPicture(QPixmap::fromImage(Store_Start::ButtonL(3)));
        b->Set_ShadowColor(k_white);
        b->Set_ForeColor(k_black);
    }
    // Printing stays off until the preview can draw both calendar sheets.
    const Handovers &h = G_Handovers;
    // A preview that offers no preview_draws is taken as able to print. One that offers it must
    // accept both "Notes" and "Apps", since Print can ask for either or both.
    const bool printable =
        h.preview && (!h.preview_draws || (h.preview_draws(QStringLiteral("Notes")) &&
                                           h.preview_draws(QStringLiteral("Apps"))));
    MBX4->setEnabled(printable);
    Reset_Borders(this);

    const QDate today = QDate::currentDate();
    Shown_Year = today.year();
    Shown_Month = today.month();
    Shown_Day = today.day();
    Usercontrol12->Set_Caption(date_text(today, "dd MMM yyyy"));
    G_Cal_Date = Day_Serial(today);

    // Fills the lists the form works on, and reports for each file how the reading went. It has to
    // run before Show_Month, or get_day would find no record for today and append an empty one.
    const Cal_Load found = Cal_Get_Data();
    // Copied and told before a save could write over them; the calendar
    // goes on with what could be read.
    Keep_Damaged_File(this, Day_File_Path(), found.days);
    Keep_Damaged_File(this, Notes_File_Path(), found.notes);
    // Pages the file holds whole are written again only once one of them
    // changes; a missing file is made.
    if (found.notes.state == Load_Report::State::Whole && found.notes.records >= k_cal_saved)
        notes_on_disk_ = G_Cal_Notes.mid(0, k_cal_saved);
    // This first pass also creates the grid's cells, through get_day and Enter_Hours; save_Day and
    // Day_Rows read those cells without testing for null.
    Show_Month();
    Page_Shown = k_cal_scratch;
    // The empty box is the scratch page's text from now on.
    page_edited_ = true;

    QFont grid_font(G_Label_Font);
    grid_font.setPointSizeF(G_Label_Size * G_Scale_Y);
    grid_font.setBold(false);
    Flex->setFont(grid_font);
    // The headings as the designed heading row shows them: red on ivory, in
    // the grid's font.
    Flex->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(255, 255, 240); color: red;"
                       " font-family: \"%1\"; font-size: %2pt; border: 0px;"
                       " border-right: 1px solid rgb(200, 200, 190);"
                       " border-bottom: 1px solid rgb(200, 200, 190); padding: 2px; }")
            .arg(grid_font.family())
            .arg(grid_font.pointSizeF()));
    fit_grid_columns();
    Enter_Hours();
}

void Cal::fit_grid_columns()
{
    // The designed widths (1500, 4000 and 4000 twips) are wider than the
    // grid: the time takes what its text needs, the appointments and the
    // reminders share the rest.
    const QFontMetrics fm(Flex->font());
    // The time column gets the smaller of its designed width and a quarter of the grid, but never
    // less than its text plus 12 pixels.
    const int time = qMax(fm.horizontalAdvance(QStringLiteral("00:00-00:30")) + 12,
                          qMin(Twips_To_Pixels(1500 * G_Scale_X), Flex->width() / 4));
    // The scroll bar is always shown, so its width is taken off even when the rows would fit.
    const int room =
        Flex->width() - 2 * Flex->frameWidth() - Flex->verticalScrollBar()->sizeHint().width();
    Flex->setColumnWidth(0, time);
    Flex->setColumnWidth(1, qMax(0, room - time) / 2);
    // The last column takes what the halving left over: with 261 pixels to share, the appointments
    // get 130 and the reminders 131. A grid too narrow for the time column leaves both at zero
    // width.
    Flex->setColumnWidth(2, qMax(0, room - time - (room - time) / 2));
}

// Matches the tiles to the day numbers and fills the headings and the time column. It relies on
// the captions Show_Month has just set. Appointment and reminder texts already in the grid are
// left alone, so it can be called again at any point.
void Cal::Enter_Hours()
{
    remove_cell_pictures();
    // An empty caption converts to 0, so cells outside the month stay without a tile. The label is
    // raised after its tile, or the tile would cover the number.
    for (int k = 0; k < 42; ++k)
        if (Usercontrol14[size_t(k)]->Caption().toInt() > 0) {
            Image1[size_t(k)]->show();
            Image1[size_t(k)]->raise();
            Usercontrol14[size_t(k)]->raise();
        }
    const char *headings[3] = {"Time", "Appointments", "Reminders"};
    for (int c = 0; c < 3; ++c) {
        auto *item = new QTableWidgetItem(QString::fromLatin1(headings[c]));
        item->setBackground(QColor(255, 255, 240));
        item->setForeground(Qt::red);
        item->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the items it is given, so the header and row 0 each need
        // their own; the clone also carries the colours over.
        Flex->setHorizontalHeaderItem(c, item->clone());
        Flex->setItem(0, c, item);
    }
    for (int row = 1; row <= 48; ++row)
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem *item = Flex->item(row, c);
            if (!item) {
                item = new QTableWidgetItem;
                Flex->setItem(row, c, item);
            }
            if (c == 0) {
                item->setText(Slot_Range_Text(row));
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            }
            if (row % 2 == 1)
                item->setBackground(bgr(G_Alt_Back));
        }
}

// Loads the day in G_Cal_Date into the grid and points Day_Current at its record. Whatever was in
// the grid is lost, so save_Day must have run first.
void Cal::get_day()
{
    // On the first call the cells do not exist yet, hence the test for null; Enter_Hours creates
    // them just below, and the code after it can use them directly.
    for (int row = 1; row <= 48; ++row)
        for (int c = 1; c < 3; ++c)
            if (QTableWidgetItem *item = Flex->item(row, c))
                item->setText(QString());
    Enter_Hours();
    for (int i = 0; i < G_Days.size(); ++i)
        if (G_Days[i].Day == G_Cal_Date) {
            Day_Current = i;
            for (int row = 1; row <= 48; ++row) {
                Flex->item(row, 1)->setText(G_Days[i].Cells(row, Day_Rec::k_appointment));
                Flex->item(row, 2)->setText(G_Days[i].Cells(row, Day_Rec::k_reminder));
            }
            return;
        }
    // For a day with no record yet, the reminder cells hold one space and not an empty text, and
    // save_Day copies that space into the record.
    for (int row = 1; row <= 48; ++row)
        Flex->item(row, 2)->setText(QStringLiteral(" "));
    // The new record gets its Day only when save_Day runs. Loading the same day again without that
    // step would not find this record and would append another.
    G_Days.append(Day_Rec());
    Day_Current = int(G_Days.size()) - 1;
    if (Text1->isVisible())
        Text1->setFocus();
}

// Copies the grid into the record at Day_Current, in memory only. The date comes from G_Cal_Date
// and not from the Shown_ fields, so those may already have moved on, but G_Cal_Date must still be
// the day in the grid.
void Cal::save_Day()
{
    if (Day_Current < 0 || Day_Current >= G_Days.size())
        return;
    Day_Rec &rec = G_Days[Day_Current];
    rec.Day = G_Cal_Date;
    for (int row = 1; row <= 48; ++row) {
        rec.Cells(row, Day_Rec::k_appointment) = Flex->item(row, 1)->text();
        rec.Cells(row, Day_Rec::k_reminder) = Flex->item(row, 2)->text();
    }
}

// Writes only what differs from the disk, and returns the paths that failed, with the reasons in
// why. It sees G_Days and G_Cal_Notes but not the screen, so call store_page and save_Day first.
QStringList Cal::write_files(QStringList *why)
{
    QByteArray on_disk;
    // The day file is written when it is missing, cannot be read, or holds other bytes than G_Days
    // would give now.
    const bool days = !File_Exists(Day_File_Path()) ||
                      readRegularFile(Day_File_Path(), &on_disk) != FileReadStatus::Read ||
                      on_disk != Days_To_Bytes(G_Days);
    const QStringList pages = G_Cal_Notes.mid(0, k_cal_saved);
    // The pages are compared with the copy remembered from the last good load or save. With no
    // such copy they are written in any case.
    const bool notes = !notes_on_disk_ || *notes_on_disk_ != pages;
    const QStringList failed = Cal_Save_Data(why, days, notes);
    // The copy is renewed only after a write that worked, so pages that failed still count as
    // changed at the next save.
    if (notes && !failed.contains(Notes_File_Path()))
        notes_on_disk_ = pages;
    return failed;
}

// Saves and tells the user of a failure without asking anything. The result is true when no file
// failed, which includes the case where nothing needed writing.
bool Cal::Save_Data()
{
    QStringList why;
    const QStringList failed = write_files(&why);
    if (!failed.isEmpty())
        Show_Msg(this,
                 QStringLiteral("The calendar could not be saved:") + k_crlf + why.join(k_crlf) +
                     k_crlf + QStringLiteral("The earlier file is kept."),
                 0, 1);
    return failed.isEmpty();
}

void Cal::Show_Month()
{
    // Going from 31 January to a February of 28 days shows the 28th. The shorter day is kept, so
    // the next step forward shows 28 March and not the 31st.
    Shown_Day = qMin(Shown_Day, Month_Length(Shown_Year, Shown_Month));
    Usercontrol12->Set_Caption(date_text(shown_date(*this), "dd MMM yyyy"));
    const std::array<int, 42> cells = Month_Cells(Shown_Year, Shown_Month);
    for (int k = 0; k < 42; ++k) {
        ZelLabel *z = Usercontrol14[size_t(k)];
        z->Set_Caption(cells[size_t(k)] ? QString::number(cells[size_t(k)]) : QString());
        z->Set_ForeColor(k_black);
    }
    // Day 1 stands at the month's first cell, hence the minus one: with a first cell of 3, day 15
    // is cell 3 + 15 - 1 = 17, in the third week. The loop above has turned every number black, so
    // only this one is red.
    Usercontrol14[size_t(Month_First_Cell(Shown_Year, Shown_Month) + Shown_Day - 1)]->Set_ForeColor(
        k_red);
    // G_Cal_Date moves to the new day only here, for get_day to look up; callers have to save the
    // old day before this point.
    G_Cal_Date = Day_Serial(shown_date(*this));
    get_day();
}

// The grid is saved while G_Cal_Date still names the old day. A click on a cell without a number
// does no more than that save.
void Cal::Day_Click(int cell)
{
    save_Day();
    const int day = Usercontrol14[size_t(cell)]->Caption().toInt();
    if (day > 0) {
        Shown_Day = day;
        G_Cal_Date = Day_Serial(shown_date(*this));
        Show_Month();
    }
}

void Cal::Previous_Month()
{
    if (--Shown_Month < 1) {
        Shown_Month = 12;
        --Shown_Year;
    }
    // The Shown_ fields already name the new month, but save_Day files the grid under G_Cal_Date,
    // which changes only in Show_Month. Swapping these two calls would lose the old day's typing.
    save_Day();
    Show_Month();
}

void Cal::Next_Month()
{
    if (++Shown_Month > 12) {
        Shown_Month = 1;
        ++Shown_Year;
    }
    save_Day();
    Show_Month();
}

// Asks for the text of one half hour. A right click edits the reminder and any other button the
// appointment; row is -1 when the click was below the last row.
void Cal::Flex_Enter(int row, bool right_button)
{
    // The heading row is no half hour.
    if (row < 1 || row > 48)
        return;
    const QString time = Flex->item(row, 0)->text();
    const int column = right_button ? 2 : 1;
    // A reminder belongs to the start of its half hour, so of "00:00-00:30" only the first five
    // characters, "00:00", go into the prompt.
    const QString prompt = right_button ? QStringLiteral("Enter Reminders for ") + time.left(5)
                                        : QStringLiteral("Enter Appointment for ") + time;
    // A box closed without confirming leaves the cell as it was.
    if (!Input_Msg(this, prompt + k_crlf + Usercontrol12->Caption(),
                   Flex->item(row, column)->text()))
        return;
    Flex->item(row, column)->setText(G_Answer);
    // A reminder goes to disk at once, and save_Day must come first because Save_Data writes the
    // records and not the grid. An appointment stays in the grid until the day is next saved.
    if (right_button) {
        save_Day();
        Save_Data();
        Get_Notes(this);
    }
}

void Cal::Tab_Click(int tab)
{
    for (int k = 0; k < 25; ++k)
        Usercontrol15[size_t(k)]->Set_ForeColor(k == tab ? k_red : k_black);
    G_Page_Chosen = tab;
    FindApps();
}

// Copies the notes box back into the page it came from, if it was edited. Page_Shown must still be
// that page, so this runs before a different one is loaded; an index outside the list stores
// nothing.
void Cal::store_page()
{
    // Written out, a picture in the page is megabytes of hexadecimal
    // digits: an unchanged page keeps its text.
    if (page_edited_ && Page_Shown >= 0 && Page_Shown < G_Cal_Notes.size())
        G_Cal_Notes[Page_Shown] = Text1->TextRTF();
    page_edited_ = false;
}

// Puts the page numbered G_Page_Chosen into the box. Page_Shown still names the old page while
// store_page runs and is moved on afterwards. A page number outside the list gives an empty box.
void Cal::FindApps()
{
    store_page();
    // The box takes the page whole, whatever it held; the page it shows
    // unchanged is not read again.
    showing_page_ = true;
    Text1->setTextRTF(G_Cal_Notes.value(G_Page_Chosen));
    showing_page_ = false;
    page_edited_ = false;
    Page_Shown = G_Page_Chosen;
    Text1->setFocus();
}

// Hands the shown page to the editor through the G_Edit_ globals, which must be filled before the
// call. The edited text comes back through Cal_Edit_Return. With no editor registered the key does
// nothing.
void Cal::Edit_Notes()
{
    if (!G_Handovers.editor)
        return;
    G_Edit_Source = 12;
    G_Edit_Title = QStringLiteral("My Appointment's Notes");
    Busy_Pointer();
    // A page shown as it was goes as its stored text, not written out anew.
    G_Edit_Text = page_edited_ ? Text1->TextRTF() : G_Cal_Notes.value(Page_Shown);
    G_Handovers.editor(this);
}

// Reads the grid as it stands, so appointments not yet copied into the record are included. Each
// entry holds time, appointment and reminder, from the first half hour to the last.
QList<std::array<QString, 3>> Cal::Day_Rows() const
{
    QList<std::array<QString, 3>> rows;
    for (int row = 1; row <= 48; ++row)
        rows.append(
            {Flex->item(row, 0)->text(), Flex->item(row, 1)->text(), Flex->item(row, 2)->text()});
    return rows;
}

void Cal::P_Notes()
{
    G_Report_Kind = QStringLiteral("Notes");
    if (G_Handovers.preview)
        G_Handovers.preview(this);
    // Set again after the preview call, so that the shared G_Kind names the calendar once more.
    G_Kind = QStringLiteral("APP");
}

void Cal::P_Apps()
{
    G_Report_Kind = QStringLiteral("Apps");
    G_Report_Sub = QStringLiteral("For : ") + date_text(shown_date(*this), "dd-MMM-yyyy");
    G_Cal_Day_Rows.clear();
    for (const auto &row : Day_Rows())
        G_Cal_Day_Rows.append({row[0], row[1], row[2]});
    if (G_Handovers.preview)
        G_Handovers.preview(this);
    G_Kind = QStringLiteral("APP");
}

// Stores the notes box and the grid before printing, so that the pages and records are up to date.
// A save that fails is reported but does not stop the printing.
void Cal::Print()
{
    FindApps();
    save_Day();
    Save_Data();
    Show_Msg(this,
             QStringLiteral("Select  'Yes' to print the Notes,") + k_crlf +
                 QStringLiteral("Select 'No' to print the Appointments only") + k_crlf +
                 QStringLiteral("Or cancel to print both"),
             2, 4);
    // Copied because G_Answer is shared by the message boxes and must not change between the two
    // tests. "1" prints the notes, "3" the appointments and "2" both, notes first.
    const QString answer = G_Answer;
    if (answer == QLatin1String("1") || answer == QLatin1String("2"))
        P_Notes();
    if (answer == QLatin1String("3") || answer == QLatin1String("2"))
        P_Apps();
}

// Runs when the program ends. If closeEvent has already saved, or the user has chosen to close
// without saving, saved_ is true and nothing is written; after a failure it stays false.
void Cal::save_all()
{
    if (saved_)
        return;
    store_page();
    save_Day();
    saved_ = Save_Data();
}

// Leaves the saving to closeEvent, so this button and key take the same path as closing the window
// by other means. quitting_ is cleared there if the user decides to stay.
void Cal::Quit()
{
    quitting_ = true;
    close();
}

void Cal::closeEvent(QCloseEvent *event)
{
    // Every way out saves first, so typed appointments and notes are kept:
    // the box goes into its page and stays on show. A save that fails asks:
    // Yes closes with the files as they were, No goes back to the calendar
    // with the page on screen as it was.
    if (!saved_) {
        store_page();
        save_Day();
        QStringList why;
        saved_ = write_files(&why).isEmpty();
        if (!saved_ &&
            !Ask_Close_Without_Saving(this, QStringLiteral("The calendar could not be saved:") +
                                                k_crlf + why.join(k_crlf))) {
            quitting_ = false;
            event->ignore();
            return;
        }
        // Also reached when the user agrees to close without saving. Marking it as saved keeps
        // save_all from writing the files after that choice.
        saved_ = true;
    }
    // From here the window really closes: G_Kind goes back to the main menu's value, the clock
    // stops and the menu is shown again. None of this may run on the path above that ignores the
    // event.
    remove_cell_pictures();
    G_Kind = QStringLiteral("MAIN");
    Timer1->stop();
    Get_Notes(this);
    if (G_Main_Menu)
        G_Main_Menu->show();
    Default_Pointer();
    event->accept();
}

void Cal::remove_cell_pictures()
{
    for (ImageBox *i : Image1)
        i->hide();
}

// Called once by Form_Load, so the clock is not blank at first, and then every second by Timer1.
// Only minutes are shown, so the display is about a second late at most.
void Cal::tick()
{
    UC->Set_Caption(date_text(QDate::currentDate(), "ddd  dd-MMM-yyyy") + QStringLiteral("  ") +
                    QLocale::c().toString(QTime::currentTime(), QStringLiteral("HH:mm")));
}

void Cal::keyPressEvent(QKeyEvent *event)
{
    if (!handle_key(event))
        QWidget::keyPressEvent(event);
}

// Serves both the form's own key events and those the filter catches from the notes box and the
// grid. It returns true for a key it has used, which then goes no further. Ctrl+P counts as used
// even while printing is off, and F1 and F4 pass through when Ctrl is held.
bool Cal::handle_key(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (key == Qt::Key_F1 && !ctrl) {
        Help_Keys::Show_Help(this, 6);
    } else if (key == Qt::Key_F4 && !ctrl) {
        Help_Keys::Show_Keys(this, 7);
    } else if (key == Qt::Key_F12) {
        Edit_Notes();
    } else if (ctrl && key == Qt::Key_Q) {
        Quit();
    } else if (ctrl && key == Qt::Key_P) {
        if (MBX4->isEnabled())
            Print();
    } else {
        return false;
    }
    event->accept();
    return true;
}

bool Cal::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the press from the grid, so it does not select a cell; the click only
    // opens the entry box.
    if (watched == Flex->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        Flex_Enter(Flex->rowAt(int(mouse->position().y())), mouse->button() == Qt::RightButton);
        return true;
    }
    // These shortcuts are taken before the notes box or the grid sees them; other keys go on to
    // the control as usual.
    if (event->type() == QEvent::KeyPress && handle_key(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Brings an open calendar to the front and leaves its day and page as they are; otherwise it
// builds one. Form_Load comes before show, so the window appears already filled.
void Show_Cal(QWidget *owner)
{
    if (Cal *open = Cal_Form()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *form = new Cal(owner);
    form->Form_Load();
    form->show();
    Default_Pointer();
}

// Takes the edited text back into the notes box. Unlike FindApps it does not set showing_page_, so
// the new text counts as an edit and store_page will copy it into the page. If the calendar has
// been closed meanwhile, nothing happens.
void Cal_Edit_Return(const QString &rtf, quint32 back_colour)
{
    if (Cal *form = Cal_Form()) {
        form->Text1->setTextRTF(rtf);
        // The colour the page was given in the editor comes back with it.
        form->Text1->setBackColor(translateOleColor(back_colour));
        form->show();
        form->Text1->setFocus();
    }
}
