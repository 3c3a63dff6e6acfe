/*
 * Checks English words and suggests replacements through hunspell, turning each word into the
 * dictionary's bytes on the way in and suggestions back into QString on the way out. Where no
 * dictionary was opened, each word passes as correct and no suggestions come back.
 */
#include "platform/spell_checker.h"

#include <QFile>

#include <hunspell/hunspell.hxx>

Spell_Checker::Spell_Checker(const QString &folder)
{
    const QString dir = folder.isEmpty() ? QStringLiteral("/usr/share/hunspell") : folder;
    const QString aff = dir + QStringLiteral("/en_US.aff");
    const QString dic = dir + QStringLiteral("/en_US.dic");
    // With either file missing speller_ stays null, which check() and suggest() test before they
    // use it.
    if (!QFile::exists(aff) || !QFile::exists(dic))
        return;
    speller_ = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                          QFile::encodeName(dic).constData());
    const QString encoding = QString::fromStdString(speller_->get_dict_encoding()).toUpper();
    // Any encoding but UTF-8 is handled as Latin-1 by encode() and decode().
    utf8_ = encoding == QLatin1String("UTF-8");
}

Spell_Checker::~Spell_Checker() = default;

QByteArray Spell_Checker::encode(const QString &word) const
{
    return utf8_ ? word.toUtf8() : word.toLatin1();
}

QString Spell_Checker::decode(const std::string &bytes) const
{
    return utf8_ ? QString::fromStdString(bytes)
                 : QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

bool Spell_Checker::check(const QString &word) const
{
    if (!speller_)
        return true;
    return speller_->spell(encode(word).toStdString());
}

QStringList Spell_Checker::suggest(const QString &word) const
{
    QStringList out;
    if (!speller_)
        return out;
    for (const std::string &s : speller_->suggest(encode(word).toStdString()))
        out << decode(s);
    return out;
}
