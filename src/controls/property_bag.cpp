#include "controls/property_bag.h"

#include "platform/picture_loader.h"
#include "platform/settings.h"
#include "platform/values.h"

#include <QImage>

Property_Bag::Property_Bag(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto &v : values)
        write(v.first, v.second);
}

int Property_Bag::index_of(const QString &key) const
{
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Property_Bag::value(const QString &key) const
{
    const int i = index_of(key);
    return i < 0 ? QVariant() : entries_[i].second;
}

QString Property_Bag::stored_key(const QString &key) const
{
    const int i = index_of(key);
    return i < 0 ? QString() : entries_[i].first;
}

QStringList Property_Bag::keys() const
{
    QStringList out;
    for (const auto &e : entries_)
        out << e.first;
    return out;
}

QVariant Property_Bag::read(const QString &key, const QVariant &def) const
{
    const int i = index_of(key);
    return i < 0 ? def : entries_[i].second;
}

int Property_Bag::read_int(const QString &key, int def) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return def;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare("True", Qt::CaseInsensitive) == 0)
            return -1;
        if (t.compare("False", Qt::CaseInsensitive) == 0)
            return 0;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok ? Round_Even_Int(d) : def;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? Round_Even_Int(d) : def;
}

bool Property_Bag::read_bool(const QString &key, bool def) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return def;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare("True", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare("False", Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok ? d != 0 : def;
    }
    if (v.canConvert<double>() && v.typeId() != QMetaType::Bool)
        return v.toDouble() != 0;
    return v.toBool();
}

double Property_Bag::read_double(const QString &key, double def) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return def;
    bool ok = false;
    const double d =
        v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok ? d : def;
}

QString Property_Bag::read_text(const QString &key, const QString &def) const
{
    const QVariant v = value(key);
    return v.isValid() ? v.toString() : def;
}

quint32 Property_Bag::read_colour(const QString &key, quint32 def) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return def;
    if (v.typeId() == QMetaType::QString) {
        quint32 c = def;
        return settings::parseColour(v.toString(), &c) ? c : def;
    }
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? quint32(n) : def;
}

QFont Property_Bag::read_font(const QString &key, const QFont &def) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return def;
    if (v.typeId() == QMetaType::QFont)
        return v.value<QFont>();
    QFont f;
    if (v.typeId() == QMetaType::QString && f.fromString(v.toString()))
        return f;
    return def;
}

QPixmap Property_Bag::read_picture(const QString &key) const
{
    const QVariant v = value(key);
    switch (v.typeId()) {
    case QMetaType::QPixmap:
        return v.value<QPixmap>();
    case QMetaType::QImage:
        return QPixmap::fromImage(v.value<QImage>());
    case QMetaType::QString:
        return v.toString().isEmpty() ? QPixmap() : QPixmap::fromImage(loadPicture(v.toString()));
    default:
        return QPixmap();
    }
}

void Property_Bag::write(const QString &key, const QVariant &value)
{
    const int i = index_of(key);
    if (i < 0)
        entries_.append({key, value});
    else
        entries_[i].second = value;
}

void Property_Bag::write(const QString &key, const QVariant &value, const QVariant &def)
{
    if (Same_Value(value, def))
        remove(key);
    else
        write(key, value);
}

void Property_Bag::remove(const QString &key)
{
    const int i = index_of(key);
    if (i >= 0)
        entries_.removeAt(i);
}

bool Property_Bag::Same_Value(const QVariant &a, const QVariant &b)
{
    const auto is_picture = [](const QVariant &v) {
        return v.typeId() == QMetaType::QPixmap || v.typeId() == QMetaType::QImage;
    };
    const auto picture_null = [](const QVariant &v) {
        if (v.typeId() == QMetaType::QPixmap)
            return v.value<QPixmap>().isNull();
        if (v.typeId() == QMetaType::QImage)
            return v.value<QImage>().isNull();
        return !v.isValid();
    };
    if (is_picture(a) || is_picture(b)) {
        if (picture_null(a) && picture_null(b))
            return true;
        if (a.typeId() == QMetaType::QPixmap && b.typeId() == QMetaType::QPixmap)
            return a.value<QPixmap>().cacheKey() == b.value<QPixmap>().cacheKey();
        return false;
    }
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        if (a.typeId() != b.typeId())
            return false;
        return a.toString() == b.toString();
    }
    return a == b;
}

double Number_Of(const QVariant &value)
{
    bool ok = false;
    const double d = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                          : value.toDouble(&ok);
    return ok ? d : 0.0;
}
