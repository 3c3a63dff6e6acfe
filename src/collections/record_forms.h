#pragma once

#include <QString>
#include <functional>

class QWidget;

// The forms the collection forms' "Det&ails" and "Accoun&ts" open: the item
// details ("Comment", "Comment2" on the carnival glass form) and the item
// accounts. Their modules register an opener here; until one is registered
// the button stays disabled and its key does nothing.
namespace Record_Forms {

// Shows the form modally; it works on G_Records(G_Cur_Rec).
using Opener = std::function<void()>;

void Set_Details_Opener(const QString &form_name, Opener opener);
void Set_Accounts_Opener(Opener opener);

bool Has_Details(const QString &form_name);
bool Has_Accounts();

void Show_Details(const QString &form_name);
void Show_Accounts();

} // namespace Record_Forms
