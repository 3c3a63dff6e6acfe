/*
 * Copies or converts the pictures of a folder into a kind's picture folder and makes records of
 * them. The steps share one listing: Point_Import_Listing fills it, Get_PicFiles works through it
 * and keeps its count and failures there, and Pic_Import_Report puts those into words.
 * Append_Pic_Records lists the folder anew, starts Pic_Rec_Count at zero and appends to G_Records.
 * Sort_PicFiles then pairs reverse pictures with the records and adds to the same count, so it
 * belongs after Append_Pic_Records.
 */
#include "store/picture_import.h"

#include "store/state/import_state.h"

#include "platform/files.h"
#include "platform/picture_convert.h"
#include "platform/safe_file.h"
#include "store/item_rec.h"
#include "store/kinds.h"
#include "store/record_pics.h"
#include "store/sorts.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QFileInfo>

namespace {

// clang-format off
// The sort keys the collection is read back with, by kind.
struct Reload_Keys { const char *code; int first, second; };
constexpr Reload_Keys k_reload_keys[] = {
    {"A", 10, 10}, {"R", 7, 7},  {"B", 7, 7},  {"C", 4, 3},  {"E", 10, 10}, {"K", 10, 10},
    {"M", 10, 10}, {"N", 7, 10}, {"P", 7, 7},  {"S", 7, 10}, {"V", 7, 7},   {"MY", 7, 7},
};
// clang-format on

// The three-character suffixes of a reverse picture.
constexpr const char *k_back_suffixes[] = {"[1]", "[2]", "[R]", "(1)", "(2)", "(R)"};

// Picture files that records may name.
constexpr const char *k_image_extensions[] = {".jpg", ".jpeg", ".gif", ".bmp", ".png"};

// Null for a kind outside the table; Reload_Kind then leaves the records alone.
const Reload_Keys *reload_keys(const QString &kind)
{
    for (const auto &k : k_reload_keys)
        if (kind == QLatin1String(k.code))
            return &k;
    return nullptr;
}

QString data_file(const QString &kind)
{
    const Collection_Kind *k = Find_Kind(kind);
    return k ? Path_In(G_Data_Dir, QString::fromLatin1(k->file)) : QString();
}

bool is_image_file(const QString &name)
{
    for (const char *e : k_image_extensions)
        if (name.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return true;
    return false;
}

bool front_and_back(const QString &kind)
{
    return kind == QLatin1String("C") || kind == QLatin1String("N");
}

// The picture names the records 0..G_Rec_Last hold, upper-cased.
QSet<QString> named_pictures()
{
    QSet<QString> out;
    // G_Rec_Last is an index, not a count, and G_Records may be longer or shorter than it says, so
    // both bound the loop.
    for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i)
        for (int f : {Item_Field::Main_Pic, Item_Field::Back_Pic, Item_Field::Five_Pics[1],
                      Item_Field::Five_Pics[2], Item_Field::Five_Pics[3], Item_Field::Five_Pics[4]})
            if (!G_Records[i].Fields[f].trimmed().isEmpty())
                out.insert(G_Records[i].Fields[f].toUpper());
    return out;
}

// The system's words at the end of a writer's or reader's error ("<file>:
// <reason>", "<file> could not be written (<step>): <reason>"), so that a
// reason many pictures share is said once; the whole text when it has none.
QString reason_of(const QString &error)
{
    // The last ": " counts, because a file name may hold one itself: "a: b.jpg: Disk full" gives
    // "Disk full".
    const qsizetype at = error.lastIndexOf(QLatin1String(": "));
    return at < 0 ? error : error.mid(at + 2);
}

// Appends a new record as the import makes it and makes it current.
Item_Rec &append_record(const QString &kind)
{
    // The returned reference points into G_Records, whose next resize may move the records, so
    // callers fill in their field at once and do not keep it.
    ++G_Rec_Last;
    if (G_Records.size() <= G_Rec_Last)
        G_Records.resize(G_Rec_Last + 1);
    // G_Records may already reach past G_Rec_Last, and the slot may then hold an older record's
    // fields; it is cleared before use.
    G_Records[G_Rec_Last] = Item_Rec{};
    G_Cur_Rec = G_Rec_Last;
    Item_Rec &rec = G_Records[G_Rec_Last];
    rec.Live() = -1;
    rec.Show_Mark() = -1;
    if (kind == QLatin1String("P") || kind == QLatin1String("V"))
        rec.Memo_Color() = 0xFFFFFF;
    // With grouping on, the new record gets the group's value; a field number outside the record's
    // fields is passed over.
    if (G_Group_On && G_Group_Field >= 0 && G_Group_Field < int(rec.Fields.size()))
        rec.Fields[size_t(G_Group_Field)] = G_Group_Value.trimmed();
    return rec;
}

} // namespace

Import_Listing &Pic_Import_Listing()
{
    return G_Import_Listing;
}

// Sets only the folder and its entries. The copied count and the failures stay, so a report made
// after Append_Pic_Records can still name what Get_PicFiles could not copy.
void Point_Import_Listing(const QString &folder)
{
    Import_Listing &l = Pic_Import_Listing();
    l.folder = folder;
    // The root "/" keeps its slash: "/dcim//" becomes "/dcim", "/" stays.
    while (l.folder.size() > 1 && l.folder.endsWith(QLatin1Char('/')))
        l.folder.chop(1);
    QDir dir(l.folder);
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    l.entries = dir.entryList();
}

bool Is_Back_Picture(const QString &name, QString *front)
{
    const qsizetype n = name.size();
    // Expects a three-character mark before a four-character ending, with at least one character
    // ahead of it. For "coin[2].jpg" (11 characters) the mark is at 4 to 6 and the front is
    // "coin.jpg". Letter case counts, so "[r]" is no mark.
    if (n > 7) {
        const QString suffix = name.mid(n - 7, 3);
        for (const char *s : k_back_suffixes)
            if (suffix == QLatin1String(s)) {
                if (front)
                    *front = name.left(n - 7) + QStringLiteral(".jpg");
                return true;
            }
    }
    // Otherwise a capital R right before the last four characters marks a reverse: "12R.jpg" has
    // it at index 2 and gives "12.jpg".
    if (n > 4 && name[n - 5] == QLatin1Char('R')) {
        if (front)
            *front = name.left(n - 5) + QStringLiteral(".jpg");
        return true;
    }
    return false;
}

// Works on the listing as it stands, so Point_Import_Listing must have run for the wanted folder
// first.
void Get_PicFiles(const QString &kind)
{
    Import_Listing &l = Pic_Import_Listing();
    l.copied = 0;
    l.failed.clear();
    l.why.clear();
    const QString target_folder = Pic_Kind_Folder(kind);
    makePrivatePath(target_folder);
    for (const QString &name : l.entries) {
        const QString tail = name.right(4).toUpper();
        const bool convert = tail == QLatin1String(".BMP") || tail == QLatin1String(".GIF");
        if (!convert && tail != QLatin1String(".JPG"))
            continue;
        // Converted pictures change their name, so the check for an existing file asks for the new
        // one: once "sun.bmp" has become "sun.jpg", a "sun.gif" after it is skipped.
        const QString target_name =
            convert ? name.left(name.size() - 4) + QStringLiteral(".jpg") : name;
        // A picture already in the kind folder is never overwritten.
        if (File_Exists(Path_In(target_folder, target_name)))
            continue;
        const QString source = l.folder + QLatin1Char('/') + name;
        // Joined without a separator: the kind folder has to end in "/".
        const QString target = target_folder + target_name;
        bool ok;
        QString why;
        if (convert) {
            PictureConverter wp;
            wp.setSourceFile(source);
            ok = wp.writeJpeg(target);
            why = wp.errorString();
        } else {
            ok = copyFileSafely(source, target, &why);
        }
        if (ok) {
            ++l.copied;
        } else {
            // Name and reason are added together, since the report matches them by index.
            l.failed << name;
            l.why << reason_of(why);
        }
    }
}

void Append_Pic_Records(const QString &kind, const QString &folder,
                        const std::function<void(qsizetype done, qsizetype count)> &step)
{
    // Sort_PicFiles counts on from here and never resets the number.
    Pic_Rec_Count = 0;
    Point_Import_Listing(folder);
    const Import_Listing &l = Pic_Import_Listing();
    const qsizetype count = l.entries.size();
    // A picture that a record already names keeps that record; a file that is
    // no picture makes none.
    const QSet<QString> named = named_pictures();
    for (qsizetype i = 0; i < count; ++i) {
        const QString &name = l.entries[i];
        const bool wanted = is_image_file(name) && !named.contains(name.toUpper()) &&
                            Is_Bare_File_Name(name) &&
                            !(front_and_back(kind) && Is_Back_Picture(name));
        if (wanted) {
            append_record(kind).Main_Pic() = name;
            ++Pic_Rec_Count;
        }
        // Runs for skipped files too, so progress ends at count of count; an empty folder gives no
        // call.
        if (step)
            step(i + 1, count);
    }
}

void Sort_PicFiles(const QString &kind, bool records_wanted)
{
    if (!front_and_back(kind))
        return;
    const Import_Listing &l = Pic_Import_Listing();
    // Taken again here, so it includes the records Append_Pic_Records has just made.
    const QSet<QString> named = named_pictures();
    for (const QString &name : l.entries) {
        QString front;
        if (!Is_Back_Picture(name, &front) || named.contains(name.toUpper()) ||
            !Is_Bare_File_Name(name))
            continue;
        bool paired = false;
        for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i) {
            // The first record with that front picture takes the reverse, letter case aside.
            if (G_Records[i].Main_Pic().toUpper() == front.toUpper()) {
                G_Records[i].Back_Pic() = name;
                paired = true;
                break;
            }
        }
        // "No" to new records makes none, not even for a lone reverse.
        if (!paired && records_wanted) {
            append_record(kind).Back_Pic() = name;
            ++Pic_Rec_Count;
        }
    }
}

QString Pic_Import_File(const QString &kind)
{
    return data_file(kind);
}

QString Pic_Import_Report(int answer)
{
    const Import_Listing &l = Pic_Import_Listing();
    QString report;
    if (answer == 1) {
        report = Pic_Rec_Count > 0 ? QStringLiteral("%1 Records Created").arg(Pic_Rec_Count)
                                   : QStringLiteral("No new  Records Created");
    } else {
        // Tells a folder without pictures from one whose pictures were all there already or
        // failed, which reports "0 Pictures Imported".
        bool any_picture = false;
        for (const QString &e : l.entries) {
            const QString tail = e.right(4).toUpper();
            any_picture = any_picture || tail == QLatin1String(".JPG") ||
                          tail == QLatin1String(".BMP") || tail == QLatin1String(".GIF");
        }
        report = !any_picture && l.copied == 0
                     ? QStringLiteral("No Pictures Found")
                     : QStringLiteral("%1 Pictures Imported").arg(l.copied);
    }
    if (l.failed.isEmpty())
        return report;
    // The names grouped by their reason, in the order the reasons came.
    QStringList reasons;
    // names[i] holds the files that failed for reasons[i]. Files a, b and c failing for X, Y and X
    // give "a, c (X); b (Y)".
    QList<QStringList> names;
    for (qsizetype i = 0; i < l.failed.size(); ++i) {
        const QString why = l.why.value(i);
        qsizetype at = reasons.indexOf(why);
        if (at < 0) {
            at = reasons.size();
            reasons << why;
            names.append(QStringList());
        }
        names[at] << l.failed[i];
    }
    QStringList groups;
    // Both texts go into one arg call, so a "%2" inside a file name is not taken for a
    // placeholder.
    for (qsizetype i = 0; i < reasons.size(); ++i)
        groups << (reasons[i].isEmpty() ? names[i].join(QStringLiteral(", "))
                                        : QStringLiteral("%1 (%2)").arg(
                                              names[i].join(QStringLiteral(", ")), reasons[i]));
    return report + QStringLiteral("\r\n%1 could not be copied: %2")
                        .arg(l.failed.size())
                        .arg(groups.join(QStringLiteral("; ")));
}

// For an unknown kind nothing is touched, *report included.
void Reload_Kind(const QString &kind, Load_Report *report)
{
    const Reload_Keys *keys = reload_keys(kind);
    const QString file = data_file(kind);
    if (!keys || file.isEmpty())
        return;
    // The sort needs the new last index, so the loading comes first.
    G_Rec_Last = Load_Records(file, report);
    Sort_Records(G_Rec_Last, keys->first, keys->second);
}
