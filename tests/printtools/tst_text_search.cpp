// The global text search: the excerpt around a hit, the pass over each kind's
// members, and the results window driven as a user does.

#include "hang_watch.h"
#include "kinds_fixture.h"
#include "modal_driver.h"
#include "test_env.h"

#include "controls/zel_slider.h"
#include "platform/ole_color.h"
#include "platform/persistent_canvas.h"
#include "platform/cp1252.h"
#include "platform/plain_text_cache.h"
#include "platform/rtf_reader.h"
#include "platform/twips.h"
#include "printtools/g_grid.h"
#include "printtools/text_search.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QRandomGenerator>

namespace {

// The piece is read as Latin-1, one byte to a character, so the repeat counts in the tests are
// character counts for plain ASCII pieces.
QString rep(const char *piece, int times)
{
    return QString::fromLatin1(piece).repeated(times);
}

// Live() holds -1 for a record in use and 0 for a deleted one. Tests set it explicitly, so that a
// record is never skipped by the search because of its default.
Item_Rec live_rec()
{
    Item_Rec r;
    r.Live() = -1;
    return r;
}

// Opens the collection: records 0..n-1 of the kind.
void open_collection(const char *kind, const QList<Item_Rec> &recs)
{
    // G_Rec_Last is the index of the last record: 5 records give 4, an empty list gives -1.
    // Whoever appends to G_Records later has to set it again.
    G_Kind = QLatin1String(kind);
    G_Records = recs;
    G_Rec_Last = int(recs.size()) - 1;
}

// The y of view row r inside Picture1, in pixels (the middle of the row).
int row_y(const Grid &g, int r)
{
    return Twips_To_Pixels(g.Header_Height() + (r + 0.5) * g.Line_Height());
}

bool dark_in_row(const QImage &img, const Grid &g, int r)
{
    // The first and last pixel lines of the row are left out, so that text of the rows above and
    // below does not count. Both the white and the pale stripe are lighter than the limit of 100.
    const int y0 = Twips_To_Pixels(g.Header_Height() + r * g.Line_Height()) + 1;
    const int y1 = Twips_To_Pixels(g.Header_Height() + (r + 1) * g.Line_Height()) - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).lightness() < 100)
                return true;
    return false;
}

// What a plain case-blind search of each field finds: for every live record,
// every searched member that is not empty, the first place of the text in
// the member's plain text, and the excerpt there. Rows "record|title|caption|
// excerpt". plains holds each record's plain texts by member, made once.
QStringList plain_search(const QList<Item_Rec> &recs, const QList<QStringList> &plains,
                         const QString &kind, const QString &text)
{
    // This is the yardstick for Search_Records, so it is kept simple and keeps nothing between
    // calls. Rows come by record and then by the block's member order, and difference() compares
    // that order too.
    const Search_Block *block = Search_Block_Of(kind);
    QStringList rows;
    for (int i = 0; i < recs.size(); ++i) {
        if (!recs[i].Is_Live())
            continue;
        for (int k = 0; k < block->members.size(); ++k) {
            // Emptiness is judged on the stored field, not on its plain text. An empty search text
            // is found at place 0, so such a query must give one row for each member that is not
            // empty.
            if (recs[i].Fields[size_t(block->members[k].field)].isEmpty())
                continue;
            // The second index is the member's position in the block, not its field number: for
            // books k = 0 is field 13.
            const QString &plain = plains[i][k];
            const qsizetype at = plain.indexOf(text, 0, Qt::CaseInsensitive);
            if (at >= 0)
                rows << QStringLiteral("%1|%2|%3|%4")
                            .arg(i)
                            .arg(Search_Title(*block, recs[i]),
                                 QLatin1String(block->members[k].caption),
                                 Text_Find(text, plain, int(at)));
        }
    }
    return rows;
}

QList<QStringList> plain_texts_of(const QList<Item_Rec> &recs, const QString &kind)
{
    // Deleted records get a list as well, so that plains[i] always belongs to recs[i]. After any
    // change to the records the whole has to be made again, or the yardstick itself is out of
    // date.
    QList<QStringList> plains;
    for (const Item_Rec &r : recs) {
        QStringList p;
        for (const Search_Member &m : Search_Block_Of(kind)->members)
            p << rtf::plainText(r.Fields[size_t(m.field)]);
        plains << p;
    }
    return plains;
}

QStringList program_search(const QList<Item_Rec> &recs, const QString &kind, const QString &text)
{
    // Writes the hits in the same shape as plain_search, so that two lists of strings can be
    // compared and a difference printed as it is. The excerpt and title are compared along with
    // the place.
    QStringList rows;
    for (const Search_Hit &h : Search_Records(recs, int(recs.size()) - 1, kind, text))
        rows << QStringLiteral("%1|%2|%3|%4").arg(h.record).arg(h.title, h.caption, h.excerpt);
    return rows;
}

// The text with every character outside printable ASCII as \uXXXX.
QString spelled(const QString &text)
{
    QString out;
    for (const QChar c : text)
        out += c.unicode() >= 0x20 && c.unicode() < 0x7F
                   ? QString(c)
                   : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return out;
}

// Empty when the program finds what the plain search finds, else what differs.
QString difference(const QList<Item_Rec> &recs, const QList<QStringList> &plains,
                   const QString &kind, const QString &text)
{
    const QStringList want = plain_search(recs, plains, kind, text);
    const QStringList got = program_search(recs, kind, text);
    if (got == want)
        return QString();
    // Finds the first row in which the lists part. If one list merely ends sooner, i is its size
    // and value() supplies "(none)": with 3 rows found of 4 wanted, row 3 is reported as "(none)"
    // against the missing row.
    qsizetype i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    return QStringLiteral("kind %1, text \"%2\": row %3 is \"%4\", a plain search has \"%5\" "
                          "(%6 rows, %7 wanted)")
        .arg(kind, spelled(text))
        .arg(i)
        .arg(spelled(got.value(i, QStringLiteral("(none)"))),
             spelled(want.value(i, QStringLiteral("(none)"))))
        .arg(got.size())
        .arg(want.size());
}

QString rich(const QString &body)
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 ") +
           body + QStringLiteral("\\par}");
}

// Texts a collector types: accented letters of the code page in both cases,
// characters it lacks (stored as "&#N;"), letters whose folding is not one
// to one, ligatures, typed escapes, '&' and '#', controls, rich texts with
// the code page's and other characters, and a long text.
QStringList text_pool()
{
    // The order matters at the end: search_after_many_reloads takes the last two entries as the
    // long texts, the plain one and its rich form. New texts belong before them.
    QStringList pool;
    for (const char *t : {"Élan de l'ÉTÉ, un café CAFÉ crème",
                          "Šárka and ŠÁRKA, Žena ŽENA",
                          "žluť ŽLUŤOUČKÝ kůň",
                          "ÿ and Ÿ, œuvre ŒUVRE, Œil",
                          "Straße STRASSE strasse",
                          "Große ẞ Straße",
                          "µ-metre and micro",
                          "μ the Greek mu, Μ its capital",
                          "300 \u212A on the Kelvin scale",
                          "ſ long s in Poſt, the ﬁ ligature, fine",
                          "İstanbul, ıspanak, ISTANBUL, istanbul",
                          "Smith & Sons #12, 50 % off",
                          "typed &#233; and &#1234; and &#38;#1234; as such",
                          "emoji 😀 and 𐐀𐐨 Deseret",
                          "tab\there\r\nline two\r\nthree",
                          "Ångström Å \u212B",
                          "€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ",
                          "undefined \u0081 \u008D byte",
                          "a",
                          "Ab",
                          "ΑΒΓ αβγ Σσς",
                          "e\u0301 combining and é composed",
                          "ǅ ǆ Ǆ titlecase"})
        pool << QString::fromUtf8(t);
    pool << rich(QString::fromUtf8(
        "Caf\\'e9 au lait, \\b CAF\\'c9\\b0  noir\\par Second line \\'9f and \\'ff"));
    pool << rich(
        QString::fromUtf8("\\u352?\\u225?rka \\u283?tina \\u8490?elvin\\tab tab\\line line"));
    pool << rich(QString::fromUtf8("{\\i Stra\\'dfe} & #5 \\{braces\\} \\u7838?"));
    pool << rich(QString::fromUtf8("Plain words only, a well kept copy in its original binding"));
    // Grows by whole phrases until it has at least 1500 characters: "word0 Wörter0 ÉCRIT écrit
    // word1 Wörter1 ..." The numbers give each place a text of its own to search for, such as
    // "word12 w".
    QString long_text;
    for (int i = 0; long_text.size() < 1500; ++i)
        long_text += QStringLiteral("word%1 Wörter%2 ÉCRIT écrit ").arg(i).arg(i % 7);
    pool << long_text
         << rich(QString(long_text)
                     .replace(QChar(0xF6), QStringLiteral("\\'f6"))
                     .replace(QChar(0xC9), QStringLiteral("\\'c9"))
                     .replace(QChar(0xE9), QStringLiteral("\\u233?")));
    return pool;
}

// Every kind's fixture records, each copied so that the searched members
// hold the pool's texts (some left empty, some the fixture's own), a few
// deleted.
QList<Item_Rec> pool_records(const QString &kind, const QStringList &pool, QRandomGenerator &rng,
                             int count)
{
    // The fixture has to hold at least one record, as the index wraps around it. Members that are
    // not searched keep the fixture's values.
    const QList<Item_Rec> fixture = kinds_fixture::Kind_Records(kind);
    QList<Item_Rec> recs;
    for (int n = 0; n < count; ++n) {
        Item_Rec r = fixture[n % fixture.size()];
        // About one record in eight is deleted.
        r.Live() = rng.bounded(8) == 0 ? 0 : -1;
        for (const Search_Member &m : Search_Block_Of(kind)->members) {
            // The draw has three values more than the pool has texts. The first of them empties
            // the member, the other two leave the fixture's own text; any lower number picks from
            // the pool.
            const int pick = int(rng.bounded(pool.size() + 3));
            if (pick < pool.size())
                r.Fields[size_t(m.field)] = pool[pick];
            else if (pick == pool.size())
                r.Fields[size_t(m.field)].clear();
        }
        recs << r;
    }
    return recs;
}

QString flip_cases(QString text, QRandomGenerator &rng)
{
    // Each code unit is turned on its own, so the length never changes: ß stays ß where
    // QString::toUpper would make SS, and the halves of a surrogate pair stay as they are.
    for (QChar &c : text)
        if (rng.bounded(2))
            c = c.isUpper() ? c.toLower() : c.toUpper();
    return text;
}

// A query as a collector might type it, or one made to probe the edges: a
// piece of a member's text in any case, the whole of a member, the end of
// one member with the start of the next, one letter, a few letters of the
// code page or outside it, a letter swapped for one outside the code page
// that folds alike.
QString random_query(QRandomGenerator &rng, const QList<QStringList> &plains)
{
    // Letters of the code page next to some from outside it that fold to a letter inside it or to
    // each other, and an emoji, which takes two code units at the end.
    static const QString letters = QString::fromUtf8(
        "aAeEiIkKsSzZyYoO0123456789&#; \t\r\néÉèàÀçÇñÑöÖüÜåÅæÆøØþÞðÐßÿŸšŠœŒžŽƒµ€™…–—“”"
        "\u212A\u017F\u03BC\u039C\u212B\u1E9E\u0131\u0130\uFB01\u011B\u011A\u0191\u03C3\u03C2"
        "\u01C5\u0301😀");
    // The text is drawn from any record, deleted ones included, so some queries are words that
    // stand in a deleted record and must not be reported from there.
    const QStringList &rec = plains[rng.bounded(plains.size())];
    const QString &member = rec[rng.bounded(rec.size())];
    // Of seven draws two take a piece of a member and one each takes the whole, a seam, one letter
    // and a few letters. The seventh, and a piece wanted from an empty member, go on below the
    // switch.
    switch (rng.bounded(7)) {
    case 0:
    case 1:
        if (!member.isEmpty()) {
            const int at = int(rng.bounded(member.size()));
            // bounded(n) stays below n, so at is a place inside the member and at least one
            // character is left. In a member of 5 characters with at = 3 the length is 1 or 2.
            const int length = 1 + int(rng.bounded(std::min<qsizetype>(12, member.size() - at)));
            return flip_cases(member.mid(at, length), rng);
        }
        break;
    case 2:
        return flip_cases(member, rng);
    case 3: {
        // Needs a kind with two members or more; k stops one short of the last so that k + 1
        // exists. The joined text may be found only if a single member holds it, never across the
        // seam of two.
        const int k = int(rng.bounded(rec.size() - 1));
        const int n = 1 + int(rng.bounded(4));
        return rec[k].right(n) + rec[k + 1].left(n);
    }
    case 4:
        // One code unit, so it can be half of the emoji's pair. The search has to cope with that
        // just as indexOf does.
        return letters.at(rng.bounded(letters.size()));
    case 5: {
        QString q;
        for (int n = 1 + int(rng.bounded(4)); n > 0; --n)
            q += letters.at(rng.bounded(letters.size()));
        return q;
    }
    default:
        break;
    }
    // Up to six characters from any place in the member. For an empty member the bound of 1 gives
    // place 0 and the query stays empty, which is a case worth having.
    QString q = member.mid(int(rng.bounded(std::max<qsizetype>(1, member.size()))), 6);
    // Left the letter in lower case, right the one that folds alike: k and the Kelvin sign, s and
    // long s, micro and mu, å and the Ångström sign, ß and capital sharp s. Comparing toLower()
    // swaps capitals as well.
    static const std::pair<char16_t, char16_t> alike[] = {
        {u'k', 0x212A}, {u's', 0x017F}, {0x00B5, 0x03BC}, {0x00E5, 0x212B}, {0x00DF, 0x1E9E}};
    for (QChar &c : q)
        for (const auto &[in, out] : alike)
            if (c.toLower() == QChar(in))
                c = QChar(out);
    return q;
}

} // namespace

// Two kinds of tests share this class: some call Search_Records or Text_Find directly and compare
// lists, the others open the window with load() and work it by mouse and keys. The globals of the
// open collection serve both.
class Tst_Text_Search : public QObject {
    Q_OBJECT

    std::unique_ptr<G_Grid> grid;
    // The searches run on this thread: one that never returns ends the test
    // at once, naming the function, instead of at the runner's limit.
    std::unique_ptr<Loop_Watch> watch;

    // The results window for the search text, loaded and shown; the table
    // box may be shortened first to stand for a smaller screen.
    G_Grid *load(const QString &text, int picture_height = 0)
    {
        // G_Answer carries the search text into the window and the user's choice out of it, so it
        // has to be set before Form_Load, which reads and then empties it.
        G_Answer = text;
        grid = std::make_unique<G_Grid>();
        // Must come before Form_Load, which takes the rows in view from the size of the box. The
        // default of 0 leaves the designed height.
        if (picture_height > 0)
            grid->Picture1()->resize(grid->Picture1()->width(), picture_height);
        grid->Form_Load();
        grid->show();
        return grid.get();
    }

private Q_SLOTS:
    void init()
    {
        // QtTest calls init before each data row too, so every row gets a fresh watch and its own
        // time.
        watch = std::make_unique<Loop_Watch>(QStringLiteral("its searches"), 20000);
        Reset_Globals();
        G_Answer = QStringLiteral("stale");
    }
    void cleanup()
    {
        // The window goes first, so that closing it is still under the watch.
        grid.reset();
        watch.reset();
    }

    void excerpt_data()
    {
        // zf is the place of the hit counted from 0, as indexOf gives it, whereas the blanks in
        // the row names are counted from 1.
        QTest::addColumn<QString>("orig");
        QTest::addColumn<int>("zf");
        QTest::addColumn<QString>("excerpt");
        // The blank is the sixth character. For a hit at 21, 21 - 15 = 6 just reaches it and the
        // excerpt starts there; for a hit at 20 the limit is 5, no blank lies that far left, and
        // the excerpt starts at the beginning.
        const QString words = QStringLiteral("aaaaa ") + rep("b", 94);
        QTest::addRow("hit at 20 starts at the beginning") << words << 20 << words.left(50);
        QTest::addRow("hit at 21 starts at the blank before it")
            << words << 21 << (QStringLiteral(" ") + rep("b", 49));
        QTest::addRow("no blank from 50 on: 50") << rep("x", 100) << 3 << rep("x", 50);
        // This row and the next fix the border between the two lengths: a blank at the 75th
        // character still gives 50 characters, one at the 76th gives 75. The word may be cut in
        // the middle either way.
        QTest::addRow("first blank from 50 at 75: 50")
            << (rep("x", 74) + " " + rep("y", 30)) << 3 << rep("x", 50);
        QTest::addRow("first blank from 50 at 76: 75")
            << (rep("x", 75) + " " + rep("y", 30)) << 3 << rep("x", 75);
        QTest::addRow("no blank before ZF - 15") << rep("x", 100) << 40 << rep("x", 50);
        // The blank is the 25th character and 39 - 15 = 24, one too few to reach it. In the row
        // after it the hit is at 40, the limit is 25, and the excerpt starts at the same blank.
        QTest::addRow("blank just after ZF - 15 is not taken")
            << (rep("x", 24) + " " + rep("y", 100)) << 39 << (rep("x", 24) + " " + rep("y", 25));
        QTest::addRow("blank at ZF - 15, next at 75 after it: 50")
            << (rep("x", 24) + " " + rep("y", 74) + " " + rep("z", 50)) << 40
            << (" " + rep("y", 49));
        QTest::addRow("blank at ZF - 15, next at 81 after it: 75")
            << (rep("x", 24) + " " + rep("y", 80) + " " + rep("z", 50)) << 40
            << (" " + rep("y", 74));
        // 110 - 15 = 95 and blanks stand at even places, so the excerpt starts at the 94th
        // character and takes the 27 that are left of 120.
        QTest::addRow("hit near the end of a long text")
            << rep("w ", 60) << 110 << (rep(" w", 13) + " ");
        // CR and LF become a blank each, so the excerpt is as long as the stored text and places
        // in it keep their meaning.
        QTest::addRow("short text, hit early: all of it, CR LF two blanks, tab one")
            << QStringLiteral("short\r\ntext\there") << 7 << QStringLiteral("short  text here");
        // 28 - 15 = 13. The blanks stand at 4, 8 and 14, so the one at 8, before "three", is the
        // last within the limit.
        QTest::addRow("short text, hit late: from the blank before ZF - 15")
            << QStringLiteral("one two three four five six seven") << 28
            << QStringLiteral(" three four five six seven");
    }
    void excerpt()
    {
        QFETCH(QString, orig);
        QFETCH(int, zf);
        QFETCH(QString, excerpt);
        // The expected excerpts hold whatever the first argument is: the excerpt follows from the
        // text and the place of the hit.
        QCOMPARE(Text_Find(QStringLiteral("ignored"), orig, zf), excerpt);
    }

    void search_finds_as_the_box_does()
    {
        Item_Rec book = live_rec();
        book.Fields[7] = QStringLiteral("Moby Dick");
        // The paragraph mark turns into CR LF in the plain text, which explains the two blanks
        // between "line" and "second" in the excerpt expected below.
        book.Fields[13] =
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 first line\\par second "
                           "Whale, whale and whale\\par}");
        book.Fields[3] = QStringLiteral("Melville");
        open_collection("B", {book});

        struct Case {
            const char *text;
            int hits;
            const char *caption;
            const char *excerpt;
        };
        const Case cases[] = {
            // Another case matches, also inside a word; several occurrences
            // give one row around the first; CR LF counts two.
            {"WHALE", 1, "Description", "first line  second Whale, whale and whale"},
            {"elvil", 1, "Author", "Melville"},
            // Control words and the font table are not text.
            {"fonttbl", 0, nullptr, nullptr},
            {"fs20", 0, nullptr, nullptr},
            {"Arial", 0, nullptr, nullptr},
            // Blanks at either end are searched for.
            {" Melville", 0, nullptr, nullptr},
            {"Dick ", 0, nullptr, nullptr},
            {" Dick", 1, "Title", "Moby Dick"},
        };
        for (const Case &c : cases) {
            const QList<Search_Hit> hits =
                Search_Records(G_Records, G_Rec_Last, G_Kind, QLatin1String(c.text));
            QVERIFY2(hits.size() == c.hits, c.text);
            if (c.hits > 0) {
                QCOMPARE(hits[0].caption, QLatin1String(c.caption));
                QCOMPARE(hits[0].record, 0);
                QCOMPARE(hits[0].title, QStringLiteral("Moby Dick"));
            }
            // The table gives an excerpt only where it expects a hit, and the count was checked
            // above, so hits[0] exists here. A new case has to keep to that.
            if (c.excerpt)
                QCOMPARE(hits[0].excerpt, QLatin1String(c.excerpt));
        }
    }

    void each_kind_searches_its_members_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("title");
        // Places of the columns 2 to 5. They hold for the G_Scale_X of 0.75 that the test sets and
        // would differ under another scale.
        QTest::addColumn<QList<double>>("places");
        // Fields and captions are read in pairs, so the two lists must stay in step. Their order
        // is also the order in which the rows have to appear in the window, which is not the order
        // of the field numbers.
        const QList<int> stamp_fields{19, 7, 18, 12, 14, 0};
        const QStringList stamp_caps{"Remarks", "Country", "Comments",
                                     "Design",  "Variety", "Reference"};
        // Antiques, maps, art and free-form share these five and add their title member as the
        // sixth: field 10 for the first two, field 7 for the others.
        const QList<int> antique_common{3, 4, 0, 5, 6};
        const QStringList antique_caps{"Materials", "Marks", "Reference", "Remarks", "Provenance"};
        const QList<double> wide{98, 1950, 3450, 8625}, mid{98, 1950, 3225, 8625},
            cer{98, 1950, 3300, 8625}, vid{98, 2475, 3750, 8625};
        QTest::addRow("books") << "B"
                               << "Title" << QList<int>{13, 0, 12, 15, 7, 17, 3}
                               << QStringList{"Description", "Reference", "Contents", "Condition",
                                              "Title",       "Comments",  "Author"}
                               << QList<int>{7} << wide;
        QTest::addRow("photos") << "P"
                                << "Title" << QList<int>{7, 10, 5, 0}
                                << QStringList{"Subject", "Category", "Story", "Reference"}
                                << QList<int>{7} << wide;
        QTest::addRow("antiques") << "A"
                                  << "Title" << (antique_common + QList<int>{10})
                                  << (antique_caps + QStringList{"Caption"}) << QList<int>{10}
                                  << mid;
        QTest::addRow("maps") << "M"
                              << "Title" << (antique_common + QList<int>{10})
                              << (antique_caps + QStringList{"Caption"}) << QList<int>{10} << mid;
        QTest::addRow("art") << "R"
                             << "Title" << (antique_common + QList<int>{7})
                             << (antique_caps + QStringList{"Title"}) << QList<int>{7} << mid;
        QTest::addRow("free-form") << "MY"
                                   << "Title" << (antique_common + QList<int>{7})
                                   << (antique_caps + QStringList{"Title"}) << QList<int>{7} << mid;
        QTest::addRow("ceramics") << "E"
                                  << "Title" << QList<int>{10, 13, 11, 26, 21, 40}
                                  << QStringList{"Caption",          "Notes",  "Condition",
                                                 "Glaze/Decoration", "Artist", "Reference"}
                                  << QList<int>{10} << cer;
        QTest::addRow("carnival glass")
            << "K"
            << "Title" << QList<int>{10, 13, 11, 26, 3}
            << QStringList{"Title", "Notes", "Condition", "Reference", "Creator"} << QList<int>{10}
            << cer;
        // Two title fields, joined by a blank. Currency searches the same members as stamps and
        // coins but takes field 15 instead of 3 for the first half of the title.
        QTest::addRow("stamps") << "S"
                                << "Catalog & No" << stamp_fields << stamp_caps << QList<int>{3, 4}
                                << wide;
        QTest::addRow("coins") << "C"
                               << "Catalog & No" << stamp_fields << stamp_caps << QList<int>{3, 4}
                               << wide;
        QTest::addRow("currency") << "N"
                                  << "Catalog & No" << stamp_fields << stamp_caps
                                  << QList<int>{15, 4} << wide;
        QTest::addRow("videos") << "V"
                                << "Video Name" << QList<int>{5, 19, 20, 7, 0}
                                << QStringList{"Comments", "Plots", "Actors etc", "Title",
                                               "Reference"}
                                << QList<int>{7} << vid;
    }
    void each_kind_searches_its_members()
    {
        QFETCH(QString, kind);
        QFETCH(QString, heading);
        QFETCH(QList<int>, fields);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, title);
        QFETCH(QList<double>, places);
        // Record 0 holds the text in no member; record 1 in every searched
        // member and in every other member too; record 2 likewise but deleted.
        Item_Rec none = live_rec(), every = live_rec();
        // Fields 0 to 50 are filled, well past the highest searched one, 40. A field searched by
        // mistake would thus add a row, and the number in its text would tell which field it was.
        for (int k = 0; k < 51; ++k) {
            none.Fields[size_t(k)] = QStringLiteral("nothing %1").arg(k);
            every.Fields[size_t(k)] = QStringLiteral("f%1 has the Needle").arg(k);
        }
        Item_Rec deleted = every;
        deleted.Live() = 0;
        open_collection(kind.toLatin1().constData(), {none, every, deleted});
        G_Scale_X = 0.75; // 130 twips give 97.5, rounded to the even 98

        G_Grid *g = load(QStringLiteral("needle"));
        const Text_Table &t = g->Found_Table();
        // One row for each searched member of record 1. Rows from the deleted copy or from a field
        // that is not searched would make this number larger.
        QCOMPARE(G_Sel_Last, int(fields.size()) - 1);
        // For stamps this gives "f3 has the Needle f4 has the Needle", for books just "f7 has the
        // Needle".
        QString want_title = every.Fields[size_t(title[0])];
        if (title.size() > 1)
            want_title += QLatin1Char(' ') + every.Fields[size_t(title[1])];
        // Column 1 holds the index of the record, which the window answers with when a row is
        // chosen; it is 1 here because record 0 has no hit. Column 0 stays empty.
        for (int row = 0; row < fields.size(); ++row) {
            QCOMPARE(t(row, 0), QString());
            QCOMPARE(t(row, 1), QStringLiteral("1"));
            QCOMPARE(t(row, 2), want_title);
            QCOMPARE(t(row, 3), captions[row]);
            QCOMPARE(t(row, 4), QStringLiteral("f%1 has the Needle").arg(fields[row]));
        }
        // The table has a row after the last hit and it is empty, so nothing from the deleted
        // record follows.
        QCOMPARE(t(int(fields.size()), 1), QString());
        // Column 1 gets neither a heading nor a place, since the record's index is there for the
        // program and not for the reader.
        QCOMPARE(G_Col_Head[1], QString());
        QCOMPARE(G_Col_Head[2], heading);
        QCOMPARE(G_Col_Head[3], QStringLiteral("Field"));
        QCOMPARE(G_Col_Head[4], QStringLiteral("Text Found"));
        QCOMPARE(G_Col_Head[5], QString());
        QCOMPARE(G_Col_X[1], 0.0);
        QCOMPARE((QList<double>{G_Col_X[2], G_Col_X[3], G_Col_X[4], G_Col_X[5]}), places);
        QCOMPARE(G_Answer, QString());
    }

    // Over every kind's records, a few hundred queries find exactly what a
    // plain case-blind search of each member finds, while the texts are
    // edited, deleted, reordered and reloaded between searches.
    void search_as_a_plain_search_of_each_field()
    {
        // A fixed seed, so that a failing query comes up again in the next run. Adding a draw
        // anywhere before it changes all queries that follow.
        QRandomGenerator rng(20250611);
        const QStringList pool = text_pool();
        for (const QString &kind : kinds_fixture::All_Kinds()) {
            QList<Item_Rec> recs = pool_records(kind, pool, rng, 40);
            // Round 0 searches the records as built; the later rounds change the same list, each
            // on top of the one before, so what an earlier search kept may no longer fit.
            for (int round = 0; round < 4; ++round) {
                if (round == 1) {
                    // Edits: replaced, changed in place, deleted and back.
                    for (int n = 0; n < recs.size(); n += 3) {
                        // Every third record is touched. Member a gets another text, b is
                        // lengthened in place, and the two may be the same member, in which case
                        // the new text is lengthened.
                        const auto &members = Search_Block_Of(kind)->members;
                        const int a = members[rng.bounded(members.size())].field;
                        const int b = members[rng.bounded(members.size())].field;
                        recs[n].Fields[size_t(a)] = pool[rng.bounded(pool.size())];
                        recs[n].Fields[size_t(b)].append(QString::fromUtf8(" added Été"));
                        // Turns the state round, so deleted records come back with texts that were
                        // edited in the meantime.
                        recs[n].Live() = recs[n].Is_Live() ? 0 : -1;
                    }
                } else if (round == 2) {
                    std::reverse(recs.begin(), recs.end());
                } else if (round == 3) {
                    // Read again: every text in storage of its own.
                    for (Item_Rec &r : recs)
                        for (QString &f : r.Fields)
                            f = QString(f.constData(), f.size());
                }
                // Made after the round's changes and before its queries. The hundred queries then
                // share one conversion, while the program's side has to notice the changes by
                // itself.
                const QList<QStringList> plains = plain_texts_of(recs, kind);
                for (int q = 0; q < 100; ++q) {
                    const QString text = random_query(rng, plains);
                    const QString diff = difference(recs, plains, kind, text);
                    QVERIFY2(diff.isEmpty(), qPrintable(diff));
                }
            }
        }
    }

    // Each character (every code unit of the basic plane) alone, and with the
    // character after or before its first place, finds what a plain search
    // finds in a text of every character of the code page and in one that
    // holds a character the code page lacks.
    void every_character_folds_as_a_plain_search_folds_it()
    {
        // Bytes 1 to 255, so the character of byte b stands at index b - 1. Byte 0 is left out.
        QString all;
        for (int b = 1; b < 256; ++b)
            all += QChar(cp1252::byte_to_unicode(uchar(b)));
        Item_Rec r = live_rec();
        r.Fields[7] = QStringLiteral("every character");
        r.Fields[10] = all;
        // The same 255 characters with the upper half first. A letter with a partner of the other
        // half is now met in another order, so the first place found differs from the one in field
        // 10.
        r.Fields[5] = all.right(128) + all.left(127);
        // One letter gives way to ā, which the code page lacks, so that this member cannot be held
        // in code page bytes alone.
        r.Fields[0] = QString(all).replace(QLatin1Char('x'), QChar(0x0101));
        const QList<Item_Rec> recs{r};
        const QString kind = QStringLiteral("P");
        const QList<QStringList> plains = plain_texts_of(recs, kind);
        // Lone surrogates are among these values; they are searched for like any other code unit.
        for (int c = 0; c <= 0xFFFF; ++c) {
            const QString one{QChar(char16_t(c))};
            QStringList texts{one};
            // For "b" the first match is "B" at index 65, so the texts tried are "b", "Ab" and
            // "bC". A character that is not found is tried alone, and at either end of the text
            // one neighbour is missing.
            const qsizetype at = all.indexOf(one, 0, Qt::CaseInsensitive);
            if (at > 0)
                texts << (all.at(at - 1).toUpper() + one);
            if (at >= 0 && at + 1 < all.size())
                texts << (one + all.at(at + 1).toUpper());
            for (const QString &text : texts) {
                const QString diff = difference(recs, plains, kind, text);
                QVERIFY2(diff.isEmpty(), qPrintable(diff));
            }
        }
    }

    // A collection read again and again with long texts: the plain texts
    // left behind are let go, and every search still finds what a plain
    // search finds.
    void search_after_many_reloads()
    {
        const QStringList pool = text_pool();
        QList<Item_Rec> recs;
        // Two hundred books with a long description each, plain and rich in turn. The number added
        // to the end makes every one a text of its own, so none can be served by another's
        // conversion.
        for (int n = 0; n < 200; ++n) {
            Item_Rec b = live_rec();
            b.Fields[7] = QStringLiteral("Book %1").arg(n);
            b.Fields[13] = pool[pool.size() - 1 - n % 2] + QString::number(n);
            b.Fields[12] = pool[n % pool.size()];
            recs << b;
        }
        const QString kind = QStringLiteral("B");
        for (int round = 0; round < 6; ++round) {
            for (Item_Rec &r : recs)
                for (QString &f : r.Fields)
                    f = QString(f.constData(), f.size());
            // Another record changes in each round, so after the last round records 0 to 5 hold a
            // changed description and the others their long text.
            recs[round].Fields[13] = QString::fromUtf8("changed ÉCRIT %1").arg(round);
            const QList<QStringList> plains = plain_texts_of(recs, kind);
            // Chosen to cross borders: accented letters in the other case, a query over a blank, a
            // word of the title, the text changed in this round, and long s, which has to find
            // every plain s.
            for (const char *text : {"écrit", "WORD12 w", "book 1", "ÖRTER3", "changed", "ſ"}) {
                const QString diff = difference(recs, plains, kind, QString::fromUtf8(text));
                QVERIFY2(diff.isEmpty(), qPrintable(diff));
            }
        }
    }

    // Rows a caller still holds, whole or only their texts (as the results
    // window's table does), stay as they were when the next search runs.
    void rows_held_stay_as_they_were()
    {
        QList<Item_Rec> recs;
        for (int n = 0; n < 30; ++n) {
            Item_Rec b = live_rec();
            b.Fields[7] = QStringLiteral("Book %1").arg(n);
            b.Fields[13] = QStringLiteral("a whale of a tale, number %1 of the shelf").arg(n);
            recs << b;
        }
        open_collection("B", recs);
        // Writes the hits out as text of their own, so that whole_rows is a record of the first
        // state and does not change with the hits.
        const auto rows = [](const QList<Search_Hit> &hits) {
            QStringList out;
            for (const Search_Hit &h : hits)
                out << QStringLiteral("%1|%2|%3|%4")
                           .arg(h.record)
                           .arg(h.title, h.caption, h.excerpt);
            return out;
        };
        // This list stays alive through the later searches, so a search that reused the storage of
        // earlier results would be seen to overwrite it.
        const QList<Search_Hit> whole = Search_Records(G_Records, G_Rec_Last, G_Kind, "whale");
        const QStringList whole_rows = rows(whole);
        QCOMPARE(whole_rows.size(), 30);
        // The texts alone, shared with their rows, and copies of their own.
        QStringList excerpts, copies;
        for (const Search_Hit &h : Search_Records(G_Records, G_Rec_Last, G_Kind, "tale")) {
            // Copying a QString shares its storage, while the line after it makes a text with
            // storage of its own. When the loop ends the hits are gone and only their excerpts are
            // still held here.
            excerpts << h.excerpt;
            copies << QString(h.excerpt.constData(), h.excerpt.size());
        }
        QCOMPARE(copies.size(), 30);
        // The results are dropped on purpose; these searches run to give the program the chance to
        // reuse what it kept.
        for (const char *text : {"book 1", "shelf", "number 2"})
            Search_Records(G_Records, G_Rec_Last, G_Kind, QLatin1String(text));
        QCOMPARE(rows(whole), whole_rows);
        QCOMPARE(excerpts, copies);
    }

    void titles_joined_by_a_blank()
    {
        // Field 4 stays empty here, and the expected title "KM " shows that the blank is added all
        // the same.
        Item_Rec coin = live_rec();
        coin.Fields[3] = QStringLiteral("KM");
        coin.Fields[18] = QStringLiteral("found");
        // Carries fields 3, 15 and 4 at once, so that the same record shows which pair a kind
        // uses: 3 and 4 for stamps, 15 and 4 for currency.
        Item_Rec note = coin;
        note.Fields[15] = QStringLiteral("Pick");
        note.Fields[4] = QStringLiteral("12a");
        const struct {
            const char *kind;
            Item_Rec rec;
            const char *title;
        } cases[] = {{"C", coin, "KM "}, {"S", note, "KM 12a"}, {"N", note, "Pick 12a"}};
        for (const auto &c : cases) {
            open_collection(c.kind, {c.rec});
            const QList<Search_Hit> hits =
                Search_Records(G_Records, G_Rec_Last, G_Kind, QStringLiteral("found"));
            QCOMPARE(hits.size(), 1);
            QCOMPARE(hits[0].title, QLatin1String(c.title));
        }
    }

    void results_follow_changed_texts()
    {
        // A smaller wrapper than the function of the same name above, which it hides within this
        // test.
        const auto rich = [](const QString &body) {
            return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 %1\\par}").arg(body);
        };
        QList<Item_Rec> books;
        for (const char *d : {"a {\\b whale} of a tale", "no fish here", "the whale again"}) {
            Item_Rec b = live_rec();
            // The first five characters, RTF marks included, give titles such as "no fi". None of
            // them contains a word searched for below, so each hit listed comes from the
            // description.
            b.Fields[7] = QLatin1String(d).left(5);
            b.Fields[13] = rich(QLatin1String(d));
            books << b;
        }
        open_collection("B", books);
        // Reads the globals on every call, so it sees whatever the test did to G_Records since the
        // last one.
        const auto found = [](const char *text) {
            QStringList out;
            for (const Search_Hit &h :
                 Search_Records(G_Records, G_Rec_Last, G_Kind, QLatin1String(text)))
                out << QStringLiteral("%1 %2: %3").arg(h.record).arg(h.caption, h.excerpt);
            return out;
        };
        QCOMPARE(found("whale"), (QStringList{"0 Description: a whale of a tale",
                                              "2 Description: the whale again"}));

        // Changed in place (same length), replaced, and a record deleted.
        G_Records[0].Fields[13].replace(QStringLiteral("whale"), QStringLiteral("shark"));
        // With the word in record 0 replaced and record 2 deleted, the next search has to lose
        // both old hits and gain this one, which before had none.
        G_Records[1].Fields[13] = rich(QStringLiteral("a whale of a fish"));
        G_Records[2].Live() = 0;
        QCOMPARE(found("whale"), (QStringList{"1 Description: a whale of a fish"}));
        QCOMPARE(found("shark"), (QStringList{"0 Description: a shark of a tale"}));

        // Reordered as a sort does, and a copy of the list searched: the hits
        // follow the texts.
        std::swap(G_Records[0], G_Records[1]);
        // The swap put the shark text into record 1. The copy shares its data with G_Records, and
        // the index reported has to be the place in the list passed in.
        const QList<Item_Rec> copy = G_Records;
        QCOMPARE(Search_Records(copy, G_Rec_Last, G_Kind, QStringLiteral("shark")).value(0).record,
                 1);

        // A text replaced again and again by another of the same length:
        // freed storage taken by the next text never brings back an old one.
        for (int round = 0; round < 200; ++round) {
            // Even rounds store whale, odd ones trout, both five letters long. After a whale round
            // the search for trout must not list record 2; a plain text kept from the round before
            // would bring it back.
            const bool whale = round % 2 == 0;
            G_Records[2].Live() = -1;
            G_Records[2].Fields[13] =
                rich(QStringLiteral("round %1 %2").arg(round % 10).arg(whale ? "whale" : "trout"));
            // The comparison with whale covers both directions: the trout row has to be there in
            // odd rounds and missing in even ones.
            QVERIFY2(found("trout").contains(
                         QStringLiteral("2 Description: round %1 trout").arg(round % 10)) != whale,
                     qPrintable(QString::number(round)));
        }
        // The same while records are added between searches, each text
        // replaced twice, so that the second may take the first's storage.
        for (int round = 0; round < 60; ++round) {
            // Adding a record can move the whole list in memory, so neither the place of a record
            // nor that of its text can serve to recognise it.
            G_Records.append(live_rec());
            G_Rec_Last = int(G_Records.size()) - 1;
            const int n = round % 3;
            // Three rounds of whale, then three of trout, so each of the records 0 to 2 gets both.
            // In round 4 record 1 ends as "turn 4 trout" and must be found; in round 1 it ends as
            // whale and must not.
            const bool whale = round / 3 % 2 == 0;
            G_Records[n].Live() = -1;
            for (const char *word : {"trout", whale ? "whale" : "trout"})
                G_Records[n].Fields[13] =
                    rich(QStringLiteral("turn %1 %2").arg(round % 10).arg(word));
            QVERIFY2(found("trout").contains(
                         QStringLiteral("%1 Description: turn %2 trout").arg(n).arg(round % 10)) !=
                         whale,
                     qPrintable(QString::number(round)));
        }

        // Every result equals a search that converts every text afresh.
        const QStringList kept = found("a");
        Record_Plain_Texts().clear();
        QCOMPARE(found("a"), kept);

        // Many records sorted the other way round, a few of them edited.
        QList<Item_Rec> many;
        for (int n = 0; n < 300; ++n) {
            Item_Rec b = live_rec();
            b.Fields[7] = QStringLiteral("Book %1").arg(n);
            // Every seventh description says gilt, and below every eleventh contents. A book
            // divisible by both gives two rows, as rows are counted by member.
            b.Fields[13] = rich(QStringLiteral("copy %1 %2").arg(n).arg(n % 7 ? "plain" : "gilt"));
            b.Fields[12] = rich(QStringLiteral("part %1").arg(n % 11 ? "one" : "gilt"));
            many << b;
        }
        open_collection("B", many);
        // Run for its effect, not its result: the plain texts are kept from this order before the
        // list is turned round.
        found("gilt");
        std::reverse(G_Records.begin(), G_Records.end());
        for (int n : {3, 150, 298})
            G_Records[n].Fields[13].replace(QStringLiteral("copy"), QStringLiteral("gilt"));
        const QStringList sorted = found("gilt");
        // Multiples of 7 below 300 are 43, multiples of 11 are 28. The three edited places hold
        // the books 296, 149 and 1 after the reversal; none is divisible by 7, so each adds one
        // row.
        QCOMPARE(sorted.size(), 43 + 28 + 3);
        Record_Plain_Texts().clear();
        QCOMPARE(found("gilt"), sorted);
    }

    void every_hit_is_listed_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("sel_last");
        // G_Sel_Last is the index of the last row but never less than 1, so none, one and two hits
        // all give 1, while 14 hits give 13.
        QTest::addRow("no hit") << 3 << 0 << 1;
        QTest::addRow("one hit") << 1 << 1 << 1;
        QTest::addRow("one record, two hits") << 1 << 2 << 1;
        QTest::addRow("two records, 14 hits") << 2 << 7 << 13;
    }
    void every_hit_is_listed()
    {
        QFETCH(int, records);
        QFETCH(int, members);
        QFETCH(int, sel_last);
        // The fields searched for books, in the order of the rows; the first `members` of them get
        // the text.
        const int book_members[] = {13, 0, 12, 15, 7, 17, 3};
        Item_Rec rec = live_rec();
        for (int m = 0; m < members; ++m)
            rec.Fields[size_t(book_members[m])] = QStringLiteral("a gold leaf");
        open_collection("B", QList<Item_Rec>(records, rec));
        G_Sel_Last = 40; // stale from an earlier report
        G_Alt_Back = 0xC0FFC0;
        G_Grid *g = load(QStringLiteral("gold"));
        QCOMPARE(G_Sel_Last, sel_last);
        const Text_Table &t = g->Found_Table();
        // Hits come record by record, so with 7 members row 9 belongs to record 1. Without members
        // the loop does not run and nothing is divided by 0.
        for (int row = 0; row < records * members; ++row)
            QCOMPARE(t(row, 1), QString::number(row / members));
        QCOMPARE(t(records * members, 1), QString());

        const QImage img = persistentCanvas::imageOf(g->Picture1());
        const int x = img.width() - 5;
        // The two rows at the top are striped even when there is no hit, in which case row 0 must
        // show no text.
        QCOMPARE(img.pixelColor(x, row_y(*g, 0)), translateOleColor(G_Alt_Back));
        QCOMPARE(img.pixelColor(x, row_y(*g, 1)), QColor(Qt::white));
        QCOMPARE(dark_in_row(img, *g, 0), members > 0);
        if (members == 0) {
            QVERIFY(!g->Slider1()->isVisible());
            // Rows 0 and 1 hold no record: a release there chooses nothing.
            QTest::mouseClick(g->Picture1(), Qt::LeftButton, {}, QPoint(50, row_y(*g, 0)));
            QCOMPARE(G_Answer, QStringLiteral("-1"));
        }
    }

    void unknown_kind_lists_nothing()
    {
        // The text does stand in the record, but "ADR" has no members to search, so the window
        // opens as if nothing had been found.
        Item_Rec rec = live_rec();
        rec.Fields[7] = QStringLiteral("gold");
        open_collection("ADR", {rec});
        G_Sel_Last = 40;
        G_Grid *g = load(QStringLiteral("gold"));
        QCOMPARE(G_Sel_Last, 1);
        QCOMPARE(g->Found_Table()(0, 1), QString());
    }

    void release_and_escape_data()
    {
        // One number covers rows, heading band and Esc. The answers tell the cases apart: a
        // record's index, "-1" for a release on no row, and empty for Esc.
        QTest::addColumn<int>("view_row"); // -1: the heading band, -2: Esc
        QTest::addColumn<int>("scroll");
        QTest::addColumn<QString>("answer");
        QTest::addRow("first hit") << 0 << 0 << "0";
        QTest::addRow("third hit") << 2 << 0 << "4";
        QTest::addRow("after scrolling one") << 1 << 1 << "4";
        QTest::addRow("below the last hit") << 3 << 0 << "-1";
        QTest::addRow("heading band") << -1 << 0 << "-1";
        QTest::addRow("heading band, scrolled") << -1 << 1 << "-1";
        QTest::addRow("Esc") << -2 << 0 << "";
    }
    void release_and_escape()
    {
        QFETCH(int, view_row);
        QFETCH(int, scroll);
        QFETCH(QString, answer);
        // Hits in records 0, 2 and 4.
        QList<Item_Rec> recs;
        // Rows and records are kept apart on purpose: row 2 is record 4, so answering with the row
        // instead of the record's index would fail.
        for (int i = 0; i < 5; ++i) {
            Item_Rec r = live_rec();
            r.Fields[7] = i % 2 == 0 ? QStringLiteral("Silver %1").arg(i) : QStringLiteral("Tin");
            recs << r;
        }
        open_collection("P", recs);
        G_Grid *g = load(QStringLiteral("silver"));
        for (int i = 0; i < scroll; ++i)
            QTest::keyClick(g, Qt::Key_Down);
        // The three hits fit in view many times over, and still Down moves the top row. Unlike the
        // record picker, this window scrolls until the last hit is on top.
        QCOMPARE(g->Top_Row(), scroll);
        // A value of -1 clicks two pixels from the top, inside the heading band, where no row is
        // hit even with one scrolled away above it.
        if (view_row == -2)
            QTest::keyClick(g, Qt::Key_Escape);
        else
            QTest::mouseClick(g->Picture1(), Qt::LeftButton, {},
                              QPoint(50, view_row < 0 ? 2 : row_y(*g, view_row)));
        QVERIFY(!g->isVisible());
        QCOMPARE(G_Answer, answer);
    }

    void slider_shows_when_hits_do_not_fit()
    {
        QList<Item_Rec> recs;
        for (int i = 0; i < 20; ++i) {
            Item_Rec r = live_rec();
            r.Fields[7] = QStringLiteral("Ship %1").arg(i);
            recs << r;
        }
        open_collection("V", recs);
        // The designed screen shows the 20 hits whole.
        G_Grid *g = load(QStringLiteral("ship"));
        QCOMPARE(G_Sel_Last, 19);
        // Visible_Rows is the index of the last row in view, so the number of rows is one more.
        // This also guards the test itself: with a larger font the 20 hits might not fit and the
        // next check would mean nothing.
        QVERIFY(g->Visible_Rows() + 1 >= 20);
        QVERIFY(!g->Slider1()->isVisible());
        QTest::keyClick(g, Qt::Key_F1, Qt::ShiftModifier); // not a key of the window
        QVERIFY(g->isVisible());

        // A smaller screen: fewer rows in view.
        g = load(QStringLiteral("ship"), g->Picture1()->height() / 2);
        // Measured again, since the shortened box has fewer rows. The next check makes sure that
        // the hits no longer fit, on which everything below depends.
        const int page = g->Visible_Rows() + 1;
        QVERIFY(page < 20);
        QVERIFY(g->Slider1()->isVisible());
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->Top_Row(), 2);
        QTest::keyClick(g, Qt::Key_Up);
        QCOMPARE(g->Top_Row(), 1);
        QTest::keyClick(g, Qt::Key_Down, Qt::ControlModifier);
        // A full page is skipped here, where the record picker moves one row less and keeps one in
        // view.
        QCOMPARE(g->Top_Row(), 1 + page);
        // Up to the last hit as the top row, no further.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(g, Qt::Key_Down, Qt::ControlModifier);
        // The last hit is row 19, and further steps leave it on top with empty space below.
        QCOMPARE(g->Top_Row(), 19);
        QTest::keyClick(g, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(g->Top_Row(), 19 - page);
        // No jump by letter.
        QTest::keyClick(g, Qt::Key_S);
        QCOMPARE(g->Top_Row(), 19 - page);
        // Each record gives one hit, so the row number is also the record's index, and the top row
        // after paging back is the one answered.
        QTest::mouseClick(g->Picture1(), Qt::LeftButton, {}, QPoint(50, row_y(*g, 0)));
        QCOMPARE(G_Answer, QString::number(19 - page));
    }

    void help_and_key_list()
    {
        QList<int> opened;
        G_Handovers.help = ([&](QWidget *) { opened << G_Help_Topic; });
        G_Handovers.keys = ([&](QWidget *) { opened << G_Keys_Page; });
        // One live record with nothing in it: the window opens without a hit, and the keys have to
        // work even so.
        open_collection("B", {live_rec()});
        G_Grid *g = load(QStringLiteral("x"));
        QTest::keyClick(g, Qt::Key_F1);
        QTest::keyClick(g, Qt::Key_F4);
        QCOMPARE(opened, (QList<int>{30, 21}));
        QVERIFY(g->isVisible());
    }

    void rendering_and_modal_show()
    {
        QList<Item_Rec> recs;
        const char *titles[] = {"Treasure Island", "Kidnapped", "The Black Arrow"};
        for (const char *title : titles) {
            Item_Rec r = live_rec();
            r.Fields[7] = QLatin1String(title);
            // Author and description both hold the name, so each book gives two rows, the
            // description first: rows 0 and 1 for record 0 up to rows 4 and 5 for record 2.
            r.Fields[3] = QStringLiteral("Robert Louis Stevenson");
            r.Fields[13] = QStringLiteral(
                "{\\rtf1\\ansi A tale of adventure on the high seas, with pirates, maps and "
                "buried gold, told by a young \\b Stevenson\\b0  hero.\\par}");
            recs << r;
        }
        open_collection("B", recs);
        // Fills the handovers that Reset_Globals in init left without the program's functions;
        // text_search is called through them below.
        Wire_Program();
        QWidget owner;
        owner.show();
        Modal_Driver driver;
        // Queued before the call that opens the window, because that call returns only when the
        // window has closed.
        driver.Next<G_Grid>([](G_Grid &g) {
            QVERIFY(QApplication::activeModalWidget() == &g);
            QVERIFY(QTest::qWaitForWindowExposed(&g));
            QCOMPARE(g.Found_Table()(5, 4), QStringLiteral("Robert Louis Stevenson"));
            const QImage img = persistentCanvas::imageOf(g.Picture1());
            for (int r = 0; r < 6; ++r)
                QVERIFY(dark_in_row(img, g, r));
            // Six hits fill rows 0 to 5, so the first row after them has to be free of text.
            QVERIFY(!dark_in_row(img, g, 6));
            QVERIFY(g.grab().save(Test_Env::renderings_dir() + "/text_search_results.png"));
            // Row 3 is the author hit of record 1, which is where the answer "1" at the end comes
            // from.
            QTest::mouseClick(g.Picture1(), Qt::LeftButton, {}, QPoint(50, row_y(g, 3)));
        });
        G_Answer = QStringLiteral("stevenson");
        G_Handovers.text_search(&owner);
        // Proves that the window opened and the lambda ran; its checks cannot fail if it is never
        // called.
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(G_Answer, QStringLiteral("1"));
    }
};

TAVRO_TEST_MAIN(Tst_Text_Search)
#include "tst_text_search.moc"
