/*
 * Sets text word by word by moving the target's own cursor and reading it back to see when a line
 * is full. One routine, wrap, serves both printing and measuring, so a text measured in one font
 * breaks at the same words when printed in it. Labelled text shares the paragraph and word
 * splitting but fills its lines in its own loop, and centred text splits at blanks by itself.
 * Every width comes from the target, so its font has to be set before any call.
 */
#include "reports/text_layout.h"

#include "platform/page_target.h"

#include <QStringList>
#include <algorithm>

namespace {

QString trim_blanks(const QString &s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

QStringList paragraphs(const QString &text)
{
    // Only the CR LF pair splits; a lone line feed stays inside its paragraph. Empty paragraphs
    // are kept, and wrap counts a line for each.
    return text.split(QStringLiteral("\r\n"));
}

QStringList words(const QString &paragraph)
{
    const QString p = trim_blanks(paragraph);
    // Splitting an empty text would give one empty word, which would then be printed as a blank.
    if (p.isEmpty())
        return {};
    return p.split(QLatin1Char(' '));
}

} // namespace

namespace {

int wrap(Page_Target &target, int bold, int colon, double x, double &width, double y,
         int &max_lines, int room, const QString &text, double line_height, bool draw)
{
    // Leaves before width and max_lines are touched, so a blank heading prints no colon either.
    if (trim_blanks(text).isEmpty())
        return 0;
    target.Set_FontBold(bold == -1);
    // The narrower width goes back to the caller. Reusing that variable for another colon text
    // would narrow it again.
    if (colon != 0)
        width -= target.TextWidth(QStringLiteral(" :"));
    if (room < max_lines)
        max_lines = room;
    target.Set_CurrentX(x);
    target.Set_CurrentY(y);
    if (room < 1)
        return -1;

    int line = 0;
    bool stopped = false;
    for (const QString &para : paragraphs(text)) {
        ++line;
        target.Set_CurrentX(x);
        for (const QString &w : words(para)) {
            // With x 15, width 9 and the cursor at 20, a word 5 wide would end at 25, past 24, and
            // moves to the next line.
            if (target.TextWidth(w) + target.CurrentX() > x + width && line <= max_lines) {
                ++line;
                target.Set_CurrentY(y + (line - 1) * line_height);
                target.Set_CurrentX(x);
            }
            // Stops at the line limit or at the bottom of the box, whichever comes first. The
            // height may exceed the lines by 2 percent, which absorbs small measuring differences.
            if (line > max_lines ||
                target.TextHeight(w) + target.CurrentY() > y + line_height * 1.02 * max_lines) {
                stopped = true;
                break;
            }
            // This also brings the first word of a new paragraph down, since the paragraph loop
            // resets only the x position.
            target.Set_CurrentY(y + (line - 1) * line_height);
            // The dry run moves the cursor by the width of the same blank and word, so later
            // breaks are tested as if the text had been printed.
            if (draw)
                target.Print(QLatin1Char(' ') + w, false);
            else
                target.Set_CurrentX(target.CurrentX() + target.TextWidth(QLatin1Char(' ') + w));
        }
        if (stopped)
            break;
    }
    if (colon != 0 && draw) {
        // The width was already reduced, so x + width is where " :" must start to end at the box's
        // edge. It stands on the last line reached.
        target.Set_CurrentX(x + width);
        target.Print(QStringLiteral(" :"), false);
    }
    return line;
}

} // namespace

int Print_Wrapped(Page_Target &target, int bold, int colon, double x, double &width, double y,
                  int &max_lines, int room, const QString &text, double line_height)
{
    return wrap(target, bold, colon, x, width, y, max_lines, room, text, line_height, true);
}

int Wrapped_Lines(Page_Target &target, int bold, double x, double width, double y, int max_lines,
                  int room, const QString &text, double line_height)
{
    const double cx = target.CurrentX(), cy = target.CurrentY();
    const bool was_bold = target.FontBold();
    // Here width and max_lines are this function's own copies, so the changes wrap makes do not
    // reach the caller.
    const int lines = wrap(target, bold, 0, x, width, y, max_lines, room, text, line_height, false);
    target.Set_CurrentX(cx);
    target.Set_CurrentY(cy);
    target.Set_FontBold(was_bold);
    return lines;
}

void Print_Centred(Page_Target &target, int bold, double x, double width, double y, int lines,
                   const QString &text, double line_height)
{
    if (trim_blanks(text).isEmpty())
        return;
    target.Set_FontBold(bold == -1);

    // The preview measures text on the printer's measures (Printer_Setup),
    // so the box needs no correction between canvas and paper: both centre
    // and cut the caption alike.
    QString rest = text;
    for (int n = 1; n <= lines; ++n) {
        QString l;
        // The width is tested before a word is added, so the word that crosses it stays on the
        // line. Once the text is used up, each further line is a single blank.
        while (target.TextWidth(l) < width) {
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            if (blank < 0) {
                l += QLatin1Char(' ') + rest.trimmed();
                rest.clear();
                break;
            }
            l += QLatin1Char(' ') + rest.left(blank).trimmed();
            rest = rest.mid(blank + 1);
        }
        target.Set_CurrentY(y + (n - 1) * line_height * 0.7);
        target.Set_CurrentX(x + (width - target.TextWidth(l)) / 2);
        target.Print(l, false);
    }
}

void Print_Labelled(Page_Target &target, double x1, double x2, double x3, double y, int max_lines,
                    const QString &caption, const QString &text)
{
    const double line_height = target.TextHeight(QStringLiteral("Hy")) + 0.1;
    int n = 0;
    target.Set_FontBold(true);
    target.Set_CurrentX(x1);
    target.Set_CurrentY(y);
    target.Print(caption, true);
    // The colon stands at its stop, or a blank after a caption that
    // reaches it ("Post Mark Place"), and the value after the colon.
    const bool labelled = !trim_blanks(caption).isEmpty();
    double colon_x = x2 - 2, value_x = x2;
    if (labelled) {
        // Measured while bold is still on, as the caption was printed. With x1 10, x2 22, a
        // caption 13 wide and blank and colon 1 each, the colon moves from 20 to 24 and the value
        // from 22 to 25.
        colon_x = std::max(colon_x,
                           x1 + target.TextWidth(caption) + target.TextWidth(QStringLiteral(" ")));
        value_x = std::max(x2, colon_x + target.TextWidth(QStringLiteral(":")));
    }
    target.Set_CurrentX(colon_x);
    target.Set_CurrentY(y);
    if (labelled)
        target.Print(QStringLiteral(":"), true);
    target.Set_FontBold(false);
    target.Set_CurrentX(value_x);
    target.Set_CurrentY(y);
    for (const QString &para : paragraphs(text)) {
        for (const QString &w : words(para)) {
            if (target.TextWidth(w) + target.CurrentX() > x3) {
                ++n;
                // n counts the breaks made, so with max_lines 2 the first break opens the second
                // line and the next one ends the printing; the rest of the text is dropped.
                if (n >= max_lines)
                    return;
                target.Set_CurrentY(y + n * line_height);
                target.Set_CurrentX(value_x);
            }
            target.Print(QLatin1Char(' ') + w, false);
        }
    }
}
