/*
 * Turns RTF into the content of a QTextDocument, into plain text, or into a count of picture
 * bytes, and decides how a file's bytes are to be read. One Parser walks the input once, with a
 * stack of one Frame per open group, and hands text, paragraph ends and pictures to a Sink, which
 * decides what becomes of them. The parser fills a Tables with fonts and colours that the document
 * sink looks up, so these must come before the text that uses them. The entry points test isRtf
 * before they start a Parser.
 */
#include "platform/rtf_reader.h"

#include "platform/cp1252.h"
#include "platform/rtf_format.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace rtf {

// Rounds to the nearest twip instead of cutting off: 100 twips are held as 6.666... pixels, and
// the product with 15 may fall just under 100, which a plain cast would turn into 99.
int pxToTwips(double px)
{
    return int(std::nearbyint(px * k_twips_per_px));
}

// The counter is shared by all documents of the process, so a picture carried from one document to
// another does not meet a different one of the same name. The first URL is "rtfpict:1". The
// counter is atomic, so calls from several threads still get different numbers.
QUrl newPictureUrl()
{
    static QAtomicInt counter;
    return QUrl(QStringLiteral("%1:%2").arg(QLatin1String(k_picture_scheme)).arg(++counter));
}

namespace {

// Derives the name of the encoded bytes from the name of the picture: "rtfpict:7" gives
// "rtfpictbytes:7". addPicture and pictureBytes must both go through here, or the writer would not
// find the bytes again.
QUrl bytes_url(const QUrl &picture)
{
    QUrl url = picture;
    url.setScheme(QLatin1String(k_picture_scheme) + QLatin1String("bytes"));
    return url;
}

} // namespace

QUrl addPicture(QTextDocument *doc, const QByteArray &bytes, QImage decoded)
{
    QImage image = std::move(decoded);
    if (image.isNull()) {
        // QBuffer wants a pointer to a QByteArray it may change, and bytes is const. The copy
        // shares its data, so the picture is not duplicated.
        QByteArray data = bytes;
        QBuffer buffer(&data);
        image = QImageReader(&buffer).read();
    }
    if (image.isNull()) {
        // Qt would try (and fail) again at every paint; a blank of one
        // point, stretched to the picture's size, costs nothing.
        image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    const QUrl url = newPictureUrl();
    // Both resources carry the same number under two schemes. Stored under one URL, the second
    // would replace the first.
    doc->addResource(QTextDocument::UserResource, bytes_url(url), bytes);
    doc->addResource(QTextDocument::ImageResource, url, image);
    return url;
}

QByteArray pictureBytes(const QTextDocument *doc, const QUrl &picture)
{
    return doc->resource(QTextDocument::UserResource, bytes_url(picture)).toByteArray();
}

namespace {

// Where the text of a group goes. A nested group starts with the destination of the group around
// it, so everything inside a skipped group is skipped too, until a closing brace brings the outer
// Frame back.
enum class Dest : quint8 { Text, Skip, FontTable, ColorTable, Pict, Pn };

struct Char_State {
    int font = -1; // font number of the table; -1 is the default font
    // Twice the size in points, as \fs gives it: 24 is 12 points, and \fs21 is 10.5.
    int half_points = 24;
    int fg = -1; // colour table index; -1 is automatic
    int bg = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    qint8 valign = 0; // 1 superscript, 2 subscript
    bool operator==(const Char_State &) const = default;
};

struct Para_State {
    int align = 0; // 0 left, 1 right, 2 centre, 3 justified
    int li = 0;
    int ri = 0;
    int fi = 0;
    QList<QTextOption::Tab> tabs;
    // The kind the next \tx will give its stop. The alignment word comes before the position, as
    // in \tqr\tx1440, and counts for that one stop.
    QTextOption::TabType next_tab = QTextOption::LeftTab;
    bool bullet = false;
    int bullet_indent = 0;
};

// What a brace saves and restores. Opening a group copies the current Frame and closing it drops
// the copy, so formatting set inside a group ends with it.
struct Frame {
    Char_State chr;
    Para_State para;
    Dest dest = Dest::Text;
    int uc = 1;
};

struct Picture {
    int kind = 0; // 0 not shown, 1 PNG, 2 JPEG
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    QByteArray data;
    // The first digit of a byte whose second digit has not come yet, or -1. Hex data is broken
    // into lines, and each line arrives as a run of its own, so a byte may be split between two
    // runs.
    int high_nibble = -1;
};

// Shared by one Parser and one sink for a single reading. Doc_Sink keeps a reference to it, so it
// must outlive the sink.
struct Tables {
    QHash<int, QString> fonts;
    // An entry may be an invalid QColor, which stands for the automatic colour. It still takes up
    // its index, so the later colours keep their numbers.
    std::vector<QColor> colours;
    int deff = 0;
};

// Receives what the parser finds. The document and the plain-text sinks differ
// only here.
class Sink {
public:
    // The parser calls text and picture for content, paragraph at the end of each paragraph with
    // the formatting of the paragraph just ended, and finish once after the last of them.
    virtual ~Sink() = default;
    virtual void text(QStringView s, const Char_State &c) = 0;
    virtual void paragraph(const Para_State &p) = 0;
    virtual void picture(Picture &pic, const Char_State &c) = 0;
    virtual void finish(const Para_State &p) = 0;
};

// What a keyword does, apart from how it is spelled: several names may share one value, as \row
// and \sect do with Par. The D_ values concern the destination of the group they stand in.
enum class Kw : quint8 {
    // destinations
    D_Skip,
    D_Fonttbl,
    D_Colortbl,
    D_Pict,
    D_Pn,
    D_Transparent,
    // characters
    Par,
    Line,
    Tab,
    Emdash,
    Endash,
    Bullet,
    Lquote,
    Rquote,
    Ldblquote,
    Rdblquote,
    Emspace,
    Enspace,
    Qmspace,
    Cell,
    U,
    Uc,
    Bin,
    // document
    Deff,
    Deftab,
    // character formatting
    Plain,
    F,
    Fs,
    B,
    I,
    Ul,
    Ulnone,
    Strike,
    Cf,
    Highlight,
    Super,
    Sub,
    Nosupersub,
    // paragraph formatting
    Pard,
    Ql,
    Qr,
    Qc,
    Qj,
    Li,
    Ri,
    Fi,
    Tx,
    Tqr,
    Tqc,
    Tqdec,
    Pnlvlblt,
    Pnindent,
    // tables
    Red,
    Green,
    Blue,
    // pictures
    Pngblip,
    Jpegblip,
    Picw,
    Pich,
    Picwgoal,
    Pichgoal,
    Picscalex,
    Picscaley,
};

struct Keyword {
    std::string_view name;
    Kw kw;
};

// Sorted by name for the binary search.
constexpr std::array k_keywords = std::to_array<Keyword>({
    {"annotation", Kw::D_Skip},
    {"atnauthor", Kw::D_Skip},
    {"atnid", Kw::D_Skip},
    {"author", Kw::D_Skip},
    {"b", Kw::B},
    {"bin", Kw::Bin},
    {"blue", Kw::Blue},
    {"bullet", Kw::Bullet},
    {"cb", Kw::Highlight},
    {"cell", Kw::Cell},
    {"cf", Kw::Cf},
    {"colortbl", Kw::D_Colortbl},
    {"comment", Kw::D_Skip},
    {"company", Kw::D_Skip},
    {"datastore", Kw::D_Skip},
    {"deff", Kw::Deff},
    {"deftab", Kw::Deftab},
    {"doccomm", Kw::D_Skip},
    {"emdash", Kw::Emdash},
    {"emspace", Kw::Emspace},
    {"endash", Kw::Endash},
    {"enspace", Kw::Enspace},
    {"f", Kw::F},
    {"fi", Kw::Fi},
    {"fldinst", Kw::D_Skip},
    {"fldrslt", Kw::D_Transparent},
    {"fonttbl", Kw::D_Fonttbl},
    {"footer", Kw::D_Skip},
    {"footerf", Kw::D_Skip},
    {"footerl", Kw::D_Skip},
    {"footerr", Kw::D_Skip},
    {"footnote", Kw::D_Skip},
    {"fs", Kw::Fs},
    {"green", Kw::Green},
    {"header", Kw::D_Skip},
    {"headerf", Kw::D_Skip},
    {"headerl", Kw::D_Skip},
    {"headerr", Kw::D_Skip},
    {"highlight", Kw::Highlight},
    {"i", Kw::I},
    {"info", Kw::D_Skip},
    {"jpegblip", Kw::Jpegblip},
    {"keywords", Kw::D_Skip},
    {"ldblquote", Kw::Ldblquote},
    {"li", Kw::Li},
    {"line", Kw::Line},
    {"listtable", Kw::D_Skip},
    {"listtext", Kw::D_Skip},
    {"lquote", Kw::Lquote},
    {"nonshppict", Kw::D_Skip},
    {"nosupersub", Kw::Nosupersub},
    {"objdata", Kw::D_Skip},
    {"operator", Kw::D_Skip},
    {"par", Kw::Par},
    {"pard", Kw::Pard},
    {"pich", Kw::Pich},
    {"pichgoal", Kw::Pichgoal},
    {"picscalex", Kw::Picscalex},
    {"picscaley", Kw::Picscaley},
    {"pict", Kw::D_Pict},
    {"picw", Kw::Picw},
    {"picwgoal", Kw::Picwgoal},
    {"plain", Kw::Plain},
    {"pn", Kw::D_Pn},
    {"pngblip", Kw::Pngblip},
    {"pnindent", Kw::Pnindent},
    {"pnlvlblt", Kw::Pnlvlblt},
    {"pntext", Kw::D_Skip},
    {"pntxta", Kw::D_Skip},
    {"pntxtb", Kw::D_Skip},
    {"qc", Kw::Qc},
    {"qj", Kw::Qj},
    {"ql", Kw::Ql},
    {"qmspace", Kw::Qmspace},
    {"qr", Kw::Qr},
    {"rdblquote", Kw::Rdblquote},
    {"red", Kw::Red},
    {"result", Kw::D_Transparent},
    {"ri", Kw::Ri},
    {"row", Kw::Par},
    {"rquote", Kw::Rquote},
    {"sect", Kw::Par},
    {"shppict", Kw::D_Transparent},
    {"strike", Kw::Strike},
    {"striked", Kw::Strike},
    {"stylesheet", Kw::D_Skip},
    {"sub", Kw::Sub},
    {"subject", Kw::D_Skip},
    {"super", Kw::Super},
    {"tab", Kw::Tab},
    {"title", Kw::D_Skip},
    {"tqc", Kw::Tqc},
    {"tqdec", Kw::Tqdec},
    {"tqr", Kw::Tqr},
    {"tx", Kw::Tx},
    {"u", Kw::U},
    {"uc", Kw::Uc},
    {"ul", Kw::Ul},
    {"uld", Kw::Ul},
    {"uldash", Kw::Ul},
    {"uldashd", Kw::Ul},
    {"uldashdd", Kw::Ul},
    {"uldb", Kw::Ul},
    {"ulhwave", Kw::Ul},
    {"ulnone", Kw::Ulnone},
    {"ulth", Kw::Ul},
    {"ulw", Kw::Ul},
    {"ulwave", Kw::Ul},
});

constexpr bool keywords_sorted()
{
    for (size_t i = 1; i < k_keywords.size(); ++i)
        if (!(k_keywords[i - 1].name < k_keywords[i].name))
            return false;
    return true;
}
// The binary search would silently miss words in a table out of order, so a keyword added in the
// wrong place stops the build instead.
static_assert(keywords_sorted(), "keyword table must be sorted");

const Keyword *find_keyword(std::string_view name)
{
    // lower_bound gives the first name not less than the one sought, so the names must still be
    // compared: "pa" lands on "par" and is not a match. The comparison minds case, as RTF keywords
    // do.
    auto it = std::lower_bound(k_keywords.begin(), k_keywords.end(), name,
                               [](const Keyword &k, std::string_view n) { return k.name < n; });
    if (it != k_keywords.end() && it->name == name)
        return &*it;
    return nullptr;
}

int hex_value(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool is_letter(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Keeps a length within 22 inches either way. Negative values are allowed because a first-line
// indent is negative in a hanging paragraph.
int clamp_twips(int v)
{
    return std::clamp(v, -k_max_twips, k_max_twips);
}

// Characters of the text that are never content: controls (tab aside) and the
// separators and placeholder that QTextDocument gives a meaning of its own.
bool is_special(char16_t c)
{
    return c < 0x20 || c == '\\' || c == '{' || c == '}' || c == 0x2028 || c == 0x2029 ||
           c == 0xFFFC;
}

class Parser {
public:
    Parser(QStringView in, Sink &sink, Tables &tables) : in_(in), sink_(sink), tables_(tables) {}

    void run();

private:
    // Needs an open group. run() starts at the first brace and stops when the stack empties, and
    // the control handlers check for an empty stack before they call this.
    Frame &top() { return stack_.back(); }
    void emitText(QStringView s);
    void emitChar(char16_t c);
    void emitParagraph();
    void openGroup();
    void closeGroup();
    void controlWord(std::string_view name, bool has_param, int param);
    void controlSymbol(char16_t c);
    void fontTableText(QStringView s);
    void colourTableText(QStringView s);
    void pictHex(QStringView s);
    void countSkipped();

    QStringView in_;
    qsizetype pos_ = 0;
    Sink &sink_;
    Tables &tables_;
    std::vector<Frame> stack_;
    // While this is above 0, closing braces are counted off here and pop nothing. Without the
    // count, the closing brace of a group that was never pushed would close one that was.
    int overflow_ = 0;       // groups opened beyond the nesting limit
    bool ignorable_ = false; // after "\*"
    bool first_in_group_ = false;
    int skip_chars_ = 0; // fallback characters still to skip after \uN
    // font table entry in progress
    int font_num_ = 0;
    // Collected over several runs of text, since a name may come in pieces, and stored at the
    // semicolon, at the next \f, or when the group closes.
    QString font_name_;
    // colour table entry in progress
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colour_set_ = false;
    // picture in progress
    Picture pict_;
    // Stack size at which \pict stood. Groups nested in the picture also have the Pict
    // destination, and only the closing brace at this depth completes the picture.
    size_t pict_depth_ = 0;
    // Formatting of the paragraph last written to. When finish is called the groups may all be
    // closed and their Frames gone, and a last paragraph without \par still needs its formatting.
    Para_State last_para_;
};

void Parser::run()
{
    // The outermost group is the document; text before it is not RTF content.
    while (pos_ < in_.size() && in_[pos_] != '{')
        ++pos_;
    if (pos_ >= in_.size())
        return;
    const qsizetype n = in_.size();
    while (pos_ < n) {
        const char16_t c = in_[pos_].unicode();
        if (c == '{') {
            ++pos_;
            openGroup();
            continue;
        }
        if (c == '}') {
            ++pos_;
            closeGroup();
            if (stack_.empty())
                break;
            continue;
        }
        if (c == '\\') {
            ++pos_;
            if (pos_ >= n)
                break;
            const char16_t d = in_[pos_].unicode();
            if (!is_letter(d)) {
                ++pos_;
                controlSymbol(d);
                continue;
            }
            char name[33];
            int len = 0;
            while (pos_ < n && is_letter(in_[pos_].unicode())) {
                // The name holds at most 32 letters. A longer word sets len to 33, where it stays,
                // while the loop goes on to the end of the word so that its tail is not read as
                // text.
                if (len < 32)
                    name[len++] = char(in_[pos_].unicode());
                else
                    len = 33; // too long to be a known word
                ++pos_;
            }
            bool has_param = false;
            bool negative = false;
            qint64 value = 0;
            if (pos_ < n && in_[pos_] == '-' && pos_ + 1 < n && in_[pos_ + 1].isDigit()) {
                negative = true;
                ++pos_;
            }
            while (pos_ < n && in_[pos_].unicode() >= '0' && in_[pos_].unicode() <= '9') {
                has_param = true;
                // The bound stops the number growing long before it could overflow 64 bits, while
                // its remaining digits are still consumed. The clamp below then brings it into the
                // range of int.
                if (value < 10'000'000'000LL)
                    value = value * 10 + (in_[pos_].unicode() - '0');
                ++pos_;
            }
            // One space after a control word is its delimiter and not content. A second space is
            // text: "\b  x" yields a blank and an x.
            if (pos_ < n && in_[pos_] == ' ')
                ++pos_;
            if (negative)
                value = -value;
            value = std::clamp<qint64>(value, INT_MIN + 1, INT_MAX);
            if (len > 32) {
                // An over-long word is unknown: a destination it starts is skipped.
                if (!stack_.empty() && ignorable_)
                    top().dest = Dest::Skip;
                ignorable_ = false;
                first_in_group_ = false;
                countSkipped();
                continue;
            }
            controlWord(std::string_view(name, size_t(len)), has_param, int(value));
            continue;
        }
        // Line ends in the file only break up long lines and mean nothing. A paragraph ends at
        // \par, or at a backslash right before the line end, which controlSymbol handles.
        if (c == '\r' || c == '\n') {
            ++pos_;
            continue;
        }
        // A run of text up to the next special character.
        qsizetype end = pos_ + 1;
        while (end < n && !is_special(in_[end].unicode()))
            ++end;
        if (is_special(c)) {
            ++pos_;
            if (c == '\t')
                emitChar('\t');
            else if (c == 0x2028 || c == 0x0B)
                emitChar(0x2028);
            else if (c == 0x2029)
                emitParagraph();
            continue;
        }
        QStringView run = in_.mid(pos_, end - pos_);
        pos_ = end;
        while (skip_chars_ > 0 && !run.isEmpty()) {
            run = run.mid(1);
            --skip_chars_;
        }
        if (!run.isEmpty())
            emitText(run);
    }
    // Reached also when the input breaks off with groups still open, so the text read up to there
    // is kept. What follows the closing brace of the document is not looked at.
    sink_.finish(last_para_);
}

void Parser::countSkipped()
{
    if (skip_chars_ > 0)
        --skip_chars_;
}

void Parser::openGroup()
{
    skip_chars_ = 0;
    // With 400 groups open, a further one is only counted. Its content is still read, with the
    // state of the deepest group kept, and formatting words in it change that state.
    if (overflow_ > 0 || stack_.size() >= size_t(k_max_depth)) {
        ++overflow_;
        return;
    }
    if (stack_.empty())
        stack_.emplace_back();
    else
        stack_.push_back(stack_.back());
    ignorable_ = false;
    first_in_group_ = true;
}

void Parser::closeGroup()
{
    skip_chars_ = 0;
    ignorable_ = false;
    first_in_group_ = false;
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    if (stack_.empty())
        return;
    const Dest d = top().dest;
    const size_t depth = stack_.size();
    // Catches an entry that lacks its semicolon. If there was one, the name is already stored and
    // empty, and nothing is overwritten.
    if (d == Dest::FontTable && !font_name_.isEmpty()) {
        tables_.fonts.insert(font_num_, font_name_.trimmed());
        font_name_.clear();
    }
    if (d == Dest::Pict && depth == pict_depth_) {
        // Taken before the pop, because it belongs to the Frame that goes away. The destination
        // tested afterwards is that of the group around the picture.
        const Char_State chr = top().chr;
        stack_.pop_back();
        pict_depth_ = 0;
        if (pict_.kind != 0 && !stack_.empty() && top().dest == Dest::Text)
            sink_.picture(pict_, chr);
        pict_ = Picture();
        return;
    }
    stack_.pop_back();
}

void Parser::emitText(QStringView s)
{
    switch (top().dest) {
    case Dest::Text:
        // Remembered at each piece of text, so that finish gets the formatting in force where the
        // last paragraph had its text.
        last_para_ = top().para;
        sink_.text(s, top().chr);
        break;
    case Dest::FontTable:
        fontTableText(s);
        break;
    case Dest::ColorTable:
        colourTableText(s);
        break;
    case Dest::Pict:
        pictHex(s);
        break;
    default:
        break;
    }
}

void Parser::emitChar(char16_t c)
{
    if (skip_chars_ > 0) {
        --skip_chars_;
        return;
    }
    const QChar ch(c);
    emitText(QStringView(&ch, 1));
}

void Parser::emitParagraph()
{
    if (top().dest != Dest::Text)
        return;
    last_para_ = top().para;
    sink_.paragraph(top().para);
}

void Parser::fontTableText(QStringView s)
{
    for (QChar ch : s) {
        if (ch == ';') {
            tables_.fonts.insert(font_num_, font_name_.trimmed());
            font_name_.clear();
        } else if (font_name_.size() < 256 && !is_special(ch.unicode())) {
            font_name_.append(ch);
        }
    }
}

// A semicolon ends an entry, and the values come from controlWord before it. In "{\colortbl
// ;\red255\green0\blue0;}" the first semicolon finds no value set and stores an invalid colour as
// entry 0; the second stores red as entry 1. So \cf0 means automatic and \cf1 red.
void Parser::colourTableText(QStringView s)
{
    for (QChar ch : s) {
        if (ch != ';')
            continue;
        if (tables_.colours.size() < 4096)
            tables_.colours.push_back(colour_set_ ? QColor(red_, green_, blue_) : QColor());
        red_ = green_ = blue_ = 0;
        colour_set_ = false;
    }
}

// Joins pairs of digits into bytes: "4" then "a" gives 4 * 16 + 10 = 74. Blanks and other
// characters that are not digits are passed over. Digits that come before the word naming the
// format are dropped, as kind is still 0.
void Parser::pictHex(QStringView s)
{
    if (pict_.kind == 0)
        return;
    QByteArray &data = pict_.data;
    data.reserve(data.size() + s.size() / 2 + 1);
    int hi = pict_.high_nibble;
    for (QChar ch : s) {
        const int v = hex_value(ch.unicode());
        if (v < 0)
            continue;
        if (hi < 0) {
            hi = v;
        } else {
            data.append(char((hi << 4) | v));
            hi = -1;
        }
    }
    pict_.high_nibble = hi;
}

void Parser::controlSymbol(char16_t c)
{
    const bool first = first_in_group_;
    first_in_group_ = false;
    if (stack_.empty())
        return;
    switch (c) {
    case '*':
        ignorable_ = true;
        // The mark is not the word that opens the group, so the group still counts as fresh for
        // the word after it. \pn relies on this, as it is accepted only first in its group,
        // normally as "{\*\pn".
        first_in_group_ = first;
        return;
    case '\'': {
        if (pos_ + 1 < in_.size()) {
            const int h = hex_value(in_[pos_].unicode());
            const int l = hex_value(in_[pos_ + 1].unicode());
            if (h >= 0 && l >= 0) {
                pos_ += 2;
                const char16_t u = cp1252::byte_to_unicode((unsigned char)(h * 16 + l));
                // A control character in the text is dropped, but it still counts as a fallback
                // character. Without the count, the character after it would be lost instead.
                if (top().dest == Dest::Text && (u < 0x20 && u != '\t'))
                    countSkipped();
                else
                    emitChar(u);
                return;
            }
        }
        countSkipped();
        return;
    }
    case '\\':
    case '{':
    case '}':
        emitChar(c);
        return;
    case '~':
        emitChar(0x00A0);
        return;
    case '_':
        emitChar(0x2011);
        return;
    case '\r':
    case '\n':
        // A backslash before a line end is another spelling of \par. If the line ends in CR LF,
        // the CR makes the paragraph and run() passes over the LF.
        countSkipped();
        emitParagraph();
        return;
    case '\t':
        emitChar('\t');
        return;
    default:
        countSkipped();
        return;
    }
}

void Parser::controlWord(std::string_view name, bool has_param, int param)
{
    // Both marks hold for just one word, so they are taken into locals and cleared before anything
    // can return.
    const bool ignorable = ignorable_;
    const bool first = first_in_group_;
    ignorable_ = false;
    first_in_group_ = false;
    if (stack_.empty())
        return;
    const Keyword *k = find_keyword(name);
    if (!k) {
        // An unknown word after "\*" names a destination we do not read.
        if (ignorable)
            top().dest = Dest::Skip;
        countSkipped();
        return;
    }
    Frame &f = top();
    Char_State &c = f.chr;
    Para_State &p = f.para;
    const int on = has_param ? (param != 0) : 1;
    const Dest dest = f.dest;
    // Comes before the test for a skipped group, because the raw data may contain braces, which
    // would be taken for the ends of groups. A count beyond the end of the input stops at the end,
    // and a negative one moves nothing.
    if (k->kw == Kw::Bin) {
        // Binary data is stepped over wherever it stands; it is never read.
        pos_ = std::min(in_.size(), pos_ + qsizetype(std::max(param, 0)));
        // The bytes of this picture were stepped over, so there is nothing to show. Kind 0 makes
        // closeGroup drop it.
        if (dest == Dest::Pict)
            pict_.kind = 0;
        return;
    }
    if (dest == Dest::Skip)
        return;
    if (k->kw == Kw::U) {
        int v = param;
        if (v < 0)
            v += 65536;
        skip_chars_ = 0;
        if (v > 0 && v <= 0xFFFF && !(v < 0x20 && v != '\t')) {
            if (v == 0x2029)
                emitParagraph();
            else if (v != 0xFFFC)
                emitChar(char16_t(v == 0x0B ? 0x2028 : v));
        }
        skip_chars_ = f.uc;
        return;
    }
    if (k->kw == Kw::Uc) {
        f.uc = std::clamp(param, 0, 10);
        return;
    }

    // Destination words are handled first, in any group not already skipped. The blocks after this
    // switch deal with the words inside a table, a picture or a \pn group, and each returns.
    switch (k->kw) {
    case Kw::D_Skip:
        f.dest = Dest::Skip;
        return;
    // The group keeps the destination it inherited, so its content is read as if the word were not
    // there. This shows the result of a field, and the picture in "{\*\shppict", where an unknown
    // word after the mark would skip the group.
    case Kw::D_Transparent:
        return;
    case Kw::D_Fonttbl:
        f.dest = Dest::FontTable;
        font_name_.clear();
        return;
    case Kw::D_Colortbl:
        f.dest = Dest::ColorTable;
        tables_.colours.clear();
        red_ = green_ = blue_ = 0;
        colour_set_ = false;
        return;
    case Kw::D_Pict:
        // A picture is accepted only in the text itself. One inside another picture or a table is
        // skipped, so the picture in progress is not reset halfway.
        if (dest != Dest::Text) {
            f.dest = Dest::Skip;
            return;
        }
        f.dest = Dest::Pict;
        pict_ = Picture();
        pict_depth_ = stack_.size();
        return;
    case Kw::D_Pn:
        // Only the old paragraph numbering of a rich-text box is read here:
        // "{\*\pn ...}" inside the paragraph it numbers.
        if (dest != Dest::Text || stack_.size() < 2 || !first) {
            f.dest = Dest::Skip;
            return;
        }
        f.dest = Dest::Pn;
        return;
    default:
        break;
    }

    // Here \f names the entry being defined; in the text it selects a font. The other words that
    // describe a font are ignored.
    if (dest == Dest::FontTable) {
        if (k->kw == Kw::F) {
            if (!font_name_.isEmpty())
                tables_.fonts.insert(font_num_, font_name_.trimmed());
            font_name_.clear();
            font_num_ = param;
        }
        return;
    }
    if (dest == Dest::ColorTable) {
        const int v = std::clamp(param, 0, 255);
        if (k->kw == Kw::Red)
            red_ = v, colour_set_ = true;
        else if (k->kw == Kw::Green)
            green_ = v, colour_set_ = true;
        else if (k->kw == Kw::Blue)
            blue_ = v, colour_set_ = true;
        return;
    }
    if (dest == Dest::Pict) {
        const int v = std::clamp(param, 0, k_max_twips * 100);
        switch (k->kw) {
        case Kw::Pngblip:
            pict_.kind = 1;
            break;
        case Kw::Jpegblip:
            pict_.kind = 2;
            break;
        case Kw::Picw:
            pict_.picw = v;
            break;
        case Kw::Pich:
            pict_.pich = v;
            break;
        case Kw::Picwgoal:
            pict_.goalw = v;
            break;
        case Kw::Pichgoal:
            pict_.goalh = v;
            break;
        case Kw::Picscalex:
            pict_.scalex = std::clamp(param, 1, 1000);
            break;
        case Kw::Picscaley:
            pict_.scaley = std::clamp(param, 1, 1000);
            break;
        default:
            break;
        }
        return;
    }
    if (dest == Dest::Pn) {
        // The paragraph numbered is the one of the group around "\pn".
        Para_State &outer = stack_[stack_.size() - 2].para;
        if (k->kw == Kw::Pnlvlblt)
            outer.bullet = true;
        else if (k->kw == Kw::Pnindent)
            outer.bullet_indent = clamp_twips(param);
        return;
    }

    // Reached only in the text itself, as the other destinations have returned above. Changes go
    // to the Frame on top and last until its group closes.
    switch (k->kw) {
    case Kw::Par:
        countSkipped();
        emitParagraph();
        break;
    case Kw::Line:
        emitChar(0x2028);
        break;
    case Kw::Tab:
    // No table is built: the cells of a row are separated by tabs, and \row ends the paragraph.
    case Kw::Cell:
        emitChar('\t');
        break;
    case Kw::Emdash:
        emitChar(0x2014);
        break;
    case Kw::Endash:
        emitChar(0x2013);
        break;
    case Kw::Bullet:
        emitChar(0x2022);
        break;
    case Kw::Lquote:
        emitChar(0x2018);
        break;
    case Kw::Rquote:
        emitChar(0x2019);
        break;
    case Kw::Ldblquote:
        emitChar(0x201C);
        break;
    case Kw::Rdblquote:
        emitChar(0x201D);
        break;
    case Kw::Emspace:
        emitChar(0x2003);
        break;
    case Kw::Enspace:
        emitChar(0x2002);
        break;
    case Kw::Qmspace:
        emitChar(0x2005);
        break;
    case Kw::Deff:
        tables_.deff = param;
        break;
    case Kw::Deftab:
        break;
    case Kw::Plain:
        // Back to the defaults: no font number, which picks the \deff font, 12 points and
        // automatic colours. The paragraph's formatting is left alone; \pard is its counterpart
        // there.
        c = Char_State();
        break;
    case Kw::F:
        c.font = param;
        break;
    case Kw::Fs:
        c.half_points = has_param ? std::clamp(param, 2, k_max_half_points) : 24;
        break;
    case Kw::B:
        c.bold = on;
        break;
    case Kw::I:
        c.italic = on;
        break;
    case Kw::Ul:
        c.underline = on;
        break;
    case Kw::Ulnone:
        c.underline = false;
        break;
    case Kw::Strike:
        c.strike = on;
        break;
    case Kw::Cf:
        // The upper bound fits the 4096 entries a colour table may hold. An index the table does
        // not reach is let through, and Doc_Sink then takes the automatic colour.
        c.fg = has_param ? std::clamp(param, -1, 4095) : -1;
        break;
    case Kw::Highlight:
        c.bg = has_param ? std::clamp(param, -1, 4095) : -1;
        break;
    case Kw::Super:
        c.valign = 1;
        break;
    case Kw::Sub:
        c.valign = 2;
        break;
    case Kw::Nosupersub:
        c.valign = 0;
        break;
    case Kw::Pard:
        p = Para_State();
        break;
    case Kw::Ql:
        p.align = 0;
        break;
    case Kw::Qr:
        p.align = 1;
        break;
    case Kw::Qc:
        p.align = 2;
        break;
    case Kw::Qj:
        p.align = 3;
        break;
    case Kw::Li:
        p.li = clamp_twips(param);
        break;
    case Kw::Ri:
        p.ri = clamp_twips(param);
        break;
    case Kw::Fi:
        p.fi = clamp_twips(param);
        break;
    case Kw::Tqr:
        p.next_tab = QTextOption::RightTab;
        break;
    case Kw::Tqc:
        p.next_tab = QTextOption::CenterTab;
        break;
    case Kw::Tqdec:
        p.next_tab = QTextOption::DelimiterTab;
        break;
    case Kw::Tx:
        // Stops past the 32nd are dropped, but the pending kind is reset all the same, so it does
        // not pass to a later stop. For example, \tqr\tx1440 makes a right-aligned stop at 1440 /
        // 15 = 96 pixels.
        if (p.tabs.size() < k_max_tabs) {
            QTextOption::Tab tab(twipsToPx(std::clamp(param, 0, k_max_twips)), p.next_tab);
            if (p.next_tab == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char('.');
            p.tabs.append(tab);
        }
        p.next_tab = QTextOption::LeftTab;
        break;
    case Kw::Pnlvlblt:
        p.bullet = true;
        break;
    case Kw::Pnindent:
        p.bullet_indent = clamp_twips(param);
        break;
    default:
        countSkipped();
        break;
    }
}

// ---- the plain-text sink ----

// A picture's size as its header says; not valid where it has no bytes or
// they are not the PNG or JPEG they are said to be. Only the header is
// trusted for the size.
QSize picture_size(Picture &pic)
{
    if (pic.data.isEmpty())
        return QSize();
    QBuffer buffer(&pic.data);
    // The reader is told the format the RTF names, so bytes of another format give an invalid
    // size. Doc_Sink and Picture_Weigh_Sink both go by that size, and so agree on which pictures
    // count.
    QImageReader reader(&buffer, pic.kind == 1 ? "png" : "jpeg");
    return reader.size();
}

class Plain_Sink : public Sink {
public:
    explicit Plain_Sink(qsizetype reserve) { out.reserve(reserve); }
    void text(QStringView s, const Char_State &) override
    {
        breakNow();
        for (QChar ch : s)
            if (ch.unicode() == 0x2028)
                out.append(QLatin1String("\r\n"));
            else
                out.append(ch);
    }
    void paragraph(const Para_State &) override
    {
        breakNow();
        // The break is written only when something follows, so the last \par adds no empty line:
        // "a\par b\par" gives "a", CR LF, "b". Two \par in a row do give an empty line, as the
        // second writes the break of the first.
        pending = true;
    }
    void picture(Picture &, const Char_State &) override {}
    void finish(const Para_State &) override {}
    QString out;

private:
    void breakNow()
    {
        if (pending)
            out.append(QLatin1String("\r\n"));
        pending = false;
    }
    bool pending = false;
};

// Weighs the pictures a text would put in, without decoding them.
class Picture_Weigh_Sink : public Sink {
public:
    void text(QStringView, const Char_State &) override {}
    void paragraph(const Para_State &) override {}
    void picture(Picture &pic, const Char_State &) override
    {
        if (picture_size(pic).isValid())
            bytes += pic.data.size();
    }
    void finish(const Para_State &) override {}
    qsizetype bytes = 0;
};

// ---- the document sink ----

QTextBlockFormat block_format(const Para_State &p)
{
    // Twips become pixels here: \li720\fi-360 gives a left margin of 48 pixels and a text indent
    // of -24. With a bullet the text indent is 0, and -360 is kept in the property, in twips.
    QTextBlockFormat f;
    static constexpr Qt::Alignment k_align[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                                Qt::AlignJustify};
    f.setAlignment(k_align[std::clamp(p.align, 0, 3)]);
    f.setLeftMargin(twipsToPx(p.li));
    f.setRightMargin(twipsToPx(p.ri));
    if (p.bullet) {
        f.setTextIndent(0);
        f.setProperty(k_first_indent_prop, p.fi);
        f.setProperty(k_bullet_indent_prop, p.bullet_indent);
    } else {
        f.setTextIndent(twipsToPx(p.fi));
    }
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    return f;
}

class Doc_Sink : public Sink {
public:
    // With whole set, the text makes up the entire document and its last paragraph gets its own
    // formatting. Without it, text goes into an existing document, and an insertion that makes no
    // new paragraph leaves the formatting of the one it lands in.
    Doc_Sink(QTextCursor &cursor, const Tables &tables, bool whole)
        : cur_(cursor), tables_(tables), whole_(whole)
    {
        tail_format_ = cur_.blockFormat();
        tail_list_ = cur_.currentList();
    }

    void text(QStringView s, const Char_State &c) override
    {
        if (pending_)
            breakNow();
        if (!buf_.isEmpty() && !(c == buf_state_))
            flush();
        buf_state_ = c;
        buf_.append(s);
        any_ = true;
    }
    void paragraph(const Para_State &p) override
    {
        if (pending_)
            breakNow();
        flush();
        // The break is held back until more content comes, so a document ending in \par gets no
        // empty paragraph after it. The formatting is kept with it, since a later \pard may change
        // the parser's state first.
        pending_ = true;
        pending_para_ = p;
    }
    void picture(Picture &pic, const Char_State &c) override;
    void finish(const Para_State &p) override
    {
        flush();
        if (whole_) {
            applyParagraph(pending_ ? pending_para_ : p);
        } else if (created_) {
            // The last pasted piece joins the paragraph the insertion ended in,
            // whose formatting stays.
            cur_.setBlockFormat(tail_format_);
            QTextBlock b = cur_.block();
            if (QTextList *l = b.textList())
                l->remove(b);
            if (tail_list_)
                tail_list_->add(b);
        }
    }

private:
    void flush();
    // The order matters: the gathered text goes into the current paragraph, then that paragraph
    // gets its formatting, and only then does the cursor move on to a new one. Applied after
    // insertBlock, the formatting would land one paragraph too late.
    void breakNow()
    {
        flush();
        applyParagraph(pending_para_);
        cur_.insertBlock();
        created_ = true;
        pending_ = false;
    }
    void applyParagraph(const Para_State &p);
    const QTextCharFormat &charFormat(const Char_State &c);

    QTextCursor &cur_;
    const Tables &tables_;
    bool whole_;
    bool pending_ = false;
    bool created_ = false;
    bool any_ = false;
    Para_State pending_para_;
    QString buf_;
    Char_State buf_state_;
    QTextBlockFormat tail_format_;
    QTextList *tail_list_ = nullptr;
    // Formats already built; a document uses few, so a short list is enough.
    std::vector<std::pair<Char_State, QTextCharFormat>> formats_;
};

// The reference points into formats_ and holds only until the next call, which may add to the list
// or clear it. Callers use it at once.
const QTextCharFormat &Doc_Sink::charFormat(const Char_State &c)
{
    for (const auto &[state, format] : formats_)
        if (state == c)
            return format;
    if (formats_.size() >= 64)
        formats_.clear();
    QTextCharFormat f;
    // A character without a font number takes the \deff font. A number missing from the table
    // gives an empty name, and the format then sets no family, leaving the choice to the document.
    const QString family = tables_.fonts.value(c.font < 0 ? tables_.deff : c.font);
    if (!family.isEmpty())
        f.setFontFamilies({family});
    f.setFontPointSize(c.half_points / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    auto colour = [&](int index) {
        return index >= 0 && size_t(index) < tables_.colours.size() ? tables_.colours[size_t(index)]
                                                                    : QColor();
    };
    if (const QColor fg = colour(c.fg); fg.isValid())
        f.setForeground(fg);
    if (const QColor bg = colour(c.bg); bg.isValid())
        f.setBackground(bg);
    if (c.valign == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.valign == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    formats_.emplace_back(c, f);
    return formats_.back().second;
}

void Doc_Sink::flush()
{
    if (buf_.isEmpty())
        return;
    cur_.insertText(buf_, charFormat(buf_state_));
    buf_.resize(0); // keeps the buffer for the next run
}

void Doc_Sink::applyParagraph(const Para_State &p)
{
    cur_.setBlockFormat(block_format(p));
    QTextBlock b = cur_.block();
    QTextList *list = b.textList();
    if (!p.bullet) {
        if (list)
            list->remove(b);
        return;
    }
    if (list)
        return;
    // Joins the disc list of the paragraph before, so that consecutive bulleted paragraphs form
    // one list instead of a list each.
    const QTextBlock prev = b.previous();
    if (prev.isValid() && prev.textList() &&
        prev.textList()->format().style() == QTextListFormat::ListDisc) {
        prev.textList()->add(b);
        return;
    }
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    lf.setIndent(0);
    cur_.createList(lf);
}

void Doc_Sink::picture(Picture &pic, const Char_State &c)
{
    const QSize size = picture_size(pic);
    if (!size.isValid())
        return;
    // The wanted size in twips comes first, otherwise the picture's own pixels at 15 twips each,
    // then the scale: 200 pixels are 3000 twips, and \picscalex50 makes them 1500, or 100 pixels.
    // The result is held to 22 inches.
    double w_twips = pic.goalw > 0 ? pic.goalw : size.width() * k_twips_per_px;
    double h_twips = pic.goalh > 0 ? pic.goalh : size.height() * k_twips_per_px;
    w_twips = std::min(w_twips * pic.scalex / 100.0, double(k_max_twips));
    h_twips = std::min(h_twips * pic.scaley / 100.0, double(k_max_twips));

    // A held-back break and the gathered text come before the picture, so both must go into the
    // document first or the picture would land ahead of them.
    if (pending_)
        breakNow();
    flush();
    const QUrl url = addPicture(cur_.document(), pic.data);
    QTextImageFormat f;
    f.merge(charFormat(c));
    f.setName(url.toString());
    f.setWidth(w_twips / k_twips_per_px);
    f.setHeight(h_twips / k_twips_per_px);
    cur_.insertText(QString(QChar::ObjectReplacementCharacter), f);
    any_ = true;
}

void read_plain_into(QTextCursor &cursor, QStringView text)
{
    QString t = text.toString();
    // CR LF has to go before the lone CR, or each pair would turn into two paragraph breaks. The
    // cursor starts a new paragraph at every line feed that remains.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.remove(QChar::ObjectReplacementCharacter);
    cursor.insertText(t);
}

} // namespace

// Decides by the opening characters alone, after any leading white space. Parser::run then looks
// for the brace itself, so the white space need not be removed.
bool isRtf(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i).startsWith(QLatin1String("{\\rtf"));
}

void readDocument(QTextDocument *doc, QStringView text)
{
    const bool undo = doc->isUndoRedoEnabled();
    // Turning undo off drops the history and keeps the reading out of it. The earlier setting is
    // put back afterwards, so the box starts with nothing to undo.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    if (isRtf(text)) {
        Tables tables;
        Doc_Sink sink(cursor, tables, true);
        Parser(text, sink, tables).run();
    } else {
        read_plain_into(cursor, text);
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    // Comes last, because filling the document marks it as modified.
    doc->setModified(false);
}

void insertText(QTextCursor &cursor, QStringView text)
{
    // Removing the selection and putting in the new text form one edit block, so a single undo
    // takes back both. The selection goes before the sink is made, which notes the formatting of
    // the paragraph it will insert into.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    if (isRtf(text)) {
        Tables tables;
        Doc_Sink sink(cursor, tables, false);
        Parser(text, sink, tables).run();
    } else {
        read_plain_into(cursor, text);
    }
    cursor.endEditBlock();
}

QString plainText(QStringView text)
{
    if (!isRtf(text))
        return text.toString();
    Tables tables;
    // Half the input is a guess at the length, as part of RTF is control words. A wrong guess
    // costs memory or another allocation, not text.
    Plain_Sink sink(text.size() / 2);
    Parser(text, sink, tables).run();
    return sink.out;
}

qsizetype pictureBytesIn(QStringView text)
{
    if (!isRtf(text))
        return 0;
    Tables tables;
    Picture_Weigh_Sink sink;
    Parser(text, sink, tables).run();
    return sink.bytes;
}

// Each byte becomes exactly one character, so nothing fails to decode and the result is as long as
// the input. That is why the array can start uninitialized.
QString fromFileBytes(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(cp1252::byte_to_unicode((unsigned char)bytes[i]));
    return out;
}

namespace {

// Control characters no typed text holds (tab, line ends and form feed do).
bool stray_control(QChar c)
{
    return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
           c != QLatin1Char('\r') && c != QLatin1Char('\f');
}

// The bytes as typed text, or a null string when they are not text: more
// than one character in a hundred that no text holds.
QString as_plain_text(QByteArrayView bytes)
{
    QString text;
    // UTF-8 is tried only if a byte has its high bit set, since plain ASCII reads the same either
    // way. Stateless makes a sequence cut off at the end count as an error too; clear() then
    // leaves a null string, and the bytes are read as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    if (bytes.size() > 0 &&
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c >= 0x80; })) {
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text.clear();
    }
    if (text.isNull())
        text = fromFileBytes(bytes);
    const qsizetype strays = std::count_if(text.cbegin(), text.cend(), stray_control);
    // In 200 characters 2 strays are let through, as 2 * 100 is not more than 200, and 3 are
    // refused. The strays of an accepted text are then removed.
    if (strays * 100 > text.size())
        return {};
    text.removeIf(stray_control);
    return text;
}

} // namespace

// Tries three readings in turn: the text as it stands if it is empty or RTF, the RTF from its
// first opening on if something precedes it, and typed text. Each step down is marked in whole and
// rtf. A null text at the end means the bytes are not text either.
ReadableDocument readableDocument(QByteArrayView bytes)
{
    ReadableDocument doc;
    const QString text = fromFileBytes(bytes);
    if (text.isEmpty() || isRtf(text)) {
        doc.text = text;
        return doc;
    }
    doc.whole = false;
    // The document may be intact behind a few stray bytes.
    const qsizetype start = text.indexOf(QLatin1String("{\\rtf"));
    // A match at 0 cannot occur, as isRtf would have accepted the text. With 3 stray bytes in
    // front, start is 3 and the document is taken from there to the end.
    if (start > 0) {
        doc.text = text.mid(start);
        return doc;
    }
    doc.rtf = false;
    doc.text = as_plain_text(bytes);
    return doc;
}

} // namespace rtf
