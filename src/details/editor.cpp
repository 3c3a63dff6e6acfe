/*
 * Edits one rich-text document in a modal form: a help page, wish list, notes, front page,
 * quotation or a text field handed over by another form. Global flags choose the mode; Init loads
 * the matching text, and F_Exit stores it in its file, turns it into page pictures or hands it
 * back to the caller. Show_Editor must run Form_Load before exec, because the constructor only
 * builds and connects the controls. Changes in the text box drop the cached RTF and mark the
 * document as edited, which decides what the exit has to write. Printing, mail and quotation pages
 * share one off-screen page surface, and Unload ends every session once.
 */
#include "details/editor.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "details/edit_options.h"
#include "details/editor_rules.h"
#include "details/spell_dialog.h"
#include "details/tab_ruler.h"
#include "details/tb.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/input_border.h"
#include "dressing/messages.h"
#include "dressing/way_out.h"
#include "dressing/picture_stores.h"
#include "dressing/res.h"
#include "platform/busy_pointer.h"
#include "platform/files.h"
#include "platform/ole_color.h"
#include "platform/page_target.h"
#include "platform/persistent_canvas.h"
#include "platform/picture_convert.h"
#include "shell/print_system.h"
#include "dressing/print_progress.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_reader.h"
#include "platform/spell_checker.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "platform/virtual_keys.h"
#include "shell/damaged_file.h"
#include "shell/online.h"
#include "shell/record_mail.h"
#include "store/damaged_files.h"
#include "store/record_io.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>
#include <QToolBar>

namespace {

constexpr int k_help_topic = 14;
constexpr int k_keys_page = 17;
constexpr quint32 k_white = 0xFFFFFF;

// Push runs a command, Toggle keeps a pressed state that Text1_SelChange sets again from the
// selection, and Gap is an empty spacer without an action.
enum class Tool_Kind { Push, Toggle, Gap };

// key is at once the action's object name, its key in buttons_ and the word Toolbar1_ButtonClick
// compares, so a renamed key must change in all these places. gap_twips is read for Gap rows
// alone.
struct Tool_Row {
    const char *key;
    const char *tip;
    Tool_Kind kind;
    int gap_twips;
    // Commands whose work comes with the editor's file, edit and print
    // commands stay visibly disabled until then.
    bool built;
};

// The first gap is known by its width of 4500: build_toolbar puts the two font lists into the gap
// with that number, so the two must change together. "Pic" starts disabled here and the
// constructor enables it when a picture chooser is there.
constexpr Tool_Row k_toolbar[] = {
    {"", "", Tool_Kind::Gap, 4500, true},
    {"cut", "Cut", Tool_Kind::Push, 0, true},
    {"copy", "Copy", Tool_Kind::Push, 0, true},
    {"paste", "Paste", Tool_Kind::Push, 0, true},
    {"delete", "Delete", Tool_Kind::Push, 0, true},
    {"select all", "Select All", Tool_Kind::Push, 0, true},
    {"", "", Tool_Kind::Gap, 200, true},
    {"print", "Print", Tool_Kind::Push, 0, true},
    {"exit", "Exit with Save", Tool_Kind::Push, 0, true},
    {"", "", Tool_Kind::Gap, 200, true},
    {"center", "Center", Tool_Kind::Toggle, 0, true},
    {"right", "Right Align", Tool_Kind::Toggle, 0, true},
    {"left", "Left Align", Tool_Kind::Toggle, 0, true},
    {"", "", Tool_Kind::Gap, 200, true},
    {"tabs", "Adjust Tabs", Tool_Kind::Push, 0, true},
    {"", "", Tool_Kind::Gap, 200, true},
    {"color", "Font Color", Tool_Kind::Push, 0, true},
    {"BCol", "Back Color", Tool_Kind::Push, 0, true},
    {"", "", Tool_Kind::Gap, 200, true},
    {"bold", "Bold", Tool_Kind::Toggle, 0, true},
    {"under", "Underline", Tool_Kind::Toggle, 0, true},
    {"italic", "Italics", Tool_Kind::Toggle, 0, true},
    {"Pic", "Insert Picture", Tool_Kind::Push, 0, false},
};

struct Menu_Entry {
    const char *parent; // "" for a menu on the bar
    const char *name;
    const char *caption;
    const char *shortcut;
    bool built;
};

// A row must stand below the menu it names as parent, since build_menus looks the parent up while
// it goes down the table. A row is itself a menu when some row names it as parent, as "al" is
// under "ft"; its shortcut and built columns are then not read.
constexpr Menu_Entry k_menus[] = {
    {"", "mnu_f", "File", "", true},
    {"mnu_f", "mnu_TextFile", "Insert TextFile as Text", "", true},
    {"mnu_f", "mnu_LoadFile", "Load File", "", true},
    {"mnu_f", "mnu_SaveFile", "Save File", "", true},
    {"", "f", "Edit", "", true},
    {"f", "EditCut", "Cut", "Ctrl+X", true},
    {"f", "EditCopy", "Copy", "Ctrl+C", true},
    {"f", "EditPaste", "Paste", "Ctrl+V", true},
    {"f", "EditDelete", "Delete", "Ctrl+D", true},
    {"f", "EditSelectAll", "Select All", "Ctrl+S", true},
    {"f", "mnuInsert", "Insert Item", "", false},
    {"f", "mnuFind", "Find", "", true},
    {"f", "mnuFindNext", "Find Next", "F3", true},
    {"f", "mnu_Replace", "Replace All", "", true},
    {"f", "mnu_SpecChar", "Insert Special Character", "", true},
    {"f", "mnu_Spelling", "Check Spelling", "", true},
    {"", "ft", "Format", "", true},
    {"ft", "al", "Alignment", "", true},
    {"al", "AL_Center", "Center", "", true},
    {"al", "AL_Right", "Right", "", true},
    {"al", "AL_Left", "Left", "", true},
    {"ft", "mnu_bulletts", "Bullets", "", true},
    {"ft", "mnu_BullettIndent", "Bullet Indent", "", true},
    {"ft", "mnu_hangingIndent", "Hanging Indent", "", true},
    {"ft", "mnu_indent", "Indent", "", true},
    {"ft", "Set_Tabs", "Tabs", "Ctrl+T", true},
};

struct Indent_Row {
    const char *item;
    const char *prompt;
};

// The item names decide in Indent_Click which indent is set; a name matching neither of the first
// two compared there is taken as the bullet indent.
constexpr Indent_Row k_indents[] = {
    {"mnu_indent", "Please enter the size of the indent in cm"},
    {"mnu_hangingIndent", "Please enter the size of the hanging indent in cm"},
    {"mnu_BullettIndent", "Please enter the size of the bullet indent in cm"},
};

QFont bold_font(const char *family, double points)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// The toolbar's pictures: a small raised tile with the command's sign.
QIcon tool_icon(const QString &key)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, 20);
    ground.setColorAt(0, QColor(255, 255, 240));
    ground.setColorAt(1, QColor(214, 206, 170));
    p.setPen(QColor(120, 110, 80));
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 3, 3);
    p.setPen(QPen(QColor(40, 40, 60), 1.6));
    // Draws four strokes as lines of text, with align 0 for left, 1 for right and 2 for centre. A
    // stroke 8 wide runs from x 4 to 12, from 8 to 16 or from 6 to 14 on the 20-pixel tile; the
    // rows lie at y 5, 8, 11 and 14.
    const auto lines = [&p](const int(&widths)[4], int align) {
        for (int i = 0; i < 4; ++i) {
            const int w = widths[i];
            const int x = align == 0 ? 4 : align == 1 ? 16 - w : 10 - w / 2;
            p.drawLine(x, 5 + 3 * i, x + w, 5 + 3 * i);
        }
    };
    static const int k_widths[4] = {12, 8, 12, 6};
    if (key == QLatin1String("left"))
        lines(k_widths, 0);
    else if (key == QLatin1String("right"))
        lines(k_widths, 1);
    else if (key == QLatin1String("center"))
        lines(k_widths, 2);
    else if (key == QLatin1String("color") || key == QLatin1String("BCol")) {
        p.setPen(Qt::NoPen);
        p.setBrush(key == QLatin1String("color") ? QColor(200, 30, 30) : QColor(60, 120, 220));
        p.drawEllipse(QRectF(4, 4, 12, 12));
    } else {
        // A key without an entry gives an empty sign, so a new command shows a blank tile until it
        // gets a letter here.
        static const QHash<QString, QString> signs = {
            {"cut", "X"},        {"copy", "C"},  {"paste", "V"},  {"delete", "D"},
            {"select all", "A"}, {"print", "P"}, {"exit", "Q"},   {"tabs", "T"},
            {"bold", "B"},       {"under", "U"}, {"italic", "I"}, {"Pic", "\u25A3"},
        };
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(13);
        f.setBold(key != QLatin1String("italic"));
        f.setItalic(key == QLatin1String("italic"));
        f.setUnderline(key == QLatin1String("under"));
        p.setFont(f);
        p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, signs.value(key));
    }
    return QIcon(pm);
}

} // namespace

// Builds and connects the controls but gives most of them no place, picture or text; that is
// Form_Load's work. Which commands are enabled is settled here from G_Handovers, so the handlers
// must be registered before an editor is made.
Editor::Editor(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Editor"));
    // The name a window list shows, as the caption over the text says.
    setWindowTitle(QStringLiteral("Tavro Editor"));
    setModal(true);
    setFont(bold_font("Arial", 12));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, translateOleColor(0xC0FFFF));
    setPalette(pal);
    setAutoFillBackground(true);

    menu_bar_ = new QMenuBar(this);
    build_menus();
    // Design positions do not count the menu bar. Its height is kept in pixels and added to what
    // place and twips_to_form compute.
    top_offset_ = menu_bar_->sizeHint().height();

    toolbar1_ = new QToolBar(this);
    toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar1_->setIconSize(QSize(20, 20));
    // Both lists are made without a parent; build_toolbar puts them into the first gap, which then
    // owns them. They must therefore exist, with their fonts set, before build_toolbar asks for
    // their heights.
    combo1_ = new QComboBox;
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(true);
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    combo1_->setFont(bold_font("Times New Roman", 9));
    combo2_ = new QComboBox;
    combo2_->setObjectName(QStringLiteral("Combo2"));
    combo2_->setEditable(true);
    combo2_->setInsertPolicy(QComboBox::NoInsert);
    combo2_->setFont(bold_font("Times New Roman", 9));
    build_toolbar();
    // buttons_ is filled by build_toolbar, so this lookup gives a null action if it is moved above
    // that call.
    buttons_.value(QStringLiteral("Pic"))->setEnabled(bool(G_Handovers.picture_chooser));
    // The off-screen page: F_Print counts pages on it, GetRTF draws the mail picture on it and
    // quotation_pages draws the sheets.
    picture5_ = std::make_unique<Page_Target>(Page_Target::Kind::Canvas);
    // Printing goes through the report engine; without it the commands stay off.
    buttons_.value(QStringLiteral("print"))->setEnabled(print_ready());

    t1_ = new QLineEdit(this);
    t1_->setObjectName(QStringLiteral("T1"));
    t1_->setEnabled(false);
    t1_->setAlignment(Qt::AlignCenter);
    t1_->setFont(bold_font("DejaVu Sans", 7.8));

    uc2_ = new ZelLabel(this);
    uc2_->setObjectName(QStringLiteral("UC2"));
    uc2_->Set_AutoSize(false);
    uc2_->Set_Alignment(2);
    uc2_->Set_Font(QFont(QStringLiteral("Verdana"), 12));

    picture1_ = new Tab_Ruler(this);
    text1_ = new RichTextBox(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    Tell_Picture_Refusals(text1_);

    status_ = new QWidget(this);
    status_->setObjectName(QStringLiteral("Status"));
    uc_ = new ZelLabel(this);
    uc_->setObjectName(QStringLiteral("UC"));
    uc_->Set_AutoSize(false);
    uc_->Set_Font(bold_font("Verdana", 12));
    const char *captions[3] = {"&Print", "&Quit", "&E-Mail"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new ZelButton(this);
        b->setObjectName(QStringLiteral("MBX%1").arg(i + 1));
        b->Set_Text(QString::fromLatin1(captions[i]));
        b->Set_Font(bold_font("Verdana", 11.4));
        mbx_[i] = b;
    }
    mbx_[1]->Set_Border(1);
    connect(mbx_[1], &ZelButton::MouseUp, this, [this] { F_Exit(); });
    connect(mbx_[0], &ZelButton::MouseUp, this, [this] { F_Print(); });
    mbx_[0]->Set_Disabled(!print_ready());
    // The wish list travels as its page picture, which the page drawing
    // renders.
    connect(mbx_[2], &ZelButton::MouseUp, this, [this] { F_Mail(); });
    mbx_[2]->Set_Disabled(!G_Handovers.print_rtf);

    connect(text1_, &RichTextBox::SelChange, this, &Editor::Text1_SelChange);
    connect(text1_, &RichTextBox::LostFocus, this, &Editor::Text1_LostFocus);
    // Loading a text fires this as well as typing does. Loaders therefore call take_text after
    // filling the box, and Init sets edited_ back to false at its end.
    connect(text1_, &QTextEdit::textChanged, this, [this] {
        edited_ = true;
        text_taken_ = false;
    });
    // textActivated comes from the user's choice and not from setCurrentIndex, so moving the list
    // to match the selection does not set the font again. A typed name that is not in the list is
    // ignored.
    connect(combo1_, &QComboBox::textActivated, this, [this](const QString &name) {
        if (combo1_->findText(name) >= 0)
            text1_->setSelFontName(name);
    });
    // The size must be a number and also stand in the list: a typed "12" is applied, "13" is not.
    connect(combo2_, &QComboBox::textActivated, this, [this](const QString &size) {
        bool ok = false;
        const double points = size.toDouble(&ok);
        if (ok && combo2_->findText(size) >= 0)
            text1_->setSelFontSize(points);
    });
}

// Covers an editor that is destroyed without going through F_Exit, such as one that was built but
// not run: a help hand-over taken in Form_Load still goes back.
Editor::~Editor()
{
    if (!unloaded_)
        Unload();
}

// Scales a design rectangle in twips and then moves it down by the menu bar, which is already in
// pixels and must not be scaled again. With both scales at 0.5, a left of 6000 becomes 3000 twips
// before it is turned into pixels.
void Editor::place(QWidget *w, double left, double top, double width, double height)
{
    Place_Twips(w, left * G_Scale_X, top * G_Scale_Y, width * G_Scale_X, height * G_Scale_Y);
    w->move(w->x(), w->y() + top_offset_);
}

void Editor::build_menus()
{
    menu_bar_->setObjectName(QStringLiteral("Menu_Bar"));
    QHash<QString, QMenu *> menus;
    QSet<QString> parents;
    // The parents are gathered in a first pass, so that the second knows on reaching a row whether
    // to make a menu or a plain command of it.
    for (const Menu_Entry &m : k_menus)
        parents.insert(QString::fromLatin1(m.parent));
    for (const Menu_Entry &m : k_menus) {
        const QString name = QString::fromLatin1(m.name);
        const QString parent = QString::fromLatin1(m.parent);
        const QString caption = QString::fromLatin1(m.caption);
        QAction *action = nullptr;
        if (parents.contains(name)) {
            QMenu *menu = parent.isEmpty() ? menu_bar_->addMenu(caption)
                                           : menus.value(parent)->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(name, menu);
            action = menu->menuAction();
        } else {
            action = menus.value(parent)->addAction(caption);
            if (*m.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(m.shortcut)));
            action->setEnabled(m.built);
        }
        action->setObjectName(name);
        menu_items_.insert(name, action);
    }
    for (const char *item :
         {"mnu_bulletts", "mnu_BullettIndent", "mnu_hangingIndent", "mnu_indent", "mnu_SpecChar"})
        menu_items_.value(QLatin1String(item))->setCheckable(true);
    connect(menu_items_.value("AL_Center"), &QAction::triggered, this, [this] { Align(2); });
    connect(menu_items_.value("AL_Right"), &QAction::triggered, this, [this] { Align(1); });
    connect(menu_items_.value("AL_Left"), &QAction::triggered, this, [this] { Align(0); });
    // The commands read the check mark as it was before the click.
    QAction *bullets = menu_items_.value("mnu_bulletts");
    connect(bullets, &QAction::triggered, this, [this, bullets](bool checked) {
        // Qt has flipped the mark before triggered fires. An unchecked item arrives as true, is
        // set back to unchecked here, and mnu_bulletts_Click then reads "off" and turns the
        // bullets on.
        bullets->setChecked(!checked);
        mnu_bulletts_Click();
    });
    for (const Indent_Row &row : k_indents) {
        QAction *action = menu_items_.value(QLatin1String(row.item));
        connect(action, &QAction::triggered, this,
                [this, action, item = QString::fromLatin1(row.item)](bool checked) {
                    action->setChecked(!checked);
                    Indent_Click(item);
                });
    }
    connect(menu_items_.value("Set_Tabs"), &QAction::triggered, this, [this] { Set_Tabs(); });
    const std::pair<const char *, void (Editor::*)()> commands[] = {
        {"EditCut", &Editor::F_Cut},
        {"EditCopy", &Editor::F_Copy},
        {"EditPaste", &Editor::F_Paste},
        {"EditDelete", &Editor::F_Delete},
        {"EditSelectAll", &Editor::F_SelectAll},
        {"mnuInsert", &Editor::F_Insert},
        {"mnu_LoadFile", &Editor::mnu_LoadFile_Click},
        {"mnu_TextFile", &Editor::mnu_TextFile_Click},
        {"mnu_SaveFile", &Editor::mnu_SaveFile_Click},
    };
    // command is copied into a capture of its own because C++17 does not let a lambda capture a
    // structured binding by name.
    for (const auto &[item, command] : commands)
        connect(menu_items_.value(QLatin1String(item)), &QAction::triggered, this,
                [this, command = command] { (this->*command)(); });
    // Pictures come through the chooser; without it the item stays off.
    menu_items_.value("mnuInsert")->setEnabled(bool(G_Handovers.picture_chooser));
    // The load probe: spelling only when the dictionary opens.
    menu_items_.value("mnu_Spelling")->setEnabled(Spell_Checker(G_Stand_Ins.spell_folder).isOpen());
    connect(menu_items_.value("mnu_Spelling"), &QAction::triggered, this,
            [this] { mnu_Spelling_Click(); });
    connect(menu_items_.value("mnu_SpecChar"), &QAction::triggered, this,
            [this] { mnu_SpecChar_Click(); });
    connect(menu_items_.value("mnuFind"), &QAction::triggered, this, [this] { mnuFind_Click(); });
    connect(menu_items_.value("mnuFindNext"), &QAction::triggered, this,
            [this] { mnuFindNext_Click(); });
    connect(menu_items_.value("mnu_Replace"), &QAction::triggered, this,
            [this] { mnu_Replace_Click(); });
}

void Editor::build_toolbar()
{
    for (const Tool_Row &row : k_toolbar) {
        if (row.kind == Tool_Kind::Gap) {
            auto *gap = new QWidget;
            gap->setFixedWidth(Twips_To_Pixels(row.gap_twips * G_Scale_X));
            if (row.gap_twips == 4500) {
                // The first gap holds the font lists.
                combo1_->setParent(gap);
                combo2_->setParent(gap);
                combo1_->setGeometry(Twips_To_Pixels(36), 0, Twips_To_Pixels(3165),
                                     combo1_->sizeHint().height());
                combo2_->setGeometry(Twips_To_Pixels(3264), 0, Twips_To_Pixels(960),
                                     combo2_->sizeHint().height());
                gap->setFixedHeight(combo1_->sizeHint().height());
            }
            toolbar1_->addWidget(gap);
            continue;
        }
        const QString key = QString::fromLatin1(row.key);
        QAction *a = toolbar1_->addAction(tool_icon(key), QString::fromLatin1(row.tip));
        a->setObjectName(key);
        a->setToolTip(QString::fromLatin1(row.tip));
        // The three alignment buttons are checkable but stand in no exclusive group;
        // Toolbar1_ButtonClick releases the other two itself.
        a->setCheckable(row.kind == Tool_Kind::Toggle);
        a->setEnabled(row.built);
        buttons_.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
}

// n counts from 1, as in the object names: 1 Print, 2 Quit, 3 E-Mail. Other numbers reach outside
// the array.
ZelButton *Editor::MBX(int n) const
{
    return mbx_[n - 1];
}

// The left character table in unscaled design twips, not counting the menu bar. Painting and the
// mouse test both take it from here, so a character and the place that answers to a click stay
// together.
QRect Editor::Picture2_Twips() const
{
    return QRect(330, 1515, 2835, 11670);
}

QRect Editor::Picture3_Twips() const
{
    return QRect(16005, 1530, 2835, 11685);
}

// Goes from design twips to form pixels; mousePressEvent does the reverse. The menu bar's height
// is added after the scaling, as in place.
QRect Editor::twips_to_form(const QRect &twips) const
{
    return QRect(Twips_To_Pixels(twips.left() * G_Scale_X),
                 Twips_To_Pixels(twips.top() * G_Scale_Y) + top_offset_,
                 Twips_To_Pixels(twips.width() * G_Scale_X),
                 Twips_To_Pixels(twips.height() * G_Scale_Y));
}

// Every box type owns two neighbouring pictures: type 1 takes 0 and 1, type 3 takes 4 and 5, so
// G_Box_Type must be at least 1. The frame is painted on the form around text1_, which means it
// has to be drawn after the box is placed and again after each paint_background.
void Editor::draw_text_border()
{
    const int k = G_Box_Type;
    Tile_Picture(this, true, Store_G::Box1(2 * k - 2), Store_G::Box1(2 * k - 1),
                 Pixels_To_Twips(text1_->x()) + 60, Pixels_To_Twips(text1_->y()) - 100,
                 Pixels_To_Twips(text1_->width()) - 90, Pixels_To_Twips(text1_->height()) + 90);
}

// Repaints the whole canvas and so wipes the text frame and any characters on it; callers draw
// those again afterwards. The coloured band takes its place from status_, which must be laid out
// first. panels adds the grounds of the two character tables.
void Editor::paint_background(bool panels)
{
    // Our own ground: a warm paper shading, darker towards the bottom strip.
    QImage &canvas = persistentCanvas::imageOf(this);
    QPainter p(&canvas);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(255, 252, 226));
    ground.setColorAt(1, QColor(232, 220, 180));
    p.fillRect(QRect(QPoint(0, 0), size()), ground);
    p.setPen(QColor(225, 214, 170, 90));
    for (int y = 0; y < height(); y += 6)
        p.drawLine(0, y, width(), y);
    const QRect strip = status_->geometry();
    QLinearGradient band(0, strip.top(), 0, strip.bottom());
    band.setColorAt(0, QColor(120, 140, 190));
    band.setColorAt(0.5, QColor(170, 190, 230));
    band.setColorAt(1, QColor(90, 110, 160));
    p.fillRect(strip, band);
    if (panels) {
        // Two framed upright panels where the characters stand.
        for (const QRect &twips : {Picture2_Twips(), Picture3_Twips()}) {
            const QRect r = twips_to_form(twips).adjusted(-4, -4, 4, 4);
            p.fillRect(r, QColor(250, 246, 232));
            p.setPen(QPen(QColor(120, 100, 60), 2));
            p.drawRect(r);
            p.setPen(QPen(QColor(200, 185, 140), 1));
            p.drawRect(r.adjusted(3, 3, -3, -3));
        }
    }
    p.end();
    persistentCanvas::changed(this);
}

// Prepares the form in a fixed order: scale and dress, place the controls, paint the ground that
// depends on their places, fill the lists, and only then load the document through Init. Returns
// false when the user cancelled the front-page question; the editor is unloaded by then and must
// not be run.
bool Editor::Form_Load()
{
    if (G_Main_Menu)
        G_Main_Menu->hide();
    Busy_Pointer();
    // One hand-over at a time: the help viewer under this editor cannot hand
    // another page to it.
    held_help_editor_ = G_Handovers.help_editor;
    G_Handovers.help_editor = nullptr;
    // Tells Unload that there is something to give back. Without it, an editor that never got here
    // would overwrite the hand-over with a value it had not taken.
    holding_help_editor_ = true;
    if (G_Scale_Mode == 2) {
        Scale_Form(this);
        // The menu bar's font was scaled with the form, and the controls below
        // the bar moved with it: the bar takes their new offset, never less
        // than its font needs, or every menu would hide behind the extension
        // mark.
        top_offset_ =
            std::max(Round_Even_Int(top_offset_ * G_Scale_Y), menu_bar_->sizeHint().height());
    }
    Apply_Schema(this, true);
    if (const auto setup = G_Handovers.printer_setup)
        setup(this, 1);
    move(0, 0);
    // The design size is 19200 by 14400 twips, which is 1280 by 960 pixels at 15 twips a pixel and
    // a scale of 1.
    resize(Twips_To_Pixels(19200 * G_Scale_X), Twips_To_Pixels(14400 * G_Scale_Y));

    menu_bar_->setGeometry(0, 0, width(), top_offset_);
    toolbar1_->setGeometry(0, top_offset_, width(), Twips_To_Pixels(336 * G_Scale_Y) + 8);
    place(t1_, 18564, 15, 585, 280);
    t1_->move(t1_->x(), toolbar1_->y() + 2);
    place(uc2_, 6045, 705, 6720, 510);
    place(picture1_, 6000, 1464, 12120, 180);
    place(text1_, 6000, 1656, 12048, 11520);
    picture1_->Set_Mark_Size(14 * G_Scale_Y);
    place(status_, 0, 13488, 19176, 500);
    // The design top is given up: the strip sits on the form's bottom edge, whatever the menu bar
    // added. The caption and the buttons are then centred on it, so it must have its final place
    // before them.
    status_->move(0, height() - status_->height());
    uc2_->Set_FontName(G_Report_Font);
    uc2_->Set_FontSize(float(16 * G_Scale_Y));
    uc2_->Set_Caption(QStringLiteral("Tavro Editor"));
    uc2_->Set_ForeColor(quint32(G_Report_Col));
    uc2_->Set_ShadowColor(0xFFD0D0);
    uc2_->resize(uc2_->width(), Twips_To_Pixels(400 * G_Scale_Y));
    uc_->Set_ForeColor(0x000000);
    uc_->Set_ShadowColor(k_white);
    uc_->Set_ShadowType(2);
    place(uc_, 144, 13632, 13512, 348);
    uc_->move(uc_->x(), status_->y() + (status_->height() - uc_->height()) / 2);
    // In the order of mbx_: Print, Quit, E-Mail. On the screen E-Mail stands leftmost, then Print,
    // then Quit.
    const double lefts[3] = {15480, 17268, 13692};
    for (int i = 0; i < 3; ++i) {
        ZelButton *b = mbx_[i];
        b->Set_DisPicture(QPixmap::fromImage(Store_Start::ButtonL(1)));
        b->Set_DownPicture(QPixmap::fromImage(Store_Start::ButtonL(2)));
        b->Set_UpPicture(QPixmap::fromImage(Store_Start::ButtonL(3)));
        place(b, lefts[i], 13632, 1692, 336);
        b->move(b->x(), status_->y() + (status_->height() - b->height()) / 2);
    }
    paint_background();
    Reset_Borders(this);
    for (ZelButton *b : mbx_) {
        b->Set_ShadowColor(k_white);
        b->Set_ForeColor(0x000000);
    }

    // The lists: every screen font, then the even sizes 6 to 72, both
    // sorted as text as the lists keep them.
    combo1_->addItems(Font_Family_Names(QFontDatabase::families()));
    combo1_->setCurrentIndex(0);
    // Sorting as text puts "10" first and "8" last, so index 0 shows 10 and not 6.
    QStringList sizes;
    for (int points = 6; points <= 72; points += 2)
        sizes << QString::number(points);
    sizes.sort();
    combo2_->addItems(sizes);
    combo2_->setCurrentIndex(0);
    raise();

    // Every key reaches the form before the document box.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    // Init comes last because it measures and frames the placed text box and may already close the
    // editor, when the front-page question is cancelled.
    Init();
    return !closed_at_load_;
}

// Loads what the mode asks for and sets caption and buttons to match. The text box is moved to its
// final place and framed before any text is loaded.
void Editor::Init()
{
    kind_title_ = ::Kind_Title(G_Kind);
    if (G_Kind == QLatin1String("Help"))
        G_Edit_Title = QStringLiteral("The Help File");
    // Outside help mode the right margin comes from Printer_Width, so that lines break by the
    // printed width and not by the box. Help mode sets its own margin below.
    if (!G_Edit_Help) {
        text1_->setSelIndent(100);
        text1_->setRightMargin(Printer_Width(text1_));
        t1_->hide();
    }
    // The ruler follows the box's left edge, or its marks would stand beside the positions they
    // mean. The frame is drawn from the box's place and therefore comes after the move.
    text1_->move((width() - text1_->width()) / 2, text1_->y());
    picture1_->move(text1_->x(), picture1_->y());
    draw_text_border();

    const QString editing = QStringLiteral("Editing ");
    switch (Edit_Mode_Now()) {
    case Edit_Mode::Help:
        text1_->setSelIndent(0);
        t1_->show();
        // The help viewer's own box, so the page wraps as it will there.
        if (auto *help_box = parentWidget() ? parentWidget()->findChild<RichTextBox *>(
                                                  QStringLiteral("RichTextBox1"))
                                            : nullptr)
            text1_->setRightMargin(help_box->RightMargin());
        text1_->setTextRTF(G_Edit_Text);
        take_text(G_Edit_Text);
        mbx_[2]->hide();
        t1_->setText(QString::number(G_Help_Topic));
        uc_->Set_Caption(editing + G_Edit_Title);
        break;
    case Edit_Mode::Wish:
        mbx_[2]->show();
        load_document(Path_In(G_Data_Dir, G_Kind + QStringLiteral("Wish.zel")));
        uc_->Set_Caption(editing + kind_title_ + QStringLiteral("'s Wish List"));
        break;
    case Edit_Mode::Notes:
        mbx_[2]->hide();
        load_document(Path_In(G_Data_Dir, G_Kind + QStringLiteral("Notes.zel")));
        uc_->Set_Caption(editing + kind_title_ + QStringLiteral("'s Notes"));
        break;
    case Edit_Mode::Quote:
        // No text is loaded for a quotation; its pages are made at the exit by quotation_pages.
        // Print is hidden as a button, though Ctrl+P still prints.
        mbx_[0]->hide();
        mbx_[2]->hide();
        uc_->Set_Caption(QStringLiteral("Editing the Quotation"));
        break;
    case Edit_Mode::Field:
        text1_->setTextRTF(QString());
        field_back_colour();
        mbx_[2]->hide();
        uc_->Set_Caption(editing + G_Edit_Title);
        text1_->setTextRTF(G_Edit_Text);
        take_text(G_Edit_Text);
        break;
    case Edit_Mode::Front:
        choose_front_page();
        // choose_front_page has run Unload on a cancel, and G_File_Path then names no page chosen
        // here, so nothing more may be loaded.
        if (closed_at_load_)
            return;
        mbx_[2]->hide();
        load_document(G_File_Path);
        break;
    }
    show_text_font();
    showTabs();
    // Filling the box has set the flag through textChanged. Without this reset, save_document
    // would write an untouched file again at every exit.
    edited_ = false;
}

// Remembers the very string the box was filled from, so that an unchanged text can be returned
// letter for letter. It must follow setTextRTF: the change signal of that call clears text_taken_.
void Editor::take_text(const QString &rtf)
{
    text_ = rtf;
    text_taken_ = true;
}

// Gives the document as RTF and asks the box for it just once after a change. As long as nothing
// changed, the string kept by take_text or by the last call is returned.
QString Editor::document_text()
{
    if (!text_taken_) {
        text_ = text1_->TextRTF();
        text_taken_ = true;
    }
    return text_;
}

void Editor::show_text_font()
{
    // The list names the font the text at the caret is set in, as the
    // system resolves it (a family the system lacks shows its stand-in).
    const QString asked = text1_->SelFontName().value_or(text1_->font().family());
    // MatchFixedString compares without regard to case, so a font named in other capitals is still
    // found. If neither the asked name nor the resolved family is listed, the list stays where it
    // is.
    int at = combo1_->findText(asked, Qt::MatchFixedString);
    if (at < 0)
        at = combo1_->findText(QFontInfo(QFont(asked)).family(), Qt::MatchFixedString);
    if (at >= 0)
        combo1_->setCurrentIndex(at);
}

// Gives the box the colour stored with the text: the contact's remarks colour for "ADR", the
// record's memo colour for "V" and "P", white for the other kinds. An index outside its list
// leaves the box's colour alone.
void Editor::field_back_colour()
{
    quint32 colour = k_white;
    if (G_Kind == QLatin1String("ADR")) {
        if (G_Cur_Adr < 0 || G_Cur_Adr >= G_Contacts.size())
            return;
        bool ok = false;
        const qint64 number =
            G_Contacts[G_Cur_Adr].More[Contact_More::Remarks_Color].trimmed().toLongLong(&ok);
        // Not a number: the box keeps its own colour.
        if (!ok)
            return;
        // The number is an OLE colour with red in the lowest byte, so 255 is pure red. A negative
        // number keeps its bits: -2147483633 becomes 0x8000000F, the form OLE uses for a system
        // colour.
        colour = quint32(number);
    } else if (G_Kind == QLatin1String("V") || G_Kind == QLatin1String("P")) {
        if (G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size())
            return;
        colour = quint32(G_Records[G_Cur_Rec].Memo_Color());
    }
    text1_->setBackColor(translateOleColor(colour));
}

// Asks until a valid answer comes. Front_Page_Choice gives 0 for cancel and a negative number for
// an answer it does not accept; a positive choice selects both the caption and the file.
void Editor::choose_front_page()
{
    for (;;) {
        Input_Msg(this,
                  QStringLiteral("Please Select Create Front Page For :\r\n"
                                 "1: Individual Report Catalog\r\n"
                                 "2: Comprehensive Report Catalog\r\n"
                                 "3: Short Review Catalog\r\n"
                                 "4: to Cancel"),
                  QString());
        const int choice = Front_Page_Choice(G_Answer);
        if (choice == 0) {
            G_Edit_Front = false;
            // Set before Unload so that Init stops after this call and Form_Load returns false.
            // The dialog has not been run yet, so ending it is not enough to keep Show_Editor from
            // running it.
            closed_at_load_ = true;
            Unload();
            return;
        }
        if (choice < 0) {
            Show_Msg(this, QStringLiteral("Error - Please Select Again"), 0, 1);
            continue;
        }
        uc_->Set_Caption(QStringLiteral("Editing ") + kind_title_ + Front_Page_Caption(choice));
        G_File_Path = Path_In(G_Data_Dir, G_Kind + Front_Page_File(choice));
        if (const auto setup = G_Handovers.printer_setup)
            setup(this, choice == 1 ? 1 : 2);
        return;
    }
}

// Reads a document file into the box and reports how the reading went. A missing file is no error:
// the box stays empty and the file is made at the exit. For an unreadable or changed file the text
// is not put into the box either, and its state goes into the report.
void Editor::load_document(const QString &path)
{
    Load_Report report;
    report.content = Load_Report::Content::Document;
    QByteArray bytes;
    FileAsRead read;
    switch (Read_Data_File(path, &bytes, &read)) {
    case File_Read::Missing: // made at the exit
        break;
    case File_Read::Short_Of_Memory:
        // Lack of memory is reported as an unreadable file with this flag added, hence the fall
        // through to the next case.
        report.short_of_memory = true;
        [[fallthrough]];
    case File_Read::Unreadable:
        report.state = Load_Report::State::Unreadable;
        break;
    case File_Read::Changed:
        report.state = Load_Report::State::Changed;
        break;
    case File_Read::Read: {
        const rtf::ReadableDocument doc = rtf::readableDocument(bytes);
        // A file that is not RTF is shown as plain text and its string is not kept, since
        // document_text has to return RTF; the box writes that when it is asked.
        if (doc.rtf) {
            text1_->setTextRTF(doc.text);
            take_text(doc.text);
        } else {
            text1_->setText(doc.text);
        }
        report.state = doc.whole ? Load_Report::State::Whole : Load_Report::State::Damaged;
        report.records = doc.text.isEmpty() ? 0 : 1;
        break;
    }
    }
    Note_Load(path, report, read);
    Keep_Damaged_File(this, path, report);
    // Only a file read whole lets save_document skip the writing. With any other state the exit
    // goes on to the write check even if the user typed nothing.
    file_on_disk_ = report.state == Load_Report::State::Whole;
}

// The result tells F_Exit whether the editor may close, not whether the file was written: true
// also stands for "nothing to write" and for the user's choice to close without saving. On false
// the editor stays open with the text.
bool Editor::save_document(const QString &path)
{
    // Written through a temporary file. A document that cannot be written
    // keeps the editor open with the text, unless the user chooses to close
    // without saving it (the file then stays as it was).
    // Why names the file, with the system's reason.
    // A document read whole and left as it was stands on the disk already:
    // nothing is written (a missing one is made, even empty).
    if (!edited_ && file_on_disk_)
        return true;
    QString why;
    // A path that may not be written is not tried at all. Either way why holds the reason by the
    // time the user is asked.
    if (!Write_Allowed(path))
        why = Write_Refusal(path);
    else if (Write_File_Safely(path, text1_->TextRTF().toLatin1(), &why))
        return true;
    return Ask_Close_Without_Saving(this,
                                    QStringLiteral("The document could not be saved:\r\n") + why);
}

// Leaves the editor by the way its mode needs. A mode flag is cleared only after its document was
// dealt with, so a failed save returns with the editor open and still in the same mode. The flags
// are tested in order; with none of them set, the text goes back through G_Edit_Text.
void Editor::F_Exit()
{
    if (G_Edit_Wish) {
        if (!save_document(Path_In(G_Data_Dir, G_Kind + QStringLiteral("Wish.zel"))))
            return;
        G_Edit_Wish = false;
        if (Dial_Up_Online())
            Show_Msg(this, QStringLiteral("You may disconnect from the Internet now"), 1, 1);
    } else if (G_Edit_Notes) {
        if (!save_document(Path_In(G_Data_Dir, G_Kind + QStringLiteral("Notes.zel"))))
            return;
        G_Edit_Notes = false;
    } else if (G_Edit_Front) {
        if (!save_document(G_File_Path))
            return;
        G_Edit_Front = false;
    } else if (G_Edit_Quote) {
        quotation_pages();
    } else {
        // A text left as it was goes back as it came, not written anew.
        G_Edit_Text = document_text();
        // The box is emptied after its text was taken. In the other order document_text would
        // return the emptied document, because the change signal drops the kept string.
        text1_->setTextRTF(QString());
        const int code = G_Edit_Source;
        // Codes from 1 up to the table's size pick the function that takes the text back, together
        // with the box's back colour; 0 means there is none. In help mode the table is not used
        // and the text is left in G_Edit_Text.
        if (!G_Edit_Help && code >= 1 && code < Handovers::k_edit_return_codes)
            if (const auto hand_back = G_Handovers.edit_returns[size_t(code)])
                hand_back(G_Edit_Text, oleColorFromColor(text1_->BackColor()));
    }
    Unload();
}

void Editor::Unload()
{
    if (unloaded_)
        return;
    // Set before anything else, because done hides the dialog and the text box then loses the
    // focus: Text1_LostFocus must already see the editor as closed. It also makes a second call,
    // such as the destructor's, do nothing.
    unloaded_ = true;
    G_Edit_Title.clear();
    Normal_Pointer();
    if (holding_help_editor_)
        G_Handovers.help_editor = held_help_editor_;
    done(QDialog::Accepted);
}

void Editor::reject()
{
    // Esc leaves as Quit does, through the save of the mode's document.
    if (!unloaded_)
        F_Exit();
}

void Editor::closeEvent(QCloseEvent *e)
{
    // The window's close box too; F_Exit unloads the editor when it may go.
    if (!unloaded_) {
        // The close is refused first, as a failed save must leave the window open. When the save
        // succeeds, F_Exit ends the dialog itself through Unload.
        e->ignore();
        F_Exit();
    } else {
        QDialog::closeEvent(e);
    }
}

void Editor::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Normal_Pointer();
    // The keyboard starts in the document, so typing goes into the text.
    text1_->setFocus(Qt::OtherFocusReason);
}

// Handles the form's keys by Windows virtual key code and returns true for a key that is used up.
// shift is 0 for no modifier and 2 for Ctrl alone, so Shift+Enter falls through and reaches the
// text box as a line break.
bool Editor::Form_KeyDown(int key_code, int shift)
{
    if (shift == 0) {
        switch (key_code) {
        case 112: // F1; the help viewer is already beneath in help mode
            if (!G_Edit_Help) {
                G_Help_Topic = k_help_topic;
                if (const auto help = G_Handovers.help)
                    help(this);
            }
            return true;
        case 115: // F4
            G_Keys_Page = k_keys_page;
            if (const auto keys = G_Handovers.keys)
                keys(this);
            return true;
        case 13: // Enter leaves with a save; Shift+Enter breaks the line
            F_Exit();
            return true;
        case 114: // F3
            mnuFindNext_Click();
            return true;
        }
    } else if (shift == 2) {
        // The virtual code of a letter key is its capital letter, whatever the case typed. Ctrl+S
        // selects the whole text here; it does not save.
        switch (key_code) {
        case 'Q':
            F_Exit();
            return true;
        // The clipboard keys go to the editor's own clipboard, never the
        // system's.
        case 'X':
            F_Cut();
            return true;
        case 'C':
            F_Copy();
            return true;
        case 'V':
            F_Paste();
            return true;
        case 'D':
            F_Delete();
            return true;
        case 'S':
            F_SelectAll();
            return true;
        case 'P': // in every mode, the quotation's too
            F_Print();
            return true;
        case 'M': // while the E-Mail button is offered
            // The key follows the button: it works neither in the modes that hide E-Mail nor while
            // the button is disabled.
            if (!mbx_[2]->isHidden() && !mbx_[2]->Disabled())
                F_Mail();
            return true;
        }
    }
    return false;
}

bool Editor::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the child controls, so the form sees a key before the focused one does;
    // returning true keeps plain Enter from breaking a line in the text. Once the editor is
    // unloaded, keys pass by untouched.
    if (event->type() == QEvent::KeyPress && !unloaded_) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (Form_KeyDown(Virtual_Key_Code(key), Shift_State(key)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Serves keys that reach the form itself, which does not filter its own events, for instance while
// no child has the focus.
void Editor::keyPressEvent(QKeyEvent *e)
{
    if (!Form_KeyDown(Virtual_Key_Code(e), Shift_State(e)))
        QDialog::keyPressEvent(e);
}

void Editor::mousePressEvent(QMouseEvent *e)
{
    // The tables are placed in design twips below the menu bar.
    const QPoint at = e->position().toPoint();
    // The reverse of twips_to_form: the bar's pixels come off before the scaling is undone. With a
    // bar of 24 pixels, a scale of 1 and 15 twips a pixel, a click at y 125 gives 101 pixels or
    // 1515 twips, the top of the left table.
    Form_MouseDown(int(Pixels_To_Twips(at.x()) / G_Scale_X),
                   int(Pixels_To_Twips(at.y() - top_offset_) / G_Scale_Y));
    QDialog::mousePressEvent(e);
}

// Puts the character under the mouse into the text, replacing the selection if there is one.
// Clicks count only while the character panel is shown.
void Editor::Form_MouseDown(int x, int y)
{
    if (!special_panel_)
        return;
    // The right table is asked only for clicks outside the left one, so an empty spot in the left
    // table gives nothing instead of being looked up in the other.
    std::optional<int> code = Special_Char_Code(false, Picture2_Twips(), x, y);
    if (!code && !Picture2_Twips().contains(x, y))
        code = Special_Char_Code(true, Picture3_Twips(), x, y);
    if (code)
        if (const std::optional<QChar> c = Special_Char(*code))
            text1_->setSelText(QString(*c));
    // The keyboard goes back to the document, so that typing goes on right behind the character
    // put in.
    text1_->setFocus();
}

// Runs the command of a toolbar button. For the toggles Qt has already changed the pressed state,
// so isChecked tells the state wanted now, not the one before the click.
void Editor::Toolbar1_ButtonClick(const QString &key)
{
    QAction *button = buttons_.value(key);
    if (!button)
        return;
    if (key == QLatin1String("exit")) {
        F_Exit();
    } else if (key == QLatin1String("print")) {
        F_Print();
    } else if (key == QLatin1String("center") || key == QLatin1String("right") ||
               key == QLatin1String("left")) {
        // Pressing the alignment that is already on releases its button, and the text keeps its
        // alignment. Otherwise the text is aligned and the other two buttons are released by hand.
        if (!button->isChecked())
            return;
        Align(key == QLatin1String("center") ? 2 : key == QLatin1String("right") ? 1 : 0);
        for (const char *other : {"center", "right", "left"})
            if (key != QLatin1String(other))
                buttons_.value(QLatin1String(other))->setChecked(false);
    } else if (key == QLatin1String("tabs")) {
        Set_Tabs();
    } else if (key == QLatin1String("cut")) {
        F_Cut();
    } else if (key == QLatin1String("copy")) {
        F_Copy();
    } else if (key == QLatin1String("paste")) {
        F_Paste();
    } else if (key == QLatin1String("delete")) {
        F_Delete();
    } else if (key == QLatin1String("select all")) {
        F_SelectAll();
    } else if (key == QLatin1String("Pic")) {
        F_Insert();
    } else if (key == QLatin1String("color")) {
        Text_Colour();
    } else if (key == QLatin1String("BCol")) {
        Back_Colour();
    } else if (key == QLatin1String("bold")) {
        text1_->setSelBold(button->isChecked());
    } else if (key == QLatin1String("under")) {
        text1_->setSelUnderline(button->isChecked());
    } else if (key == QLatin1String("italic")) {
        text1_->setSelItalic(button->isChecked());
    }
}

// Takes 0 for left, 1 for right and 2 for centre, the same numbers that Text1_SelChange gets back
// from SelAlignment.
void Editor::Align(int alignment)
{
    text1_->setSelAlignment(alignment);
}

void Editor::Text_Colour()
{
    QColorDialog chooser(this);
    chooser.setObjectName(QStringLiteral("dlgprinter"));
    // Cancel changes nothing.
    if (chooser.exec() == QDialog::Accepted)
        text1_->setSelColor(chooser.selectedColor());
}

// Colours the whole box, where Text_Colour colours the selection. For a text field the colour goes
// back to the caller beside the text when F_Exit runs.
void Editor::Back_Colour()
{
    QColorDialog chooser(this);
    chooser.setObjectName(QStringLiteral("dlgprinter"));
    if (chooser.exec() == QDialog::Accepted)
        text1_->setBackColor(chooser.selectedColor());
}

// Works as a switch for the three indents: a checked item sets its indent to 0, an unchecked one
// asks for a size in centimetres. The caller has put the check mark back to its state before the
// click, which is what is tested here.
void Editor::Indent_Click(const QString &item)
{
    QAction *check = menu_items_.value(item);
    const auto set = [this, &item](int twips) {
        if (item == QLatin1String("mnu_indent"))
            text1_->setSelIndent(twips);
        else if (item == QLatin1String("mnu_hangingIndent"))
            text1_->setSelHangingIndent(twips);
        else
            text1_->setSelBulletIndent(twips);
    };
    if (check->isChecked()) {
        check->setChecked(false);
        set(0);
    } else {
        // The loop only finds the prompt that belongs to the item. Input_Msg leaves the answer in
        // G_Answer, where 2.5 stands for about 1417 twips, an inch being 2.54 cm or 1440 twips.
        for (const Indent_Row &row : k_indents)
            if (item == QLatin1String(row.item))
                Input_Msg(this, QString::fromLatin1(row.prompt), QString());
        // Not a number, or beyond the 16-bit twips: nothing changes.
        if (const std::optional<int> twips = Cm_To_Twips(G_Answer)) {
            set(*twips);
            check->setChecked(true);
            // A bullet indent has no visible effect without bullets, so both are switched on.
            // Switching the indent off again leaves the bullets as they are.
            if (item == QLatin1String("mnu_BullettIndent")) {
                text1_->setSelBullet(true);
                menu_items_.value(QStringLiteral("mnu_bulletts"))->setChecked(true);
            }
        }
    }
    showTabs();
}

void Editor::mnu_bulletts_Click()
{
    QAction *bullets = menu_items_.value(QStringLiteral("mnu_bulletts"));
    const bool on = !bullets->isChecked();
    text1_->setSelBullet(on);
    bullets->setChecked(on);
}

// Brings buttons, menu marks, lists and ruler into line with the selection. A bare caret leaves
// them as they were, so moving through the text does not change what the toolbar shows.
void Editor::Text1_SelChange()
{
    if (text1_->SelLength() == 0)
        return;
    // The character panel shows the font of the selection, so it is painted anew when the
    // selection changes.
    if (special_panel_)
        m_SC_Unchecked();
    // Without a value the alignment buttons stay as they are, as they do for a value above 2.
    // Bold, italic and underline are treated otherwise: without a value they show as off.
    if (const std::optional<int> align = text1_->SelAlignment()) {
        const char *pressed = *align == 2 ? "center" : *align == 1 ? "right" : "left";
        if (*align <= 2)
            for (const char *key : {"center", "right", "left"})
                buttons_.value(QLatin1String(key))->setChecked(qstrcmp(key, pressed) == 0);
    }
    buttons_.value(QStringLiteral("bold"))->setChecked(text1_->SelBold().value_or(false));
    buttons_.value(QStringLiteral("italic"))->setChecked(text1_->SelItalic().value_or(false));
    buttons_.value(QStringLiteral("under"))->setChecked(text1_->SelUnderline().value_or(false));
    menu_items_.value(QStringLiteral("mnu_indent"))
        ->setChecked(text1_->SelIndent().value_or(0) > 0);
    menu_items_.value(QStringLiteral("mnu_bulletts"))
        ->setChecked(text1_->SelBullet().value_or(false));
    menu_items_.value(QStringLiteral("mnu_BullettIndent"))
        ->setChecked(text1_->SelBulletIndent().value_or(0) > 0);
    if (const std::optional<QString> name = text1_->SelFontName()) {
        const int at = combo1_->findText(*name, Qt::MatchExactly);
        if (at >= 0)
            combo1_->setCurrentIndex(at);
    }
    if (const std::optional<double> size = text1_->SelFontSize()) {
        // The fraction is cut off before the lookup: 10.8 selects "10". A size missing from the
        // list, such as 11, leaves the list on its last entry.
        const int at =
            combo2_->findText(QString::number(qint64(std::trunc(*size))), Qt::MatchExactly);
        if (at >= 0)
            combo2_->setCurrentIndex(at);
    }
    showTabs();
}

void Editor::Text1_LostFocus()
{
    // The copy is written out only where the document changed since the
    // last; the box losing the focus as the editor closes takes none.
    if (!unloaded_)
        G_Edit_Text = document_text();
}

// The inner braces destroy the tab dialog before the ruler is drawn again from the stops now in
// the text.
void Editor::Set_Tabs()
{
    {
        TB tb(text1_, this);
        tb.exec();
    }
    showTabs();
}

// Redraws the ruler for the current paragraph settings, after fitting it to the text box's left
// edge and width. Indents of 0 get no mark, and a missing tab count is taken as no stops.
void Editor::showTabs()
{
    picture1_->Clear();
    picture1_->move(text1_->x(), picture1_->y());
    picture1_->resize(text1_->width(), picture1_->height());
    picture1_->Clear();
    const int count = text1_->SelTabCount().value_or(0);
    for (int i = 0; i < count; ++i)
        if (const std::optional<int> stop = text1_->SelTabs(i))
            picture1_->Draw_Mark(Tab_Ruler::Mark::Stop, *stop);
    if (const int indent = text1_->SelIndent().value_or(0); indent > 0)
        picture1_->Draw_Mark(Tab_Ruler::Mark::Indent, indent);
    if (const int hanging = text1_->SelHangingIndent().value_or(0); hanging > 0)
        picture1_->Draw_Mark(Tab_Ruler::Mark::Hanging, hanging);
}

// Runs one editor from loading to closing. exec is left out when Form_Load returns false, since it
// would show a dialog that is already unloaded.
void Show_Editor(QWidget *owner)
{
    Editor editor(owner);
    if (editor.Form_Load())
        editor.exec();
}

// Starts a new search: asks for the text, then for the options, and selects the first match. The
// text is copied out of G_Answer at once because the options box answers in the same variable.
void Editor::mnuFind_Click()
{
    found_position_ = 0;
    find_options_ = 0;
    Input_Msg(this, QStringLiteral("Please enter search text"), QString());
    search_text_ = G_Answer;
    if (search_text_.trimmed().isEmpty())
        return;
    Show_EditOptions(this);
    const QString answer = G_Answer.trimmed();
    if (answer.isEmpty())
        return;
    // Both flags start from 0 and are added at most once. "SFC" gives match case plus whole word,
    // starting at the cursor; "IAB" gives no flags and starts at 0.
    if (answer.left(1) == QLatin1String("S"))
        find_options_ += RichTextBox::rtfMatchCase;
    if (answer.mid(1, 1) == QLatin1String("F"))
        find_options_ += RichTextBox::rtfWholeWord;
    // One character before the cursor, but never before the text.
    const int start =
        answer.right(1) == QLatin1String("B") ? 0 : std::max(text1_->SelStart() - 1, 0);
    // Lets the closed boxes vanish from the screen before the search starts.
    QCoreApplication::processEvents();
    found_position_ = text1_->Find(search_text_, start, int(text1_->Text().size()), find_options_);
    show_found();
}

// Repeats the last search with its options, starting behind the last match: a four-letter text
// found at 20 is looked for again from 24. Before any search there is no text and the command does
// nothing.
void Editor::mnuFindNext_Click()
{
    if (search_text_.isEmpty())
        return;
    // After a search that found nothing this starts just before the text's
    // length, as the command always has; it never wraps to the top.
    const int start = found_position_ + int(search_text_.size());
    found_position_ = text1_->Find(search_text_, start, int(text1_->Text().size()), find_options_);
    show_found();
}

void Editor::show_found()
{
    if (found_position_ == -1) {
        Show_Msg(this, QStringLiteral("Search Text not found"), 1, 1);
        return;
    }
    // The start has to be set before the length, which counts from it. Selecting the match also
    // lets Text1_SelChange show its font and style.
    text1_->setSelStart(found_position_);
    text1_->setSelLength(int(search_text_.size()));
}

// Replaces every match in the whole document without asking at each one. Selected text is taken as
// the text to look for; without a selection the user is asked. An empty replacement deletes the
// matches.
void Editor::mnu_Replace_Click()
{
    QString search = text1_->SelText();
    if (search.isEmpty()) {
        Input_Msg(this, QStringLiteral("Please enter text to be replaced"), QString());
        search = G_Answer;
    }
    // An empty text would match everywhere and never end.
    if (search.isEmpty())
        return;
    // Options 0 search without regard to case or word limits. The indexOf in the loop must follow
    // the same rule, or the later matches would be chosen differently from the first.
    int found = text1_->Find(search, 0, -1, 0);
    if (found == -1) {
        Show_Msg(this, QStringLiteral("Search Text not found"), 1, 1);
        return;
    }
    Input_Msg(this, QStringLiteral("Please enter replacing text"), QString());
    QCoreApplication::processEvents();
    const QString replacement = G_Answer;
    QCoreApplication::processEvents();
    // Each search starts after the text just put in, so every later match
    // lies in the text as it was: the matches are found once in it and
    // replaced front to back, shifted by what the earlier ones added. This is
    // what searching again after each replacement finds, without reading the
    // whole document once per match.
    const QString all = text1_->Text();
    QString put = replacement;
    put.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    put.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One edit: the text is laid out again once, not after every match.
    QTextCursor c(text1_->document());
    c.beginEditBlock();
    int added = 0;
    while (found != -1) {
        // found is a position in the old text and added the growth so far. Replacing "cup" by
        // "saucer" with matches at 5 and 20 makes added 3 after the first, so the second one is
        // taken from 23 to 26.
        c.setPosition(text1_->toDocPosition(found + added));
        c.setPosition(text1_->toDocPosition(found + added + int(search.size())),
                      QTextCursor::KeepAnchor);
        c.insertText(put);
        added += int(replacement.size() - search.size());
        found = int(all.indexOf(search, found + search.size(), Qt::CaseInsensitive));
    }
    c.endEditBlock();
    text1_->setTextCursor(c);
    Text1_SelChange();
}

// Keeps the selection as RTF, so its formatting comes along when it is pasted.
void Editor::F_Copy()
{
    G_Edit_Clip = text1_->SelRTF();
}

void Editor::F_Cut()
{
    G_Edit_Clip = text1_->SelRTF();
    text1_->setSelText(QString());
}

void Editor::F_Paste()
{
    // With nothing cut or copied yet the command is skipped, and the selection stays.
    if (!G_Edit_Clip.isEmpty())
        text1_->setSelRTF(G_Edit_Clip);
}

void Editor::F_Delete()
{
    text1_->setSelText(QString());
}

void Editor::F_SelectAll()
{
    text1_->setSelStart(0);
    text1_->setSelLength(int(text1_->Text().size()));
}

// Asks for a file name and returns an empty string on cancel. A chooser registered in G_Stand_Ins
// takes the place of the dialog.
QString Editor::choose_file(const QString &title, const QString &filter, bool save)
{
    if (const auto chooser = G_Stand_Ins.file_chooser)
        return chooser(this, title, filter, save);
    // The filter comes as "RTF Files|*.rtf" and is turned into Qt's form, "RTF Files (*.rtf)".
    QFileDialog dialog(this, title, QString(),
                       filter.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" (") +
                           filter.section(QLatin1Char('|'), 1, 1) + QLatin1Char(')'));
    dialog.setObjectName(QStringLiteral("dlgprinter"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The editor asks about an existing file itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString Editor::choose_file_to_load(int &kind)
{
    Show_Msg(this,
             QStringLiteral("Select <Yes> to load a RTF file,") + QStringLiteral("\r\n") +
                 QStringLiteral(" <No> to load a Text file"),
             2, 3);
    QCoreApplication::processEvents();
    // "1" is the message box's Yes. Any other answer means a text file, so this question itself
    // cannot cancel; the file dialog after it can.
    const bool rtf = G_Answer == QLatin1String("1");
    kind = rtf ? RichTextBox::rtfRTF : RichTextBox::rtfText;
    return choose_file(G_Prog_Name + QStringLiteral(" Loading File"),
                       rtf ? QStringLiteral("RTF Files|*.rtf") : QStringLiteral("Text Files|*.txt"),
                       false);
}

// Replaces the document by a file after a warning; the answer "2" calls it off. The mode does not
// change, so at the exit the loaded text is stored where the old one would have gone.
void Editor::mnu_LoadFile_Click()
{
    Show_Msg(this, QStringLiteral("This will replace all text !"), 2, 2);
    QCoreApplication::processEvents();
    if (G_Answer == QLatin1String("2"))
        return;
    int kind = 0;
    const QString path = choose_file_to_load(kind);
    if (path.isEmpty())
        return;
    if (!text1_->LoadFile(path, kind)) {
        Show_Msg(this, QStringLiteral("Error ") + text1_->lastError(), 0, 1);
        return;
    }
    showTabs();
}

// Inserts a file at the caret, although LoadFile can only replace the whole document: the parts
// before and after the caret are set aside and put back around the loaded text. With "abcd", the
// caret at 2 and a file holding "X", the result is "abXcd".
void Editor::mnu_TextFile_Click()
{
    Show_Msg(this, QStringLiteral("Text File will inserted at the cursor"), 2, 2);
    QCoreApplication::processEvents();
    if (G_Answer == QLatin1String("2"))
        return;
    int kind = 0;
    const QString path = choose_file_to_load(kind);
    if (path.isEmpty())
        return;
    // The document is kept aside in two halves around the cursor, put back
    // around the file's content.
    const int p = text1_->SelStart();
    // Serves as a length that surely reaches the end of the text, as the RTF source is longer than
    // the text it holds.
    const int length = int(text1_->TextRTF().size());
    text1_->setSelStart(0);
    text1_->setSelLength(p);
    // G_Edit_Text is free to hold the first half here, because F_Exit fills it anew from the
    // document when the text is handed back.
    G_Edit_Text = text1_->SelRTF();
    text1_->setSelStart(p);
    text1_->setSelLength(length);
    G_Edit_Clip = text1_->SelRTF();
    if (!text1_->LoadFile(path, kind)) {
        Show_Msg(this, QStringLiteral("Error ") + text1_->lastError(), 0, 1);
        return;
    }
    text1_->setSelStart(0);
    // With the caret at the very start there is no first half, and nothing is put in before the
    // file's text.
    if (p > 0)
        text1_->setSelRTF(G_Edit_Text);
    text1_->setSelStart(int(text1_->Text().size()));
    text1_->setSelRTF(G_Edit_Clip);
}

// Writes a copy to a file of the user's choice. This does not count as saving the document:
// edited_ keeps its value and F_Exit still stores the text in its own place.
void Editor::mnu_SaveFile_Click()
{
    QString path = choose_file(G_Prog_Name + QStringLiteral(" Save Text as:"),
                               QStringLiteral("Rich Text Files|*.rtf"), true);
    // Covers the empty string of a cancelled dialog as well as names too short to be a usable
    // path.
    if (path.size() < 4)
        return;
    // The ending is added before the test for an existing file, so that "notes" is checked as
    // "notes.rtf", the name really written.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".rtf");
    if (QFileInfo::exists(path)) {
        Show_Msg(this, path + QStringLiteral(" already exists. Replace it ?"), 2, 3);
        QCoreApplication::processEvents();
        if (G_Answer != QLatin1String("1"))
            return;
    }
    if (!text1_->SaveFile(path, RichTextBox::rtfRTF)) {
        Show_Msg(this, text1_->lastError(), 1, 1);
        return;
    }
    Show_Msg(this, path + QStringLiteral(" saved"), 3, 1);
    QCoreApplication::processEvents();
}

void Editor::F_Insert()
{
    const auto chooser = G_Handovers.picture_chooser;
    if (!chooser)
        return;
    // The caret is remembered because the chooser runs as a form of its own; the picture goes
    // where the caret was when the command began.
    const int at = text1_->SelStart();
    // The program folder is read-only once installed: the copy goes into
    // the data folder.
    G_Folder = G_Data_Dir;
    // An answer left from an earlier question would look like a chosen picture. After a choice the
    // file to insert is named by G_Conv_Path, not by G_Answer.
    G_Answer.clear();
    chooser(this);
    if (G_Answer.trimmed().isEmpty())
        return;
    Busy_Pointer();
    text1_->setSelStart(at);
    // Straight into the text: the system clipboard keeps what the user put
    // there.
    const bool done = text1_->insertPicture(G_Conv_Path);
    Default_Pointer();
    if (!done)
        Show_Msg(this, QStringLiteral("Error:") + text1_->lastError(), 0, 1);
}

// Switches the character panel. The names run against the effect: m_SC_Unchecked draws the panel
// and sets the check mark, m_SC_Checked removes both.
void Editor::mnu_SpecChar_Click()
{
    special_panel_ = !special_panel_;
    if (special_panel_)
        m_SC_Unchecked();
    else
        m_SC_Checked();
}

// Paints the character panel in the font of the selection at 16 points. The order matters: the
// ground wipes everything, then come the text frame and the characters. The check mark is set
// outright, since a click has already flipped it.
void Editor::m_SC_Unchecked()
{
    menu_items_.value(QStringLiteral("mnu_SpecChar"))->setChecked(true);
    panel_font_ = QFont(text1_->SelFontName().value_or(text1_->font().family()));
    panel_font_.setPointSizeF(16);
    paint_background(true);
    draw_text_border();
    uc2_->Set_Caption(QStringLiteral("Click to insert the Character"));
    QImage &canvas = persistentCanvas::imageOf(this);
    QPainter p(&canvas);
    p.setPen(QColor(0, 0, 160));
    p.setFont(panel_font_);
    const int ascent = QFontMetrics(panel_font_, &canvas).ascent();
    // Draws a table of four columns with codes counted row by row: on the left, row 6 and column 1
    // give 40 + 24 + 1 = 65. Codes above 255 end the table, and a code without a character leaves
    // its cell empty.
    const auto draw_table = [&](const QRect &table, int first, int rows) {
        const QRect r = twips_to_form(table);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < 4; ++col) {
                const int code = first + 4 * row + col;
                if (code > 255)
                    return;
                const std::optional<QChar> c = Special_Char(code);
                if (!c)
                    continue;
                const int x = r.left() + Twips_To_Pixels(160 * G_Scale_X) + col * r.width() / 4;
                // Both tables divide their height by 28, also the right one with its 26 rows, so a
                // row takes the same share of either panel.
                const int y = r.top() + row * r.height() / 28;
                p.drawText(x, y + ascent, QString(*c));
            }
    };
    // The left table holds codes 40 to 151, 28 rows of 4, and the right one goes on from 152 to
    // 255 in 26 rows. A changed start or row count must keep the two joined.
    draw_table(Picture2_Twips(), 40, 28);
    draw_table(Picture3_Twips(), 152, 26);
    p.end();
    persistentCanvas::changed(this);
}

// Takes the panel away by painting the plain ground over it. The text frame is lost with it and
// has to be drawn again.
void Editor::m_SC_Checked()
{
    menu_items_.value(QStringLiteral("mnu_SpecChar"))->setChecked(false);
    paint_background(false);
    draw_text_border();
    uc2_->Set_Caption(QStringLiteral("Tavro Editor"));
}

// Goes through the document word by word and asks about those the dictionary does not know. The
// dictionary is opened anew for each run, so it can be missing here even if the menu item was
// enabled at the start.
void Editor::mnu_Spelling_Click()
{
    const Spell_Checker speller(G_Stand_Ins.spell_folder);
    if (!speller.isOpen()) {
        Show_MsgL(this, QStringLiteral("The spelling dictionary cannot be opened"), 1, 1);
        return;
    }
    // The words of the text itself, never the RTF source: a correction
    // cannot turn a control word into text, and keeps the word's format.
    static const QRegularExpression word_re(QStringLiteral("\\p{L}+(?:'\\p{L}+)*"));
    QTextDocument *doc = text1_->document();
    QSet<QString> ignored;
    int pos = 0;
    for (;;) {
        // The text is read afresh in every round because a correction moves what follows. A word
        // is a run of letters with apostrophes inside it: "don't" is one word, while "1920s" gives
        // just "s".
        const QRegularExpressionMatch m = word_re.match(doc->toPlainText(), pos);
        if (!m.hasMatch())
            break;
        const QString word = m.captured();
        const int start = int(m.capturedStart());
        // pos moves behind the word before the tests, so that each way of going on, the early
        // continue included, reaches the next word.
        pos = int(m.capturedEnd());
        if (ignored.contains(word) || speller.check(word))
            continue;
        QTextCursor c(doc);
        c.setPosition(start);
        c.setPosition(pos, QTextCursor::KeepAnchor);
        text1_->setTextCursor(c);
        Spell_Dialog box(word, c.block().text(), speller.suggest(word), this);
        box.exec();
        if (box.Chosen() == Spell_Dialog::Close)
            break;
        // Holds for this run alone and for the exact spelling: the same word with a capital letter
        // is asked about again.
        if (box.Chosen() == Spell_Dialog::Ignore_All)
            ignored.insert(word);
        if (box.Chosen() == Spell_Dialog::Change) {
            QTextCursor first(doc);
            // A cursor reports the format of the character before it, so one place past the start
            // gives the format of the word's first letter. It is read before the insertion
            // replaces the word.
            first.setPosition(start + 1);
            const QString put = box.Change_To();
            c.insertText(put, first.charFormat());
            text1_->setTextCursor(c);
            // The search goes on behind the replacement, whatever its length, so the user's own
            // correction is not questioned in turn.
            pos = start + int(put.size());
        }
    }
    Show_MsgL(this, QStringLiteral("Spell Check Completed"), 3, 1);
}

// All four hand-overs must be there, since F_Print calls them without testing them one by one.
bool Editor::print_ready() const
{
    const Handovers &h = G_Handovers;
    return h.printer_setup && h.report_printer && h.count_framed_pages && h.print_rtf_framed_pages;
}

// Prints in two passes: the pages are counted on the off-screen surface first, and then the
// document is drawn on the printer with that count as its limit.
void Editor::F_Print()
{
    if (!print_ready())
        return;
    G_Handovers.printer_setup(this, 1);
    Page_Target &printer = G_Handovers.report_printer();
    const QString heading = Print_Heading(G_Kind, G_Prog_Name);
    // The job is the document on show, whatever report ran before.
    QString job = heading;
    if (job.isEmpty())
        job = uc_->Caption().remove(QRegularExpression(QStringLiteral("^Editing ")));
    printer.Set_Job_Title(job.isEmpty() ? QStringLiteral("Tavro Editor") : job);
    Page_Target &surface = *picture5_;
    surface.Scale_Twips();
    surface.Set_Size_Twips(G_Page_W, G_Page_H);
    // Counted in the area the pages are printed in: a line that wraps there
    // and not in a wider area would otherwise leave pages unprinted.
    G_Handovers.count_framed_pages(surface, *text1_);
    // G_Pages is filled by the counting just done. It is copied because it is a global and the
    // number serves as the limit until the job ends.
    const int pages = G_Pages;
    if (pages < 1)
        return;

    // Each page is drawn on the printer itself, at its resolution: the text
    // stays text, inside the double frame, and the heading stands on the
    // first page only. The pages are laid out as on the surface, so they are
    // the pages counted.
    Print_Progress progress(this, printer, pages);
    printer.Scale_Twips();
    printer.Set_FontName(G_Report_Font);
    printer.Set_FontSize(24);
    printer.Set_ForeColor(G_Report_Col);
    printer.Set_FontBold(G_Report_Bold);
    printer.Set_FontItalic(G_Report_Italic);
    if (!heading.isEmpty()) {
        printer.Set_CurrentY(200);
        printer.Set_CurrentX((printer.ScaleWidth() - printer.TextWidth(heading)) / 2);
        printer.Print(heading);
    }
    // The last page reported by the printing. If none is reported it stays 0 and the loop below
    // takes it as 1, the sheet already open, so a one-page job gets no second sheet.
    int printed = 0;
    G_Handovers.print_rtf_framed_pages(printer, *text1_, [&](int i) {
        // Called with the number of the page reached. With three pages, 1 and 2 each start a new
        // sheet, and 3 returns false to end the drawing; a cancelled job ends at the next call in
        // the same way.
        G_Page = i;
        printed = i;
        // The job ends right after the last page: no blank sheet after it.
        if (i >= pages || printer.Cancelled())
            return false;
        printer.NewPage();
        return true;
    });
    // Pages counted beyond the text's end come out blank.
    for (int i = std::max(printed, 1) + 1; i <= pages && !printer.Cancelled(); ++i) {
        G_Page = i;
        printer.NewPage();
    }
    // A refused or failed job is told by the printer, with its reason.
    printer.EndDoc();
}

// Stores the page surface as a JPEG in the data folder, by way of a bitmap that the converter
// reads. The stem "Q" gives "Q.jpg". The result is true only if both the bitmap and the JPEG were
// written.
bool Editor::save_page_picture(const QString &stem)
{
    const QString bmp = Path_In(G_Data_Dir, stem + QStringLiteral(".bmp"));
    bool done = picture5_->Image().save(bmp, "BMP");
    if (done) {
        PictureConverter convert;
        convert.setSourceFile(bmp);
        done = convert.writeJpeg(Path_In(G_Data_Dir, stem + QStringLiteral(".jpg")));
    }
    // The work file never stays behind.
    QFile::remove(bmp);
    return done;
}

// The drawing is handed over as a function, so Mail_Wish_List decides when the page picture is
// made from the text.
void Editor::F_Mail()
{
    if (G_Handovers.print_rtf)
        Mail_Wish_List(this, [this] { GetRTF(); });
}

// Draws the first page of the document on the shared surface and stores it as "Q.jpg". Returns
// false if there is no page drawing or the picture could not be written.
bool Editor::GetRTF()
{
    if (!G_Handovers.print_rtf)
        return false;
    G_With_Back = true;
    // Always the document's first page, on a clean surface: an empty
    // document gives an empty page, never what was drawn before.
    G_Page_No = 0;
    G_Page = 1;
    picture5_->Scale_Twips();
    picture5_->Set_Size_Twips(G_Page_W, G_Page_H);
    picture5_->Cls();
    G_Handovers.print_rtf(*picture5_, *text1_);
    return save_page_picture(QStringLiteral("Q"));
}

// Turns a finished quotation into pictures: first the edited text as "Q.jpg", then every page of
// the record's sheet. GetRTF has to come before the box is emptied, since it draws from the box.
void Editor::quotation_pages()
{
    Busy_Pointer();
    if (const auto setup = G_Handovers.printer_setup)
        setup(this, 1);
    GetRTF();
    text1_->setTextRTF(QString());
    // Drawing the text has set the surface to the page size. For the sheets its width becomes the
    // text's right margin, while the height stays.
    picture5_->Set_Size_Twips(text1_->RightMargin(), int(picture5_->Page_Height_Twips()));
    // The sheet of the record on show counts its pages first (G_Count_Pages
    // -1), then draws the page G_Page names.
    const auto sheet = G_Handovers.individual_sheet;
    // Cleared so that a count left by an earlier report cannot pass for this sheet's number of
    // pages.
    G_Pages = 0;
    G_Count_Pages = -1;
    if (sheet)
        sheet(*picture5_);
    G_Count_Pages = 0;
    G_With_Back = true;
    G_Report_Kind = QStringLiteral("Individual");
    // Without a sheet function the count is 0, which also keeps the loop from calling it.
    const int pages = sheet ? G_Pages : 0;
    for (int n = 1; n <= pages; ++n) {
        G_Page = n;
        sheet(*picture5_);
        // " 1.jpg", " 2.jpg": a blank, then the page number.
        save_page_picture(QLatin1Char(' ') + QString::number(n));
    }
    text1_->setTextRTF(QString());
    Normal_Pointer();
}

// Finds the page surface of an editor that is still open, or gives a null pointer if there is
// none. The surface belongs to the editor and goes with it, so the pointer must not be kept.
Page_Target *Editor_Page_Canvas()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<Editor *>(w); editor && !editor->Unloaded())
            return &editor->Picture5();
    return nullptr;
}
