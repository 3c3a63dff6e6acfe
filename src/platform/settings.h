#pragma once

#include <QString>
#include <QStringList>

// The per-user settings store: an INI file for the application "Tavro5"
// ($XDG_CONFIG_HOME/Tavro5/Tavro5.conf). Sections and keys match without
// regard to case, so "GPics1" and "gpics1" are one key; a write goes to the
// spelling already stored, or to the one given when the key is new.
// Values are text, as the system stores them ("True", "8", "&HF0F0F0").
//
// The store is the file: it is read again whenever the file changed, and
// every change writes the whole file through the safe writer (SafeFile). A
// change that cannot be written (a full disk, a folder that refuses it) leaves
// the file as it was, and the store with it: the change returns false and
// lastError() tells why. A change to the value already stored writes nothing.
namespace settings {

QString filePath();

bool contains(const QString &section, const QString &key);
QString value(const QString &section, const QString &key, const QString &fallback = QString());
bool setValue(const QString &section, const QString &key, const QString &value);
bool remove(const QString &section, const QString &key);
QStringList keys(const QString &section);

// Why the last change could not be written.
QString lastError();

// A value as the file on disk holds it now, read afresh: for checking that a
// change has really been kept.
QString readBack(const QString &section, const QString &key, const QString &fallback = QString());

// Several changes that belong together reach the file as one write, when
// commit() is called: all of them, or (when the write fails) none, and the
// store is then as the file is. Reads meanwhile see the changes made so far.
// A batch that ends without commit() drops its changes. A batch begun inside
// another joins it: the outer one writes.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;
    bool commit();

private:
    bool finish(bool write);
    bool done_ = false;
    bool ok_ = false;
};

// Helpers for the usual value forms.
int intValue(const QString &section, const QString &key, int fallback);
bool boolValue(const QString &section, const QString &key, bool fallback);
bool setBool(const QString &section, const QString &key, bool value);

// Reads "&HBBGGRR" hexadecimal or decimal colour text as a 24-bit BGR value.
bool parseColour(const QString &text, quint32 *bgr);

// Stored text converted the way the system converts it into a variable of its
// type: a number is decimal text (a fraction rounds half to even) or "&H"
// hexadecimal; a Boolean is "True"/"False" in any case or a number, non-zero
// being true. Each returns false, and leaves *out alone, for text that does
// not convert.
bool toNumber(const QString &text, qint64 *out);
bool toInt(const QString &text, int *out);
bool toBool(const QString &text, bool *out);

// Reads a key into a variable: a missing key gives the default text, which is
// converted like a stored one; text that does not convert leaves the variable
// as it was. They return whether the variable was set.
bool readInt(const QString &section, const QString &key, const QString &fallback, int *var);
bool readBool(const QString &section, const QString &key, const QString &fallback, bool *var);
bool readColour(const QString &section, const QString &key, const QString &fallback, quint32 *var);

} // namespace settings
