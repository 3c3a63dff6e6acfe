#pragma once

#include "store/state/dressing_state.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class RichTextBox;

// The system's one message box and one input box. The answer comes back in
// G_Answer: "1" Yes, "2" Cancel, "3" No, "4" OK, "0" nothing chosen; the typed
// text for the input box. Layouts 1 to 5 are modal to the owner, 6 to 8 not.
void Show_Msg(QWidget *owner, const QString &message, int icon, int layout);
void Show_MsgL(QWidget *owner, const QString &message, qint32 icon, qint32 layout);
// Input_Msg answers true when the text was confirmed, false when the box was
// closed without confirming (G_Answer empty then).
bool Input_Msg(QWidget *owner, const QString &prompt, const QString &default_text);

// Every rich-text box the user can paste into is made with this: a picture
// it refuses for the room its text has (RichTextBox::PictureRefused) is told
// over the box.
void Tell_Picture_Refusals(RichTextBox *box);

// For a form that has just changed settings: when they could not be written
// (saved false) the user is told why, and the answer is false; the settings
// file is then as it was.
bool Settings_Saved(QWidget *owner, bool saved);

// A scripted run: while answers are queued, each Show_Msg of a modal layout
// (1 to 5) or Input_Msg takes the next one into G_Answer instead of showing a
// box, and records what it was asked, so a form's flow can be driven without
// a modal loop. A modeless box (layouts 6 to 8) is recorded too but takes no
// answer; it is put up for real (see Dialog_Form in dialog.h), so that a
// progress display can be driven in a test.
namespace Msg_Script {

using Asked = Msg_Asked;

void Queue(const QStringList &answers);
// Queued for an input box, closes it without confirming.
inline const QString k_closed = QStringLiteral("\x1b(closed)");
bool Active();
// Everything asked since the last Reset, in order.
QList<Asked> Asked_List();
void Reset();

} // namespace Msg_Script
