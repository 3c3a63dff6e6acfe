#include "collections/photo.h"

#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "platform/busy_pointer.h"
#include "platform/ole_color.h"
#include "shell/print_system.h"
#include "platform/rich_text_box.h"
#include "platform/values.h"
#include "store/kind_slots.h"
#include "store/kinds.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace {

constexpr int k_reference = 0; // Text1(0)
constexpr int k_subject = 1;   // Text1(1)
constexpr int k_list_rows = 10;
constexpr int k_ctrl_a = 65;
constexpr int k_f12 = 123;

// The colour schemes whose dimensions caption is red on white; the others
// show it white on black.
constexpr int k_red_caption_schemes[] = {1, 4, 5, 6, 7, 10, 14, 15, 18, 19, 20, 21, 22};

qint16 twips_x(int twips)
{
    return qint16(Round_Even_Int(twips * G_Scale_X));
}

qint16 twips_y(int twips)
{
    return qint16(Round_Even_Int(twips * G_Scale_Y));
}

} // namespace

Photo::Photo(const Kind_Definition &kind, QWidget *parent) : Collection_Form_Base(kind, parent)
{
    Add_Label(QStringLiteral("ZelLabel1"), 4, QStringLiteral("Story"), 516, 11604);
    story_ = new RichTextBox(Client());
    story_->setObjectName(QStringLiteral("RText1"));
    Tell_Picture_Refusals(story_);
    Place(story_, 1536, 11604, 16008, 1500);
    connect(story_, &QTextEdit::textChanged, this, [this] {
        if (!showing_story_)
            story_edited_ = true;
    });

    ZELZoom *view = Add_Zoom(1, 11900, 5700, 2600, 2600);
    view->Set_FrameWidth(400);
    view->Set_TargetFrameWidth(300);

    ucd_ = new ZelLabel(Client());
    ucd_->setObjectName(QStringLiteral("UCD"));
    ucd_->Set_AutoSize(false);
    ucd_->Set_Alignment(2);
    Place(ucd_, 495, 10800, 5820, 360);
}

void Photo::Load_Kind()
{
    ucd_->Set_FontSize(float(12 * G_Scale_Y));
    const bool red = std::find(std::begin(k_red_caption_schemes), std::end(k_red_caption_schemes),
                               G_Schema) != std::end(k_red_caption_schemes);
    ucd_->Set_ForeColor(red ? 0x0000FF : 0xFFFFFF);
    ucd_->Set_ShadowColor(red ? 0xFFFFFF : 0x000000);
    // The story wraps as it will on the printed page.
    story_->setRightMargin(Printer_Width(story_));
}

void Photo::Show_Kind_Fields(const Item_Rec &rec)
{
    story_->setBackColor(translateOleColor(quint32(rec.Memo_Color())));
    showing_story_ = true;
    story_->setTextRTF(rec.Fields[Photo_Field::Story]);
    // An empty story keeps no character format in its rich text: the new
    // record's story still types in the format the cleared box was given.
    if (!new_story_.isEmpty() && rec.Fields[Photo_Field::Story] == new_story_)
        apply_typing_format();
    showing_story_ = false;
    story_edited_ = false;
}

void Photo::Show_Pictures(const Item_Rec &rec)
{
    ZELZoom *view = My_Zoom(1);
    const QString &name = rec.Main_Pic();
    if (!name.trimmed().isEmpty()) {
        view->Set_Start_SizeX(twips_x(8000));
        view->Set_Start_SizeY(twips_y(8000));
        view->Set_Picture(Picture_Path(name));
    } else {
        view->Set_Picture(QString());
        view->Set_Start_SizeX(twips_x(4000));
        view->Set_Start_SizeY(twips_y(4000));
    }
    // 15 twips a pixel, whatever the screen.
    ucd_->Set_Caption(QStringLiteral("Picture Dimensions : %1 x %2 Pixel")
                          .arg(qint64(view->Orig_Width() / 15))
                          .arg(qint64(view->Orig_Height() / 15)));
}

void Photo::Store_Kind_Fields(Item_Rec &rec)
{
    if (story_edited_)
        rec.Fields[Photo_Field::Story] = story_->TextRTF();
    rec.Memo_Color() = qint32(oleColorFromColor(story_->BackColor()));
}

void Photo::apply_typing_format()
{
    QTextCharFormat typing;
    typing.setFontFamilies({G_Label_Font});
    typing.setFontPointSize(G_Label_Size);
    typing.setFontWeight(QFont::Bold);
    QTextCursor cursor = story_->textCursor();
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(typing);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
    cursor.clearSelection();
    story_->setTextCursor(cursor);
    story_->setCurrentCharFormat(typing);
}

void Photo::Clear_Kind_Fields()
{
    story_->setBackColor(translateOleColor(quint32(k_pale_memo_color)));
    showing_story_ = true;
    story_->clear();
    showing_story_ = false;
    Text1(k_subject)->setFocus(Qt::OtherFocusReason);
    apply_typing_format();
    new_story_ = story_->TextRTF();
    // The new record's story is the cleared box with its typing format.
    story_edited_ = true;
    ZELZoom *view = My_Zoom(1);
    view->Set_Picture(QString());
    view->Set_Start_SizeX(twips_x(4000));
    view->Set_Start_SizeY(twips_y(4000));
    Text1(k_reference)->setFocus(Qt::OtherFocusReason);
}

void Photo::Text1_GotFocus(int index)
{
    if (auto *box = qobject_cast<QLineEdit *>(Text1(index)))
        box->selectAll();
}

void Photo::Pick_List_Reloaded(ZelCombo *list)
{
    list->Set_Align(2);
    list->Set_ShowItems(k_list_rows);
}

void Photo::story_to_editor()
{
    const Handovers::Opener edit = G_Handovers.record_editor;
    if (!edit || G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size())
        return;
    Save_Record(G_Cur_Rec);
    // Return code 2: the story goes into the record, which is shown again.
    G_Handovers.edit_returns[2] = [this](const QString &rtf, quint32 back) {
        if (G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size())
            return;
        G_Records[G_Cur_Rec].Fields[Photo_Field::Story] = rtf;
        Get_Record(G_Cur_Rec);
        Normal_Pointer();
        story_->setFocus();
        story_->setBackColor(translateOleColor(back));
    };
    G_Edit_Source = 2;
    G_Edit_Title = QStringLiteral("The Photo Vantrel's Story");
    // The stored story: an untouched one keeps what the box could not show.
    G_Edit_Text = G_Records[G_Cur_Rec].Fields[Photo_Field::Story];
    Busy_Pointer();
    // The editor writes the story into the record and shows it again itself.
    edit(this);
    G_Handovers.edit_returns[2] = nullptr;
    Normal_Pointer();
}

bool Photo::Key_Down(int key_code, int shift)
{
    // No details form: Ctrl+A goes on to the box with the focus.
    if (shift == 2 && key_code == k_ctrl_a)
        return false;
    if (shift == 0 && key_code == k_f12) {
        story_to_editor();
        return true;
    }
    return Collection_Form_Base::Key_Down(key_code, shift);
}

void Photo::closeEvent(QCloseEvent *e)
{
    Collection_Form_Base::closeEvent(e);
    // The album's records are not kept once the form is gone.
    if (e->isAccepted())
        G_Records.clear();
}
