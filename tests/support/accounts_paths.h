#pragma once

#include <QString>

// A stamp collection opened, its accounts form shown and quit (from the
// collection form's Accounts button when from is "form", or from the
// Accounts button of the record's details when it is "details"), and the
// collection quit: what a user does between two showings of the contacts
// book, the accounts form listing the contacts of the file. The stamps'
// picture folder under G_Pic_Dir is made first. A failure is the running
// test's (QTest::currentTestFailed()).
void Accounts_Form_Seen(const QString &from);
