#include "shell/start_data.h"

#include "dressing/menu_colours.h"
#include "dressing/picture_stores.h"

#include "platform/files.h"
#include "platform/safe_file.h"
#include "platform/settings.h"
#include "platform/volume_control.h"
#include "shell/help_file.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

namespace {

enum class Conv { Text, Int, Bool, Colour };

// What start-up does with a look key that is missing or out of range.
enum class Rule {
    None,
    Align,        // outside 0 to 2 (missing reads 5): 2
    Unset_Fifty,  // the unset marker 50: the replacement
    Low_Or_Fifty, // below 1, or the unset marker 50: the replacement
    Box_Unset,    // the unset marker 20: the replacement
};

struct Start_Key {
    int no; // the order in which the keys are read
    const char *section;
    const char *key;
    Conv conv;
    const char *fallback; // the default, as text; nullptr for the alert sound
    void *var;
    Rule rule = Rule::None;
    int replacement = 0;
    const char *write_key = nullptr; // the spelling written back, when it differs
};

// clang-format off
const Start_Key k_keys[] = {
    {1,  "init",  "GPics1",      Conv::Int,    "9",               &G_Pic_Frame},
    {2,  "init",  "dbase",       Conv::Text,   "",                &G_Data_Dir},
    {3,  "init",  "adr",         Conv::Text,   "",                &G_Adr_Dir},
    {4,  "init",  "picdir",      Conv::Text,   "",                &G_Pic_Dir},
    {5,  "init",  "DVD",         Conv::Text,   "",                &G_DVD_Prog},
    {6,  "init",  "peoplepics",  Conv::Text,   "",                &G_People_Dir},
    {7,  "init",  "drawing",     Conv::Text,   "",                &G_Draw_Prog},
    {8,  "init",  "back",        Conv::Text,   "",                &G_Back_Dir},
    {9,  "init",  "cd",          Conv::Text,   "",                &G_CD_Drive},
    {10, "init",  "com",         Conv::Int,    "0",               &G_Com_Port},
    {11, "init",  "schema",      Conv::Int,    "1",               &G_Schema},
    {12, "init",  "ReportBack",  Conv::Colour, "&HF0F0F0",        &G_Alt_Back},
    {13, "init",  "patt",        Conv::Int,    "25",              &G_Back_Design},
    {14, "init",  "Butt",        Conv::Int,    "0",               &G_Butt_Default},
    {15, "init",  "CDown",       Conv::Bool,   "False",           &G_Combo_Open},
    {16, "Sound", "Alert",       Conv::Text,   nullptr,           &G_Alert_Sound},
    {17, "init",  "Pass",        Conv::Bool,   "False",           &G_Use_Pass},
    {18, "init",  "Align",       Conv::Int,    "5",               &G_Align,        Rule::Align,        2},
    {19, "init",  "title",       Conv::Int,    "50",              &G_Title_Style,  Rule::Unset_Fifty,  0},
    {20, "init",  "button",      Conv::Int,    "23",              &G_Button_Style, Rule::Low_Or_Fifty, 23},
    {21, "init",  "schema",      Conv::Int,    "50",              &G_Schema,       Rule::Low_Or_Fifty, 19},
    {22, "init",  "gpics1",      Conv::Int,    "50",              &G_Pic_Frame,    Rule::Low_Or_Fifty, 4},
    {23, "init",  "BoxT",        Conv::Int,    "20",              &G_Box_Type,     Rule::Box_Unset,    3, "boxT"},
    {24, "init",  "dframe",      Conv::Int,    "50",              &G_Dia_Frame,    Rule::Low_Or_Fifty, 3},
    {25, "init",  "diabk",       Conv::Int,    "50",              &G_Dia_Back,     Rule::Low_Or_Fifty, 25},
    {26, "pic",   "Size",        Conv::Bool,   "False",           &G_Pic_Original},
    {27, "Font",  "Col",         Conv::Colour, "&HFF",            &G_Report_Col},
    {28, "Font",  "Font",        Conv::Text,   "Times New Roman", &G_Report_Font},
    {29, "Font",  "Size",        Conv::Int,    "28",              &G_Report_Size},
    {30, "Font",  "Bold",        Conv::Bool,   "True",            &G_Report_Bold},
    {31, "Font",  "Italic",      Conv::Bool,   "False",           &G_Report_Italic},
    {32, "Font",  "FormFont",    Conv::Text,   "Times New Roman", &G_Form_Font},
    {33, "Font",  "FormBold",    Conv::Bool,   "False",           &G_Form_Bold},
    {34, "Font",  "FormItalic",  Conv::Bool,   "False",           &G_Form_Italic},
    {35, "Font",  "LabelFont",   Conv::Text,   "Verdana",         &G_Label_Font},
    {36, "Font",  "LabelSize",   Conv::Int,    "10",              &G_Label_Size},
    {37, "Font",  "LabelBold",   Conv::Bool,   "True",            &G_Label_Bold},
    {38, "Font",  "LabelItalic", Conv::Bool,   "False",           &G_Label_Italic},
    {39, "Font",  "DataFont",    Conv::Text,   "Verdana",         &G_Data_Font},
    {40, "Font",  "DataSize",    Conv::Int,    "10",              &G_Data_Size},
    {41, "Font",  "DataBold",    Conv::Bool,   "True",            &G_Data_Bold},
    {42, "Font",  "DataItalic",  Conv::Bool,   "False",           &G_Data_Italic},
};
// clang-format on

// A folder key whose value is shorter than 3 characters takes the default.
struct Folder_Key {
    const char *key;
    QString *var;
    const char *sub;
    const char *caption; // as set-up names it
};

// In the order the folders are made.
const Folder_Key k_folder_keys[] = {
    {"dbase", &G_Data_Dir, "data", "The Data Directory"},
    {"adr", &G_Adr_Dir, "data", "The Address Book Directory"},
    {"picdir", &G_Pic_Dir, "pics", "The Picture Directory"},
    {"peoplepics", &G_People_Dir, "people", "The Portrait Directory"},
    {"back", &G_Back_Dir, "back", "The Backup Directory"},
};

// The desktop keeps its system sounds here, where the other system kept them
// in its own folder.
const char *const k_system_sounds = "/usr/share/sounds/";
const char *const k_alert_sound = "freedesktop/stereo/bell.oga";

bool needs_replacing(const Start_Key &k, int v)
{
    switch (k.rule) {
    case Rule::None:
        return false;
    case Rule::Align:
        return v < 0 || v > 2;
    case Rule::Unset_Fifty:
        return v == 50;
    case Rule::Low_Or_Fifty:
        return v < 1 || v == 50;
    case Rule::Box_Unset:
        return v == 20;
    }
    return false;
}

void read_key(const Start_Key &k)
{
    const QString section = QLatin1String(k.section);
    const QString key = QLatin1String(k.key);
    const QString fallback =
        k.fallback ? QString::fromLatin1(k.fallback) : G_Win_Dir + QLatin1String(k_alert_sound);
    const bool missing = !settings::contains(section, key);
    const QString text = settings::value(section, key, fallback);
    switch (k.conv) {
    case Conv::Text:
        *static_cast<QString *>(k.var) = text;
        return;
    case Conv::Bool:
        settings::toBool(text, static_cast<bool *>(k.var));
        return;
    case Conv::Colour: {
        qint64 v = 0;
        if (settings::toNumber(text, &v) && v >= 0 && v <= 0xFFFFFFFFLL)
            *static_cast<quint32 *>(k.var) = quint32(v);
        return;
    }
    case Conv::Int:
        break;
    }
    int &var = *static_cast<int *>(k.var);
    if (!settings::toInt(text, &var) && k.rule != Rule::None) {
        // Start-up meets an unreadable look key with the variable still at its
        // start value, 0; a left alignment is not told by that, so it is redone.
        var = k.rule == Rule::Align ? -1 : 0;
    }
    // A missing look key is written back even where its default is in range
    // ("button" reads 23), so that after the first start every one exists.
    if (needs_replacing(k, var) || (missing && k.rule != Rule::None)) {
        var = k.replacement;
        settings::setValue(section, QLatin1String(k.write_key ? k.write_key : k.key),
                           QString::number(var));
    }
}

void read_keys(int first, int last)
{
    for (const Start_Key &k : k_keys)
        if (k.no >= first && k.no <= last)
            read_key(k);
}

// What stands in the way of a folder that is not a directory: the nearest
// level of its path that exists but is no folder (a file, or a link to what
// is not there, as a disk that is away leaves it), told; empty where none is
// found.
QString in_the_way(const QString &path)
{
    QString level = QDir::cleanPath(path);
    for (;;) {
        const QFileInfo info(level);
        if (info.isSymLink() && !info.exists())
            return QStringLiteral("%1 is a link to %2, which is not there")
                .arg(QDir::toNativeSeparators(level),
                     QDir::toNativeSeparators(info.symLinkTarget()));
        if (info.exists())
            return info.isDir() ? QString()
                                : QStringLiteral("%1 is a file, not a folder")
                                      .arg(QDir::toNativeSeparators(level));
        const QString parent = info.path();
        if (parent == level)
            return {};
        level = parent;
    }
}

// Makes a folder when it is missing, with its missing parents, private to
// the user; a folder whose disk is away may have lost its mount point too.
// False where nothing was made; *why then tells why, where it failed.
bool make_folder(const QString &path, QString *why = nullptr)
{
    if (path.isEmpty() || File_Exists(path))
        return false;
    if (makePrivatePath(path))
        return true;
    const int err = errno;
    if (why) {
        *why = QString::fromLocal8Bit(std::strerror(err));
        if (const QString blocker = err == ENOTDIR ? in_the_way(path) : QString();
            !blocker.isEmpty())
            *why += QStringLiteral(": ") + blocker;
    }
    return false;
}

// Makes the missing folders (only the data and address book folders with
// records_only); gives those the settings named (the user's choice, or a
// default written at an earlier start), as set-up's caption and the path,
// since their files may lie on a disk that is away.
Folders_Made make_folders(const QSet<const QString *> &named, bool records_only = false)
{
    Folders_Made out;
    for (const Folder_Key &f : k_folder_keys) {
        const bool records = f.var == &G_Data_Dir || f.var == &G_Adr_Dir;
        if (records_only && !records)
            continue;
        QString why;
        const bool new_folder = make_folder(*f.var, &why);
        const QString said = QStringLiteral("%1: %2").arg(QLatin1String(f.caption),
                                                          QDir::toNativeSeparators(*f.var));
        if (new_folder && named.contains(f.var))
            out.made << said;
        if (!why.isEmpty()) {
            out.failed << said + QStringLiteral(" (") + why + QLatin1Char(')');
            if (f.var == &G_Data_Dir)
                out.data_away = true;
            if (f.var == &G_Adr_Dir)
                out.adr_away = true;
        }
        if (f.var == &G_Data_Dir)
            make_folder(G_Data_Dir + QLatin1String("Sound/"));
        if (f.var == &G_Pic_Dir && new_folder)
            for (const char *kind : k_kind_folders)
                make_folder(G_Pic_Dir + QLatin1String(kind) + QLatin1Char('/'));
    }
    return out;
}

void find_system_folder()
{
    G_Win_Dir = QLatin1String(k_system_sounds);
    // The first volume control installed; none where none is.
    G_Vol_Prog = volume_control::find();
}

} // namespace

QString Program_Folder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString Configured_Data_Folder()
{
    const QString folder = settings::value(QStringLiteral("init"), QStringLiteral("dbase"));
    if (folder.size() < 3)
        return Program_Folder() + QStringLiteral("/data/");
    return With_Slash(folder);
}

Folders_Made Load_Settings()
{
    // The defaults written back reach the settings file as one write. A start
    // on a full disk runs on them all the same, and a later start writes them.
    settings::Batch batch;
    if (G_App_Dir.isEmpty())
        G_App_Dir = Program_Folder();
    read_keys(1, 10);
    QSet<const QString *> named;
    for (const Folder_Key &f : k_folder_keys) {
        if (f.var->size() >= 3)
            named.insert(f.var);
        else {
            *f.var = G_App_Dir + QLatin1Char('/') + QLatin1String(f.sub) + QLatin1Char('/');
            settings::setValue(QStringLiteral("init"), QLatin1String(f.key), *f.var);
        }
        // The folders are kept with their trailing separator so that a file
        // name can be appended; a value typed without one still works.
        *f.var = With_Slash(*f.var);
    }
    read_keys(11, 12);
    const Folders_Made made = make_folders(named);
    find_system_folder();
    batch.commit();
    return made;
}

QString Folders_Made_Text(const Folders_Made &made, bool ask)
{
    QStringList parts;
    if (!made.made.isEmpty())
        parts << QStringLiteral("These folders named in Set Up were not found, so empty ones "
                                "were made:\r\n%1")
                     .arg(made.made.join(QStringLiteral("\r\n")));
    if (!made.failed.isEmpty())
        parts << QStringLiteral("These folders named in Set Up are not there and could not be "
                                "made:\r\n%1")
                     .arg(made.failed.join(QStringLiteral("\r\n")));
    if (!ask) {
        parts << QStringLiteral("If they lie on a disk that is not there now, end the program, "
                                "put the disk back and start it again.");
        return parts.join(QStringLiteral("\r\n"));
    }
    // Which folders the collector is asked for, in the order the start asks.
    const QString data = QStringLiteral("The Data Directory");
    const QString adr = QStringLiteral("The Address Book Directory");
    const bool one_for_both = made.data_away && made.adr_away &&
                              QDir::cleanPath(G_Data_Dir) == QDir::cleanPath(G_Adr_Dir);
    const QString which = one_for_both ? QStringLiteral("one folder for %1 and %2").arg(data, adr)
                          : made.data_away && made.adr_away
                              ? QStringLiteral("a folder for %1, then one for %2").arg(data, adr)
                              : QStringLiteral("a folder for %1").arg(made.data_away ? data : adr);
    parts << QStringLiteral("The program cannot keep your records without its data and address "
                            "book folders, so it cannot start on these. If they lie on a disk "
                            "that is not there now, choose No, put the disk back and start the "
                            "program again. If that disk is gone for good, choose Yes and "
                            "choose %1 in their place, as Set Up's Select does: the program "
                            "starts on the folders you choose, and Set Up keeps them.\r\n"
                            "Choose other folders now?")
                 .arg(which);
    return parts.join(QStringLiteral("\r\n"));
}

Folders_Made Use_Record_Folders(const QString &data, const QString &adr, bool *saved)
{
    settings::Batch batch;
    const QString init = QStringLiteral("init");
    if (With_Slash(data) != G_Data_Dir)
        settings::setValue(init, QStringLiteral("dbase"), With_Slash(data));
    if (With_Slash(adr) != G_Adr_Dir)
        settings::setValue(init, QStringLiteral("adr"), With_Slash(adr));
    *saved = batch.commit();
    G_Data_Dir = With_Slash(data);
    G_Adr_Dir = With_Slash(adr);
    // The collector chose these folders just now: their making is no news.
    const Folders_Made made = make_folders({}, true);
    if (!made.records_away()) {
        Remove_Stale_Files();
        Install_Default_Help();
    }
    return made;
}

void Set_FontSmoothing()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QFont font = QGuiApplication::font();
    font.setStyleStrategy(QFont::PreferAntialias);
    QGuiApplication::setFont(font);
}

Folders_Made Get_StartData()
{
    G_App_Dir = Program_Folder();
    // The program folder exists wherever the program is installed; its stand-in
    // is made on the first start.
    makePrivatePath(G_App_Dir);
    settings::Batch batch;
    const Folders_Made made = Load_Settings();
    // Without the records' folders the start goes no further than its
    // question (Use_Record_Folders does this on the folders chosen then):
    // nothing is written into the data folder before it is settled.
    if (!made.records_away()) {
        Remove_Stale_Files();
        // A first start finds no help file in the data folder: it gets the
        // one the program ships (an existing one, perhaps edited, is kept).
        Install_Default_Help();
    }
    G_Kind = QStringLiteral("MAIN");
    read_keys(13, 13);
    Set_FontSmoothing();
    // The user's menu colours, before Set_SysColors changes anything.
    Save_SysColors();
    read_keys(14, 21);
    Store_G::Set_Back(Store_G::Image1(G_Schema));
    G_Bar = false;
    read_keys(22, 24);
    G_Prog_Name = QStringLiteral("Tavro");
    read_keys(25, 25);
    Store_DG::Set_DiaBack(Store_DG::Image1(G_Dia_Back));
    Set_SysColors(true);
    read_keys(26, 42);
    batch.commit();
    return made;
}

void Remove_Stale_Files()
{
    // A save the program was killed in left its temporary file behind; one
    // that another running program is writing is left alone. Every folder
    // the program keeps its files in is cleaned (the picture import and the
    // map save write into the picture folders, the backup copies the data
    // and picture folders below its own). The documents folder is the
    // user's own and is left alone, though a report's PDF goes there when
    // there is no printer.
    const struct {
        QString folder;
        int depth; // folder levels below it
    } folders[] = {
        {G_Data_Dir, 1},                             // records and voice notes
        {G_Adr_Dir, 1},                              // contacts
        {G_People_Dir, 0},                           // contact pictures
        {G_Pic_Dir, 1},                              // pictures, one folder a kind
        {G_Back_Dir, 2},                             // the backup's copies
        {QFileInfo(settings::filePath()).path(), 0}, // the settings
    };
    QSet<QString> done;
    for (const auto &f : folders) {
        const QString clean = QDir::cleanPath(f.folder);
        if (f.folder.isEmpty() || done.contains(clean))
            continue;
        done.insert(clean);
        removeStaleTemporaryFiles(clean, f.depth);
    }
}
