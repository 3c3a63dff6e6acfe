#include "dressing/messages.h"

#include "store/state/dressing_state.h"
#include "store/state/shell_state.h"

#include "dressing/dialog.h"
#include "dressing/m_input.h"

namespace {
QStringList g_queue;
QList<Msg_Script::Asked> g_asked;
bool g_scripted = false;
} // namespace

namespace Msg_Script {

void Queue(const QStringList &answers)
{
    g_queue += answers;
    g_scripted = true;
}

bool Active()
{
    return g_scripted;
}

QList<Asked> Asked_List()
{
    return g_asked;
}

void Reset()
{
    g_queue.clear();
    g_asked.clear();
    g_scripted = false;
}

} // namespace Msg_Script

void Show_Msg(QWidget *owner, const QString &message, int icon, int layout)
{
    const bool modal = layout <= 5;
    if (g_scripted) {
        g_asked.append({message, icon, layout, {}});
        // A modeless box answers nothing: it is put up for real, so that a
        // caller can drive its text and progress bar, and takes no answer.
        if (modal) {
            G_Answer = g_queue.isEmpty() ? QStringLiteral("0") : g_queue.takeFirst();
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

void Input_Msg(QWidget *owner, const QString &prompt, const QString &default_text)
{
    if (g_scripted) {
        g_asked.append({prompt, -1, 0, default_text});
        G_Answer = g_queue.isEmpty() ? QString() : g_queue.takeFirst();
        return;
    }
    G_Input_Prompt = prompt;
    auto *box = new M_Input(owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->Form_Load();
    box->Set_Text1_Text(default_text);
    box->exec();
}
