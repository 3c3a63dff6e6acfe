#include "collections/my_collection.h"

#include "collections/kinds/kind_definition.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/title_banner.h"
#include "platform/form_controls.h"
#include "platform/settings.h"
#include "platform/values.h"
#include "store/report_options.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"

#include <QAction>
#include <QMenuBar>

namespace {

// User field n (1 to 9): its label, and its drop-down list (fields 1 to 4)
// or text box (5 to 9).
struct User_Field {
    int label;
    int combo; // 0 for a text box
    int box;   // Text1 index, -1 for a list
};
constexpr User_Field k_user[9] = {{11, 2, -1}, {10, 3, -1}, {9, 4, -1}, {8, 6, -1}, {7, 0, 4},
                                  {6, 0, 6},   {4, 0, 2},   {3, 0, 8},  {2, 0, 3}};

constexpr int k_title_size = 72;
// Higher than the other collection forms' 700 when the captions are set ...
constexpr int k_title_top = 600;
// ... and at their 700 when the form is dressed again after the text search.
constexpr int k_search_title_top = 700;

} // namespace

MyCollection::MyCollection(const Kind_Definition &kind, QWidget *parent) : Art(kind, parent)
{
    // A menu-bar item of its own that acts on a click.
    QAction *design = Menu_Bar()->addAction(QStringLiteral("Design Form"));
    design->setObjectName(QStringLiteral("mnu_FormDesign"));
    design->setEnabled(bool(G_Handovers.my_designer));
    connect(design, &QAction::triggered, this, [this] { mnu_FormDesign_Click(); });
}

int MyCollection::User_Label(int n)
{
    return n >= 1 && n <= 9 ? k_user[n - 1].label : -1;
}

QString MyCollection::User_Caption(int n) const
{
    const ZelLabel *label = ZelLabel1(User_Label(n));
    return label ? label->Caption() : QString();
}

void MyCollection::set_schema()
{
    Art::set_schema();
    for (int n = 1; n <= 9; ++n) {
        const User_Field &f = k_user[n - 1];
        ZelLabel *label = ZelLabel1(f.label);
        if (!label)
            continue;
        label->Set_Caption(settings::value(QStringLiteral("MyForm"), QString::number(n),
                                           QStringLiteral("Label %1").arg(n)));
        // The label stays, blank caption and all; the field goes.
        const bool shown = !label->Caption().trimmed().isEmpty();
        QWidget *control = f.combo ? static_cast<QWidget *>(Combo(f.combo)) : Text1(f.box);
        if (control) {
            control->setEnabled(shown);
            control->setVisible(shown);
        }
        if (f.combo)
            for (const Pick_List_Row &row : Kind().pick_lists)
                if (row.combo == f.combo)
                    if (ImageBox *icon = Image(row.icon))
                        icon->setVisible(shown);
    }
    const QString title = settings::value(QStringLiteral("MyForm"), QStringLiteral("Title"),
                                          QStringLiteral("My Collection"));
    setWindowTitle(title);
    Apply_Schema(this, false, Kind().dressing);
    int size = k_title_size;
    Draw_Title(this, size, title, Round_Even_Int(k_title_top * G_Scale_Y));
}

void MyCollection::Dress_Again()
{
    Apply_Schema(this, false, Kind().dressing);
    int size = k_title_size;
    Draw_Title(this, size, My_Collection_Title(), Round_Even_Int(k_search_title_top * G_Scale_Y));
}

void MyCollection::Load_Kind()
{
    Art::Load_Kind();
    for (const Pick_List_Row &row : Kind().pick_lists)
        if (row.caption_label >= 0)
            if (ZelCombo *list = Combo(row.combo))
                list->Set_FileName(Pick_List_File(row));
}

void MyCollection::mnu_FormDesign_Click()
{
    if (const Handovers::Opener design = G_Handovers.my_designer)
        design(this);
    set_schema();
}
