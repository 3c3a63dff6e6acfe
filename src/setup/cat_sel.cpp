/*
 * Runs a modal chooser that is set up wholly in its constructor: it looks up G_Kind in a fixed
 * table, asks a Yes or No question where the row has one, sets G_Group_Field and fills the list
 * from the matching file. Select or Enter then puts the chosen text in G_Answer and closes the
 * dialog. G_Answer thus carries the reply to the question first and the chosen entry later. Until
 * selected_ is set, Escape and close requests are swallowed.
 */
#include "setup/cat_sel.h"

#include "controls/zel_button.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/title_banner.h"
#include "store/state/shell_state.h"
#include "dressing/res.h"
#include "platform/twips.h"
#include "store/pick_list_file.h"
#include "store/text_collation.h"
#include "platform/values.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <array>

namespace {

constexpr const char *k_country_or_type = "Please select Yes for Country, No for Type";

// Kind "C" gives CCount and field 7 on Yes, CTyp and field 9 on No. Rows with an empty question
// leave their No columns empty, as those are then not read.
constexpr std::array<Group_Choice, 12> k_choices = {{
    {"A", "", "Acat", 7, "", 0},
    {"B", "Please select Yes for Auhors, No for Genre", "BAuthor", 3, "BGenre", 14},
    {"C", k_country_or_type, "CCount", 7, "CTyp", 9},
    {"E", "", "CerCat", 3, "", 0},
    {"K", "", "KMan", 9, "", 0},
    {"M", "", "MCat", 7, "", 0},
    {"MY", "", "My_Col", 11, "", 0},
    {"N", k_country_or_type, "NCount", 7, "NTyp", 9},
    {"P", "", "PCat", 10, "", 0},
    {"R", "", "RCol", 11, "", 0},
    {"S", k_country_or_type, "SCount", 7, "STyp", 9},
    {"V", "", "VCat", 10, "", 0},
}};

// The designed form and controls, in twips.
constexpr double k_form_w = 5400;
constexpr double k_form_h = 7200;
constexpr QRectF k_list(600, 1260, 4200, 4800);
constexpr QRectF k_select(1800, 6360, 1800, 540);
constexpr int k_title_size = 28;
constexpr double k_title_top = 200;
constexpr int k_help_topic = 15;
constexpr int k_keys_page = 9;

} // namespace

const Group_Choice *Find_Group_Choice(const QString &kind)
{
    // Codes are compared whole and with letter case, so "M" and "MY" stay apart whatever the row
    // order.
    for (const Group_Choice &c : k_choices)
        if (kind == QLatin1String(c.kind))
            return &c;
    return nullptr;
}

Cat_Sel::Cat_Sel(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Cat_Sel"));
    setModal(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    Place_Twips(List1, k_list);

    ZelButton1 = new ZelButton(this);
    ZelButton1->setObjectName(QStringLiteral("ZelButton1"));
    ZelButton1->Set_Text(QStringLiteral("Select"));
    ZelButton1->Set_FontName(QStringLiteral("Verdana"));
    ZelButton1->Set_FontSize(10);
    ZelButton1->Set_FontBold(true);
    Place_Twips(ZelButton1, k_select);
    connect(ZelButton1, &ZelButton::MouseUp, this, [this] { ZelButton1_MouseUp(); });

    qApp->installEventFilter(this);

    // Load.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Dress_Dialog(this, 35);
    Default_Pointer();
    int title_size = k_title_size;
    Draw_Title(this, title_size, QStringLiteral("Please Select"),
               Round_Even_Int(k_title_top * G_Scale_Y));
    Reset_Borders(this);

    const Group_Choice *choice = Find_Group_Choice(G_Kind);
    // A kind outside the table ends the set-up here: the list stays empty, List_File answers ""
    // and G_Group_Field keeps its earlier value.
    if (!choice)
        return;
    bool first = true;
    if (*choice->question) {
        Show_MsgL(this, QString::fromLatin1(choice->question), 2, 3);
        // Only "3", the reply for No, takes the second grouping; any other reply counts as Yes.
        first = G_Answer != QLatin1String("3");
    }
    G_Group_Field = first ? choice->field : choice->no_field;
    list_file_ = Pick_List_Path(QString::fromLatin1(first ? choice->list : choice->no_list));

    QStringList entries;
    Read_Pick_List(list_file_, &entries);
    for (const QString &entry : entries)
        add_sorted(entry);
    update();
}

// The list keeps itself in alphabetical order, letter case aside; an entry
// goes after those that compare equal, so entries that differ only in case
// stand together in file order.
void Cat_Sel::add_sorted(const QString &entry)
{
    static const Text_Collation collation;
    int lo = 0, hi = List1->count();
    while (lo < hi) {
        // Binary search for the first entry that compares greater. Adding "pear" to "apple",
        // "Pear": mid is 1, "Pear" compares equal, lo becomes 2, and the entry goes in at the end.
        const int mid = (lo + hi) / 2;
        if (collation.compare(List1->item(mid)->text(), entry) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    List1->insertItem(lo, entry);
}

void Cat_Sel::ZelButton1_MouseUp()
{
    const QList<QListWidgetItem *> chosen = List1->selectedItems();
    G_Answer = chosen.isEmpty() ? QString() : chosen.first()->text();
    // Set before accept, so that closeEvent lets the dialog go and the key filter stops acting on
    // further keys.
    selected_ = true;
    accept();
}

// The filter sits on the whole application, so keys for other windows, such as the question box
// shown during set-up, are passed on.
bool Cat_Sel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget *>(watched)->window() != this || selected_)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad's Enter carries the keypad flag, which is masked off so that it works like
    // Return. With Shift, Ctrl or Alt held, the key goes on to the focused control.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ZelButton1_MouseUp();
        return true;
    case Qt::Key_F1:
        Help_Keys::Show_Help(this, k_help_topic);
        return true;
    case Qt::Key_F4:
        Help_Keys::Show_Keys(this, k_keys_page);
        return true;
    case Qt::Key_Escape:
        return true; // there is no Cancel: only "Select" ends the chooser
    default:
        return false;
    }
}

void Cat_Sel::closeEvent(QCloseEvent *event)
{
    if (!selected_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
