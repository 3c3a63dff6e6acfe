/*
 * Turns plain help source into RTF and moves the topics between memory and the help file.
 * Load_Help_Pages and Save_Help_Pages share G_Help_Pages: one fills it from the file's bytes, the
 * other writes it back. The shipped help takes its own path: Install_Default_Help has each
 * built-in source converted to RTF, packs the pages with Help_File_Bytes and writes them, leaving
 * G_Help_Pages unchanged.
 */
#include "shell/help_file.h"

#include "platform/cp1252.h"
#include "platform/files.h"
#include "store/state/shell_state.h"
#include "store/damaged_files.h"
#include "store/record_io.h"

#include <QDir>
#include <QFile>

// The shipped topics are built into the library; a static library needs its
// resources named once before use.
static void init_help_resources()
{
    // The macro declares an external function, so it has to stand outside the unnamed namespace
    // below; inside one it would name a function that does not exist.
    Q_INIT_RESOURCE(help_topics);
}

namespace {

// Title, sub-heading and body styles of the shipped pages.
constexpr const char *k_rtf_head =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Verdana;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl ;\\red0\\green0\\blue160;\\red128\\green0\\blue0;}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
// Sizes are in half-points, so fs32 is 16 pt. The closing space ends the control word; without it
// the text's first letters would be read as part of it.
constexpr const char *k_title_on = "\\cf1\\b\\fs32 ";
constexpr const char *k_heading_on = "\\cf2\\b\\fs24 ";
constexpr const char *k_style_off = "\\cf0\\b0\\fs20 ";
constexpr const char *k_bullet_para =
    "\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'b7}}\\fi-360\\li360 "
    "{\\pntext\\f1\\'b7\\tab}";

// Writes ASCII only, whatever the text holds, which lets the finished RTF pass through Latin-1
// unharmed.
void append_escaped(QByteArray &out, QStringView text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out.append('\\');
            out.append(char(c));
        } else if (c >= 0x20 && c < 0x7F) {
            out.append(char(c));
        } else if (c == '\t') {
            out.append("\\tab ");
        } else {
            const QByteArray b = cp1252::encode(QString(ch));
            if (b.size() == 1)
                out.append("\\'" + QByteArray::number(uchar(b[0]), 16).rightJustified(2, '0'));
            else
                out.append("\\u" + QByteArray::number(qint16(c)) + '?');
        }
    }
}

// Inline **bold** runs.
void append_inline(QByteArray &out, const QString &text)
{
    // Odd parts lie between markers: "a **b** c" splits into "a ", "b" and " c", and only index 1
    // is bold.
    const QStringList parts = text.split(QStringLiteral("**"));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out.append(i % 2 == 1 ? "\\b " : "\\b0 ");
        append_escaped(out, parts[i]);
    }
    // An even count means a marker was left unclosed; bold is ended here so that it cannot run
    // into the following paragraphs.
    if (parts.size() % 2 == 0)
        out.append("\\b0 ");
}

enum class Block { None, Title, Heading, Text, Bullet };

} // namespace

QByteArray Help_File_Bytes(const QList<Help_Rec> &pages)
{
    Record_Writer w;
    for (int i = 0; i < k_help_topic_count; ++i)
        w.text(i < pages.size() ? pages[i].Topic_Text : QString());
    return w.bytes();
}

QList<Help_Rec> Parse_Help_File(const QByteArray &bytes)
{
    QList<Help_Rec> pages(k_help_topic_count);
    Record_Reader r(bytes, 0, Record_Reader::Nul_Texts::Kept);
    for (int i = 0; i < k_help_topic_count && !r.at_end(); ++i) {
        const QString text = r.text();
        if (!r.ok())
            break;
        pages[i].Topic_Text = text;
    }
    return pages;
}

QString Help_File_Path()
{
    return Path_In(G_Data_Dir, QStringLiteral("help.zel"));
}

bool Load_Help_Pages()
{
    QByteArray bytes;
    if (Read_Noted_File(Help_File_Path(), &bytes) != File_Read::Read)
        return false;
    G_Help_Pages = Parse_Help_File(bytes);
    return true;
}

bool Save_Help_Pages(QString *why)
{
    return Write_File_Safely(Help_File_Path(), Help_File_Bytes(G_Help_Pages), why);
}

QString Help_Source_To_Rtf(const QString &source)
{
    QByteArray out(k_rtf_head);
    Block open = Block::None;
    Block last = Block::None;
    QString pending;

    // Writes the collected block and remembers its kind. With nothing open it leaves last alone,
    // so blank lines after a list do not hide that a list came before.
    auto close_block = [&] {
        if (open == Block::None)
            return;
        switch (open) {
        case Block::Title:
            out.append(k_title_on);
            append_escaped(out, pending);
            out.append(k_style_off);
            out.append("\\par\r\n\\par\r\n");
            break;
        case Block::Heading:
            out.append(k_heading_on);
            append_escaped(out, pending);
            out.append(k_style_off);
            out.append("\\par\r\n");
            break;
        case Block::Text:
            append_inline(out, pending);
            out.append("\\par\r\n\\par\r\n");
            break;
        case Block::Bullet:
            out.append(k_bullet_para);
            append_inline(out, pending);
            out.append("\\par\r\n");
            break;
        case Block::None:
            break;
        }
        last = open;
        open = Block::None;
        pending.clear();
    };
    // A list ends with a blank line before the next paragraph.
    auto start_block = [&](Block kind) {
        // Closing first brings last up to date for the test below.
        close_block();
        if (last == Block::Bullet && kind != Block::Bullet)
            out.append("\\pard\\par\r\n");
        // Clears the list indent; a bullet brings its own \pard.
        if (kind != Block::Bullet)
            out.append("\\pard ");
        open = kind;
    };

    const QStringList lines = source.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Also strips the \r of CRLF sources. A lone "- " shrinks to "-" and so counts as text.
        line = line.trimmed();
        if (line.isEmpty()) {
            close_block();
        } else if (line.startsWith(QLatin1String("## "))) {
            start_block(Block::Heading);
            pending = line.mid(3).trimmed();
            // Titles and headings are one line long, so the next line starts a block of its own.
            close_block();
        } else if (line.startsWith(QLatin1String("# "))) {
            start_block(Block::Title);
            pending = line.mid(2).trimmed();
            close_block();
        } else if (line.startsWith(QLatin1String("- "))) {
            start_block(Block::Bullet);
            pending = line.mid(2).trimmed();
        } else if (open == Block::None) {
            start_block(Block::Text);
            pending = line;
        } else {
            // Wrapped lines join the open paragraph or bullet, so a bold run may span them.
            pending += QLatin1Char(' ') + line;
        }
    }
    // The last paragraph may have no blank line after it.
    close_block();
    out.append("}\r\n");
    return QString::fromLatin1(out);
}

QString Default_Help_Source(int topic)
{
    init_help_resources();
    if (topic < 0 || topic >= k_help_topic_count)
        return {};
    // Numbers are padded to two digits: topic 3 is 03.txt.
    QFile f(QStringLiteral(":/help_topics/%1.txt").arg(topic, 2, 10, QLatin1Char('0')));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QList<Help_Rec> Default_Help_Pages()
{
    QList<Help_Rec> pages(k_help_topic_count);
    for (int i = 0; i < k_help_topic_count; ++i) {
        const QString source = Default_Help_Source(i);
        // A topic without source stays empty instead of becoming a page with only the RTF head.
        if (!source.isEmpty())
            pages[i].Topic_Text = Help_Source_To_Rtf(source);
    }
    return pages;
}

bool Install_Default_Help()
{
    // An empty path is tested separately, because QDir takes it as the current directory, which
    // exists.
    if (G_Data_Dir.isEmpty() || !QDir(G_Data_Dir).exists())
        return false;
    if (File_Exists(Path_In(G_Data_Dir, QStringLiteral("Help.zel"))))
        return false;
    return Write_File_Safely(Path_In(G_Data_Dir, QStringLiteral("Help.zel")),
                             Help_File_Bytes(Default_Help_Pages()));
}
