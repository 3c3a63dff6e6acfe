#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <map>
#include <optional>

// The settings file's text: the INI form the settings store has always had
// (sections in brackets, "key=value" lines, keys with "%XX" escapes, values
// quoted where they need it, with C-style escapes inside). Files written by
// earlier versions read as they always did, and what is written reads the
// same in them.
namespace settings_ini {

struct Entry {
    QString value;                 // the text the value stands for
    bool valid = true;             // false for a value stored as "no value" ("@Invalid()")
    std::optional<QByteArray> raw; // as read from the file, written back unchanged
};

// Sections and keys in the order the file is written (the exact spellings,
// sorted); the top-level keys are the section "".
using Keys = std::map<QString, Entry>;
using Sections = std::map<QString, Keys>;

Sections parse(QByteArrayView bytes);
QByteArray write(const Sections &sections);

} // namespace settings_ini
