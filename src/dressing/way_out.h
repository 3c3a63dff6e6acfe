#pragma once

#include <QString>

class QWidget;

// The question every form asks when its work could not be saved on the way
// out, so that no form can hold the user: Yes closes the form without saving
// (the file on disk stays exactly as it was), No goes back to the form with
// everything on screen kept.
inline const QString k_close_without_saving =
    QStringLiteral("The changes could not be saved. Close without saving them?");

// Asks it (icon 2, Yes and No), after `reason` on lines of its own when one is
// given (the file that could not be written). True only on an explicit Yes.
bool Ask_Close_Without_Saving(QWidget *owner, const QString &reason = {});
