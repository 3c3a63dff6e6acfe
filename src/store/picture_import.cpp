#include "store/picture_import.h"

#include "shell/collection_form.h"
#include "controls/zel_label.h"
#include "dressing/dialog.h"
#include "dressing/messages.h"
#include "platform/picture_convert.h"
#include "platform/files.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "shell/dirr.h"
#include "slideshow/pic_form.h"
#include "store/item_rec.h"
#include "store/kinds.h"
#include "store/record_pics.h"
#include "store/sorts.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

int Pic_Rec_Count = 0;

namespace {

// The common value a new record may get, by kind.
struct Group_Question {
    const char *codes[3];
    const char *question;   // nullptr: the prompt comes at once
    const char *prompt_yes; // the prompt, or what follows "Please enter the " after Yes
    int field_yes;
    const char *prompt_no; // after No
    int field_no;
};

// clang-format off
constexpr Group_Question k_group_questions[] = {
    {{"A", "M"},      nullptr, "Please enter the Category",     7,  nullptr, 0},
    {{"R", "MY"},     nullptr, "Please enter the Collection",   11, nullptr, 0},
    {{"K"},           nullptr, "Please enter the Manufacturer", 9,  nullptr, 0},
    {{"P", "V"},      nullptr, "Please enter the Category",     10, nullptr, 0},
    {{"E"},           nullptr, "Please enter the Category",     3,  nullptr, 0},
    {{"B"}, "Select Yes to input a Genre, No to input an Author",
                               "Genre",   14, "Author", 3},
    {{"C", "N", "S"}, "Select yes to input a Country, No to input a Type",
                               "Country", 7,  "Type",   9},
};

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

const Group_Question *group_question(const QString &kind)
{
    for (const auto &g : k_group_questions)
        for (const char *c : g.codes)
            if (c && kind == QLatin1String(c))
                return &g;
    return nullptr;
}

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
    for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i)
        for (int f : {8, 20, 27, 28, 29, 30})
            if (!G_Records[i].Fields[f].trimmed().isEmpty())
                out.insert(G_Records[i].Fields[f].toUpper());
    return out;
}

// Appends a new record as the import makes it and makes it current.
Item_Rec &append_record(const QString &kind)
{
    ++G_Rec_Last;
    if (G_Records.size() <= G_Rec_Last)
        G_Records.resize(G_Rec_Last + 1);
    G_Records[G_Rec_Last] = Item_Rec{};
    G_Cur_Rec = G_Rec_Last;
    Item_Rec &rec = G_Records[G_Rec_Last];
    rec.Live() = -1;
    rec.Show_Mark() = -1;
    if (kind == QLatin1String("P") || kind == QLatin1String("V"))
        rec.Memo_Color() = 0xFFFFFF;
    if (G_Group_On && G_Group_Field >= 0 && G_Group_Field < int(rec.Fields.size()))
        rec.Fields[size_t(G_Group_Field)] = G_Group_Value.trimmed();
    return rec;
}

void ask(QWidget *owner, const QString &message, int icon, int layout)
{
    G_Answer.clear();
    Show_Msg(owner, message, icon, layout);
}

} // namespace

Import_Listing &Pic_Import_Listing()
{
    static Import_Listing listing;
    return listing;
}

void Point_Import_Listing(const QString &folder)
{
    Import_Listing &l = Pic_Import_Listing();
    l.folder = folder;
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
    if (n > 7) {
        const QString suffix = name.mid(n - 7, 3);
        for (const char *s : k_back_suffixes)
            if (suffix == QLatin1String(s)) {
                if (front)
                    *front = name.left(n - 7) + QStringLiteral(".jpg");
                return true;
            }
    }
    if (n > 4 && name[n - 5] == QLatin1Char('R')) {
        if (front)
            *front = name.left(n - 5) + QStringLiteral(".jpg");
        return true;
    }
    return false;
}

void Camera_Copy(QWidget *owner)
{
    if (G_Kind == QLatin1String("ADR"))
        G_Folder = G_People_Dir;
    else if (Find_Kind(G_Kind))
        G_Folder = Pic_Kind_Folder(G_Kind);
    else
        return;
    ask(owner,
        QStringLiteral(
            "A digital camera is recognised by the computer as removable drive when connected"),
        2, 1);
    ask(owner, QStringLiteral("Please use the Dir button to select the camera directory"), 1, 1);
    ask(owner,
        QStringLiteral("The selected files will be copied into the current pic directory ONLY, "
                       "you will have to use the Add Picture menu to to add the picture to the "
                       "record"),
        1, 1);
    Show_Pic_Form(owner);
}

void Get_PicFiles(const QString &kind, QWidget *frm)
{
    (void)frm;
    Import_Listing &l = Pic_Import_Listing();
    l.copied = 0;
    l.failed.clear();
    const QString target_folder = Pic_Kind_Folder(kind);
    QDir().mkpath(target_folder);
    for (const QString &name : l.entries) {
        const QString tail = name.right(4).toUpper();
        const bool convert = tail == QLatin1String(".BMP") || tail == QLatin1String(".GIF");
        if (!convert && tail != QLatin1String(".JPG"))
            continue;
        const QString target_name =
            convert ? name.left(name.size() - 4) + QStringLiteral(".jpg") : name;
        // A picture already in the kind folder is never overwritten.
        if (File_Exists(Path_In(target_folder, target_name)))
            continue;
        const QString source = l.folder + QLatin1Char('/') + name;
        const QString target = target_folder + target_name;
        bool ok;
        if (convert) {
            PictureConverter wp;
            wp.setSourceFile(source);
            ok = wp.writeJpeg(target);
        } else {
            ok = copyFileSafely(source, target);
        }
        if (ok)
            ++l.copied;
        else
            l.failed << name;
    }
}

void Make_PicRecords(const QString &kind, QWidget *frm)
{
    ask(frm, QStringLiteral("You may give all pictures a common denominator"), 2, 3);
    if (G_Answer == QLatin1String("3")) {
        G_Group_On = false;
    } else if (const Group_Question *g = group_question(kind)) {
        G_Group_On = true;
        QString prompt = QString::fromLatin1(g->prompt_yes);
        G_Group_Field = g->field_yes;
        if (g->question) {
            ask(frm, QString::fromLatin1(g->question), 2, 3);
            const bool no = G_Answer == QLatin1String("3");
            prompt = QStringLiteral("Please enter the ") +
                     QString::fromLatin1(no ? g->prompt_no : g->prompt_yes);
            G_Group_Field = no ? g->field_no : g->field_yes;
        }
        Input_Msg(frm, prompt, QString());
        G_Group_Value = G_Answer;
    } else {
        G_Group_On = false;
    }

    Pic_Rec_Count = 0;
    Point_Import_Listing(G_Folder);
    const Import_Listing &l = Pic_Import_Listing();
    const qsizetype count = l.entries.size();
    // A picture that a record already names keeps that record; a file that is
    // no picture makes none.
    const QSet<QString> named = named_pictures();
    Show_Msg(frm, QStringLiteral("\r\nCreating Records\r\nPlease stand by"), 1, 6);
    for (qsizetype i = 0; i < count; ++i) {
        const QString &name = l.entries[i];
        const bool wanted = is_image_file(name) && !named.contains(name.toUpper()) &&
                            Is_Bare_File_Name(name) &&
                            !(front_and_back(kind) && Is_Back_Picture(name));
        if (wanted) {
            append_record(kind).Main_Pic() = name;
            ++Pic_Rec_Count;
        }
        if (Dialog *box = Dialog_Form()) {
            box->ZelLabel1->Set_Caption(
                QStringLiteral("Saving Record %1 of %2").arg(i + 1).arg(count));
            box->repaint();
        }
    }
    Unload_Dialog();
}

void Sort_PicFiles(const QString &kind, bool records_wanted)
{
    if (!front_and_back(kind))
        return;
    const Import_Listing &l = Pic_Import_Listing();
    const QSet<QString> named = named_pictures();
    for (const QString &name : l.entries) {
        QString front;
        if (!Is_Back_Picture(name, &front) || named.contains(name.toUpper()) ||
            !Is_Bare_File_Name(name))
            continue;
        bool paired = false;
        for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i) {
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

bool Save_PicRecords(const QString &kind, int answer, QWidget *frm)
{
    const QString file = data_file(kind);
    if (file.isEmpty())
        return false;
    const Import_Listing &l = Pic_Import_Listing();
    QString report;
    if (!Save_Records(file, G_Rec_Last)) {
        Show_Msg(frm,
                 QStringLiteral("The collection file could not be written:\r\n") +
                     QDir::toNativeSeparators(file),
                 0, 1);
        return false;
    }
    if (answer == 1) {
        report = Pic_Rec_Count > 0 ? QStringLiteral("%1 Records Created").arg(Pic_Rec_Count)
                                   : QStringLiteral("No new  Records Created");
    } else {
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
    if (!l.failed.isEmpty())
        report += QStringLiteral("\r\n%1 could not be copied: %2")
                      .arg(l.failed.size())
                      .arg(l.failed.join(QStringLiteral(", ")));
    Show_Msg(frm, report, 3, 1);
    return true;
}

void Reload_Kind(const QString &kind)
{
    const Reload_Keys *keys = reload_keys(kind);
    const QString file = data_file(kind);
    if (!keys || file.isEmpty())
        return;
    G_Rec_Last = Load_Records(file);
    Sort_Records(G_Rec_Last, keys->first, keys->second);
}

void Import_Pictures(Collection_Form &frm, int mode)
{
    QWidget *owner = frm.Widget();
    const QString kind = G_Kind;
    ask(owner,
        QStringLiteral(
            "A digital camera is recognised by the computer as removable drive when connected"),
        2, 1);
    ask(owner,
        QStringLiteral("Do you wish to create records for ALL imported Pictures ?\r\n(You can "
                       "enter data or delete the records later )"),
        2, 3);
    const int answer = G_Answer == QLatin1String("1") ? 1 : G_Answer.toInt();
    ask(owner,
        QStringLiteral("Please select the picture file directory on this drive - or the "
                       "directory you wish to import"),
        2, 1);
    if (mode == 1) {
        ask(owner,
            QStringLiteral("Pictures, whose filename - before the extension - ends with a '[1]' "
                           "a '[2]' or a '[R]', will be imported as reverse pictures, others as "
                           "Avers"),
            1, 2);
        if (G_Answer == QLatin1String("2"))
            return;
    }
    G_Folder = Pic_Kind_Folder(kind);
    Pick_Folder(owner);
    const QString source = G_Answer.trimmed();
    if (source.isEmpty())
        return;
    Point_Import_Listing(source);

    // What is typed on the record on show goes into the file too; a screen
    // the form refuses ends the import before anything is copied.
    if (!frm.Save_Record(G_Cur_Rec))
        return;
    Get_PicFiles(kind, owner);
    if (answer == 1)
        Make_PicRecords(kind, owner);
    if (front_and_back(kind))
        Sort_PicFiles(kind, answer == 1);
    // A file that could not be written is not read back over the records in
    // memory: they stay, to be saved again.
    if (Save_PicRecords(kind, answer, owner))
        Reload_Kind(kind);

    G_Cur_Rec = 0;
    frm.Get_Record(G_Cur_Rec);
    frm.Show_Form();
}
