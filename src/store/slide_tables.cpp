/*
 * Works out what a slide show needs from plain values: picture fields, captions and sound note
 * names per kind, fade levels, window and tiling sizes, stored settings, typed answers and the
 * sound items' enabled states. Captions and note names come from one table, k_rows, whose pieces
 * join strings together for a record. Sizes are scaled by the factors sx and sy that the caller
 * gives. The functions hold no changing state, so they can be called in any order.
 */
#include "store/slide_tables.h"

#include "platform/values.h"

#include <QRegularExpression>

namespace {

constexpr std::array<int, 5> k_five = Item_Field::Five_Pics;
constexpr int k_two[] = {Item_Field::Main_Pic, Item_Field::Back_Pic};
constexpr int k_one[] = {Item_Field::Main_Pic};

// One piece of a caption or a note name: a text, a field, or the video's
// media word.
constexpr int k_media = -2;
// A text wins over a field. A piece left out of a row has no text and field -1 and adds nothing,
// which is why k_media needs another negative number.
struct Piece {
    const char *text;
    int field = -1;
};
constexpr Piece F(int field)
{
    return {nullptr, field};
}

struct Caption_Row {
    const char *kinds[2];
    std::array<Piece, 8> caption;
    std::array<Piece, 3> note;
};

// For "A", fields 7 and 10 holding "Clocks" and "Mantel" give the caption "Category Clocks :
// Mantel" and the note "Mantel".
const Caption_Row k_rows[] = {
    {{"A"}, {Piece{"Category "}, F(7), Piece{" : "}, F(10)}, {F(10)}},
    {{"E"}, {Piece{"Category "}, F(3), Piece{" : "}, F(10)}, {F(10)}},
    {{"K"}, {Piece{"Function "}, F(20), Piece{" : "}, F(10)}, {F(10)}},
    {{"R", "MY"}, {Piece{"Collection "}, F(11), Piece{" : "}, F(7)}, {F(7)}},
    {{"B"}, {Piece{"Author "}, F(3), Piece{" : "}, F(7)}, {F(7)}},
    {{"C", "S"},
     {Piece{"Country "}, F(7), Piece{" "}, F(10), Piece{"      "}, F(3), Piece{"  "}, F(4)},
     {F(3), Piece{"  "}, F(4)}},
    {{"N"},
     {Piece{"Country "}, F(7), Piece{" "}, F(10), Piece{"      "}, F(15), Piece{"  "}, F(4)},
     {F(15), Piece{"  "}, F(4)}},
    {{"M"}, {Piece{"Category "}, F(7), Piece{" : "}, F(10)}, {F(10)}},
    {{"P"}, {Piece{"Category "}, F(10), Piece{" : "}, F(7)}, {F(7)}},
    {{"V"}, {F(k_media), Piece{" : "}, F(7)}, {F(7)}},
};

// The null test passes over the second code of a row that has just one.
const Caption_Row *row_of(const QString &kind)
{
    for (const Caption_Row &r : k_rows)
        for (const char *k : r.kinds)
            if (k && kind == QLatin1String(k))
                return &r;
    return nullptr;
}

QString media_word(qint32 type)
{
    static const char *const words[] = {"Video", "DVD", "Music", "Other"};
    return type >= 0 && type < 4 ? QLatin1String(words[type]) : QString();
}

// Fixed texts go in even where the fields beside them are empty, so separators stay.
template <size_t N> QString join(const std::array<Piece, N> &pieces, const Item_Rec &rec)
{
    QString out;
    for (const Piece &p : pieces) {
        if (p.text)
            out += QLatin1String(p.text);
        else if (p.field == k_media)
            out += media_word(rec.Media_Type());
        else if (p.field >= 0)
            out += rec.Fields[size_t(p.field)];
    }
    return out;
}

// Both ends count when the steps meet them: 0 to 255 by 85 gives 0, 85, 170, 255. A step of 0 or
// less would never reach the end, so it gives the end value alone.
QList<int> steps(double from, double to, double step)
{
    QList<int> out;
    if (step <= 0) {
        out.append(int(to));
        return out;
    }
    if (from > to)
        for (double a = from; a >= to; a -= step)
            out.append(Round_Even_Int(a));
    else
        for (double a = from; a <= to; a += step)
            out.append(Round_Even_Int(a));
    return out;
}

} // namespace

// The span points at constant arrays, so it outlives the call; an unknown kind gives an empty one.
std::span<const int> Slide_Fields(const QString &kind)
{
    static const char *const five[] = {"A", "E", "K", "R", "MY", "B", "V"};
    for (const char *k : five)
        if (kind == QLatin1String(k))
            return k_five;
    if (kind == QLatin1String("C") || kind == QLatin1String("N"))
        return k_two;
    if (kind == QLatin1String("M") || kind == QLatin1String("P") || kind == QLatin1String("S"))
        return k_one;
    return {};
}

QString Slide_Caption(const QString &kind, const Item_Rec &rec)
{
    const Caption_Row *r = row_of(kind);
    return r ? join(r->caption, rec) : QString();
}

// The suffix is added for known kinds alone, so an unknown kind gives an empty name rather than a
// bare ".wav".
QString Slide_Note_Name(const QString &kind, const Item_Rec &rec)
{
    const Caption_Row *r = row_of(kind);
    return r ? join(r->note, rec) + QStringLiteral(".wav") : QString();
}

QList<int> Fade_Out_Steps(double step)
{
    // Nothing to fade out when the new picture comes up at once.
    return step <= 0 ? QList<int>{} : steps(255, 0, step);
}

// Unlike Fade_Out_Steps, a step of 0 or less still gives one level, 255, so the new picture is
// shown in full.
QList<int> Fade_In_Steps(double step)
{
    return steps(0, 255, step);
}

// 86 levels, 3 apart, meet both ends exactly, as 85 * 3 = 255.
QList<int> Group_Fade_Steps(bool in)
{
    QList<int> out;
    for (int i = 0; i < 86; ++i)
        out.append(in ? i * 3 : 255 - i * 3);
    return out;
}

// The longer side gets slide_size * sx and the other follows the picture's shape: size 7000 at sx
// 0.1 makes a 400 by 200 picture 700 by 350. A stock picture, or one without a size, gets the 5000
// square, which also keeps the division from a zero width.
QSize Slide_Window_Size(double pic_w, double pic_h, int slide_size, double sx, double sy,
                        bool stock)
{
    if (stock || pic_w <= 0 || pic_h <= 0)
        return {Round_Even_Int(5000 * sx), Round_Even_Int(5000 * sy)};
    const int w0 = Round_Even_Int(slide_size * sx);
    const float a = float(pic_h) / float(pic_w);
    int w, h;
    if (a >= 1) {
        h = w0;
        w = Round_Even_Int(w0 / a);
    } else {
        w = w0;
        h = Round_Even_Int(w0 * a);
    }
    const float max_w = float(18900 * sx);
    const float max_h = float(13400 * sy);
    // Both sides shrink by 2 percent together, so the shape holds but for rounding, until both
    // limits are met.
    while ((w > max_w || h > max_h) && w > 0 && h > 0) {
        w = Round_Even_Int(w * 0.98);
        h = Round_Even_Int(h * 0.98);
    }
    return {w, h};
}

// Both sides must pass 4000 for a single copy; a wide but low picture is still tiled. The added 1
// covers a remainder that rounding dropped: 10.4 widths become 11 tiles. The zero test must come
// before the divisions.
Back_Tiling Slide_Back_Tiling(double w, double h, double sx, double sy)
{
    if (w > 4000 * sx && h > 4000 * sy)
        return {true, 1, 1};
    if (w <= 0 || h <= 0)
        return {false, 0, 0};
    return {false, Round_Even_Int(19200 * sx / w) + 1, Round_Even_Int(14400 * sy / h) + 1};
}

// With nothing stored the size is 7000; text that is no number keeps current. A size outside
// k_slide_sizes is kept with index -1, except 0, which is replaced by 7000 with index 3 and a true
// flag.
Slide_Size_Read Read_Slide_Size(const std::optional<QString> &stored, int current)
{
    int size = 7000;
    if (stored) {
        bool ok = false;
        const int v = stored->trimmed().toInt(&ok);
        size = ok ? v : current;
    }
    for (int i = 0; i < int(k_slide_sizes.size()); ++i)
        if (size == k_slide_sizes[size_t(i)])
            return {size, i, false};
    if (size == 0)
        return {7000, 3, true};
    return {size, -1, false};
}

// Reads the hexadecimal text that Slide_Back_Text writes. That text has no padding, so 0x0000FF is
// stored as "FF" and still reads back the same.
quint32 Slide_Back_Colour(const std::optional<QString> &stored)
{
    constexpr quint32 light_grey = 0xE0E0E0;
    if (!stored)
        return light_grey;
    bool ok = false;
    const quint32 c = stored->trimmed().toUInt(&ok, 16);
    return ok ? c : light_grey;
}

QString Slide_Back_Text(quint32 colour)
{
    return QString::number(colour, 16).toUpper();
}

// The answer counts from 1, last and the result from 0: with last 9, "10" gives 9 and "11" gives
// current. nullopt is kept for text that is no number, so the caller can tell the two apart.
std::optional<int> Record_Number_Answer(const QString &answer, int last, int current)
{
    bool ok = false;
    const double v = answer.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (v < 1 || v > last + 1)
        return current;
    return Round_Even_Int(v - 1);
}

double Fade_Speed_Answer(const QString &answer)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch m = number.match(answer);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

quint32 Slide_Outline_Colour(int schema)
{
    const bool black = schema == 1 || (schema >= 4 && schema <= 7) || schema == 10 ||
                       (schema >= 14 && schema <= 22) || schema == 24;
    return black ? 0x000000 : 0xFFFFFF;
}

// Starting an activity leaves just its own stop enabled, so no second one can be chosen meanwhile;
// each stop brings back the three starts.
std::array<bool, k_sound_items> Sound_Enables(Sound_Item item)
{
    //                      PlayCD StopCD PlayV  StopV  RecV   StopRec
    constexpr std::array<bool, k_sound_items> rest = {true, false, true, false, true, false};
    switch (item) {
    case Sound_Item::Play_CD:
        return {false, true, false, false, false, false};
    case Sound_Item::Play_Voice:
        return {false, false, false, true, false, false};
    case Sound_Item::Record_Voice:
        return {false, false, false, false, false, true};
    case Sound_Item::Stop_CD:
    case Sound_Item::Stop_Voice:
    case Sound_Item::Stop_Recording:
        return rest;
    }
    return rest;
}

// Nothing runs at load, which is the state after a stop; Stop_CD stands for any of the three.
std::array<bool, k_sound_items> Sound_Enables_At_Load()
{
    return Sound_Enables(Sound_Item::Stop_CD);
}
