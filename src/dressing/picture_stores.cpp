/*
 * Hands out pictures by number or key, drawing each through the artwork functions at its first
 * request and keeping most of them in one shared cache. Each store builds its own id prefix, so
 * equal numbers in two stores do not collide. The current scheme and dialog backgrounds are held
 * apart from the cache, in globals that are filled when first read and can be replaced.
 */
#include "dressing/picture_stores.h"

#include "dressing/artwork.h"
#include "controls/picture_art.h"
#include "store/state/dressing_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QHash>
#include <QStringList>

namespace {

// Pictures are made on first use and kept for the program's life.
QHash<QString, QImage> &cache()
{
    static QHash<QString, QImage> c;
    return c;
}

// A null picture is kept as well, so a failed drawing is not tried again. QImage shares its data
// until written to, so a caller who paints on its copy leaves the kept picture unchanged.
template <typename Make> QImage kept(const QString &id, Make make)
{
    auto it = cache().constFind(id);
    if (it != cache().constEnd())
        return *it;
    const QImage img = make();
    cache().insert(id, img);
    return img;
}

constexpr const char *k_il_keys[] = {"PickU",  "PickD",  "SepW",  "SepG",   "SepB",
                                     "WFrame", "BFrame", "GBU",   "GBD",    "GBDis",
                                     "BBU",    "BBD",    "BBDis", "TavroW", "TavroB"};
// Counted from the table, so the range check in IL follows when a key is added.
constexpr int k_il_count = int(sizeof(k_il_keys) / sizeof(k_il_keys[0]));

} // namespace

namespace Store_G {

QImage Image1(int n)
{
    return kept(QStringLiteral("G.Image1.%1").arg(n),
                [n] { return artwork::Scheme_Background(n); });
}

QImage Box1(int n)
{
    if (n < 0 || n > 11)
        return {};
    // Two numbers make one style, counted from 0: 4 gives style 3 with false, 5 gives style 3 with
    // true.
    return kept(QStringLiteral("G.Box1.%1").arg(n),
                [n] { return artwork::Input_Border(n / 2 + 1, n % 2 == 1); });
}

QImage Back()
{
    // Once filled, the picture stays even if G_Schema changes; it takes Set_Back or
    // Reset_Picture_Stores to renew it. Setting a null picture makes the next call fall back to
    // the scheme again.
    if (G_Back_Picture.isNull())
        G_Back_Picture = Image1(G_Schema);
    return G_Back_Picture;
}

void Set_Back(const QImage &picture)
{
    G_Back_Picture = picture;
}

} // namespace Store_G

namespace Store_DG {

QImage Box1(int n)
{
    if (n < 1 || n > 36)
        return {};
    // The numbers count from 1 here, so the even one of a pair passes true, unlike in Store_G: 35
    // gives design 18 with false, 36 gives design 18 with true.
    return kept(QStringLiteral("DG.Box1.%1").arg(n),
                [n] { return artwork::Dialog_Frame((n + 1) / 2, n % 2 == 0); });
}

QImage Image1(int n)
{
    return kept(QStringLiteral("DG.Image1.%1").arg(n), [n] {
        // Numbers outside 25 to 30 all go to the report backgrounds, with no range check at this
        // point.
        return n >= 25 && n <= 30 ? artwork::Dialog_Background(n) : artwork::Report_Background(n);
    });
}

QImage DiaBack()
{
    if (G_Dia_Back_Picture.isNull())
        G_Dia_Back_Picture = Image1(G_Dia_Back);
    return G_Dia_Back_Picture;
}

void Set_DiaBack(const QImage &picture)
{
    G_Dia_Back_Picture = picture;
}

} // namespace Store_DG

namespace Store_Title {

QImage PicStore(int n)
{
    return kept(QStringLiteral("Title.PicStore.%1").arg(n),
                [n] { return artwork::Title_Texture(n); });
}

} // namespace Store_Title

namespace Store_Start {

QImage ButtonL(int index)
{
    return kept(QStringLiteral("ButtonL.%1").arg(index), [index]() -> QImage {
        if (index == 1)
            return artwork::Button_Disabled();
        // Each face has two numbers, the even one passing true: 2 and 3 are face 1, 54 and 55 are
        // face 27. The keys "Down" and "Up" below map to 2 and 3.
        if (index >= 2 && index <= 55)
            return artwork::Button_Face(index / 2, index % 2 == 0);
        if (index >= 56 && index <= 58)
            return artwork::Menu_Button_Face(index - 56);
        if (index == 59)
            return artwork::Status_Bar();
        return {};
    });
}

QImage ButtonL(const QString &key)
{
    // The two lists run in parallel, so a key and its number must stand at the same position in
    // both.
    static const QStringList keys = {QStringLiteral("Dis"),   QStringLiteral("Down"),
                                     QStringLiteral("Up"),    QStringLiteral("MDis"),
                                     QStringLiteral("MDown"), QStringLiteral("MButton"),
                                     QStringLiteral("LPA")};
    static const int index[] = {1, 2, 3, 56, 57, 58, 59};
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].compare(key, Qt::CaseInsensitive) == 0)
            return ButtonL(index[i]);
    return {};
}

QImage IL(int index)
{
    if (index < 1 || index > k_il_count)
        return {};
    // Going through the key lets a picture asked for by number and by name share one cache entry.
    return IL(QString::fromLatin1(k_il_keys[index - 1]));
}

QImage IL(const QString &key)
{
    // The id uses the table's spelling and not the caller's, so "pickd" and "PickD" give the same
    // kept picture.
    for (const char *k : k_il_keys)
        if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return kept(QStringLiteral("IL.") + QLatin1String(k),
                        [k] { return artwork::List_Picture(QString::fromLatin1(k)); });
    return {};
}

QImage IL3(int index)
{
    if (index == 4)
        return kept(QStringLiteral("IL3.CD"), [] { return artwork::Combo_Back(); });
    return kept(QStringLiteral("IL3.%1").arg(index),
                [index] { return artwork::Toggle_Face(index); });
}

QImage IL3(const QString &key)
{
    // Only the picture with number 4 has a key; the toggle faces are reached by number alone.
    return key.compare(QLatin1String("CD"), Qt::CaseInsensitive) == 0 ? IL3(4) : QImage();
}

QStringList SliderL_Keys()
{
    return {"3UD",     "NewSLBack", "UU",  "UD",  "DU",  "DD",  "NewSLUp", "NSUD", "NSH",
            "ZUU",     "ZUD",       "ZDU", "ZDD", "ZLU", "ZLD", "ZRU",     "ZRD",  "HSLup",
            "HSLdown", "AL",        "BL",  "AR",  "BR",  "ALL", "BLL",     "ARR",  "BRR",
            "AQ",      "BQ",        "AU",  "BU",  "AD",  "BD"};
}

QImage SliderL(const QString &key)
{
    // The lower-case id makes all spellings of a key share one entry, drawn with the spelling that
    // was asked for first.
    return kept(QStringLiteral("SliderL.") + key.toLower(),
                [key] { return artwork::Slider_Picture(key); });
}

QImage Frames(int index)
{
    if (index < 1 || index > 24)
        return {};
    return kept(QStringLiteral("Frames.%1").arg(index),
                [index] { return artwork::Picture_Frame(index); });
}

QImage IL2(const QString &key)
{
    if (key.compare(QLatin1String("SorryL"), Qt::CaseInsensitive) == 0)
        return No_Picture_Small();
    return {};
}

} // namespace Store_Start

QImage Emblem_Picture()
{
    return kept(QStringLiteral("Emblem"), [] { return artwork::Emblem(); });
}

QImage Logo_Picture()
{
    return kept(QStringLiteral("Logo"), [] { return artwork::Logo(); });
}

void Reset_Picture_Stores()
{
    // Only the two current backgrounds are dropped, and they are chosen afresh from G_Schema and
    // G_Dia_Back at the next read. The cached pictures stay, as they depend only on their number
    // or key.
    G_Back_Picture = QImage();
    G_Dia_Back_Picture = QImage();
}
