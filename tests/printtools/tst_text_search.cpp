// The global text search: the excerpt around a hit, the pass over each kind's
// members, and the results window driven as a user does.

#include "modal_driver.h"
#include "test_env.h"

#include "controls/zel_slider.h"
#include "platform/ole_color.h"
#include "platform/persistent_canvas.h"
#include "platform/plain_text_cache.h"
#include "platform/twips.h"
#include "printtools/g_grid.h"
#include "printtools/text_search.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

namespace {

QString rep(const char *piece, int times)
{
    return QString::fromLatin1(piece).repeated(times);
}

Item_Rec live_rec()
{
    Item_Rec r;
    r.Live() = -1;
    return r;
}

// Opens the collection: records 0..n-1 of the kind.
void open_collection(const char *kind, const QList<Item_Rec> &recs)
{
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
    const int y0 = Twips_To_Pixels(g.Header_Height() + r * g.Line_Height()) + 1;
    const int y1 = Twips_To_Pixels(g.Header_Height() + (r + 1) * g.Line_Height()) - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).lightness() < 100)
                return true;
    return false;
}

} // namespace

class Tst_Text_Search : public QObject {
    Q_OBJECT

    std::unique_ptr<G_Grid> grid;

    // The results window for the search text, loaded and shown; the table
    // box may be shortened first to stand for a smaller screen.
    G_Grid *load(const QString &text, int picture_height = 0)
    {
        G_Answer = text;
        grid = std::make_unique<G_Grid>();
        if (picture_height > 0)
            grid->Picture1()->resize(grid->Picture1()->width(), picture_height);
        grid->Form_Load();
        grid->show();
        return grid.get();
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        G_Answer = QStringLiteral("stale");
    }
    void cleanup() { grid.reset(); }

    void excerpt_data()
    {
        QTest::addColumn<QString>("orig");
        QTest::addColumn<int>("zf");
        QTest::addColumn<QString>("excerpt");
        const QString words = QStringLiteral("aaaaa ") + rep("b", 94);
        QTest::addRow("hit at 20 starts at the beginning") << words << 20 << words.left(50);
        QTest::addRow("hit at 21 starts at the blank before it")
            << words << 21 << (QStringLiteral(" ") + rep("b", 49));
        QTest::addRow("no blank from 50 on: 50") << rep("x", 100) << 3 << rep("x", 50);
        QTest::addRow("first blank from 50 at 75: 50")
            << (rep("x", 74) + " " + rep("y", 30)) << 3 << rep("x", 50);
        QTest::addRow("first blank from 50 at 76: 75")
            << (rep("x", 75) + " " + rep("y", 30)) << 3 << rep("x", 75);
        QTest::addRow("no blank before ZF - 15") << rep("x", 100) << 40 << rep("x", 50);
        QTest::addRow("blank just after ZF - 15 is not taken")
            << (rep("x", 24) + " " + rep("y", 100)) << 39 << (rep("x", 24) + " " + rep("y", 25));
        QTest::addRow("blank at ZF - 15, next at 75 after it: 50")
            << (rep("x", 24) + " " + rep("y", 74) + " " + rep("z", 50)) << 40
            << (" " + rep("y", 49));
        QTest::addRow("blank at ZF - 15, next at 81 after it: 75")
            << (rep("x", 24) + " " + rep("y", 80) + " " + rep("z", 50)) << 40
            << (" " + rep("y", 74));
        QTest::addRow("hit near the end of a long text")
            << rep("w ", 60) << 110 << (rep(" w", 13) + " ");
        QTest::addRow("short text, hit early: all of it, CR LF two blanks, tab one")
            << QStringLiteral("short\r\ntext\there") << 7 << QStringLiteral("short  text here");
        QTest::addRow("short text, hit late: from the blank before ZF - 15")
            << QStringLiteral("one two three four five six seven") << 28
            << QStringLiteral(" three four five six seven");
    }
    void excerpt()
    {
        QFETCH(QString, orig);
        QFETCH(int, zf);
        QFETCH(QString, excerpt);
        QCOMPARE(Text_Find(QStringLiteral("ignored"), orig, zf), excerpt);
    }

    void search_finds_as_the_box_does()
    {
        Item_Rec book = live_rec();
        book.Fields[7] = QStringLiteral("Moby Dick");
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
        QTest::addColumn<QList<double>>("places");
        const QList<int> stamp_fields{19, 7, 18, 12, 14, 0};
        const QStringList stamp_caps{"Remarks", "Country", "Comments",
                                     "Design",  "Variety", "Reference"};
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
        QCOMPARE(G_Sel_Last, int(fields.size()) - 1);
        QString want_title = every.Fields[size_t(title[0])];
        if (title.size() > 1)
            want_title += QLatin1Char(' ') + every.Fields[size_t(title[1])];
        for (int row = 0; row < fields.size(); ++row) {
            QCOMPARE(t(row, 0), QString());
            QCOMPARE(t(row, 1), QStringLiteral("1"));
            QCOMPARE(t(row, 2), want_title);
            QCOMPARE(t(row, 3), captions[row]);
            QCOMPARE(t(row, 4), QStringLiteral("f%1 has the Needle").arg(fields[row]));
        }
        QCOMPARE(t(int(fields.size()), 1), QString());
        QCOMPARE(G_Col_Head[1], QString());
        QCOMPARE(G_Col_Head[2], heading);
        QCOMPARE(G_Col_Head[3], QStringLiteral("Field"));
        QCOMPARE(G_Col_Head[4], QStringLiteral("Text Found"));
        QCOMPARE(G_Col_Head[5], QString());
        QCOMPARE(G_Col_X[1], 0.0);
        QCOMPARE((QList<double>{G_Col_X[2], G_Col_X[3], G_Col_X[4], G_Col_X[5]}), places);
        QCOMPARE(G_Answer, QString());
    }

    void titles_joined_by_a_blank()
    {
        Item_Rec coin = live_rec();
        coin.Fields[3] = QStringLiteral("KM");
        coin.Fields[18] = QStringLiteral("found");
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
        const auto rich = [](const QString &body) {
            return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 %1\\par}").arg(body);
        };
        QList<Item_Rec> books;
        for (const char *d : {"a {\\b whale} of a tale", "no fish here", "the whale again"}) {
            Item_Rec b = live_rec();
            b.Fields[7] = QLatin1String(d).left(5);
            b.Fields[13] = rich(QLatin1String(d));
            books << b;
        }
        open_collection("B", books);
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
        G_Records[1].Fields[13] = rich(QStringLiteral("a whale of a fish"));
        G_Records[2].Live() = 0;
        QCOMPARE(found("whale"), (QStringList{"1 Description: a whale of a fish"}));
        QCOMPARE(found("shark"), (QStringList{"0 Description: a shark of a tale"}));

        // Reordered as a sort does, and a copy of the list searched: the hits
        // follow the texts.
        std::swap(G_Records[0], G_Records[1]);
        const QList<Item_Rec> copy = G_Records;
        QCOMPARE(Search_Records(copy, G_Rec_Last, G_Kind, QStringLiteral("shark")).value(0).record,
                 1);

        // A text replaced again and again by another of the same length:
        // freed storage taken by the next text never brings back an old one.
        for (int round = 0; round < 200; ++round) {
            const bool whale = round % 2 == 0;
            G_Records[2].Live() = -1;
            G_Records[2].Fields[13] =
                rich(QStringLiteral("round %1 %2").arg(round % 10).arg(whale ? "whale" : "trout"));
            QVERIFY2(found("trout").contains(
                         QStringLiteral("2 Description: round %1 trout").arg(round % 10)) != whale,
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
            b.Fields[13] = rich(QStringLiteral("copy %1 %2").arg(n).arg(n % 7 ? "plain" : "gilt"));
            b.Fields[12] = rich(QStringLiteral("part %1").arg(n % 11 ? "one" : "gilt"));
            many << b;
        }
        open_collection("B", many);
        found("gilt");
        std::reverse(G_Records.begin(), G_Records.end());
        for (int n : {3, 150, 298})
            G_Records[n].Fields[13].replace(QStringLiteral("copy"), QStringLiteral("gilt"));
        const QStringList sorted = found("gilt");
        QCOMPARE(sorted.size(), 43 + 28 + 3);
        Record_Plain_Texts().clear();
        QCOMPARE(found("gilt"), sorted);
    }

    void every_hit_is_listed_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("sel_last");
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
        for (int row = 0; row < records * members; ++row)
            QCOMPARE(t(row, 1), QString::number(row / members));
        QCOMPARE(t(records * members, 1), QString());

        const QImage img = persistentCanvas::imageOf(g->Picture1());
        const int x = img.width() - 5;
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
        for (int i = 0; i < 5; ++i) {
            Item_Rec r = live_rec();
            r.Fields[7] = i % 2 == 0 ? QStringLiteral("Silver %1").arg(i) : QStringLiteral("Tin");
            recs << r;
        }
        open_collection("P", recs);
        G_Grid *g = load(QStringLiteral("silver"));
        for (int i = 0; i < scroll; ++i)
            QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->Top_Row(), scroll);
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
        QVERIFY(g->Visible_Rows() + 1 >= 20);
        QVERIFY(!g->Slider1()->isVisible());
        QTest::keyClick(g, Qt::Key_F1, Qt::ShiftModifier); // not a key of the window
        QVERIFY(g->isVisible());

        // A smaller screen: fewer rows in view.
        g = load(QStringLiteral("ship"), g->Picture1()->height() / 2);
        const int page = g->Visible_Rows() + 1;
        QVERIFY(page < 20);
        QVERIFY(g->Slider1()->isVisible());
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->Top_Row(), 2);
        QTest::keyClick(g, Qt::Key_Up);
        QCOMPARE(g->Top_Row(), 1);
        QTest::keyClick(g, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(g->Top_Row(), 1 + page);
        // Up to the last hit as the top row, no further.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(g, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(g->Top_Row(), 19);
        QTest::keyClick(g, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(g->Top_Row(), 19 - page);
        // No jump by letter.
        QTest::keyClick(g, Qt::Key_S);
        QCOMPARE(g->Top_Row(), 19 - page);
        QTest::mouseClick(g->Picture1(), Qt::LeftButton, {}, QPoint(50, row_y(*g, 0)));
        QCOMPARE(G_Answer, QString::number(19 - page));
    }

    void help_and_key_list()
    {
        QList<int> opened;
        G_Handovers.help = ([&](QWidget *) { opened << G_Help_Topic; });
        G_Handovers.keys = ([&](QWidget *) { opened << G_Keys_Page; });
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
            r.Fields[3] = QStringLiteral("Robert Louis Stevenson");
            r.Fields[13] = QStringLiteral(
                "{\\rtf1\\ansi A tale of adventure on the high seas, with pirates, maps and "
                "buried gold, told by a young \\b Stevenson\\b0  hero.\\par}");
            recs << r;
        }
        open_collection("B", recs);
        Wire_Program();
        QWidget owner;
        owner.show();
        Modal_Driver driver;
        driver.Next<G_Grid>([](G_Grid &g) {
            QVERIFY(QApplication::activeModalWidget() == &g);
            QVERIFY(QTest::qWaitForWindowExposed(&g));
            QCOMPARE(g.Found_Table()(5, 4), QStringLiteral("Robert Louis Stevenson"));
            const QImage img = persistentCanvas::imageOf(g.Picture1());
            for (int r = 0; r < 6; ++r)
                QVERIFY(dark_in_row(img, g, r));
            QVERIFY(!dark_in_row(img, g, 6));
            QVERIFY(g.grab().save(Test_Env::renderings_dir() + "/text_search_results.png"));
            QTest::mouseClick(g.Picture1(), Qt::LeftButton, {}, QPoint(50, row_y(g, 3)));
        });
        G_Answer = QStringLiteral("stevenson");
        G_Handovers.text_search(&owner);
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(G_Answer, QStringLiteral("1"));
    }
};

TAVRO_TEST_MAIN(Tst_Text_Search)
#include "tst_text_search.moc"
