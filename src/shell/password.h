#pragma once

#include <QString>

// The start-up password is never stored so that it could be read back: the
// set-up form stores Hash_Password(text) under "init"/"PassWord", and the
// start-up password form asks Password_Matches(typed, stored). The stored
// text is "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and hash in
// base64), a fresh random salt each time a password is set.
QString Hash_Password(const QString &password);
bool Password_Matches(const QString &typed, const QString &stored);
