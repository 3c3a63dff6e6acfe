#pragma once

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

// A control's design as the host form keeps it: one value per key, keys
// matched without regard to case ("iconWidth" finds "IconWidth"), kept in the
// order they were first written so a saved design reads in a fixed order.
// Forms describe their controls as data with it:
//   Property_Bag{{"Text", "&New"}, {"TAlignH", "0.9"}, {"Border", 1}}
// Values may be typed (int, bool, double, QFont, QPixmap) or text as a design
// file holds it ("True", "0.9", "&HC0C0C0"); the read_ helpers accept both.
class Property_Bag {
public:
    Property_Bag() = default;
    Property_Bag(std::initializer_list<std::pair<QString, QVariant>> values);

    bool contains(const QString &key) const { return index_of(key) >= 0; }
    // The value stored under key, an invalid QVariant when absent.
    QVariant value(const QString &key) const;
    // The spelling under which key was first stored ("" when absent).
    QString stored_key(const QString &key) const;
    QStringList keys() const;
    int size() const { return int(entries_.size()); }
    bool isEmpty() const { return entries_.isEmpty(); }

    // Reading: the default when the key is absent or its value cannot be read
    // as the type asked for.
    QVariant read(const QString &key, const QVariant &def) const;
    int read_int(const QString &key, int def) const;
    bool read_bool(const QString &key, bool def) const;
    double read_double(const QString &key, double def) const;
    QString read_text(const QString &key, const QString &def) const;
    // &HBBGGRR colours: a number, or text in "&H" hexadecimal or decimal.
    quint32 read_colour(const QString &key, quint32 def) const;
    QFont read_font(const QString &key, const QFont &def) const;
    // A QPixmap or QImage, or text naming a picture file (or Qt resource).
    QPixmap read_picture(const QString &key) const;

    // Writing: the key keeps the spelling it was first stored under.
    void write(const QString &key, const QVariant &value);
    // Left out (and any earlier value under the key dropped) when value equals
    // def; pictures equal when both are empty.
    void write(const QString &key, const QVariant &value, const QVariant &def);
    void remove(const QString &key);
    void clear() { entries_.clear(); }

    // Whether two values count as equal for leaving a default out.
    static bool Same_Value(const QVariant &a, const QVariant &b);

private:
    int index_of(const QString &key) const;
    QList<std::pair<QString, QVariant>> entries_;
};

// A property value "used as a number" (TAlignH "0.9" or 0.9): a number, or
// text that reads as a decimal number with a point; 0 otherwise.
double Number_Of(const QVariant &value);
