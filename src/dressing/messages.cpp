#include "dressing/messages.h"

#include "shell/globals.h"

#include <QInputDialog>
#include <QMessageBox>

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
    if (g_scripted) {
        g_asked.append({message, icon, layout, {}});
        G_Answer = g_queue.isEmpty() ? QStringLiteral("0") : g_queue.takeFirst();
        return;
    }
    // Interim box until the system's own Dialog form is built.
    G_Answer = QStringLiteral("0");
    const auto r = QMessageBox::question(owner, QStringLiteral("Tavro"), message);
    G_Answer = r == QMessageBox::Yes ? QStringLiteral("1") : QStringLiteral("3");
    Q_UNUSED(icon);
    Q_UNUSED(layout);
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
    // Interim box until the system's own M_Input form is built.
    G_Answer = QInputDialog::getText(owner, QStringLiteral("Tavro"), prompt, QLineEdit::Normal,
                                     default_text);
}
