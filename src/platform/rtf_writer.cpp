/*
 * Turns a QTextDocument, or a range of it, into RTF bytes. A Writer walks the text blocks and
 * writes a \pard block where paragraph properties change, then control words for the character
 * properties that changed, then escaped text or hex pictures. The body is built first because it
 * hands out font and colour numbers as it goes; the header with both tables is put in front of it
 * at the end. A Writer is used for one write, since its tables, body and last written state carry
 * over from call to call.
 */
#include "platform/rtf_writer.h"

#include "platform/cp1252.h"
#include "platform/rtf_format.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <array>

namespace rtf {
namespace {

// Unicode to Windows-1252 byte, -1 where the code page lacks the character.
struct Reverse_Table {
    // U+2122 is the highest character of Windows-1252, so 0x2200 entries cover the code page. The
    // fill with -1 must come first, as 0 would read as a valid byte.
    std::array<qint16, 0x2200> map{};
    Reverse_Table()
    {
        map.fill(-1);
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char16_t u = cp1252::byte_to_unicode((unsigned char)b);
            if (u < map.size())
                map[u] = qint16(b);
        }
        // Bytes the code page leaves undefined are not characters of it.
        for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
            map[size_t(b)] = -1;
    }
};

int cp1252_byte(char16_t u)
{
    // Built once, on the first call. Characters past the table's end, such as U+4E2D, give -1
    // without a lookup.
    static const Reverse_Table table;
    return u < table.map.size() ? table.map[u] : -1;
}

constexpr char k_hex[] = "0123456789abcdef";

// Character formatting as last written. The -1 values match no real font or size, so the first run
// writes both; the other defaults are the state an RTF reader starts in. Colour 0 is the automatic
// colour, and valign is 1 for superscript, 2 for subscript.
struct Run_State {
    int font = -1;
    int half_points = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int fg = 0;
    int bg = 0;
    int valign = 0;
};

// Paragraph formatting in RTF terms: align is 0 left, 1 right, 2 centred, 3 justified. The
// defaulted comparison covers the tab list too, so a field added here takes part in deciding
// whether a new \pard is needed.
struct Para_Props {
    int align = 0;
    int li = 0, ri = 0, fi = 0;
    QList<QTextOption::Tab> tabs;
    bool bullet = false;
    int bullet_indent = 0;
    bool operator==(const Para_Props &) const = default;
};

class Writer {
public:
    explicit Writer(const QTextDocument *doc) : doc_(doc)
    {
        // The default family takes number 0, which the header's \deff0 refers to.
        fontIndex(doc->defaultFont().family());
    }
    QByteArray write(int from, int to);

private:
    int fontIndex(const QString &family);
    int colourIndex(const QColor &c);
    void writeParagraph(const QTextBlock &b);
    void writeRun(const QTextCharFormat &f);
    void writeText(QStringView s);
    void writePicture(const QTextImageFormat &f);
    void word(const char *w)
    {
        body_.append(w);
        // A control word needs a delimiter before plain text, or "\b" and "Hi" would run together
        // as "\bHi". The space is held back until text really follows, since a backslash or brace
        // ends the word just as well.
        pending_space_ = true;
    }
    void word(const char *w, int n)
    {
        body_.append(w);
        body_.append(QByteArray::number(n));
        pending_space_ = true;
    }

    const QTextDocument *doc_;
    QByteArray body_;
    QStringList fonts_;
    QList<QColor> colours_;
    Run_State run_;
    Para_Props para_;
    bool have_para_ = false;
    bool pending_space_ = false;
    int symbol_font_ = -1;
};

// Entries are added at the end and stay in place, so numbers already written into the body remain
// right.
int Writer::fontIndex(const QString &family)
{
    const qsizetype i = fonts_.indexOf(family);
    if (i >= 0)
        return int(i);
    fonts_.append(family);
    return int(fonts_.size() - 1);
}

// Numbers start at 1 because 0 is the empty first entry of the colour table. rgb() leaves alpha
// out, so colours that differ in transparency alone share an entry.
int Writer::colourIndex(const QColor &c)
{
    const QColor rgb = c.toRgb();
    for (qsizetype i = 0; i < colours_.size(); ++i)
        if (colours_[i].rgb() == rgb.rgb())
            return int(i + 1);
    colours_.append(rgb);
    return int(colours_.size());
}

Para_Props para_props(const QTextBlock &b)
{
    const QTextBlockFormat f = b.blockFormat();
    Para_Props p;
    // The mask drops the vertical flags; left alignment matches no branch below and stays 0.
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight)
        p.align = 1;
    else if (a & Qt::AlignHCenter)
        p.align = 2;
    else if (a & Qt::AlignJustify)
        p.align = 3;
    p.li = pxToTwips(f.leftMargin());
    p.ri = pxToTwips(f.rightMargin());
    const QTextList *list = b.textList();
    p.bullet = list != nullptr;
    if (p.bullet) {
        // List paragraphs take their first-line indent from a custom property instead of
        // textIndent(); a property that is not set reads as 0.
        p.fi = f.intProperty(k_first_indent_prop);
        p.bullet_indent = f.intProperty(k_bullet_indent_prop);
    } else {
        p.fi = pxToTwips(f.textIndent());
    }
    p.tabs = f.tabPositions();
    return p;
}

void Writer::writeParagraph(const QTextBlock &b)
{
    const Para_Props p = para_props(b);
    // Paragraph properties last past \par until the next \pard, so a paragraph equal to the one
    // before writes none of them. \pard resets them all, which is why only values other than the
    // default follow it.
    if (!have_para_ || !(p == para_)) {
        word("\\pard");
        if (p.bullet) {
            // Symbol enters the font table with the first bullet, so documents without lists do
            // not carry it.
            if (symbol_font_ < 0)
                symbol_font_ = fontIndex(QStringLiteral("Symbol"));
            body_.append("{\\*\\pn\\pnlvlblt\\pnf" + QByteArray::number(symbol_font_) +
                         "\\pnindent" + QByteArray::number(p.bullet_indent) + "{\\pntxtb\\'b7}}");
            pending_space_ = false;
        }
        static constexpr const char *k_align[] = {nullptr, "\\qr", "\\qc", "\\qj"};
        if (p.align > 0)
            word(k_align[p.align]);
        if (p.fi != 0)
            word("\\fi", p.fi);
        if (p.li != 0)
            word("\\li", p.li);
        if (p.ri != 0)
            word("\\ri", p.ri);
        for (const QTextOption::Tab &t : p.tabs) {
            // The kind of a tab stop goes before its \tx and applies to that one stop; a left tab
            // needs no word.
            if (t.type == QTextOption::RightTab)
                word("\\tqr");
            else if (t.type == QTextOption::CenterTab)
                word("\\tqc");
            else if (t.type == QTextOption::DelimiterTab)
                word("\\tqdec");
            word("\\tx", pxToTwips(t.position));
        }
        para_ = p;
        have_para_ = true;
    }
    // The \pntext group is the bullet as plain text for readers that do not know \pn, so it is
    // repeated for each list paragraph, even where \pard was skipped. symbol_font_ is set by then,
    // because the first bullet paragraph differs from whatever came before and went through the
    // block above.
    if (p.bullet) {
        body_.append("{\\pntext\\f" + QByteArray::number(symbol_font_) + "\\'b7\\tab}");
        pending_space_ = false;
    }
}

void Writer::writeRun(const QTextCharFormat &f)
{
    Run_State s;
    QString family = f.fontFamilies().toStringList().value(0);
    if (family.isEmpty())
        family = doc_->defaultFont().family();
    s.font = fontIndex(family);
    double pt = f.fontPointSize();
    // Without a point size in the run, the document's default font decides. A default set in
    // pixels is converted at 96 dpi: 16 px * 72 / 96 = 12 pt.
    if (pt <= 0) {
        const QFont d = doc_->defaultFont();
        pt = d.pointSizeF() > 0 ? d.pointSizeF() : d.pixelSize() * 72.0 / 96.0;
    }
    // RTF counts sizes in half points: 10.5 pt becomes \fs21. The lower limit of 2 is one point.
    s.half_points = std::clamp(int(std::nearbyint(pt * 2)), 2, k_max_half_points);
    s.bold = f.fontWeight() >= QFont::DemiBold;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.strike = f.fontStrikeOut();
    // A run without a brush of its own keeps colour 0, so the reader's automatic colour applies
    // instead of a fixed black.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        s.fg = colourIndex(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        s.bg = colourIndex(f.background().color());
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        s.valign = 1;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        s.valign = 2;

    // Only differences from the last run are written. \pard leaves character formatting alone, so
    // run_ stays valid across paragraphs.
    if (s.font != run_.font)
        word("\\f", s.font);
    if (s.half_points != run_.half_points)
        word("\\fs", s.half_points);
    if (s.bold != run_.bold)
        word(s.bold ? "\\b" : "\\b0");
    if (s.italic != run_.italic)
        word(s.italic ? "\\i" : "\\i0");
    if (s.underline != run_.underline)
        word(s.underline ? "\\ul" : "\\ulnone");
    if (s.strike != run_.strike)
        word(s.strike ? "\\strike" : "\\strike0");
    if (s.fg != run_.fg)
        word("\\cf", s.fg);
    if (s.bg != run_.bg)
        word("\\highlight", s.bg);
    if (s.valign != run_.valign)
        word(s.valign == 1 ? "\\super" : s.valign == 2 ? "\\sub" : "\\nosupersub");
    run_ = s;
}

void Writer::writeText(QStringView s)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        // Plain ASCII goes out in one piece.
        qsizetype j = i;
        while (j < n) {
            const char16_t c = s[j].unicode();
            if (c < 0x20 || c >= 0x7F || c == '\\' || c == '{' || c == '}')
                break;
            ++j;
        }
        if (j > i) {
            // This space ends the control word and is swallowed by the reader; spaces of the text
            // itself come after it and survive.
            if (pending_space_) {
                body_.append(' ');
                pending_space_ = false;
            }
            const qsizetype start = body_.size();
            body_.resize(start + (j - i));
            char *out = body_.data() + start;
            for (qsizetype k = i; k < j; ++k)
                *out++ = char(s[k].unicode());
            i = j;
            if (i >= n)
                break;
        }
        const char16_t c = s[i].unicode();
        ++i;
        switch (c) {
        case '\\':
            // The backslash of an escape already ends a preceding control word, so the held-back
            // space is dropped. Written here, it would be needless.
            body_.append("\\\\");
            pending_space_ = false;
            continue;
        case '{':
            body_.append("\\{");
            pending_space_ = false;
            continue;
        case '}':
            body_.append("\\}");
            pending_space_ = false;
            continue;
        case '\t':
            word("\\tab");
            continue;
        // Qt keeps a soft line break inside a paragraph as U+2028.
        case 0x2028:
        case 0x0B:
            word("\\line");
            continue;
        case 0x2029:
            word("\\par");
            continue;
        default:
            break;
        }
        // Other control characters have no place in RTF text, and the object replacement character
        // merely stands in for an embedded object.
        if (c < 0x20 || c == QChar::ObjectReplacementCharacter)
            continue;
        const int b = c >= 0x80 ? cp1252_byte(c) : -1;
        if (b >= 0 || c == 0x7F) {
            const int v = b >= 0 ? b : c;
            const char esc[] = {'\\', '\'', k_hex[v >> 4], k_hex[v & 15]};
            body_.append(esc, 4);
            pending_space_ = false;
        } else {
            // \uN takes a signed 16-bit number; "?" is the fallback for readers
            // without Unicode.
            body_.append("\\u" + QByteArray::number(c > 32767 ? int(c) - 65536 : int(c)) + '?');
            pending_space_ = false;
        }
    }
}

// What pictureBytes finds is used first. Otherwise the document's resource is taken: a byte array
// as it is, an image or pixmap encoded as PNG. The result is empty when neither gives anything.
QByteArray picture_bytes(const QTextDocument *doc, const QUrl &url)
{
    QByteArray bytes = pictureBytes(doc, url);
    if (!bytes.isEmpty())
        return bytes;
    const QVariant v = doc->resource(QTextDocument::ImageResource, url);
    QImage image;
    if (v.userType() == QMetaType::QImage)
        image = v.value<QImage>();
    else if (v.userType() == QMetaType::QPixmap)
        image = v.value<QPixmap>().toImage();
    else if (v.userType() == QMetaType::QByteArray)
        bytes = v.toByteArray();
    if (bytes.isEmpty() && !image.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    return bytes;
}

void Writer::writePicture(const QTextImageFormat &f)
{
    QByteArray bytes = picture_bytes(doc_, QUrl(f.name()));
    const bool png = bytes.startsWith("\x89PNG");
    const bool jpeg = bytes.startsWith("\xFF\xD8");
    if (!png && !jpeg) {
        // Anything else that Qt can show goes out as PNG.
        QImage image;
        // Empty or undecodable bytes end here, before anything is written, so the picture is left
        // out and the RTF stays well formed.
        if (!image.loadFromData(bytes))
            return;
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid())
        return;
    // \picw and \pich carry the pixel size, the goal values the display size in twips. A width or
    // height missing from the format falls back to the picture's own.
    const int goalw = f.width() > 0 ? pxToTwips(f.width()) : int(size.width() * k_twips_per_px);
    const int goalh = f.height() > 0 ? pxToTwips(f.height()) : int(size.height() * k_twips_per_px);
    body_.append(jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip");
    body_.append("\\picw" + QByteArray::number(size.width()) + "\\pich" +
                 QByteArray::number(size.height()) + "\\picwgoal" + QByteArray::number(goalw) +
                 "\\pichgoal" + QByteArray::number(goalh) + "\r\n");
    const qsizetype start = body_.size();
    // Two hex digits per byte and a CR LF after each 64 bytes, rounded up. 130 bytes give (130 +
    // 63) / 64 = 3 lines, so 260 + 6 = 266 characters. This must agree with the line-break
    // condition in the loop, which writes through a raw pointer.
    const qsizetype lines = (bytes.size() + 63) / 64;
    body_.resize(start + bytes.size() * 2 + lines * 2);
    char *out = body_.data() + start;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto v = (unsigned char)bytes[i];
        *out++ = k_hex[v >> 4];
        *out++ = k_hex[v & 15];
        if (i % 64 == 63 || i + 1 == bytes.size()) {
            *out++ = '\r';
            *out++ = '\n';
        }
    }
    body_.append('}');
    pending_space_ = false;
}

QByteArray Writer::write(int from, int to)
{
    body_.reserve(qsizetype(to - from) + 1024);
    // The <= includes a block that starts exactly at the end of the range, so an empty range still
    // gives one paragraph.
    for (QTextBlock b = doc_->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        writeParagraph(b);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int fs = frag.position();
            const int fe = fs + frag.length();
            // Cuts the fragment to the range: for a fragment at 10 to 20 and a range of 12 to 15,
            // the text written is mid(2, 3).
            const int s = std::max(fs, from);
            const int e = std::min(fe, to);
            if (s >= e)
                continue;
            const QTextCharFormat f = frag.charFormat();
            writeRun(f);
            if (f.isImageFormat()) {
                // Neighbouring equal images can share one fragment with one placeholder character
                // each, so the picture is written once per character.
                for (int k = s; k < e; ++k)
                    writePicture(f.toImageFormat());
                continue;
            }
            writeText(QStringView(frag.text()).mid(s - fs, e - s));
        }
        body_.append("\\par\r\n");
        // The line break after \par already ends the control word.
        pending_space_ = false;
    }

    QByteArray out;
    out.reserve(body_.size() + 512);
    out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720\\uc1{\\fonttbl");
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        out.append("{\\f" + QByteArray::number(i) + "\\fnil");
        out.append(i == symbol_font_ ? "\\fcharset2 " : "\\fcharset0 ");
        // A second Writer lends its escaping, so font names with special characters come out right
        // without touching this body.
        Writer name(doc_);
        name.writeText(fonts_[i]);
        out.append(name.body_);
        out.append(";}");
    }
    // The lone semicolon is entry 0, the automatic colour, which is why colourIndex counts from 1.
    out.append("}\r\n{\\colortbl ;");
    for (const QColor &c : std::as_const(colours_))
        out.append("\\red" + QByteArray::number(c.red()) + "\\green" +
                   QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ';');
    out.append("}\r\n");
    out.append(body_);
    out.append("}\r\n");
    return out;
}

} // namespace

QByteArray writeDocument(const QTextDocument *doc)
{
    // characterCount() includes the final paragraph separator, so an empty document has count 1
    // and gives the range 0 to 0.
    return Writer(doc).write(0, doc->characterCount() - 1);
}

QByteArray writeRange(const QTextDocument *doc, int from, int to)
{
    // from is clamped first because it is the lower limit for to; a range given backwards becomes
    // empty at from.
    from = std::clamp(from, 0, doc->characterCount() - 1);
    to = std::clamp(to, from, doc->characterCount() - 1);
    return Writer(doc).write(from, to);
}

} // namespace rtf
