#pragma once

class QWidget;

// F1 and F4 on the system's forms: the form names its help topic or its page
// of the shortcut list, and the help viewer or the list opens modally through
// its hand-over (G_Handovers.help, .keys); with none registered the keys only
// set G_Help_Topic and G_Keys_Page.
namespace Help_Keys {

void Show_Help(QWidget *owner, int topic);
void Show_Keys(QWidget *owner, int page);

} // namespace Help_Keys
