/*
 * A rich-text edit box over a QTextDocument that speaks RTF, plain text, twips and box positions,
 * in which a paragraph break counts as two characters. Calls from outside have their positions
 * converted on the way in and out, and the selection's attributes are read and changed through
 * shared walks over its fragments or paragraphs. RTF taken from or given to the box is remembered
 * until the document or font changes, and a cloned document is kept for laying out pages. Pictures
 * from files or pastes are weighed against one limit before they go in.
 */
#include "platform/rich_text_box.h"

#include "platform/cp1252.h"
#include "platform/rtf_format.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"
#include "platform/safe_file.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>

#include <cmath>

namespace {

const QString k_rtf_mime = QStringLiteral("text/rtf");
const QString k_rtf_mime2 = QStringLiteral("application/rtf");

// The first-line and left indents of a paragraph in twips. A bulleted
// paragraph keeps its first-line indent aside (see rtf_format.h).
struct Indents {
    int li = 0;
    int fi = 0;
};

// Undoes what set_indents stores. A bulleted paragraph has a text indent of 0, so its first-line
// indent comes from the property instead.
Indents indents_of(const QTextBlock &b)
{
    const QTextBlockFormat f = b.blockFormat();
    Indents in;
    in.li = rtf::pxToTwips(f.leftMargin());
    in.fi = b.textList() ? f.intProperty(rtf::k_first_indent_prop) : rtf::pxToTwips(f.textIndent());
    return in;
}

void set_indents(QTextBlockFormat &f, bool bullet, const Indents &in)
{
    // The left indent is held between 0 and the largest RTF measure; the first-line indent may be
    // negative, as a hanging indent needs.
    f.setLeftMargin(rtf::twipsToPx(std::clamp(in.li, 0, rtf::k_max_twips)));
    if (bullet) {
        f.setTextIndent(0);
        f.setProperty(rtf::k_first_indent_prop, in.fi);
    } else {
        f.setTextIndent(rtf::twipsToPx(in.fi));
        // Cleared so that an old value cannot come back when the paragraph is bulleted later.
        f.clearProperty(rtf::k_first_indent_prop);
    }
}

QString effective_family(const QTextCharFormat &f, const QTextDocument *doc)
{
    // A format without families gives an empty string here, and the document's default font
    // answers.
    QString family = f.fontFamilies().toStringList().value(0);
    return family.isEmpty() ? doc->defaultFont().family() : family;
}

double effective_points(const QTextCharFormat &f, const QTextDocument *doc)
{
    if (f.fontPointSize() > 0)
        return f.fontPointSize();
    // A font set in pixels has no point size, so its pixels are converted at 96 to the inch: 16
    // pixels are 12 points.
    const QFont d = doc->defaultFont();
    return d.pointSizeF() > 0 ? d.pointSizeF() : d.pixelSize() * 72.0 / 96.0;
}

bool is_word_char(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The document counts a paragraph break as one character and the box as two (CR LF), so a box
// position is ahead by one for each paragraph before it. In "ab" and "cd", the "c" is at 3 in the
// document and at 4 in the box.
int box_position(const QTextDocument *doc, int doc_pos)
{
    doc_pos = std::clamp(doc_pos, 0, doc->characterCount() - 1);
    return doc_pos + doc->findBlock(doc_pos).blockNumber();
}

int doc_position(const QTextDocument *doc, int box_pos)
{
    if (box_pos <= 0)
        return 0;
    // The last paragraph whose first character comes at or before box_pos.
    int lo = 0;
    // A binary search over paragraphs. The middle is rounded up, because with lo = mid a middle
    // rounded down would stay at lo for ever once two paragraphs are left.
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        const QTextBlock b = doc->findBlockByNumber(mid);
        if (b.position() + mid <= box_pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    const int offset = box_pos - (b.position() + lo);
    // A box position between CR and LF has no place in the document and is drawn back to the
    // paragraph's end: with "ab" and "cd", box position 3 gives document position 2.
    return b.position() + std::min(offset, b.length() - 1);
}

// The replacements are one character for one, a line break becoming 0x0B and a picture a space, so
// that offsets in the text stay valid box positions.
QString box_text(const QTextBlock &b)
{
    QString t = b.text();
    for (QChar &c : t) {
        if (c.unicode() == 0x2028)
            c = QChar(0x0B);
        else if (c.unicode() == QChar::ObjectReplacementCharacter)
            c = QLatin1Char(' ');
    }
    return t;
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    // Default tab stops every half inch, where RTF readers put them.
    setTabStopDistance(rtf::twipsToPx(720));
    // Moving the cursor and changing the selection are separate signals that may both come for one
    // action; noteSelection makes one SelChange of them.
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::noteSelection);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::noteSelection);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        // The clone used for printing no longer matches the text. The remembered RTF is left alone
        // during a reading, because setTextRTF sets it itself afterwards.
        print_doc_.reset();
        if (!reading_)
            forgetTexts();
    });
}

RichTextBox::~RichTextBox() = default;

void RichTextBox::noteSelection()
{
    const QTextCursor c = textCursor();
    // Anchor and position are compared, not start and end, so a selection turned round counts as a
    // change.
    if (c.anchor() == last_anchor_ && c.position() == last_position_)
        return;
    last_anchor_ = c.anchor();
    last_position_ = c.position();
    emit SelChange();
}

// ---- whole text ----

void RichTextBox::forgetTexts()
{
    // Null rather than empty, since TextRTF writes anew when it finds written_as_ null.
    read_from_ = QString();
    written_as_ = QString();
}

QString RichTextBox::TextRTF() const
{
    // A photograph's bytes are tens of megabytes of hexadecimal digits: a
    // text taken again unchanged (a record stored at every move, a page at
    // every tab) is not written again.
    if (written_as_.isNull()) {
        written_as_ = QString::fromLatin1(rtf::writeDocument(document()));
        // Only one text is held: the one it was read from goes.
        read_from_ = QString();
    }
    return written_as_;
}

void RichTextBox::setTextRTF(const QString &rtf)
{
    // Nor is a text read again that the box shows unchanged (a record shown
    // again after it was stored): each reading decodes its pictures anew.
    const bool as_written = !rtf.isEmpty() && rtf == written_as_;
    const bool as_read = !as_written && !rtf.isEmpty() && rtf == read_from_;
    if (as_written || as_read) {
        // Without a reading the old undo steps would remain, although the text counts as newly
        // set.
        document()->clearUndoRedoStacks();
        document()->setModified(false);
        // The text given is kept, so that an earlier copy of it can go.
        (as_written ? written_as_ : read_from_) = rtf;
    } else {
        reading_ = true;
        rtf::readDocument(document(), rtf);
        reading_ = false;
        // The remembered texts belong to what the box showed before. They go first, and the new
        // source is put in afterwards, or it would be lost again. An empty text is not remembered.
        forgetTexts();
        if (!rtf.isEmpty())
            read_from_ = rtf;
    }
    // Both ways end with the cursor at the start and nothing selected.
    QTextCursor c(document());
    setTextCursor(c);
}

QString RichTextBox::Text() const
{
    QString out;
    // Room for every character and for the second character of each paragraph break, so the string
    // need not grow.
    out.reserve(document()->characterCount() + document()->blockCount());
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        // The break goes between paragraphs, so the last one has none after it and an empty box
        // gives an empty string.
        if (b != document()->begin())
            out.append(QLatin1String("\r\n"));
        out.append(box_text(b));
    }
    return out;
}

void RichTextBox::setText(const QString &text)
{
    QTextDocument *doc = document();
    // With undo off the replacement records no steps, so the user cannot undo back to the text
    // before. The former setting is put back below.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QString t = text;
    // CR LF pairs go first; were single CRs replaced first, each pair would make two paragraphs.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The document uses this character as the place of a picture, and none stands behind one that
    // comes in plain text.
    t.remove(QChar::ObjectReplacementCharacter);
    QTextCursor c(doc);
    c.insertText(t);
    doc->setUndoRedoEnabled(undo);
    setTextCursor(QTextCursor(doc));
}

// ---- selection ----

int RichTextBox::toBoxPosition(int docPos) const
{
    return box_position(document(), docPos);
}

int RichTextBox::toDocPosition(int boxPos) const
{
    return doc_position(document(), boxPos);
}

int RichTextBox::SelStart() const
{
    return toBoxPosition(textCursor().selectionStart());
}

void RichTextBox::setSelStart(int pos)
{
    QTextCursor c = textCursor();
    // Moving without keeping the anchor drops the selection, so a caller that wants a range sets
    // the start first and the length after it, as Find does.
    c.setPosition(toDocPosition(pos));
    setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    // Taken as a difference of box positions, so a selected paragraph break adds two.
    return toBoxPosition(c.selectionEnd()) - toBoxPosition(c.selectionStart());
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const int box_start = toBoxPosition(start);
    const qint64 box_end = qint64(box_start) + std::max(length, 0);
    // The anchor is put at the start and the cursor then dragged to the end, whichever way round
    // the selection was before.
    c.setPosition(start);
    c.setPosition(toDocPosition(int(std::min<qint64>(box_end, INT_MAX))), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const
{
    QString t = textCursor().selectedText();
    QString out;
    out.reserve(t.size());
    // The same replacements as in box_text, with the cursor's paragraph separators turned into CR
    // LF, so the result is as long as SelLength says.
    for (QChar c : t) {
        if (c.unicode() == QChar::ParagraphSeparator)
            out.append(QLatin1String("\r\n"));
        else if (c.unicode() == 0x2028)
            out.append(QChar(0x0B));
        else if (c.unicode() == QChar::ObjectReplacementCharacter)
            out.append(QLatin1Char(' '));
        else
            out.append(c);
    }
    return out;
}

void RichTextBox::setSelText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The reverse of what SelText gives: 0x0B becomes a line break inside the paragraph, not a new
    // paragraph.
    t.replace(QChar(0x0B), QChar(0x2028));
    t.remove(QChar::ObjectReplacementCharacter);
    QTextCursor c = textCursor();
    // Inserting replaces what is selected, and the cursor ends behind the new text with nothing
    // selected.
    c.insertText(t);
    setTextCursor(c);
}

QString RichTextBox::SelRTF() const
{
    const QTextCursor c = textCursor();
    return QString::fromLatin1(rtf::writeRange(document(), c.selectionStart(), c.selectionEnd()));
}

void RichTextBox::setSelRTF(const QString &rtf)
{
    // textCursor() hands out a copy, so the place where the insertion leaves it has to be given
    // back to the box.
    QTextCursor c = textCursor();
    rtf::insertText(c, rtf);
    setTextCursor(c);
}

// ---- character attributes ----

template <typename T, typename Get> std::optional<T> RichTextBox::charAttribute(Get get) const
{
    // With nothing selected the answer is the format at the cursor. Otherwise the fragments that
    // the selection touches are compared, and the first that differs ends the walk with no value:
    // one bold and one plain letter give no answer for bold.
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return get(c.charFormat());
    const int s = c.selectionStart();
    const int e = c.selectionEnd();
    std::optional<T> value;
    for (QTextBlock b = document()->findBlock(s); b.isValid() && b.position() < e; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // The walk starts with the whole first paragraph, so fragments ending at or before the
            // start, or beginning at or after the end, are passed over.
            if (f.position() + f.length() <= s || f.position() >= e)
                continue;
            const T v = get(f.charFormat());
            if (!value)
                value = v;
            else if (!(*value == v))
                return std::nullopt;
        }
    }
    if (!value) // only paragraph breaks selected
        return get(c.charFormat());
    return value;
}

void RichTextBox::mergeFormat(const QTextCharFormat &f)
{
    // Merging changes just the properties set in f, which is why the setters below start from an
    // empty format: making text bold keeps its colour and size. With nothing selected it applies
    // to what is typed next.
    mergeCurrentCharFormat(f);
}

std::optional<bool> RichTextBox::SelBold() const
{
    // Weights from DemiBold upwards count as bold, though the setter writes Bold itself.
    return charAttribute<bool>(
        [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::DemiBold; });
}

void RichTextBox::setSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
}

std::optional<bool> RichTextBox::SelItalic() const
{
    return charAttribute<bool>([](const QTextCharFormat &f) { return f.fontItalic(); });
}

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
}

std::optional<bool> RichTextBox::SelUnderline() const
{
    return charAttribute<bool>([](const QTextCharFormat &f) { return f.fontUnderline(); });
}

void RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
}

std::optional<QString> RichTextBox::SelFontName() const
{
    const QTextDocument *doc = document();
    return charAttribute<QString>(
        [doc](const QTextCharFormat &f) { return effective_family(f, doc); });
}

void RichTextBox::setSelFontName(const QString &family)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    mergeFormat(f);
}

std::optional<double> RichTextBox::SelFontSize() const
{
    const QTextDocument *doc = document();
    return charAttribute<double>(
        [doc](const QTextCharFormat &f) { return effective_points(f, doc); });
}

void RichTextBox::setSelFontSize(double points)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (!(points > 0))
        return;
    QTextCharFormat f;
    // The limit is kept in half points, the unit in which RTF states font sizes, hence the
    // division.
    f.setFontPointSize(std::min(points, rtf::k_max_half_points / 2.0));
    mergeFormat(f);
}

std::optional<QColor> RichTextBox::SelColor() const
{
    // Text without a colour of its own is drawn in the palette's text colour, so that colour is
    // its answer.
    const QColor text = palette().color(QPalette::Text);
    return charAttribute<QColor>([text](const QTextCharFormat &f) {
        return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                   ? f.foreground().color()
                   : text;
    });
}

void RichTextBox::setSelColor(const QColor &colour)
{
    QTextCharFormat f;
    f.setForeground(colour);
    mergeFormat(f);
}

// ---- paragraph attributes ----

template <typename T, typename Get> std::optional<T> RichTextBox::blockAttribute(Get get) const
{
    // Paragraphs count whole, however little of them is selected, and the one holding the
    // selection's end is included even when the end lies at its very start.
    const QTextCursor c = textCursor();
    QTextBlock b = document()->findBlock(c.selectionStart());
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    std::optional<T> value = get(b);
    while (b != last && b.isValid()) {
        b = b.next();
        if (!(get(b) == *value))
            return std::nullopt;
    }
    return value;
}

// Runs change on the paragraphs that the selection touches, from top to bottom, with a cursor
// placed in each. The edit block makes them one undo step. A return inside change leaves that
// paragraph only, and the walk goes on.
template <typename Change> void RichTextBox::changeBlocks(Change change)
{
    QTextCursor c = textCursor();
    QTextBlock b = document()->findBlock(c.selectionStart());
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    c.beginEditBlock();
    for (;;) {
        QTextCursor bc(b);
        change(b, bc);
        // Tested after the change, so the last paragraph is changed too, and a selection within
        // one paragraph still gets its single round.
        if (b == last || !b.next().isValid())
            break;
        b = b.next();
    }
    c.endEditBlock();
}

std::optional<int> RichTextBox::SelAlignment() const
{
    return blockAttribute<int>([](const QTextBlock &b) {
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignRight)
            return int(rtfRight);
        if (a & Qt::AlignHCenter)
            return int(rtfCenter);
        if (a & Qt::AlignJustify)
            return int(rtfJustify);
        // A paragraph with no alignment set answers left as well.
        return int(rtfLeft);
    });
}

void RichTextBox::setSelAlignment(int alignment)
{
    // Indexed by the alignment number, so the order here is the numbering: 0 left, 1 right, 2
    // centre, 3 justified. Other numbers change nothing.
    static constexpr Qt::Alignment k_align[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                                Qt::AlignJustify};
    if (alignment < 0 || alignment > 3)
        return;
    changeBlocks([&](const QTextBlock &, QTextCursor &bc) {
        QTextBlockFormat f;
        f.setAlignment(k_align[alignment]);
        bc.mergeBlockFormat(f);
    });
}

std::optional<int> RichTextBox::SelIndent() const
{
    // The indent is where the first line starts: a left indent of 720 with a first-line indent of
    // -360 answers 360.
    return blockAttribute<int>([](const QTextBlock &b) {
        const Indents in = indents_of(b);
        return in.li + in.fi;
    });
}

void RichTextBox::setSelIndent(int twips)
{
    changeBlocks([&](const QTextBlock &b, QTextCursor &bc) {
        Indents in = indents_of(b);
        // With 720 and -360, setting 1000 gives a left indent of 1360: the first line starts at
        // 1000 and the others 360 further in.
        in.li = twips - in.fi; // the following lines keep their distance
        // The whole format is taken, changed and set again. A merge could not carry the property
        // that set_indents clears.
        QTextBlockFormat f = b.blockFormat();
        set_indents(f, b.textList(), in);
        bc.setBlockFormat(f);
    });
}

std::optional<int> RichTextBox::SelHangingIndent() const
{
    // A hanging indent is a negative first-line indent seen from the other side, hence the sign.
    return blockAttribute<int>([](const QTextBlock &b) { return -indents_of(b).fi; });
}

void RichTextBox::setSelHangingIndent(int twips)
{
    changeBlocks([&](const QTextBlock &b, QTextCursor &bc) {
        Indents in = indents_of(b);
        // With a left indent of 720 and a first-line indent of -360 the first line starts at 360.
        // A hanging indent of 500 then gives -500 and 860, which still starts it at 360.
        const int first = in.li + in.fi; // the first line stays where it is
        in.fi = -twips;
        in.li = first + twips;
        QTextBlockFormat f = b.blockFormat();
        set_indents(f, b.textList(), in);
        bc.setBlockFormat(f);
    });
}

std::optional<int> RichTextBox::SelRightIndent() const
{
    return blockAttribute<int>(
        [](const QTextBlock &b) { return rtf::pxToTwips(b.blockFormat().rightMargin()); });
}

void RichTextBox::setSelRightIndent(int twips)
{
    changeBlocks([&](const QTextBlock &, QTextCursor &bc) {
        QTextBlockFormat f;
        f.setRightMargin(rtf::twipsToPx(std::clamp(twips, 0, rtf::k_max_twips)));
        bc.mergeBlockFormat(f);
    });
}

std::optional<bool> RichTextBox::SelBullet() const
{
    return blockAttribute<bool>([](const QTextBlock &b) { return b.textList() != nullptr; });
}

void RichTextBox::setSelBullet(bool on)
{
    changeBlocks([&](const QTextBlock &b, QTextCursor &bc) {
        // A paragraph already in the wanted state keeps its indents and its list as they are.
        if (bool(b.textList()) == on)
            return;
        // Read before the list changes, because indents_of looks in a different place once the
        // paragraph has left its list.
        Indents in = indents_of(b);
        QTextBlockFormat f = b.blockFormat();
        if (!on) {
            b.textList()->remove(b);
            // Fetched again, since leaving the list alters the paragraph's format and the copy
            // taken above still names the list.
            f = b.blockFormat();
            f.setObjectIndex(-1);
            // Moves the first-line indent from the property back to the text indent, so the first
            // line starts at the same place without its bullet.
            set_indents(f, false, in);
            f.clearProperty(rtf::k_bullet_indent_prop);
            bc.setBlockFormat(f);
            return;
        }
        // The bullet stands left of the text: a paragraph that starts at the
        // margin is moved in to make room, as a rich-text box does.
        if (in.li + in.fi <= 0 && in.li < 360) {
            // From 0 and 0 this puts the bullet at the margin and the text 360 twips in. A
            // paragraph at 720 with a first-line indent of -720 already has the room and is left
            // alone.
            in.li = 360;
            in.fi = -360;
        }
        set_indents(f, true, in);
        bc.setBlockFormat(f);
        const QTextBlock prev = b.previous();
        // A bulleted paragraph above lends its list. As the walk goes downwards, the first of
        // several selected paragraphs may start a list and the next ones join it.
        if (prev.isValid() && prev.textList()) {
            prev.textList()->add(b);
        } else {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            // A new list format has an indent of 1, which would push the text in beyond the left
            // margin set above.
            lf.setIndent(0);
            bc.createList(lf);
        }
    });
}

std::optional<int> RichTextBox::SelBulletIndent() const
{
    // A paragraph without the property answers 0.
    return blockAttribute<int>(
        [](const QTextBlock &b) { return b.blockFormat().intProperty(rtf::k_bullet_indent_prop); });
}

void RichTextBox::setSelBulletIndent(int twips)
{
    changeBlocks([&](const QTextBlock &, QTextCursor &bc) {
        QTextBlockFormat f;
        f.setProperty(rtf::k_bullet_indent_prop, std::clamp(twips, 0, rtf::k_max_twips));
        bc.mergeBlockFormat(f);
    });
}

std::optional<int> RichTextBox::SelTabCount() const
{
    // Paragraphs with different stops answer no value.
    const auto stops = blockAttribute<QList<QTextOption::Tab>>(
        [](const QTextBlock &b) { return b.blockFormat().tabPositions(); });
    if (!stops)
        return std::nullopt;
    // Whole lists were compared, so two paragraphs with two stops each at different places give no
    // count.
    return int(stops->size());
}

void RichTextBox::setSelTabCount(int count)
{
    count = std::clamp(count, 0, rtf::k_max_tabs);
    changeBlocks([&](const QTextBlock &b, QTextCursor &bc) {
        QList<QTextOption::Tab> tabs = b.blockFormat().tabPositions();
        // Fewer stops drop the last ones; more are filled up with default stops, to be placed
        // through setSelTabs.
        tabs.resize(count);
        QTextBlockFormat f;
        f.setTabPositions(tabs);
        bc.mergeBlockFormat(f);
    });
}

std::optional<int> RichTextBox::SelTabs(int i) const
{
    const auto stops = blockAttribute<QList<QTextOption::Tab>>(
        [](const QTextBlock &b) { return b.blockFormat().tabPositions(); });
    // Mixed paragraphs and an index outside the list both answer no value.
    if (!stops || i < 0 || i >= stops->size())
        return std::nullopt;
    return rtf::pxToTwips(stops->at(i).position);
}

void RichTextBox::setSelTabs(int i, int twips)
{
    if (i < 0 || i >= rtf::k_max_tabs)
        return;
    changeBlocks([&](const QTextBlock &b, QTextCursor &bc) {
        QList<QTextOption::Tab> tabs = b.blockFormat().tabPositions();
        // Setting a stop beyond the end lengthens the list, and the gap is filled with default
        // stops. Each paragraph keeps its own other stops.
        if (i >= tabs.size())
            tabs.resize(i + 1);
        tabs[i] = QTextOption::Tab(rtf::twipsToPx(std::clamp(twips, 0, rtf::k_max_twips)),
                                   QTextOption::LeftTab);
        QTextBlockFormat f;
        f.setTabPositions(tabs);
        bc.mergeBlockFormat(f);
    });
}

// ---- the box ----

void RichTextBox::setRightMargin(int twips)
{
    right_margin_ = std::max(twips, 0);
    // Zero, or a negative width raised to zero, means no fixed width: lines wrap at the box's
    // edge.
    if (right_margin_ == 0) {
        setLineWrapMode(QTextEdit::WidgetWidth);
        return;
    }
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    const double margin = document()->documentMargin();
    // The wrap width includes the document's margin on both sides, so it is added to leave the
    // text its full width. Rounding up avoids a line a fraction too narrow.
    setLineWrapColumnOrWidth(int(std::ceil(rtf::twipsToPx(right_margin_) + 2 * margin)));
}

QColor RichTextBox::BackColor() const
{
    return palette().color(QPalette::Base);
}

void RichTextBox::setBackColor(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

int RichTextBox::Find(const QString &text, int start, int end, int options)
{
    if (text.isEmpty())
        return -1;
    // Text() has the same offsets as box positions, so a match can be selected without conversion.
    const QString all = Text();
    const int n = int(all.size());
    start = std::max(start, 0);
    // A negative end, or one past the text, means the end of the text.
    const int limit = end < 0 || end > n ? n : end;
    if (start >= n)
        return -1;
    const Qt::CaseSensitivity cs = options & rtfMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int at = start;
    for (;;) {
        at = int(all.indexOf(text, at, cs));
        // The match has to end by the limit, not merely begin before it. Matches come in rising
        // order, so the first that goes past ends the search.
        if (at < 0 || at + text.size() > limit)
            return -1;
        // A whole word has no letter, digit or underscore on either side. The neighbours are
        // looked up in the whole text, even outside the range searched. In "concat cat", "cat" at
        // 3 is passed over and the one at 7 is found.
        const bool whole = !(options & rtfWholeWord) ||
                           ((at == 0 || !is_word_char(all[at - 1])) &&
                            (at + text.size() >= n || !is_word_char(all[at + text.size()])));
        if (whole)
            break;
        // One character on rather than the whole match, so that overlapping places are tried as
        // well.
        ++at;
    }
    if (!(options & rtfNoHighlight)) {
        setSelStart(at);
        setSelLength(int(text.size()));
    }
    return at;
}

bool RichTextBox::LoadFile(const QString &path, int kind)
{
    QByteArray bytes;
    if (readRegularFile(path, &bytes, &last_error_) != FileReadStatus::Read)
        return false;
    const QString text = rtf::fromFileBytes(bytes);
    if (kind == rtfRTF) {
        // Checked before the box is touched, so a file that is not RTF leaves the text shown as it
        // was.
        if (!rtf::isRtf(text)) {
            last_error_ = tr("Invalid file format");
            return false;
        }
        setTextRTF(text);
    } else {
        setText(text);
    }
    last_error_.clear();
    return true;
}

bool RichTextBox::SaveFile(const QString &path, int kind)
{
    // Any kind other than rtfRTF writes the plain text in code page 1252, which drops formatting
    // and leaves a space for each picture.
    if (!writeFileSafely(path,
                         kind == rtfRTF ? rtf::writeDocument(document()) : cp1252::encode(Text()),
                         &last_error_))
        return false;
    last_error_.clear();
    return true;
}

namespace {

// The bytes of the pictures standing in doc, as its writer writes them.
qsizetype picture_bytes_in(const QTextDocument *doc)
{
    qsizetype total = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || !f.charFormat().isImageFormat())
                continue;
            const QUrl url(f.charFormat().toImageFormat().name());
            // Neighbouring copies of one picture with the same format share a fragment whose
            // length is their number, so a picture of 3 MB standing twice in a row counts as 6 MB.
            total += rtf::pictureBytes(doc, url).size() * f.length();
        }
    return total;
}

} // namespace

qsizetype RichTextBox::pictureBytes() const
{
    return picture_bytes_in(document());
}

bool RichTextBox::pictureFits(qsizetype adding)
{
    const qsizetype have = pictureBytes();
    // The limit is compared by subtraction, because adding a very large size to what is there
    // could overflow.
    if (adding <= k_most_picture_bytes - have)
        return true;
    // Rounded up to whole megabytes: 1048577 bytes are shown as 2.
    const auto megabytes = [](qsizetype n) { return QString::number((n + (1 << 20) - 1) >> 20); };
    last_error_ =
        tr("The picture is too large to keep in this text: with it, the text's pictures would "
           "take %1 MB, and a text holds at most %2 MB of pictures. Nothing was put in.")
            .arg(megabytes(have + adding), megabytes(k_most_picture_bytes));
    return false;
}

namespace {

bool is_png_or_jpeg(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG") || bytes.startsWith("\xFF\xD8");
}

// The picture of PNG or JPEG bytes, decoded; null where they are not such
// a picture or cannot be read whole.
QImage decode_png_or_jpeg(const QByteArray &bytes)
{
    // The first bytes decide, so that other formats the image reader knows are not taken here;
    // their bytes are not kept as they came.
    if (!is_png_or_jpeg(bytes))
        return QImage();
    QByteArray data = bytes;
    QBuffer buffer(&data);
    return QImageReader(&buffer).read();
}

QByteArray png_of(const QImage &image)
{
    // Stays the answer's only content: a null picture or a failed encoding gives empty bytes,
    // which the callers test for.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

} // namespace

bool RichTextBox::insertPicture(const QString &path)
{
    QByteArray bytes;
    if (readRegularFile(path, &bytes, &last_error_) != FileReadStatus::Read)
        return false;
    QImage image;
    // PNG and JPEG go in with the file's own bytes, so a JPEG is not encoded a second time. Any
    // other format is decoded and kept as PNG.
    if (is_png_or_jpeg(bytes)) {
        // Weighed before decoding: a picture refused costs nothing.
        if (!pictureFits(bytes.size()))
            return false;
        image = decode_png_or_jpeg(bytes);
    } else {
        image.loadFromData(bytes);
        bytes = png_of(image);
        // Weighed as PNG, the form that will be kept, which may be far larger than the file. A
        // picture that did not decode is left to the message below.
        if (!image.isNull() && !pictureFits(bytes.size()))
            return false;
    }
    if (image.isNull() || bytes.isEmpty()) {
        last_error_ = tr("The picture cannot be read");
        return false;
    }
    insertPictureBytes(bytes, image);
    last_error_.clear();
    return true;
}

void RichTextBox::insertPictureBytes(const QByteArray &bytes, const QImage &image)
{
    // The bytes are handed to the document under a URL, and the character in the text refers to
    // them by that name. The size is the picture's own, one document pixel for each of its pixels.
    const QUrl url = rtf::addPicture(document(), bytes, image);
    QTextImageFormat f;
    f.setName(url.toString());
    f.setWidth(image.width());
    f.setHeight(image.height());
    QTextCursor c = textCursor();
    c.insertImage(f);
    setTextCursor(c);
}

// ---- page layout ----

int RichTextBox::formatRange(QPainter *painter, const QRectF &pageTwips, int cpMin, bool render)
{
    // Lays out one page from box position cpMin and answers where the next page starts, or the
    // text's length when all is done. A caller prints page by page by passing each answer back as
    // cpMin. Without render the same place is worked out and nothing is drawn.
    const int n = int(Text().size());
    if (cpMin >= n)
        return n;
    const double width = std::max(1.0, pageTwips.width() / rtf::k_twips_per_px);
    const double height = std::max(1.0, pageTwips.height() / rtf::k_twips_per_px);
    // The work is done on a clone, so that the page's width does not rewrap the text on screen. It
    // serves page after page until the width or the text changes.
    if (!print_doc_ || print_width_ != width) {
        print_doc_.reset(document()->clone());
        print_doc_->setDocumentMargin(0);
        print_doc_->setTextWidth(width);
        print_width_ = width;
    }
    QTextDocument *doc = print_doc_.get();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    layout->documentSize(); // lays the whole text out

    // Positions from here on are the clone's, whose paragraphs are those of the box. A start
    // within a line takes that whole line onto the page.
    const int start = doc_position(doc, std::max(cpMin, 0));
    QTextBlock b = doc->findBlock(start);
    QTextLayout *tl = b.layout();
    int line_no = tl->lineForTextPosition(start - b.position()).lineNumber();
    if (line_no < 0)
        line_no = 0;
    const QRectF first_rect = layout->blockBoundingRect(b);
    const double top = first_rect.top() + tl->lineAt(line_no).y();
    double bottom = top;
    int next = -1;
    bool placed = false;
    for (; b.isValid() && next < 0; b = b.next(), line_no = 0) {
        const QTextLayout *l = b.layout();
        const double block_top = layout->blockBoundingRect(b).top();
        for (int i = line_no; i < l->lineCount(); ++i) {
            const QTextLine line = l->lineAt(i);
            const double line_bottom = block_top + line.y() + line.height();
            // The first line is taken even when it is taller than the page; otherwise the answer
            // would equal the start and a caller's loop would never end. With lines of 20 on a
            // height of 50, the bottoms are 20, 40 and 60, so the third starts the next page.
            if (placed && line_bottom - top > height) {
                next = b.position() + line.textStart();
                break;
            }
            bottom = line_bottom;
            placed = true;
        }
    }
    const int answer = next < 0 ? n : box_position(doc, next);

    if (render && painter) {
        painter->save();
        // The painter works in twips and the layout in pixels: move to the page's corner in twips,
        // scale, then shift in pixels so that the first line of this page comes to the top.
        painter->translate(pageTwips.topLeft());
        painter->scale(rtf::k_twips_per_px, rtf::k_twips_per_px);
        painter->translate(0, -top);
        // Ends at the last line placed. Clipping to the full height would show the top of a line
        // that belongs to the next page.
        const QRectF clip(0, top, width, bottom - top);
        painter->setClipRect(clip, Qt::IntersectClip);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        // Text without a colour prints black even when the screen's palette uses a light one.
        ctx.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(painter, ctx);
        painter->restore();
    }
    return answer;
}

void RichTextBox::releaseFormatCache()
{
    print_doc_.reset();
    // Widths are at least 1, so -1 matches none and the next call builds the clone anew.
    print_width_ = -1;
}

// ---- events ----

void RichTextBox::focusInEvent(QFocusEvent *e)
{
    QTextEdit::focusInEvent(e);
    emit GotFocus();
}

void RichTextBox::focusOutEvent(QFocusEvent *e)
{
    QTextEdit::focusOutEvent(e);
    emit LostFocus();
}

void RichTextBox::dragEnterEvent(QDragEnterEvent *e)
{
    emit DragOver();
    QTextEdit::dragEnterEvent(e);
}

void RichTextBox::dragMoveEvent(QDragMoveEvent *e)
{
    emit DragOver();
    QTextEdit::dragMoveEvent(e);
}

void RichTextBox::changeEvent(QEvent *e)
{
    QTextEdit::changeEvent(e);
    // The document's default font is the box's, and the writer names it.
    if (e->type() == QEvent::FontChange)
        forgetTexts();
}

namespace {

// The picture formats a paste keeps as they come, in the order taken when
// both are offered. A program that holds a picture (not a file's bytes)
// offers it in every type it can encode, each made on request: its JPEG
// is a lossy copy, its PNG the very pixels. JPEG is kept only where it is
// all that is offered of the two (a photograph served as its file's bytes).
const QString k_png_mime = QStringLiteral("image/png");
const QString k_jpeg_mime = QStringLiteral("image/jpeg");

// Whether source offers a picture of any type.
bool offers_picture(const QMimeData *source)
{
    // Image data of the clipboard's own is asked about first, then the types by name, which also
    // finds formats Qt does not itself present as an image.
    if (source->hasImage())
        return true;
    for (const QString &format : source->formats())
        if (format.startsWith(QLatin1String("image/")))
            return true;
    return false;
}

} // namespace

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    // The same kinds that insertFromMimeData takes; offering one it does not handle would allow a
    // drop that puts nothing in.
    return source && (source->hasFormat(k_rtf_mime) || source->hasFormat(k_rtf_mime2) ||
                      offers_picture(source) || source->hasText());
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    // What holds nothing the box takes (an empty clipboard, one whose owner
    // has gone, data that cannot be read) puts nothing in: it never goes on
    // to QTextEdit's own paste, which in some Qt versions ends the program
    // on a clipboard without formats.
    if (!source)
        return;
    // RTF comes before pictures and plain text, as the form that keeps most of the formatting.
    const QString type = source->hasFormat(k_rtf_mime)    ? k_rtf_mime
                         : source->hasFormat(k_rtf_mime2) ? k_rtf_mime2
                                                          : QString();
    if (!type.isEmpty()) {
        const QString text = rtf::fromFileBytes(source->data(type));
        // RTF with neither text nor a picture in it is passed over, so that another form on the
        // same clipboard still gets its turn.
        if (!rtf::plainText(text).isEmpty() || text.contains(QLatin1String("\\pict"))) {
            // Pictures in what is pasted are weighed first, without being
            // decoded.
            if (text.contains(QLatin1String("\\pict")) && !pictureFits(rtf::pictureBytesIn(text))) {
                emit PictureRefused(last_error_);
                return;
            }
            QTextCursor c = textCursor();
            rtf::insertText(c, text);
            setTextCursor(c);
            ensureCursorVisible();
            return;
        }
    }
    // A picture offered as PNG or JPEG bytes is kept as it came, once it is
    // seen to read whole; any other picture (a picture of the clipboard's
    // own, BMP, GIF...) goes in as PNG.
    for (const QString &picture_type : {k_png_mime, k_jpeg_mime}) {
        if (!source->hasFormat(picture_type))
            continue;
        const QByteArray bytes = source->data(picture_type);
        // The bytes must begin as PNG or JPEG whatever the type claims; if they do not, the next
        // type is tried.
        if (!is_png_or_jpeg(bytes))
            continue;
        // Too large ends the paste with a message. Going on could put in the same picture in
        // another form, or some plain text in its place.
        if (!pictureFits(bytes.size())) {
            emit PictureRefused(last_error_);
            return;
        }
        const QImage image = decode_png_or_jpeg(bytes);
        if (image.isNull())
            continue;
        insertPictureBytes(bytes, image);
        ensureCursorVisible();
        return;
    }
    // The clipboard's own image is tried first, then each picture type in the order offered, until
    // one decodes.
    QImage image;
    if (source->hasImage())
        image = qvariant_cast<QImage>(source->imageData());
    for (const QString &format : source->formats()) {
        if (!image.isNull())
            break;
        if (format.startsWith(QLatin1String("image/")))
            image = QImage::fromData(source->data(format));
    }
    // No picture decoded gives empty bytes here, and the paste goes on to plain text.
    const QByteArray png = png_of(image);
    if (!png.isEmpty()) {
        if (!pictureFits(png.size())) {
            emit PictureRefused(last_error_);
            return;
        }
        insertPictureBytes(png, image);
        ensureCursorVisible();
        return;
    }
    if (source->hasText()) {
        // Other programs' formatting (HTML) is not taken: the box keeps to
        // what RTF can hold.
        const QString text = source->text();
        if (text.isEmpty())
            return;
        // Goes through setSelText, so line ends and stray picture characters are handled as they
        // are for text set by a caller.
        setSelText(text);
        ensureCursorVisible();
    }
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    // QTextEdit's own forms stay for other programs, with RTF added beside them; pasted back into
    // such a box, the RTF is taken first and keeps the formatting.
    QMimeData *m = QTextEdit::createMimeDataFromSelection();
    const QTextCursor c = textCursor();
    m->setData(k_rtf_mime, rtf::writeRange(document(), c.selectionStart(), c.selectionEnd()));
    return m;
}
