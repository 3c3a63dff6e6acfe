#pragma once

#include "platform/mail.h"
#include "store/item_rec.h"

#include <QString>

// The records and record mails that the mail tests and the mail benchmark
// both make (no test library here: the benchmark builds this file too).

// A live record titled in every field the forms and the Find list show.
Item_Rec Titled_Record(const QString &title);
// A record mail from Bob to Ann with file, a record of the kind of kind_code
// as the program writes it for mailing, as its one attachment.
Mail_Outgoing Record_Mail_From_Bob(const QString &kind_code, const QString &file);
