/*
 * Builds a collection's window from its Kind_Definition and moves records between the screen and
 * the shared G_Records. The constructor makes menus, boxes, pick lists and buttons; Form_Load must
 * follow to scale and dress them, read the record file and show a record. Get_Record fills the
 * screen and Save_Record copies it back, each calling hooks in which a kind handles its own
 * fields. Code that shows a record again has to save first, or typed text is lost. Saving changes
 * memory only; closeEvent writes the file.
 */
#include "collections/collection_form_base.h"
#include "shell/damaged_file.h"
#include "collections/kinds/kind_definition.h"
#include "collections/exchange_menu.h"
#include "collections/picture_menu.h"
#include "collections/report_menu.h"

#include "store/pick_list_file.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"

#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_zoom.h"
#include "dressing/apply_schema.h"
#include "dressing/pic_frames.h"
#include "dressing/emblem.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "dressing/slider_skins.h"
#include "dressing/title_banner.h"
#include "dressing/way_out.h"
#include "platform/form_controls.h"
#include "platform/settings.h"
#include "platform/busy_pointer.h"
#include "platform/files.h"
#include "platform/plain_text_box.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "shell/online.h"
#include "shell/open_forms.h"
#include "dressing/res.h"
#include "platform/twips.h"
#include "store/damaged_files.h"
#include "collections/record_ops.h"
#include "store/kinds.h"
#include "store/sorts.h"
#include "platform/values.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSerialPort>
#include <utility>

namespace {

// The record buttons whose action is built; the others stay disabled until
// theirs is.
constexpr bool k_built_buttons[9] = {true, true, true, true, true, true, true, true, true};

constexpr quint32 k_box_back = 0xF8FFFF; // &HBBGGRR
constexpr int k_title_size = 72;
constexpr int k_title_top = 700;

int px(double twips)
{
    return Twips_To_Pixels(twips);
}

qint16 scaled(int twips, Axis axis)
{
    // Rounded to a whole number and then cut to 16 bits, so the scaled value has to stay within
    // 32767.
    return qint16(Round_Even_Int(twips * (axis == Axis::X ? G_Scale_X : G_Scale_Y)));
}

QColor rgb(quint32 bgr)
{
    // Red is in the low byte: 0xF8FFFF gives red 255, green 255 and blue 248, a pale cream, and
    // 0x0000FF is pure red.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The arrow buttons show symbol-font digits; these are their names for
// screen readers, by record button index.
constexpr const char *k_arrow_names[9] = {"First", "Previous", nullptr, nullptr, nullptr,
                                          "Next",  "Last",     nullptr, nullptr};

QFont box_font(double points)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// A focus change made by the user moving between controls, not by a window,
// menu or popup coming up.
bool moved_by_user(const QFocusEvent *e)
{
    // Other reasons count as the user's move, including Qt::OtherFocusReason, so a setFocus from
    // the forms' own code also reaches the focus hooks.
    switch (e->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

void show_main_menu()
{
    // Finds the main menu by object name or class, so this code needs no pointer to it. Without
    // such a window nothing happens.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Start") || w->inherits("Start")) {
            w->show();
            w->raise();
            w->activateWindow();
            return;
        }
}

} // namespace

// The order matters: build_fields puts its boxes into client_, and build_pick_lists looks up the
// combos that build_fields made. The records are not touched here; that is left to Form_Load.
Collection_Form_Base::Collection_Form_Base(const Kind_Definition &kind, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), definition_(kind), kind_(kind.form),
      fields_(kind.form.fields)
{
    setObjectName(QLatin1String(kind_.form_name));
    // An accepted close deletes the form, so it must be created with new and not used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QLatin1String(kind_.title));
    resize(px(19200), px(14400));
    setMouseTracking(true);

    menu_bar_ = new QMenuBar(this);
    menu_bar_->setObjectName(QStringLiteral("Menu_Bar"));
    build_menus();
    Wire_Exchange_Menu(*this);
    if (kind.picture_menu)
        new Picture_Menu(this, *kind.picture_menu);
    if (kind.report_menu)
        new Report_Menu(this, *kind.report_menu);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Client"));
    client_->setMouseTracking(true);
    client_->installEventFilter(this);
    // Called by hand to lay out the bar and client area now that both exist; the handler does not
    // use its event, so null is allowed.
    resizeEvent(nullptr);

    build_fields();
    build_pick_lists();
    build_button_row();
    comm_ = new QSerialPort(this);
    comm_->setObjectName(QStringLiteral("MSComm1"));
}

Collection_Form_Base::~Collection_Form_Base() = default;

void Collection_Form_Base::resizeEvent(QResizeEvent *)
{
    // A resize can arrive before the constructor has made both widgets.
    if (!menu_bar_ || !client_)
        return;
    // The client area starts below the menu bar and takes the remaining height, at least 0. With a
    // form 900 high and a bar of 24 it gets 876.
    const int bar = menu_bar_->sizeHint().height();
    menu_bar_->setGeometry(0, 0, width(), bar);
    client_->setGeometry(0, bar, width(), qMax(0, height() - bar));
}

void Collection_Form_Base::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // The bar's wanted height depends on its font, so a new font means a new layout even though
    // the window keeps its size.
    if (e->type() == QEvent::FontChange)
        resizeEvent(nullptr);
}

void Collection_Form_Base::Place(QWidget *w, int left, int top, int width, int height)
{
    Place_Twips(w, left, top, width, height);
}

void Collection_Form_Base::build_menus()
{
    // Fills menu_items_, which Menu_Item reads; the wiring below therefore has to come after it.
    Build_Menus(menu_bar_, Menu_Rows(kind_), &menu_items_);
    // The editor's documents of this collection.
    const std::pair<const char *, bool *> documents[] = {
        {"mnu_wishlist", &G_Edit_Wish},
        {"mnu_Notes", &G_Edit_Notes},
        {"mnu_Cat_Front", &G_Edit_Front},
    };
    // A document item of the kind's report table is the table's.
    const auto in_report_table = [this](const char *item) {
        // Names are compared without regard to case. An item found here is left alone, so that one
        // click does not start both the report table's action and the editor.
        if (definition_.report_menu)
            for (const Report_Item &row : definition_.report_menu->items)
                if (qstricmp(row.item, item) == 0)
                    return true;
        return false;
    };
    for (const auto &[item, flag] : documents)
        if (QAction *action = Menu_Item(QLatin1String(item)); action && !in_report_table(item)) {
            // Decided once, when the form is built: an editor registered later does not enable the
            // items of a form already open.
            action->setEnabled(bool(G_Handovers.editor));
            connect(action, &QAction::triggered, this, [this, flag] { Edit_Document(flag); });
        }
    if (QAction *feedback = Menu_Item(QStringLiteral("mnu_Bugs"))) {
        feedback->setEnabled(true);
        connect(feedback, &QAction::triggered, this, [] { Open_Comments(); });
    }
}

// Stores the screen first and stays shut if a field is refused. The flag passed in tells the
// editor which document is wanted.
void Collection_Form_Base::Edit_Document(bool *mode_flag)
{
    const Handovers::Opener edit = G_Handovers.editor;
    if (!edit || !Save_Record(G_Cur_Rec))
        return;
    const QString code = QString::fromLatin1(kind_.code);
    *mode_flag = true;
    G_Kind = code;
    edit(this);
    // Set again after the editor returns, so that G_Kind names this collection whatever the editor
    // left in it.
    G_Kind = code;
}

// Repeats the dressing and the banner of Form_Load on a form already open. The fields and the
// current record are not reloaded.
void Collection_Form_Base::Dress_Again()
{
    Apply_Schema(this, false, kind_.dressing);
    if (kind_.title) {
        int size = k_title_size;
        Draw_Title(this, size, QLatin1String(kind_.title), Round_Even_Int(k_title_top * G_Scale_Y));
    }
}

QAction *Collection_Form_Base::Menu_Item(const QString &name) const
{
    // The table is searched in lower case, so callers may write a name in any case. An unknown
    // name gives nullptr, which callers must test.
    return menu_items_.value(name.toLower());
}

// A negative index leaves the "Index" property unset. The place is given in twips and turned into
// pixels here.
ZelLabel *Collection_Form_Base::Add_Label(const QString &name, int index, const QString &caption,
                                          int left, int top)
{
    auto *l = new ZelLabel(client_);
    l->setObjectName(name);
    if (index >= 0)
        l->setProperty("Index", index);
    l->Set_AutoSize(true);
    l->Set_Caption(caption);
    l->move(px(left), px(top));
    // Only labels named "ZelLabel1" can be found again through ZelLabel1(index). A caller that
    // needs another label later, as Book does with "UC", must keep the pointer.
    if (name == QLatin1String("ZelLabel1"))
        labels_.insert(index, l);
    return l;
}

ImageBox *Collection_Form_Base::Add_Edit_Icon(int n, int left, int top, int width, int height)
{
    auto *icon = new ImageBox(client_);
    icon->setObjectName(QStringLiteral("Image%1").arg(n));
    icon->Set_Stretch(true);
    Place(icon, left, top, width, height);
    // Entered in icons_, so Form_Load gives it the resting face and Image(n) finds it.
    icons_.insert(n, icon);
    return icon;
}

// Each list of the kind gets its key code and its edit icon. The icon shows
// its pressed face from a press of any mouse button to the release, which
// opens the editor.
void Collection_Form_Base::build_pick_lists()
{
    for (const Pick_List_Row &row : kind_.pick_lists) {
        ImageBox *icon =
            Add_Edit_Icon(row.icon, row.icon_left, row.icon_top, row.icon_width, row.icon_height);
        // The handlers keep this pointer for the life of the form, so the kind's pick-list rows
        // must not move or go away before it.
        const Pick_List_Row *r = &row;
        connect(icon, &ImageBox::MouseDown, this, [this, r, icon] {
            // A list that stores on the press keeps a refusal for its release.
            if (r->store == Pick_Store::Press)
                press_refused_ = !Save_Record(G_Cur_Rec);
            icon->Set_Picture(Store_Start::IL(2));
        });
        connect(icon, &ImageBox::MouseUp, this, [this, r] { Open_Pick_List(*r); });
        // A row may name a combo the form does not have; the icon still works, and only the
        // combo's own settings are skipped.
        ZelCombo *list = Combo(row.combo);
        if (!list)
            continue;
        list->Set_MyTag(QString::number(row.tag));
        if (row.front_on_pick)
            connect(list, &ZelCombo::MouseDown, list, [list] { list->raise(); });
    }
}

// A list with a caption label takes its file name from the label's present text, so a changed
// caption leads to another file. Other lists use the fixed name in their field's row.
QString Collection_Form_Base::Pick_List_File(const Pick_List_Row &row) const
{
    if (row.caption_label < 0)
        return Pick_List_File(row.combo);
    const ZelLabel *label = ZelLabel1(row.caption_label);
    const QString caption = label ? label->Caption() : QString();
    // Joined without a separator, so G_Data_Dir has to end in one.
    return G_Data_Dir + My_List_File_Name(caption);
}

QString Collection_Form_Base::Pick_List_File(int combo) const
{
    // The first combo field with this number and a list file decides; if there is none, the path
    // is empty.
    for (const Field_Spec &f : fields_)
        if (f.control == Field_Control::Combo && f.index == combo && f.pick_list)
            // One list file however its name is written ("PCat.zel", "Pcat.zel").
            return Path_In(G_Data_Dir, QLatin1String(f.pick_list));
    return QString();
}

// Runs on the icon's release: store the screen, reset the icon, edit the list, then reload the
// combo and the record. The row's store setting decides whether the save happened on the press, or
// comes before or after the icon is reset.
void Collection_Form_Base::Open_Pick_List(const Pick_List_Row &row)
{
    ImageBox *icon = Image(row.icon);
    // The record is shown again when the editor closes, so the screen must be
    // stored first (on the press, or here); a field the form refuses keeps
    // the editor shut, or what is typed on the screen would be lost.
    bool stored = true;
    // Reading the refusal also clears it, so that one refused press does not block the next.
    if (row.store == Pick_Store::Press)
        stored = !std::exchange(press_refused_, false);
    else if (row.store == Pick_Store::Release_First)
        stored = Save_Record(G_Cur_Rec);
    if (icon)
        icon->Set_Picture(Store_Start::IL(1));
    if (row.store == Pick_Store::Release_Second)
        stored = Save_Record(G_Cur_Rec);
    // Left only after the icon has its resting face again, so a refusal does not leave it looking
    // pressed.
    if (!stored)
        return;
    const QString path = Pick_List_File(row);
    QString heading = QLatin1String(row.heading);
    QString word = QLatin1String(row.word);
    if (row.caption_label >= 0) {
        const ZelLabel *label = ZelLabel1(row.caption_label);
        word = label ? label->Caption() : QString();
        heading = QLatin1String("Currently Defined ") + word + QLatin1String(row.heading_ending);
    }
    if (const auto edit = G_Handovers.pick_list_editor)
        edit(this, path, heading, word);
    // The combo and the record are refreshed even when no editor is registered.
    if (ZelCombo *list = Combo(row.combo)) {
        list->Set_FileName(path);
        Pick_List_Reloaded(list);
    }
    Get_Record(G_Cur_Rec);
}

ZELZoom *Collection_Form_Base::Add_Zoom(int n, int left, int top, int width, int height)
{
    auto *z = new ZELZoom(client_);
    // Form_Load finds the view by this object name when it applies the kind's zoom limits, so the
    // names in the zoom table must match it.
    z->setObjectName(QStringLiteral("My_Zoom%1").arg(n));
    Place(z, left, top, width, height);
    z->Set_Zoom_Enabled(true);
    z->installEventFilter(this);
    zooms_.insert(n, z);
    return z;
}

// Makes one label and one input for each row of the kind's field table. Inputs are kept by number
// in text1_ or combos_, which Get_Record and Save_Record use to reach them.
void Collection_Form_Base::build_fields()
{
    auto add_text = [&](int index, bool multi_line, int left, int top, int w, int h) {
        QWidget *box = nullptr;
        QPalette p;
        p.setColor(QPalette::Base, rgb(k_box_back));
        p.setColor(QPalette::Text, Qt::black);
        if (multi_line) {
            auto *t = new PlainTextBox(client_);
            t->setFrameShape(QFrame::NoFrame);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            t->setFont(box_font(12));
            box = t;
        } else {
            auto *t = new QLineEdit(client_);
            t->setFrame(false);
            t->setAlignment(Qt::AlignCenter);
            // QLineEdit stops at 32767 characters by default. The limit becomes 1048576, so that a
            // long stored text is not cut when shown and then saved back shorter.
            t->setMaxLength(1 << 20);
            t->setFont(box_font(kind_.text_points));
            box = t;
        }
        box->setPalette(p);
        box->setObjectName(QStringLiteral("Text1"));
        // The text boxes share the name "Text1", so this number is what tells them apart in
        // eventFilter.
        box->setProperty("Index", index);
        Place(box, left, top, w, h);
        // Sends the box's focus changes to eventFilter, which the Text1_GotFocus and
        // Text1_LostFocus hooks depend on.
        box->installEventFilter(this);
        text1_.insert(index, box);
        return box;
    };

    for (const Field_Spec &f : fields_) {
        Add_Label(QStringLiteral("ZelLabel1"), f.label_index, QString::fromLatin1(f.caption),
                  f.label_left, f.label_top);
        if (f.control == Field_Control::Combo) {
            auto *c = new ZelCombo(client_);
            c->setObjectName(QStringLiteral("Combo%1").arg(f.index));
            Place(c, f.left, f.top, f.width, f.height);
            c->installEventFilter(this);
            combos_.insert(f.index, c);
        } else {
            add_text(f.index, f.control == Field_Control::Multi_Line, f.left, f.top, f.width,
                     f.height);
        }
    }

    // The record box: display only, red.
    Add_Label(QStringLiteral("ZelLabel1"), kind_.record_label, QStringLiteral("Record"), 14480,
              250);
    // The cast holds because add_text makes a QLineEdit when multi_line is false. The box goes
    // into text1_ like the others, so its number must differ from those of the fields.
    auto *box = static_cast<QLineEdit *>(add_text(kind_.record_box, false, 15840, 300, 3000, 300));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFont(box_font(9.6));
    QPalette p = box->palette();
    p.setColor(QPalette::Text, rgb(0x0000FF));
    box->setPalette(p);
}

// Makes either the kind's own row of record buttons or the standard row of eleven. Both go through
// record_button, which enters the button in dmbx1_ and leads its click to DMBX1_MouseUp.
void Collection_Form_Base::build_button_row()
{
    auto make = [this](int left, int index) {
        auto *b = new ZelButton(client_);
        b->Set_ShadowColor(0xFFFFFF);
        b->Set_TextShadow(3);
        b->Set_FontName(QStringLiteral("Verdana"));
        b->Set_FontSize(11.4f);
        b->Set_FontBold(true);
        const int width = index == 1 ? kind_.previous_width : kind_.button_width;
        Place(b, left, kind_.button_top, width, kind_.button_height);
        return b;
    };
    auto record_button = [this](ZelButton *b, int index, const char *caption) {
        b->setObjectName(QStringLiteral("DMBX1"));
        b->setProperty("Index", index);
        b->Set_Text(QString::fromLatin1(caption));
        // The name table has nine entries, and a kind's own row may use higher numbers, hence the
        // test before reading it.
        if (const char *name = index < 9 ? k_arrow_names[index] : nullptr) {
            b->Set_FontName(QStringLiteral("Marlett"));
            b->Set_ForeColor(0x0000FF);
            b->setAccessibleName(QLatin1String(name));
        }
        dmbx1_[size_t(index)] = b;
        connect(b, &ZelButton::MouseUp, this, [this, index] { DMBX1_MouseUp(index); });
    };

    if (!kind_.own_button_row.empty()) {
        for (const Row_Button &r : kind_.own_button_row)
            record_button(make(r.left, r.index), r.index, r.caption);
        // A kind's own row need not use every number, so empty places are passed over.
        for (int i = 0; i < k_row_buttons; ++i)
            if (dmbx1_[size_t(i)])
                Set_Record_Button_Disabled(i, false);
        // Leaves before the lines on mbx1_10_ and mbx2_, because this path creates neither button.
        return;
    }
    for (int slot = 0; slot < 11; ++slot) {
        // In k_row_order a number from 0 up is a record button, -1 is Details, and another
        // negative value is Accounts.
        const int index = k_row_order[slot];
        ZelButton *b = make(kind_.button_left[slot], index);
        if (index >= 0) {
            const char *face = k_record_captions[index];
            if (index == Btn_Save_All && definition_.buttons.save_face)
                face = definition_.buttons.save_face;
            record_button(b, index, face);
        } else if (index == -1) {
            b->setObjectName(QStringLiteral("MBX1"));
            b->setProperty("Index", 10);
            b->Set_Text(QStringLiteral("Det&ails"));
            mbx1_10_ = b;
            connect(b, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(10); });
        } else {
            b->setObjectName(QStringLiteral("MBX2"));
            b->Set_Text(QStringLiteral("Accoun&ts"));
            mbx2_ = b;
            connect(b, &ZelButton::MouseUp, this, [this] { MBX2_MouseUp(); });
        }
    }
    for (int i = 0; i < 9; ++i)
        Set_Record_Button_Disabled(i, false);
    // Enabled once the modules of their forms have registered them.
    mbx1_10_->Set_Disabled(!G_Handovers.details.value(details_form()));
    mbx1_10_->setVisible(kind_.details_button);
    mbx2_->Set_Disabled(!G_Handovers.accounts);
}

// Gives nullptr for a number out of range and for a button that the kind's own row leaves out.
ZelButton *Collection_Form_Base::DMBX1(int index) const
{
    return index >= 0 && index < k_row_buttons ? dmbx1_[size_t(index)] : nullptr;
}

ZelButton *Collection_Form_Base::MBX1(int index) const
{
    return index == 10 ? mbx1_10_ : nullptr;
}

bool Collection_Form_Base::Record_Button_Built(int index)
{
    return index >= 0 && index < 9 && k_built_buttons[index];
}

bool Collection_Form_Base::Record_Button_Asked_Disabled(int index) const
{
    return index >= 0 && index < k_row_buttons && asked_disabled_[size_t(index)];
}

// Keeps what was asked apart from what the button shows. With false asked and
// Record_Button_Available saying no, the button is still disabled, while
// Record_Button_Asked_Disabled answers false.
void Collection_Form_Base::Set_Record_Button_Disabled(int index, bool disabled)
{
    if (index < 0 || index >= k_row_buttons || !dmbx1_[size_t(index)])
        return;
    asked_disabled_[size_t(index)] = disabled;
    dmbx1_[size_t(index)]->Set_Disabled(disabled || !Record_Button_Available(index));
}

QWidget *Collection_Form_Base::Text1(int index) const
{
    return text1_.value(index);
}

// An unknown index gives an empty text, since both casts of a null pointer fail.
QString Collection_Form_Base::Text1_Text(int index) const
{
    QWidget *w = text1_.value(index);
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    // A several-line box keeps its lines apart as the record files do.
    if (auto *text = qobject_cast<QPlainTextEdit *>(w))
        return text->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return {};
}

// The reverse of Text1_Text: "a\r\nb" from a record becomes "a\nb" in a several-line box and turns
// back when read. An unknown index is ignored.
void Collection_Form_Base::Set_Text1_Text(int index, const QString &value)
{
    QWidget *w = text1_.value(index);
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        line->setText(value);
        // Setting the text leaves the cursor at its end; moving it to 0 shows the beginning of a
        // text longer than its box.
        line->setCursorPosition(0);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(w)) {
        text->setPlainText(QString(value).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
}

ZelCombo *Collection_Form_Base::Combo(int n) const
{
    return combos_.value(n);
}

ZelLabel *Collection_Form_Base::ZelLabel1(int index) const
{
    return labels_.value(index);
}

ZELZoom *Collection_Form_Base::My_Zoom(int n) const
{
    return zooms_.value(n);
}

ImageBox *Collection_Form_Base::Image(int n) const
{
    return icons_.value(n);
}

QWidget *Collection_Form_Base::Control(const QString &name) const
{
    // "Text1(7)" has to be taken apart, because the boxes share one object name and findChild
    // could not tell which is meant. Other names are looked up directly.
    static const QRegularExpression array(QStringLiteral(R"(^Text1\((\d+)\)$)"));
    if (const auto m = array.match(name); m.hasMatch())
        return Text1(m.captured(1).toInt());
    return findChild<QWidget *>(name);
}

QString Collection_Form_Base::Zoom_Picture(int zoom)
{
    ZELZoom *view = My_Zoom(zoom);
    return view ? view->Picture() : QString();
}

void Collection_Form_Base::Set_Zoom_Picture(int zoom, const QString &path)
{
    if (ZELZoom *view = My_Zoom(zoom))
        view->Set_Picture(path);
}

// G_Pic_Dir has to end in a separator: "Pics/" with the code "B" and the name "x.jpg" gives
// "Pics/B/x.jpg".
QString Collection_Form_Base::Picture_Path(const QString &name) const
{
    return G_Pic_Dir + QLatin1String(kind_.code) + QLatin1Char('/') + name;
}

QString Collection_Form_Base::Record_File() const
{
    // The result of Find_Kind is used at once, so the form's code must be one that it knows.
    return Path_In(G_Data_Dir, QLatin1String(Find_Kind(QLatin1String(kind_.code))->file));
}

// Call once after construction. Scaling and dressing come first, then the record file is read,
// checked for damage, sorted and shown; a file too large for memory ends the load early and leaves
// short_of_memory_ set for the opener.
void Collection_Form_Base::Form_Load()
{
    G_Return_Kind = QLatin1String(kind_.code);
    // G_Return_Kind is set for each kind, G_Kind only for those whose table asks for it.
    if (kind_.sets_kind)
        G_Kind = QLatin1String(kind_.code);
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Apply_Schema(this, false, kind_.dressing);
    set_schema();
    for (const Zoom_Spec &z : kind_.zooms)
        if (ZELZoom *view = findChild<ZELZoom *>(QLatin1String(z.name))) {
            // Limits and centres are scaled by the window's factors, each along the axis its row
            // names; with a factor of 1.5 a centre of 3000 becomes 4500.
            view->Set_MaxHeight(scaled(z.max_height, z.max_height_axis));
            view->Set_MaxWidth(scaled(z.max_width, z.max_width_axis));
            view->Set_CenterX(scaled(z.center_x, Axis::X));
            view->Set_CenterY(scaled(z.center_y, Axis::Y));
            view->Set_INC(scaled(G_Pic_Original ? 1000 : 30, Axis::X));
        }
    // Nothing is repainted until the record is on show.
    setUpdatesEnabled(false);
    if (kind_.reads_schema)
        G_Schema = settings::intValue(QStringLiteral("init"), QStringLiteral("schema"), 1);
    // A kind without a fixed title draws its own banner in set_schema.
    if (kind_.title) {
        int title_size = k_title_size;
        Draw_Title(this, title_size, QLatin1String(kind_.title),
                   Round_Even_Int(k_title_top * G_Scale_Y));
    }
    for (ImageBox *icon : std::as_const(icons_))
        icon->Set_Picture(Store_Start::IL(1));
    // Ports count from 1 and the device names from 0, so port 1 is ttyS0. The port is named here
    // but not opened; 0 means none is set.
    if (G_Com_Port > 0)
        comm_->setPortName(QStringLiteral("ttyS%1").arg(G_Com_Port - 1));
    for (const Field_Spec &f : fields_)
        if (f.control == Field_Control::Combo && f.pick_list)
            Combo(f.index)->Set_FileName(Pick_List_File(f.index));
    // Runs before the file is read, so an override cannot count on this kind's records being in
    // G_Records yet.
    Load_Kind();

    const QString file = Record_File();
    Load_Report report;
    G_Rec_Last = Load_Records(file, &report);
    // Copied and told before New_File or a save could write over it; the form
    // goes on with the records that could be read.
    Keep_Damaged_File(this, file, report);
    // A file too large for the memory left is not shown as an empty
    // collection: the form does not open (Show_Collection_Form).
    if (report.short_of_memory) {
        short_of_memory_ = true;
        return;
    }
    // Sorted before record 0 is chosen, so the form opens on the first record in sort order.
    // Sorting later would put another record under G_Cur_Rec.
    Sort_Records(G_Rec_Last, kind_.sort_key1, kind_.sort_key2);
    // G_Rec_Last is the last index, not a count, so a negative value means there are no records.
    if (G_Rec_Last < 0) {
        New_File(*this);
    } else {
        G_Cur_Rec = 0;
        Get_Record(G_Cur_Rec);
    }
    if (kind_.sets_sel_last)
        G_Sel_Last = G_Rec_Last;
    hang_up();
    setUpdatesEnabled(true);
    Reset_Borders(this);
    install_key_preview();
}

void Collection_Form_Base::set_schema()
{
    // The frames of the picture views follow the chosen frame design.
    Set_PicFrames(this);
}

// Shows record index without storing what is on the screen, so callers save first. An index out of
// range changes nothing.
void Collection_Form_Base::Get_Record(int index)
{
    if (index < 0 || index >= G_Records.size())
        return;
    const Item_Rec &rec = G_Records[index];
    for (const Field_Spec &f : fields_) {
        // A negative slot marks an input with no plain field in the record; the kind fills it in
        // Show_Kind_Fields.
        if (f.slot < 0)
            continue;
        const QString &value = rec.Fields[size_t(f.slot)];
        if (f.control == Field_Control::Combo)
            Combo(f.index)->Set_Text(value);
        else
            Set_Text1_Text(f.index, value);
    }
    Show_Kind_Fields(rec);
    // Frame and picture appear in one repaint.
    const bool was_enabled = updatesEnabled();
    // The earlier state is put back afterwards instead of plain true, because Form_Load calls this
    // while repainting is off and needs it to stay off.
    setUpdatesEnabled(false);
    Show_Pictures(rec);
    setUpdatesEnabled(was_enabled);
    show_record_box(rec, index);
    // The records a move reaches next: previous and next wrap round.
    const int count = int(G_Records.size());
    // With 5 records at index 0 these are 1 and (0 + 5 - 1) % 5 = 4. With 2 records both
    // neighbours are the same one, so it is fetched once.
    if (count > 1) {
        Prefetch_Pictures(G_Records[(index + 1) % count]);
        if (count > 2)
            Prefetch_Pictures(G_Records[(index + count - 1) % count]);
    }

    // Previous and next wrap round, so only first and last are ever disabled.
    if (index == 0) {
        Set_Record_Button_Disabled(Btn_First, true);
    } else {
        Set_Record_Button_Disabled(Btn_First, false);
        Set_Record_Button_Disabled(Btn_Previous, false);
    }
    if (index == G_Rec_Last) {
        Set_Record_Button_Disabled(Btn_Last, true);
    } else {
        Set_Record_Button_Disabled(Btn_Next, false);
        Set_Record_Button_Disabled(Btn_Last, false);
    }
    update();
}

void Collection_Form_Base::show_record_box(const Item_Rec &rec, int index)
{
    QString text;
    if (rec.Is_Live()) {
        // Index 4 with G_Rec_Last 11 reads "5 of 12".
        text = QStringLiteral("%1 of %2").arg(index + 1).arg(G_Rec_Last + 1);
        // The button's face follows the record's state. It is reached without a test, so every
        // button row must include the Delete button.
        dmbx1_[Btn_Delete]->Set_Text(QStringLiteral("&Delete"));
    } else {
        text = QStringLiteral("Deleted");
        dmbx1_[Btn_Delete]->Set_Text(QStringLiteral("Un &Delete"));
    }
    if (rec.Show_Mark() == -1)
        text += QStringLiteral("  (Show)");
    Set_Text1_Text(kind_.record_box, text);
}

// Copies the screen into G_Records and returns false only when Check_Screen refuses it. An index
// with no record, or a call made during another save, returns true, because callers take false as
// a reason to stop.
bool Collection_Form_Base::Save_Record(int index)
{
    if (index < 0 || index >= G_Records.size() || saving_)
        return true;
    // Check_Screen may show a message and let other events run, and those can ask for a save
    // again; the flag ends such a nested call at once.
    saving_ = true;
    const bool accepted = Check_Screen();
    if (accepted) {
        Item_Rec &rec = G_Records[index];
        for (const Field_Spec &f : fields_) {
            if (f.slot < 0)
                continue;
            rec.Fields[size_t(f.slot)] =
                f.control == Field_Control::Combo ? Combo(f.index)->Text() : Text1_Text(f.index);
        }
        // Comes after the plain fields, so a kind can adjust what the loop has just stored, and
        // only once the screen was accepted.
        Store_Kind_Fields(rec);
    }
    saving_ = false;
    return accepted;
}

// Blanks the screen alone; no record changes until the next save. Inputs without a slot are
// cleared too.
void Collection_Form_Base::Clear_Record()
{
    for (const Field_Spec &f : fields_) {
        const QString blank = QString::fromLatin1(f.blank_entry ? f.blank_entry : "");
        if (f.control == Field_Control::Combo)
            Combo(f.index)->Set_Text(blank);
        else
            Set_Text1_Text(f.index, blank);
    }
    Set_Text1_Text(kind_.record_box, QStringLiteral("New Record"));
    // Last, so that a kind's starting values replace the blanks, as Book does with the title
    // "None".
    Clear_Kind_Fields();
}

// Adds work on activation, deactivation and mouse moves, then passes the event on to QWidget in
// each case.
bool Collection_Form_Base::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::WindowActivate:
        Normal_Pointer();
        // Other windows set the shared codes as they open (the main menu,
        // the calendar, a slide show); back on this form, the routines its
        // menus call find its own kind again. A dialog of its own work has
        // set what it needs and is left alone.
        if (!quitting_ && !QApplication::activeModalWidget()) {
            G_Kind = QLatin1String(kind_.code);
            G_Return_Kind = G_Kind;
        }
        update();
        break;
    case QEvent::WindowDeactivate:
        // The user went to another window: keep what is on screen. A dialog
        // of the form's own work coming up is no reason to store.
        if (!quitting_ && !QApplication::activeModalWidget() && !QApplication::activePopupWidget())
            Save_Record(G_Cur_Rec);
        break;
    case QEvent::MouseMove:
        Reset_Borders(this);
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

// Returns false throughout, so the watched widgets still receive their events. It only adds the
// stacking changes and the text box hooks.
bool Collection_Form_Base::eventFilter(QObject *watched, QEvent *e)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return false;
    if (w == client_) {
        if (e->type() == QEvent::MouseMove)
            Reset_Borders(this);
        return false;
    }
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        const auto *fe = static_cast<QFocusEvent *>(e);
        // A message coming up takes the focus with a window reason and is ignored here, so a field
        // being complained about is not judged a second time.
        if (moved_by_user(fe)) {
            apply_focus_rows(w, e->type() == QEvent::FocusIn);
            if (Control_Name(w) == QLatin1String("Text1")) {
                if (e->type() == QEvent::FocusOut)
                    Text1_LostFocus(Control_Index(w));
                else
                    Text1_GotFocus(Control_Index(w));
            }
        }
    }
    return false;
}

// Raises or lowers overlapping controls as the focus moves. The row's control is matched by bare
// name, while front and back go through Control and may name one box, as in "Text1(7)".
void Collection_Form_Base::apply_focus_rows(QWidget *w, bool focus_in)
{
    const QString name = Control_Name(w);
    for (const Focus_Row &row : kind_.focus_rows) {
        if (row.on_focus_in != focus_in || name != QLatin1String(row.control))
            continue;
        // The front control rises first, then those behind are lowered; a name that finds no
        // control is skipped.
        if (row.front)
            if (QWidget *front = Control(QLatin1String(row.front)))
                front->raise();
        for (const char *back : row.back)
            if (back)
                if (QWidget *b = Control(QLatin1String(back)))
                    b->lower();
    }
}

// Everything that can keep the form open comes before quitting_ is set, so after a refusal the
// form goes on working as before. If quitting_ is already set, storing is skipped and only the
// clean-up remains.
void Collection_Form_Base::closeEvent(QCloseEvent *e)
{
    if (!quitting_) {
        // A slide show over the records goes first, through its own Quit.
        if (!Close_Owned_Windows(this)) {
            e->ignore();
            return;
        }
        // Leaving the form always stores the screen and writes the file, as
        // "&Quit" does; a refused field keeps it open for the correction, and
        // a failed write asks whether to close without saving.
        if (!Save_Record(G_Cur_Rec)) {
            e->ignore();
            return;
        }
        const QString path = Record_File();
        if (!Write_Allowed(path)) {
            // The file was reported at load as left alone (unreadable, or
            // damaged without a copy); the form must not hold the user forever.
            Show_Msg(this,
                     QStringLiteral("The file\r\n%1\r\nis left as it is, so the records on screen "
                                    "cannot be saved.\r\nClose without saving them ?")
                         .arg(QDir::toNativeSeparators(path)),
                     2, 3);
            // Only the answer "1" closes; any other reply keeps the form and its records on the
            // screen.
            if (G_Answer != QLatin1String("1")) {
                e->ignore();
                return;
            }
        } else if (QString why; !Save_Records(path, G_Rec_Last, &why)) {
            // The file stays as it was either way; No keeps every record on
            // screen.
            if (!Ask_Close_Without_Saving(
                    this, QStringLiteral("The records could not be saved:\r\n") + why)) {
                e->ignore();
                return;
            }
        }
        // Set before the main menu is shown. That moves activation to another window, and without
        // the flag event() would save again or put this form's code back over "MAIN".
        quitting_ = true;
        G_Kind = QStringLiteral("MAIN");
        show_main_menu();
    }
    hang_up();
    Normal_Pointer();
    e->accept();
}

// Does nothing unless the port is open. ATH is the modem command to hang up; up to 1000 ms are
// allowed for it to go out before the port closes.
void Collection_Form_Base::hang_up()
{
    if (!comm_->isOpen())
        return;
    comm_->write("ATH\r");
    comm_->waitForBytesWritten(1000);
    comm_->close();
}
