#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// The en_US dictionary of the system through hunspell, in the dictionary's
// own encoding. An empty folder means the system's dictionary folder.
class Spell_Checker {
public:
    explicit Spell_Checker(const QString &folder = {});
    ~Spell_Checker();
    Spell_Checker(const Spell_Checker &) = delete;
    Spell_Checker &operator=(const Spell_Checker &) = delete;

    bool isOpen() const { return bool(speller_); }
    bool check(const QString &word) const;
    QStringList suggest(const QString &word) const;

private:
    QByteArray encode(const QString &word) const;
    QString decode(const std::string &bytes) const;

    std::unique_ptr<Hunspell> speller_;
    bool utf8_ = true;
};
