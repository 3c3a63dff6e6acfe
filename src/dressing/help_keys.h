#pragma once

#include <functional>

class QWidget;

// F1 and F4 on the system's forms: the form names its help topic or its page
// of the shortcut list, and the help viewer or the list opens modally. The
// shell registers the two openers once those forms exist; until then the keys
// only set G_Help_Topic and G_Keys_Page.
namespace Help_Keys {

using Opener = std::function<void(QWidget *owner)>;

void Set_Help_Opener(Opener opener);
void Set_Keys_Opener(Opener opener);
// Whether the help viewer or the key list has given its opener (the main
// menu's Help button stays disabled until then).
bool Has_Help_Opener();
bool Has_Keys_Opener();

void Show_Help(QWidget *owner, int topic);
void Show_Keys(QWidget *owner, int page);

} // namespace Help_Keys
