/*
 * Puts message and input boxes before the user and returns their results through globals, or
 * answers from a queue when a script is active. Each function checks the script first; otherwise
 * it creates a dialog, loads it and runs or shows it. The dialogs delete themselves on closing, so
 * results are read from the globals and not from the box.
 */
#include "dressing/messages.h"

#include "store/state/dressing_state.h"
#include "store/state/shell_state.h"

#include "dressing/dialog.h"
#include "dressing/m_input.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"

namespace Msg_Script {

void Queue(const QStringList &answers)
{
    // The script stays active when the last answer has been taken, until Reset. After that a modal
    // message gets "0", and an input box gets an empty text that counts as confirmed.
    G_Msg_Queue += answers;
    G_Msg_Scripted = true;
}

bool Active()
{
    return G_Msg_Scripted;
}

QList<Asked> Asked_List()
{
    return G_Msg_Asked;
}

void Reset()
{
    G_Msg_Queue.clear();
    G_Msg_Asked.clear();
    G_Msg_Scripted = false;
}

} // namespace Msg_Script

void Show_Msg(QWidget *owner, const QString &message, int icon, int layout)
{
    const bool modal = layout <= 5;
    if (G_Msg_Scripted) {
        G_Msg_Asked.append({message, icon, layout, {}});
        // A modeless box answers nothing: it is put up for real, so that a
        // caller can drive its text and progress bar, and takes no answer.
        if (modal) {
            G_Answer = G_Msg_Queue.isEmpty() ? QStringLiteral("0") : G_Msg_Queue.takeFirst();
            return;
        }
    }
    G_Answer = QStringLiteral("0");
    // A box still up from an earlier modeless call goes first, so the new
    // message is never lost behind it.
    Unload_Dialog();
    auto *box = new Dialog(owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->D_Msg = message;
    box->D_Typ = layout;
    box->D_Icon = icon;
    box->Form_Load();
    if (modal) {
        box->exec();
    } else {
        Set_Modeless_Dialog(box);
        box->show();
    }
}

void Show_MsgL(QWidget *owner, const QString &message, qint32 icon, qint32 layout)
{
    Show_Msg(owner, message, qint16(icon), qint16(layout));
}

void Tell_Picture_Refusals(RichTextBox *box)
{
    // With the box as context object the connection ends when the box is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(box, &RichTextBox::PictureRefused, box,
                     [box](const QString &why) { Show_Msg(box, why, 0, 1); });
}

bool Input_Msg(QWidget *owner, const QString &prompt, const QString &default_text)
{
    if (G_Msg_Scripted) {
        G_Msg_Asked.append({prompt, -1, 0, default_text});
        G_Answer = G_Msg_Queue.isEmpty() ? QString() : G_Msg_Queue.takeFirst();
        // The closed marker must not reach the caller as typed text, so it is turned into an
        // empty, unconfirmed answer.
        G_Input_Confirmed = G_Answer != Msg_Script::k_closed;
        if (!G_Input_Confirmed)
            G_Answer.clear();
        return G_Input_Confirmed;
    }
    // Form_Load copies the prompt into the label, so it has to be set before that call.
    G_Input_Prompt = prompt;
    auto *box = new M_Input(owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->Form_Load();
    box->Set_Text1_Text(default_text);
    box->exec();
    return G_Input_Confirmed;
}

bool Settings_Saved(QWidget *owner, bool saved)
{
    if (!saved)
        Show_Msg(owner,
                 QStringLiteral("The settings could not be saved:\r\n") + settings::lastError(), 0,
                 1);
    return saved;
}
