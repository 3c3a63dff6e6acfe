/*
 * Checks the RTF reader and writer against each other by turning a QTextDocument into a short text
 * that QCOMPARE can match. Most tests read RTF into a document, describe it, write it out, read
 * that back and expect the same description, so a loss on either side shows as a text difference.
 * Damaged and random input is held to the same rule: whatever the first read makes of it has to
 * survive writing and reading again. The remaining tests cover plain text extraction, insertion at
 * a cursor and what can be recovered from bytes that are not a whole RTF document. Sizes and
 * indents are compared in twips, the unit RTF itself uses.
 */
#include "test_env.h"

#include "platform/rtf_format.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace {

// One line per paragraph: its attributes, then each run with its attributes.
QString describe(const QTextDocument &doc)
{
    // Only what is printed here is compared by the tests, so a new document property stays
    // unchecked until it gets its own mark. Changing the layout of the text means changing the
    // expected strings in the tests below.
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        QString line;
        // The mask drops the vertical flags. A paragraph with no horizontal alignment set falls
        // through to "L", the same as one set to the left.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        line += a & Qt::AlignRight     ? "R"
                : a & Qt::AlignHCenter ? "C"
                : a & Qt::AlignJustify ? "J"
                                       : "L";
        // A list paragraph keeps its first-line indent in a property of its own, already in twips,
        // so it is printed without conversion. Other paragraphs have it as Qt's text indent in
        // pixels.
        const int fi =
            b.textList() ? f.intProperty(rtf::k_first_indent_prop) : rtf::pxToTwips(f.textIndent());
        line += QString(" li%1 ri%2 fi%3")
                    .arg(rtf::pxToTwips(f.leftMargin()))
                    .arg(rtf::pxToTwips(f.rightMargin()))
                    .arg(fi);
        // Only right tabs get a mark. Every other tab type prints like a left one, so tx1000 does
        // not tell them apart.
        for (const QTextOption::Tab &t : f.tabPositions())
            line += QString(" tx%1%2")
                        .arg(rtf::pxToTwips(t.position))
                        .arg(t.type == QTextOption::RightTab ? "r" : "");
        // Printed for any list paragraph, even with an indent of zero, so "bullet0" still differs
        // from a paragraph outside a list.
        if (b.textList())
            line += QString(" bullet%1").arg(f.intProperty(rtf::k_bullet_indent_prop));
        // An empty paragraph ends at this bar, with no run after it.
        line += " |";
        // Qt joins neighbouring characters of equal format into one fragment, so a run here is a
        // stretch of one format and not one piece of the RTF source.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat c = frag.charFormat();
            QString text = frag.text();
            // U+2028 is how Qt holds a line break inside a paragraph. Both it and the tab are
            // spelled out so that they can be seen in a failed comparison.
            text.replace(QChar(0x2028), "<line>").replace('\t', "<tab>");
            // A picture's own text is just the object replacement character, so its size in twips
            // is shown instead.
            if (c.isImageFormat()) {
                const QTextImageFormat im = c.toImageFormat();
                text = QString("<pict %1x%2>")
                           .arg(rtf::pxToTwips(im.width()))
                           .arg(rtf::pxToTwips(im.height()));
            }
            QStringList attrs;
            // A run without a family of its own is shown with the document's default font;
            // value(0) gives an empty string when the list is empty.
            const QString family = c.fontFamilies().toStringList().value(0);
            attrs << (family.isEmpty() ? doc.defaultFont().family() : family)
                  << QString::number(c.fontPointSize());
            if (c.fontWeight() >= QFont::DemiBold)
                attrs << "b";
            if (c.fontItalic())
                attrs << "i";
            if (c.fontUnderline())
                attrs << "u";
            if (c.fontStrikeOut())
                attrs << "s";
            // The property is tested, not the colour: automatic text prints nothing, while text
            // set to black would print fg#000000.
            if (c.hasProperty(QTextFormat::ForegroundBrush))
                attrs << "fg" + c.foreground().color().name();
            if (c.hasProperty(QTextFormat::BackgroundBrush))
                attrs << "bg" + c.background().color().name();
            // The space before the text is a separator and not part of the run: " b{Arial,12,b}"
            // stands for the text "b".
            line += " " + text + "{" + attrs.join(',') + "}";
        }
        out << line;
    }
    return out.join('\n');
}

// Covers the reader alone, so a failure here does not involve the writer.
QString read_describe(const QString &rtf)
{
    QTextDocument doc;
    rtf::readDocument(&doc, rtf);
    return describe(doc);
}

// Takes the text through reader, writer and reader again. Latin-1 maps each byte to the character
// of the same number, so the writer's output reaches the second read unaltered.
QString round_trip(const QString &rtf)
{
    QTextDocument doc;
    rtf::readDocument(&doc, rtf);
    QTextDocument again;
    rtf::readDocument(&again, QString::fromLatin1(rtf::writeDocument(&doc)));
    return describe(again);
}

// Returns the encoded file, not pixels, so that a test can ask for the very same bytes back.
QByteArray picture_bytes(const char *format)
{
    QImage image(24, 12, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Leaves the outer group open: callers add the body and the closing brace. Colour 0 is the empty
// entry before the first semicolon, meaning automatic, so \cf1 is red and \cf2 blue. With \deff0
// and no size given, text starts as Arial at RTF's default of 24 half-points, which is 12 points.
const char *k_header = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                       "Arial;}{\\f1\\froman Times New Roman;}{\\f2\\fnil\\fcharset2 Symbol;}}"
                       "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n";

} // namespace

// Qt Test runs the private slots as tests; one ending in _data fills the table of rows for the
// slot named before that suffix, and that slot then runs once per row.
class Tst_Rtf_Codec : public QObject {
    Q_OBJECT

private slots:
    void reads_and_round_trips_data();
    void reads_and_round_trips();
    void stored_box_sample();
    void pictures_round_trip();
    void plain_text();
    void insertion_keeps_paragraphs();
    void hostile_input_data();
    void hostile_input();
    void random_input();
    void readable_part_of_a_document_data();
    void readable_part_of_a_document();
};

// Each body goes between k_header and a closing brace. There is one expected text per row because
// the direct read and the round trip have to agree.
void Tst_Rtf_Codec::reads_and_round_trips_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    const QString run = "{Arial,12}";
    // \fs counts half-points, so 20 gives 10 points. The space after a control word ends the word
    // and is not text.
    QTest::newRow("font and size") << "\\f1\\fs20 Times"
                                   << "L li0 ri0 fi0 | Times{Times New Roman,10}";
    QTest::newRow("bold") << "a\\b b\\b0 c"
                          << "L li0 ri0 fi0 | a" + run + " b{Arial,12,b} c" + run;
    QTest::newRow("italic") << "\\i x\\i0"
                            << "L li0 ri0 fi0 | x{Arial,12,i}";
    QTest::newRow("underline") << "\\ul x\\ulnone y"
                               << "L li0 ri0 fi0 | x{Arial,12,u} y" + run;
    QTest::newRow("strike") << "\\strike x"
                            << "L li0 ri0 fi0 | x{Arial,12,s}";
    QTest::newRow("colour") << "\\cf1 red\\cf0 auto"
                            << "L li0 ri0 fi0 | red{Arial,12,fg#ff0000} auto" + run;
    QTest::newRow("highlight") << "\\highlight2 hi"
                               << "L li0 ri0 fi0 | hi{Arial,12,bg#0000ff}";
    // The closing brace brings back the character format that held before the group.
    QTest::newRow("group scope") << "{\\b in}out"
                                 << "L li0 ri0 fi0 | in{Arial,12,b} out" + run;
    QTest::newRow("plain resets") << "\\b\\i x\\plain y"
                                  << "L li0 ri0 fi0 | x{Arial,12,b,i} y" + run;
    QTest::newRow("paragraphs") << "one\\par two"
                                << "L li0 ri0 fi0 | one" + run + "\nL li0 ri0 fi0 | two" + run;
    // \par ends a paragraph and does not open one, so a last \par adds no empty paragraph. In the
    // next row the second of two \par ends an empty one, which is kept.
    QTest::newRow("trailing par is the last paragraph's end") << "one\\par"
                                                              << "L li0 ri0 fi0 | one" + run;
    QTest::newRow("empty paragraph kept")
        << "one\\par\\par two"
        << "L li0 ri0 fi0 | one" + run + "\nL li0 ri0 fi0 |\nL li0 ri0 fi0 | two" + run;
    QTest::newRow("alignments") << "\\qr r\\par\\qc c\\par\\qj j\\par\\ql l"
                                << "R li0 ri0 fi0 | r" + run + "\nC li0 ri0 fi0 | c" + run +
                                       "\nJ li0 ri0 fi0 | j" + run + "\nL li0 ri0 fi0 | l" + run;
    // Paragraph properties count as they stand when \par is reached, so a \qc after the text still
    // centres it.
    QTest::newRow("properties of the paragraph's end") << "x\\qc\\par"
                                                       << "C li0 ri0 fi0 | x" + run;
    // \par alone carries the paragraph's properties on to the next one; it takes \pard to clear
    // them.
    QTest::newRow("pard resets") << "\\qc\\li100 a\\par\\pard b"
                                 << "C li100 ri0 fi0 | a" + run + "\nL li0 ri0 fi0 | b" + run;
    QTest::newRow("indents") << "\\li1152\\ri300\\fi-288 x"
                             << "L li1152 ri300 fi-288 | x" + run;
    // \tqr sets the kind of the \tx that follows it: the stop at 1000 stays a left one and the
    // stop at 2000 becomes a right one.
    QTest::newRow("tab stops") << "\\tx1000\\tqr\\tx2000 a\\tab b"
                               << "L li0 ri0 fi0 tx1000 tx2000r | a<tab>b" + run;
    QTest::newRow("line") << "a\\line b"
                          << "L li0 ri0 fi0 | a<line>b" + run;
    // The \pn group makes the list, and the \pntext groups, which hold a ready-made bullet for
    // readers without list support, must not show up as text. The second paragraph has no \pn of
    // its own and stays in the list until \pard.
    QTest::newRow("bullets") << "{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent576{"
                                "\\pntxtb\\'B7}}\\fi-360\\li360 one\\par{\\pntext\\f2\\'B7\\tab}two"
                                "\\par\\pard three"
                             << "L li360 ri0 fi-360 bullet576 | one" + run +
                                    "\nL li360 ri0 fi-360 bullet576 | two" + run +
                                    "\nL li0 ri0 fi0 | three" + run;
    // Bytes 80, 93 and 94 tell Windows-1252 from Latin-1, where they are control codes; e9 is the
    // same in both.
    QTest::newRow("cp1252 escapes")
        << "caf\\'e9 \\'80 \\'93q\\'94" << QString::fromUtf8("L li0 ri0 fi0 | café € “q”") + run;
    QTest::newRow("unicode") << "\\u1046? \\uc2\\u8364\\'80\\'80 \\u-3913?"
                             << QString::fromUtf8("L li0 ri0 fi0 | Ж € \uF0B7") + run;
    QTest::newRow("escaped symbols")
        << "\\\\ \\{ \\} a\\~b" << QString::fromUtf8("L li0 ri0 fi0 | \\ { } a\u00A0b") + run;
    // A group opened with \* and an unknown word is dropped with everything nested in it. Of the
    // field only the result is kept, and the pieces on either side of the dropped groups join into
    // one run, "ablink".
    QTest::newRow("unknown destinations skipped")
        << "{\\*\\generator Riched20;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}a{\\*\\zz "
           "hidden{\\b more}}b{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}"
        << "L li0 ri0 fi0 | ablink" + run;
}

// The plain read is compared first, so a row that fails only at the second comparison points to
// the writer or to reading the writer's output.
void Tst_Rtf_Codec::reads_and_round_trips()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    const QString rtf = QString(k_header) + body + "}";
    QCOMPARE(read_describe(rtf), expected);
    QCOMPARE(round_trip(rtf), expected);
}

// A rich-text box's saved file as stored collections hold it: CR LF line ends, fonts with families,
// "\par " followed by the next paragraph's formatting, the final "\par }".
void Tst_Rtf_Codec::stored_box_sample()
{
    // The CR LF pairs are layout of the file and not text. \pard clears paragraph properties only,
    // so the font set before the first \par lasts to the end. The last "\pard\par" is an empty
    // paragraph outside the list, hence the fifth expected line.
    const QString rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
        "Verdana;}{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f2\\fnil\\fcharset2 "
        "Symbol;}}\r\n{\\colortbl ;\\red0\\green128\\blue0;}\r\n"
        "{\\*\\generator Msftedit 5.41.15.1515;}\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs32 "
        "My Stamps\\cf0\\b0\\f1\\fs24\\par\r\n\\pard\\li100 Bought at the fair in "
        "K\\'f6ln, \\i 1998\\i0 .\\par\r\n\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2"
        "\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li720 mint\\par\r\n{\\pntext\\f2\\'B7\\tab}used\\par"
        "\r\n\\pard\\par\r\n}\r\n";
    QTextDocument doc;
    rtf::readDocument(&doc, rtf);
    const QString expected = QString::fromUtf8(
        "C li0 ri0 fi0 | My Stamps{Verdana,16,b,fg#008000}\n"
        "L li100 ri0 fi0 | Bought at the fair in Köln, {Times New Roman,12} 1998{Times New "
        "Roman,12,i} .{Times New Roman,12}\n"
        "L li720 ri0 fi-720 bullet0 | mint{Times New Roman,12}\n"
        "L li720 ri0 fi-720 bullet0 | used{Times New Roman,12}\n"
        "L li0 ri0 fi0 |");
    QCOMPARE(describe(doc), expected);
    QCOMPARE(round_trip(rtf), expected);
    // The writer's header is the one such a box writes and reads.
    const QByteArray out = rtf::writeDocument(&doc);
    QVERIFY(out.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    QVERIFY(out.contains("{\\fonttbl"));
    // The only colour used lands at index 1, behind the empty automatic entry.
    QVERIFY(out.contains("{\\colortbl ;\\red0\\green128\\blue0;}"));
    // Non-ASCII text such as the ö in Köln has to leave as an escape, which keeps the file
    // independent of the code page it is read with.
    for (char c : out)
        QVERIFY(uchar(c) < 0x80);
}

void Tst_Rtf_Codec::pictures_round_trip()
{
    for (const char *format : {"PNG", "JPEG"}) {
        const QByteArray bytes = picture_bytes(format);
        const QString blip = qstrcmp(format, "PNG") == 0 ? "\\pngblip" : "\\jpegblip";
        // The goal sizes, in twips, decide the shown size of 720x360. The metafile picture is of a
        // kind that is left out, so the texts around it join as "bc".
        const QString rtf = QString(k_header) + "a{\\pict" + blip +
                            "\\picw24\\pich12\\picwgoal720"
                            "\\pichgoal360 " +
                            QString::fromLatin1(bytes.toHex()) +
                            "}b{\\pict\\wmetafile8\\picw10\\pich10 0100090000}c}";
        QTextDocument doc;
        rtf::readDocument(&doc, rtf);
        QCOMPARE(describe(doc),
                 "L li0 ri0 fi0 | a{Arial,12} <pict 720x360>{Arial,12} bc{Arial,12}");
        const QByteArray written = rtf::writeDocument(&doc);
        QVERIFY(written.contains(blip.toLatin1()));
        QTextDocument again;
        rtf::readDocument(&again, QString::fromLatin1(written));
        QCOMPARE(describe(again), describe(doc));
        // The picture's bytes come back unchanged.
        QTextBlock b = again.begin();
        // The paragraph holds one picture, so the loop ends with its format; the format's name is
        // the key under which the document keeps the bytes.
        QTextImageFormat im;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                im = it.fragment().charFormat().toImageFormat();
        // Compares the encoded bytes: encoding a JPEG anew on each save would lose quality while
        // the description stayed the same.
        QCOMPARE(rtf::pictureBytes(&again, QUrl(im.name())), bytes);
    }
}

void Tst_Rtf_Codec::plain_text()
{
    // Text that is not RTF comes back as it is, line ends included.
    QCOMPARE(rtf::plainText(u"just text\r\nmore"), QString("just text\r\nmore"));
    // \par and \line both become CR LF, the last \par adds none, and neither the skipped group nor
    // the picture leaves a trace.
    QCOMPARE(rtf::plainText(QString(k_header) +
                            "{\\*\\gen x}\\b Title\\b0\\par caf\\'e9\\tab\\u8364?\\line "
                            "end{\\pict\\pngblip 89504e47}\\par}"),
             QString::fromUtf8("Title\r\ncafé\t€\r\nend"));
    // A plain text read as a document and written gives the same text back.
    QTextDocument doc;
    // Braces and backslash mean something in RTF, so this holds only if the writer escapes them.
    rtf::readDocument(&doc, u"first\r\nsecond { } \\ caf\u00e9");
    QCOMPARE(rtf::plainText(QString::fromLatin1(rtf::writeDocument(&doc))),
             QString::fromUtf8("first\r\nsecond { } \\ café"));
}

void Tst_Rtf_Codec::insertion_keeps_paragraphs()
{
    // Position 1 lies between X and Y, so both sides of the split paragraph can be checked.
    QTextDocument doc;
    rtf::readDocument(&doc, QString(k_header) + "\\qc XY}");
    QTextCursor c(&doc);
    c.setPosition(1);
    // A part of a paragraph joins the paragraph it is put into.
    rtf::insertText(c, QString(k_header) + "\\qr\\b mid\\par}");
    // The inserted \qr and the closing \par have no effect on the paragraph: it stays centred and
    // whole, and only the bold travels with the text.
    QCOMPARE(describe(doc), "C li0 ri0 fi0 | X{Arial,12} mid{Arial,12,b} Y{Arial,12}");
    // A whole pasted paragraph keeps its own alignment; the rest keeps the target's.
    c.setPosition(1);
    // Here a \par stands between two texts, so the target is split: "one" ends the first half and
    // makes it right-aligned, while "two" joins the rest and takes the target's centring.
    rtf::insertText(c, QString(k_header) + "\\qr one\\par two\\par}");
    QCOMPARE(describe(doc), "R li0 ri0 fi0 | Xone{Arial,12}\n"
                            "C li0 ri0 fi0 | two{Arial,12} mid{Arial,12,b} Y{Arial,12}");
    // The cursor stands just behind "two": four characters of "Xone", one paragraph separator and
    // three of "two" make 8.
    QCOMPARE(c.position(), 8);
}

// The rows carry no expected text, since the test asks only for properties that hold for any
// input.
void Tst_Rtf_Codec::hostile_input_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::newRow("empty") << QString();
    QTest::newRow("header only") << "{\\rtf";
    QTest::newRow("truncated group") << "{\\rtf1 {\\b abc";
    QTest::newRow("truncated escape") << "{\\rtf1 abc\\'";
    QTest::newRow("bad hex") << "{\\rtf1 a\\'zzb}";
    QTest::newRow("backslash at end") << "{\\rtf1 abc\\";
    // A reader that called itself once per brace could run out of stack at this depth. The word
    // "after" is what hostile_input looks for to see that reading went on past the nesting.
    QTest::newRow("deep nesting") << "{\\rtf1 " + QString(200000, '{') + "deep" +
                                         QString(200000, '}') + " after}";
    QTest::newRow("unbalanced closing") << "{\\rtf1 a}}}}}}} b";
    // These do not fit a 32-bit integer, and the font size not even a 64-bit one.
    QTest::newRow("huge numbers") << "{\\rtf1\\fs99999999999999999999 \\li-99999999999999 "
                                     "\\tx999999999999 \\u-99999999999 \\uc999999999 x}";
    // The count is the largest 32-bit signed integer and far beyond the text that is left; added
    // to a position held in an int, it would overflow.
    QTest::newRow("huge bin") << "{\\rtf1 a\\bin2147483647 {{{{}";
    QTest::newRow("negative bin") << "{\\rtf1 a\\bin-5 b}";
    // The three braces after "\bin3 " are data and close no group, even though the group is being
    // skipped. The one after b closes it.
    QTest::newRow("bin in skipped group") << "{\\rtf1 a{\\*\\objdata\\bin3 }}}b}";
    QTest::newRow("long word") << "{\\rtf1 \\" + QString(5000, 'a') + "123 x}";
    QTest::newRow("many tabs") << "{\\rtf1 " + QString("\\tx100").repeated(10000) + " x}";
    // The table has 100000 entries, numbered from 0, so \cf99999 names the last one.
    QTest::newRow("many colours") << "{\\rtf1{\\colortbl " + QString(";").repeated(100000) +
                                         "}\\cf99999 x}";
    QTest::newRow("pn without group") << "{\\rtf1 \\*\\pn\\pnlvlblt x}";
    QTest::newRow("nested pn") << "{\\rtf1 {\\*\\pn{\\*\\pn{\\*\\pn\\pnlvlblt}}} x}";
    QTest::newRow("broken picture") << "{\\rtf1 {\\pict\\pngblip 89504e470d0a1a0a0000zz}x}";
    // Five hex digits leave half a byte over, and the wanted size is negative one way and huge the
    // other.
    QTest::newRow("odd picture hex") << "{\\rtf1 {\\pict\\jpegblip\\picwgoal-5\\pichgoal99999999 "
                                        "ffd8f}x}";
    // Added as QChar values because a NUL inside a literal would end the string. The others are
    // the paragraph separator, the object replacement character and half of a surrogate pair.
    QTest::newRow("control characters")
        << QString("{\\rtf1 a") + QChar(0) + QChar(0x2029) + QChar(0xFFFC) + QChar(0xD800) + "b}";
    QTest::newRow("unicode in a font name") << "{\\rtf1{\\fonttbl{\\f1 A\\u157?B;}}\\f1 x}";
    QTest::newRow("line breaks in a font name")
        << QString("{\\rtf1{\\fonttbl{\\f1 A") + QChar(11) + "\\line B;}}\\f1 x}";
    // Much the same characters arrive as escapes here: 8233 is U+2029, 65532 is U+FFFC and 55296
    // is U+D800.
    QTest::newRow("unicode specials") << "{\\rtf1 \\u0 \\u13 \\u8233 \\u65532 \\u55296 x}";
}

void Tst_Rtf_Codec::hostile_input()
{
    QFETCH(QString, rtf);
    QTextDocument doc;
    rtf::readDocument(&doc, rtf);
    // Runs for every row, so plainText has to come through all of this input too, though its
    // result is looked at in one row only.
    const QString plain = rtf::plainText(rtf);
    // The document holds no stray object characters and writes out again.
    QVERIFY(!doc.toPlainText().contains(QChar::ObjectReplacementCharacter) ||
            rtf.contains("\\pict"));
    const QByteArray out = rtf::writeDocument(&doc);
    QVERIFY(out.startsWith("{\\rtf1"));
    QTextDocument again;
    rtf::readDocument(&again, QString::fromLatin1(out));
    // The first read may tidy the input, but after that nothing may change: the second document
    // has the same description and is written as the same bytes.
    QCOMPARE(describe(again), describe(doc));
    QCOMPARE(rtf::writeDocument(&again), out);
    if (rtf.contains("after"))
        QVERIFY(plain.endsWith("after"));
}

// A fixed-seed stream of RTF-looking tokens: reading never crashes and what is
// read writes out and reads back the same.
void Tst_Rtf_Codec::random_input()
{
    // Several tokens are deliberate halves: "\\fs", "-" and "9" can meet as \fs-9, and "\\'" may
    // or may not be followed by its two digits.
    static const char *const tokens[] = {
        "{",       "}",      "\\par ",     "\\b ",       "\\b0 ", "\\i",  "\\ul",
        "\\f1 ",   "\\fs",   "-",          "9",          "\\'",   "e9",   "\\u",
        "\\uc",    "\\pict", "\\pngblip ", "89504e47",   "\\*",   "\\pn", "\\pnlvlblt",
        "\\tab",   "\\line", "\\tx",       "\\li",       "\\fi-", "\\qc", "\\pard",
        "\\plain", "\\cf",   "\\bin",      "\\colortbl", "\\red", ";",    "\\fonttbl",
        "abc ",    " ",      "\\\\",       "\\{",        "\r\n",  "\\~"};
    // The seed is fixed, so a failing round fails again in the next run.
    QRandomGenerator gen(12);
    for (int round = 0; round < 300; ++round) {
        QString rtf = "{\\rtf1";
        // From 0 to 399 tokens, and no closing brace is added, so many inputs end inside open
        // groups.
        const int n = gen.bounded(400);
        for (int i = 0; i < n; ++i)
            rtf += tokens[gen.bounded(int(std::size(tokens)))];
        QTextDocument doc;
        rtf::readDocument(&doc, rtf);
        // The result is not compared; the call only has to return.
        rtf::plainText(rtf);
        const QByteArray out = rtf::writeDocument(&doc);
        QTextDocument again;
        rtf::readDocument(&again, QString::fromLatin1(out));
        QCOMPARE(describe(again), describe(doc));
        QCOMPARE(rtf::writeDocument(&again), out);
    }
}

// What the editor can show of a file that should hold one document.
void Tst_Rtf_Codec::readable_part_of_a_document_data()
{
    // "whole" says whether the bytes were taken as they are, "is_rtf" whether the text is RTF, and
    // "text" is what can be shown.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("is_rtf");
    QTest::addColumn<QString>("text");
    const QByteArray doc = "{\\rtf1\\ansi Wanted\\par}";
    QByteArray noise(2048, '\0');
    QRandomGenerator random(7);
    for (char &c : noise)
        c = char(random.bounded(256));
    const QString prose = QString("A long list of wishes, line after line. ").repeated(4);

    QTest::newRow("a document") << doc << true << true << QString(doc);
    QTest::newRow("blanks before it") << "\r\n " + doc << true << true << QString("\r\n " + doc);
    // An empty file counts as whole. Its is_rtf value is not compared, because the test skips that
    // for empty text.
    QTest::newRow("empty") << QByteArray() << true << true << QString();
    // The length is given because the bytes hold a NUL, at which the constructor would otherwise
    // stop. The text starts at the RTF's opening brace, and since something was cut off, whole is
    // false.
    QTest::newRow("stray bytes before it")
        << QByteArray("\xFF\x00\x13 a\x02", 6) + doc << false << true << QString(doc);
    // E9 followed by a blank is not valid UTF-8, so the bytes are read as Windows-1252. In the
    // next row C3 A9 is valid and gives one é, not two characters.
    QTest::newRow("plain text in Windows-1252")
        << QByteArray("caf\xE9 list\r\n") << false << false << QString::fromUtf8("café list\r\n");
    QTest::newRow("plain text in UTF-8")
        << QByteArray("caf\xC3\xA9 list") << false << false << QString::fromUtf8("café list");
    // One control character among 160 readable ones does not make the file unreadable; it is left
    // out and the prose around it closes up.
    QTest::newRow("text with one stray control character")
        << (prose.left(60) + QChar(0x01) + prose.mid(60)).toLatin1() << false << false << prose;
    // Nothing readable is found, so the text is empty instead of a screen of odd characters.
    QTest::newRow("random bytes") << noise << false << false << QString();
}

void Tst_Rtf_Codec::readable_part_of_a_document()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    QFETCH(bool, is_rtf);
    QFETCH(QString, text);
    const rtf::ReadableDocument d = rtf::readableDocument(bytes);
    QCOMPARE(d.whole, whole);
    QCOMPARE(d.text, text);
    // With no text to show, the kind of text has no meaning and is left unchecked.
    if (!text.isEmpty())
        QCOMPARE(d.rtf, is_rtf);
}

TAVRO_TEST_MAIN(Tst_Rtf_Codec)
#include "tst_rtf_codec.moc"
