/*
 * Puts the question through Show_Msg and reads the reply from the shared G_Answer.
 */
#include "dressing/way_out.h"

#include "dressing/messages.h"
#include "store/state/shell_state.h"

bool Ask_Close_Without_Saving(QWidget *owner, const QString &reason)
{
    // An answer left from an earlier message must not count as Yes.
    G_Answer.clear();
    Show_Msg(owner,
             reason.isEmpty() ? k_close_without_saving
                              : reason + QStringLiteral("\r\n") + k_close_without_saving,
             2, 3);
    return G_Answer == QLatin1String("1");
}
