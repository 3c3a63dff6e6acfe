// The short review: the cells each kind fills, the bands and pages, the
// coin and bank-note pictures, and the texts on paper at two screen factors.
#include "pdf_text.h"
#include "test_env.h"

#include "controls/zel_label.h"
#include "dressing/messages.h"
#include "platform/page_target.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace {

// The trailing blank inside the braces matters: the plain form below has none, so a match also
// shows that the conversion drops it. The \par mark comes out as a CR LF pair.
const QString k_rich = QStringLiteral("{\\rtf1\\ansi Rich\\par second }");
const QString k_rich_plain = QStringLiteral("Rich\r\nsecond");

// Every text member reads "f<n>"; the rich-text members hold k_rich.
Item_Rec item(std::initializer_list<int> rich = {})
{
    // Filling each member with its own number makes a wrong cell name its source: a column that
    // shows "f12" instead of "f9" read member 12. The rich list is applied afterwards, so it
    // overwrites the numbered text.
    Item_Rec r;
    for (int n = 0; n < 51; ++n)
        r.Fields[size_t(n)] = QStringLiteral("f%1").arg(n);
    for (int n : rich)
        r.Fields[size_t(n)] = k_rich;
    r.Flags[1] = -1;
    return r;
}

// "10" is Fields(10); "17+18" a join; "~" the rich text's plain text;
// anything else in quotes is the text itself.
QString expand(const QString &token)
{
    // The forms are tested in this order because the last one takes whatever is left. "17+18+19"
    // gives "f17 f18 f19". An expected empty cell has to be written as two quotes, since an empty
    // token would fall through to the join and give a lone "f".
    if (token == QLatin1String("~"))
        return k_rich_plain;
    if (token.startsWith(QLatin1Char('\'')))
        return token.mid(1, token.size() - 2);
    QStringList parts;
    for (const QString &n : token.split(QLatin1Char('+')))
        parts << QStringLiteral("f") + n;
    return parts.join(QLatin1Char(' '));
}

// Only the id and the surname vary, because the id decides whether an entry is listed and the
// surname tells the entries apart. The other members are distinct texts, so a swapped column shows
// up.
Contact_Rec contact(const QString &id, const QString &surname)
{
    Contact_Rec c;
    c.Contact_Id = id;
    c.Contact_Title = QStringLiteral("Dr");
    c.First_Name = QStringLiteral("Ann");
    c.Surname = surname;
    c.Organisation = QStringLiteral("Acme");
    c.Phone_Work = QStringLiteral("111");
    c.Phone_Home = QStringLiteral("222");
    c.Fax = QStringLiteral("333");
    c.Mobile = QStringLiteral("444");
    c.Email = QStringLiteral("ann@example.org");
    c.Web_Site = QStringLiteral("www.example.org");
    return c;
}

int count(const QList<Page_Drawn> &rec, Page_Drawn::What what)
{
    int n = 0;
    for (const auto &d : rec)
        n += d.what == what;
    return n;
}

// The band pictures (the page header has pictures of its own).
QList<Page_Drawn> pictures(const QList<Page_Drawn> &rec)
{
    // The lower limit is inclusive because the first band starts at 12.5, and a picture that fills
    // its box begins exactly there. The limit on x admits both pictures of a pair: the right one
    // is centred on 11 and at most 6.5 wide, so its left edge stays near 8.
    QList<Page_Drawn> out;
    for (const auto &d : rec)
        if (d.what == Page_Drawn::What::Picture && d.x < 15 && d.y >= 12.5 && d.y < 97)
            out << d;
    return out;
}

} // namespace

// Drives Preview through the global state it reads: a test sets the kind and the records, then
// either fills Review_Cells with Review_Headings and Review_Values and compares them, or sets
// G_Page and has Review_P draw that page on a Page_Target. Drawn pages are checked from the
// recorded operations, printed ones from the PDF. Since the globals outlive a test, init has to
// put them back each time.
class Tst_Short_Review : public QObject {
    Q_OBJECT

    void select(const QList<Item_Rec> &records)
    {
        // The global is the index of the last record, not a count, so an empty list gives -1. Both
        // globals must change together.
        G_Sel = records;
        G_Sel_Last = int(records.size()) - 1;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so a kind,
    // caption hook or page range set by one row does not reach the next.
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        // An empty printer list keeps the results independent of the printers installed on the
        // machine.
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        G_Label_Font = QStringLiteral("DejaVu Sans");
        G_Report_Font = QStringLiteral("DejaVu Serif");
        G_Report_Kind = QStringLiteral("Review");
        G_Page_W = 16838;
        G_Page_H = 11906;
        G_Orient = 2;
        // Both folders end in a slash because the expected paths are plain concatenations, as in
        // "/nowhere/pics/" + "A" + "/f8". The tests check the path that is built and do not need a
        // picture file there.
        G_Pic_Dir = QStringLiteral("/nowhere/pics/");
        G_People_Dir = QStringLiteral("/nowhere/people/");
    }

    // Each row lists ten headings and ten value tokens, split at the bars; position k belongs to
    // Review_Cells[k]. Unused columns still need their bars, as in kind P, or the lists come out
    // shorter than the loop that reads them.
    void cells_of_every_kind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("headings");
        QTest::addColumn<QString>("values");
        QTest::newRow("A") << "A"
                           << "Caption|Category|Period|Style|Maker|Size|Function|Condition|"
                              "Location|Materials"
                           << "10|7|17|11|12|9|13|14|15|~";
        QTest::newRow("S") << "S"
                           << "Catalog|Cat No|Country|Value|Type|Issue Date|Design|Variety|"
                              "Grade|Condition"
                           << "3|4|7|10|9|11|12|14|13|15";
        QTest::newRow("P") << "P"
                           << "Reference|Subject|Category|Date|Time|Location|Story|||"
                           << "0|7|10|3|11|13|~|''|''|''";
        // Currency keeps catalogue and condition the other way round.
        QTest::newRow("N") << "N"
                           << "Catalog|Cat No|Country|Denomination|Issue Date|Type|Design|"
                              "Variety|Condition|Location"
                           << "15|4|7|10|11|9|12|14|3|6";
        QTest::newRow("C") << "C"
                           << "Catalog|Cat No|Country|Face Value|Mint Date|Mint|Metal|"
                              "Condition|Type|Location"
                           << "3|4|7|10|11|16|5|15|9|6";
        QTest::newRow("B") << "B"
                           << "ISBN|Title|Author|Publisher|Subject|Published|Genre|Series Info|"
                              "Book Cond|Cover Cond"
                           << "9|7|3|4|5|11|14|10|21|17";
        QTest::newRow("R") << "R"
                           << "Title|Collection|Artist|Style|Condition|Medium|Size|Function|"
                              "Location|Signature"
                           << "7|11|9|10|15|20|12|14|13|18";
        QTest::newRow("M") << "M"
                           << "Caption|Category|Period|Style|Maker|Size|Scale|Condition|"
                              "Location|Marks"
                           << "10|7|17|11|12|9|13|14|15|~";
        QTest::newRow("K") << "K"
                           << "Caption|Country|Manuf.|Logo|Function|Size|Color|Pattern|Shape|"
                              "Date Code"
                           << "10|7|9|4|20|17+18+19|5|24|6|21";
        // The joined columns also cover rich members: "3+4" expects the raw markup of both, with
        // one blank between them, because only a "~" column is converted to plain text.
        QTest::newRow("E") << "E"
                           << "Caption|Cat & Item|Body/Shape|Size|Designer|Manufacturer|Marks|"
                              "Decoration|Date Code|Color"
                           << "10|3+4|24+6|17+18+19|7|9|14+15+16|26|0|5";
        // Blank captions (fields 2 and 5) empty their columns' values.
        QTest::newRow("MY") << "MY"
                            << "Title|Collection| Cap1||Cap3|Cap4||Cap6|Cap7|Cap8"
                            << "7|11|9|''|15|20|''|14|18|17";
    }
    // Compares the heading, index 0 of a cell, and the value, index 1, for cells 1 to 10, then
    // looks at the picture cells 0 and 11 separately.
    void cells_of_every_kind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, headings);
        QFETCH(QString, values);
        G_Kind = kind;
        // Captions are numbered from 1, and n must stay within 1 to 9 for the array. Column k
        // shows caption k - 2, so the ninth appears in no column. The leading blank of " Cap1" is
        // kept in the heading, while the caption made only of blanks counts as empty.
        G_Handovers.my_form_caption = [](int n) -> std::optional<QString> {
            static const char *const caps[] = {" Cap1", "",     "Cap3", "Cap4", "   ",
                                               "Cap6",  "Cap7", "Cap8", "Cap9"};
            return QString::fromLatin1(caps[n - 1]);
        };
        // Members 3, 4 and 5 are all rich, so one record serves every row, whichever of them a
        // kind converts for its "~" column.
        select({item({3, 4, 5})});
        Preview p;
        p.Review_Headings();
        p.Review_Values(0);
        const QStringList heads = headings.split(QLatin1Char('|'));
        const QStringList vals = values.split(QLatin1Char('|'));
        for (int k = 1; k <= 10; ++k) {
            QCOMPARE(p.Review_Cells[size_t(k)][0], heads[k - 1]);
            // The replacement below works on text, so "f3" would also match the start of "f30".
            // That holds as long as no token in the table is a number from 30 to 59. The markup
            // itself contains "f1" but none of the three searched names, so one pass cannot damage
            // the result of another.
            QString want = expand(vals[k - 1]);
            // Rich members that are also plain members in this fixture.
            if (vals[k - 1] != QLatin1String("~"))
                for (int n : {3, 4, 5})
                    want.replace(QStringLiteral("f%1").arg(n), k_rich);
            QCOMPARE(p.Review_Cells[size_t(k)][1], want);
        }
        QCOMPARE(p.Review_Cells[0][0], QString());
        // Coins and notes can have two pictures, so their cells hold the bare names from members 8
        // and 20. The other kinds hold a full path in cell 0, such as "/nowhere/pics/S/f8", and
        // leave cell 11 empty.
        const bool pair = kind == QLatin1String("C") || kind == QLatin1String("N");
        QCOMPARE(p.Review_Cells[0][1], pair ? QStringLiteral("f8") : G_Pic_Dir + kind + "/f8");
        QCOMPARE(p.Review_Cells[11][1], pair ? QStringLiteral("f20") : QString());
    }

    // Column 6 of kind K joins members 17, 18 and 19. Empty ends still contribute their separators
    // and nothing is trimmed: "" + " " + " 12 " + " " + "" gives two blanks on either side of 12.
    void joins_keep_blanks_and_empty_members()
    {
        G_Kind = QStringLiteral("K");
        Item_Rec r = item();
        r.Fields[17] = QString();
        r.Fields[18] = QStringLiteral(" 12 ");
        r.Fields[19] = QString();
        select({r});
        Preview p;
        p.Review_Headings();
        p.Review_Values(0);
        QCOMPARE(p.Review_Cells[6][1], QStringLiteral("  12  "));
    }

    void contacts_list_only_kept_entries()
    {
        G_Kind = QStringLiteral("ADR");
        // Entries 1 and 2 must be skipped, one for its "*" id and one for its empty id, which
        // leaves two of the four.
        G_Contacts = {contact(QStringLiteral("1"), QStringLiteral("Adams")),
                      contact(QStringLiteral("*"), QStringLiteral("Gone")),
                      contact(QString(), QStringLiteral("Never")),
                      contact(QStringLiteral("4"), QStringLiteral("Young"))};
        G_Contacts[3].Picture = QStringLiteral("young.jpg");
        G_Contacts[0].Picture = QStringLiteral("../x.jpg");
        G_Adr_Last = 3;
        // A deliberately wrong record index: contacts must be counted from G_Contacts up to
        // G_Adr_Last, and the later check shows that drawing the review leaves this value alone.
        G_Sel_Last = 11;
        QCOMPARE(Review_Records(), 2);
        Preview p;
        p.Review_Headings();
        // The argument is the position in G_Contacts, not among the kept entries: Young is the
        // second one listed but has index 3.
        p.Review_Values(3);
        const QStringList want = {"Dr",  "Ann", "Young",           "Acme",           "111", "222",
                                  "333", "444", "ann@example.org", "www.example.org"};
        for (int k = 1; k <= 10; ++k)
            QCOMPARE(p.Review_Cells[size_t(k)][1], want[k - 1]);
        QCOMPARE(p.Review_Cells[9][0], QStringLiteral("E-Mail"));
        QCOMPARE(p.Review_Cells[0][1], G_People_Dir + "young.jpg");
        // A name that is not bare is never joined to the folder.
        p.Review_Values(0);
        QCOMPARE(p.Review_Cells[0][1], G_People_Dir);
        Page_Target t;
        t.Set_Recording(true);
        G_Page = 1;
        p.Review_P(t);
        QCOMPARE(G_Pages, 1);
        QCOMPARE(G_Report_Sub, QStringLiteral("Sorted by Name"));
        QCOMPARE(G_Sel_Last, 11);
        QCOMPARE(pictures(t.Recorded()).size(), 2);
        t.Image().save(Test_Env::renderings_dir() + "/review_contacts.png");
    }

    // Numbers[2] selects the layout and the name of the medium: 2 gives the CD headings with
    // "Music", 1 the film headings with "DVD". Headings are therefore filled by Review_Values for
    // each record, and a page can mix both layouts.
    void videos_choose_their_layout_per_record()
    {
        G_Kind = QStringLiteral("V");
        G_Field_Show = 7;
        Item_Rec cd = item({5});
        cd.Numbers[2] = 2;
        cd.Numbers[1] = 0;
        Item_Rec film = item({5});
        film.Numbers[2] = 1;
        // A negative number has to appear with its sign, just as the CD's 0 has to appear as "0"
        // and not as an empty cell.
        film.Numbers[1] = -42;
        film.Flags[3] = -1;
        Item_Rec mp3 = item({5});
        mp3.Numbers[2] = 4;
        // Only -1 reads as "Yes" in the Color column; this 1 must come out as "No".
        mp3.Flags[3] = 1;
        Item_Rec odd = item({5});
        odd.Numbers[2] = 9;
        select({cd, film, mp3, odd});
        Preview p;
        p.Review_Headings();
        QCOMPARE(p.Review_Cells[1][0], QString()); // no heading step for videos
        p.Review_Values(0);
        QStringList heads, vals;
        for (int k = 1; k <= 10; ++k) {
            heads << p.Review_Cells[size_t(k)][0];
            vals << p.Review_Cells[size_t(k)][1];
        }
        QCOMPARE(heads.join('|'), QStringLiteral("Reference|Video No|CD Name|Artist|Label|"
                                                 "Category|Medium|Year|Rating|Actors"));
        QCOMPARE(vals.join('|'), "f0|0|f7|f6|f9|f10|Music|f11|f4|" + k_rich_plain);
        p.Review_Values(1);
        heads.clear();
        vals.clear();
        for (int k = 1; k <= 10; ++k) {
            heads << p.Review_Cells[size_t(k)][0];
            vals << p.Review_Cells[size_t(k)][1];
        }
        QCOMPARE(heads.join('|'), QStringLiteral("Reference|Film Name|Video No|Category|Year|"
                                                 "Color|Start|Medium|Rating|Actors"));
        QCOMPARE(vals.join('|'), "f0|f7|-42|f10|f11|Yes|f3|DVD|f4|" + k_rich_plain);
        p.Review_Values(2);
        QCOMPARE(p.Review_Cells[8][1], QString());
        QCOMPARE(p.Review_Cells[6][1], QStringLiteral("No"));
        p.Review_Values(3);
        QCOMPARE(p.Review_Cells[8][1], QString()); // outside 0 to 4: nothing
        // With no extra field chosen the tenth column has no heading. A new Preview is used
        // because the cells of the first one still hold "Actors" from the earlier calls.
        G_Field_Show = 0;
        Preview q;
        q.Review_Headings();
        q.Review_Values(0);
        QCOMPARE(q.Review_Cells[10][0], QString());

        // The rendering: a CD and a film on one page.
        G_Field_Show = 8;
        G_Report_Sub = QStringLiteral("All Records");
        select({cd, film});
        Page_Target t;
        G_Page = 1;
        p.Review_P(t);
        t.Image().save(Test_Env::renderings_dir() + "/review_videos_music.png");
    }

    void pages_hold_seven_bands()
    {
        G_Kind = QStringLiteral("S");
        G_Alt_Back = 0xC0E0FF;
        // Seven records fill one page exactly, so G_Pages must stay 1; the eighth added below
        // opens a second page.
        QList<Item_Rec> seven(7, item());
        select(seven);
        Preview p;
        Page_Target t;
        t.Set_Recording(true);
        G_Page = 1;
        p.Review_P(t);
        QCOMPARE(G_Pages, 1);
        QCOMPARE(p.ZelLabel1->Caption().isEmpty(), false);
        t.Image().save(Test_Env::renderings_dir() + "/review_stamps.png");
        // Position, width and height together single out the record bands from other fills on the
        // page. A band is (96.9 - 12.3) / 7, about 12.086 high, and seven of them from 12.5 down
        // end at 97.1, which the last check confirms. The alternate colour falls on the first band
        // and on every second one after it.
        QList<Page_Drawn> fills;
        for (const auto &d : t.Recorded())
            if (d.what == Page_Drawn::What::Fill && d.x == 1 && d.w == 97 &&
                qAbs(d.h - (96.9 - 12.3) / 7) < 1e-4)
                fills << d;
        QCOMPARE(fills.size(), 7);
        QCOMPARE(fills[0].colour, G_Alt_Back);
        QCOMPARE(fills[1].colour, quint32(0xFFFFFF));
        QCOMPARE(fills[6].colour, G_Alt_Back);
        QVERIFY(qAbs(fills[6].y + fills[6].h - 97.1) < 1e-3);

        seven << item();
        select(seven);
        // Without this the seven pictures of the first page would be counted along with the single
        // one of page 2.
        t.Clear_Recorded();
        G_Page = 2;
        p.Review_P(t);
        QCOMPARE(G_Pages, 2);
        QCOMPARE(pictures(t.Recorded()).size(), 1);
        QCOMPARE(count(t.Recorded(), Page_Drawn::What::Fill) >= 7, true);
    }

    // Thirty records make five pages, four full ones and one with two records, so pages 2 to 4 lie
    // inside the review. Review_P handles one page per call and starts a new sheet only between
    // pages of the range. Three job pages prove there is no blank sheet before or after them, and
    // ending the job is left to the caller.
    void printing_a_range_turns_pages_between()
    {
        G_Kind = QStringLiteral("S");
        select(QList<Item_Rec>(30, item()));
        Preview p;
        Page_Target printer(Page_Target::Kind::Printer);
        printer.Set_Device(QString(), QDir::home().filePath("review_range.pdf"));
        printer.Set_Orientation(2);
        G_First_Page = 2;
        G_Last_Page = 4;
        for (G_Page = 2; G_Page <= 4; ++G_Page)
            p.Review_P(printer);
        QVERIFY(printer.Job_Open()); // never ended by the review
        printer.EndDoc();
        QCOMPARE(printer.Last_Job_Pages(), 3);

        // The same range through the preview's print run.
        const QString pdf = QDir::home().filePath("review_run.pdf");
        const QStringList pages = Print_And_Read_Back(pdf, [&] {
            // The replies must be queued before the button is pressed, first page and then last
            // page, because the print run asks for them while it is running.
            Msg_Script::Queue({"2", "4"});
            p.ZelButton2_MouseUp();
        });
        VERIFY_PDF_READ(pages, pdf);
        QCOMPARE(pages.size(), 3);
    }

    // A picture drawn on every page goes into the job once: the "no picture"
    // of every band of a 3-page and of a 12-page review is the same few
    // images of the job's PDF, and the longer job grows by its text, not by
    // its pages times their pictures.
    void a_picture_on_every_page_is_stored_once()
    {
        G_Kind = QStringLiteral("S");
        const auto job = [this](int pages) {
            // Seven records to a page, so the job has exactly the requested number of full pages:
            // 21 bands for 3 pages, 84 for 12.
            select(QList<Item_Rec>(7 * pages, item()));
            Preview p;
            p.SelCase(*p.Pic, -1);
            const QString pdf = QDir::home().filePath(QStringLiteral("review_%1.pdf").arg(pages));
            Print_And_Read_Back(pdf, [&] {
                Msg_Script::Queue({"1", QString::number(pages)});
                p.ZelButton2_MouseUp();
            });
            QFile f(pdf);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const auto images = [](const QByteArray &pdf) {
            // The PDF is searched as raw bytes. Latin-1 maps each byte to one character, so the
            // binary parts pass through without disturbing the search, and the word boundary keeps
            // longer names that begin with Image out of the count.
            static const QRegularExpression image(QStringLiteral("/Subtype\\s*/Image\\b"));
            return int(QString::fromLatin1(pdf).count(image));
        };
        const QByteArray three = job(3), twelve = job(12);
        QVERIFY(!three.isEmpty() && !twelve.isEmpty());
        // Guards the comparison that follows, which would also hold if neither file contained an
        // image.
        QVERIFY(images(three) >= 1);
        QCOMPARE(images(twelve), images(three));
        // Four times the pages must cost less than twice the bytes; a copy of the pictures on each
        // page would push the size towards four times.
        QVERIFY2(twelve.size() < 2 * three.size(),
                 qPrintable(QStringLiteral("%1 bytes for 3 pages, %2 for 12")
                                .arg(three.size())
                                .arg(twelve.size())));
    }

    void coins_and_notes_place_one_or_two_pictures()
    {
        const double row = (96.9 - 12.3) / 7;
        struct Case {
            const char *kind;
            const char *back;
            // The rectangle is not used in the usual QRectF sense: its x and y are the centre of
            // the box, so right() and bottom() would be meaningless here.
            QList<QRectF> boxes; // centre x, centre y offset from the band top, w, h
        };
        // A back name that is empty or only blanks means one picture in the full box, 14 wide and
        // about 11.09 high. With a back picture, coins stand side by side, centred on 4 and 11,
        // and notes lie one above the other, each about 5.04 high.
        const Case cases[] = {
            {"C", "  ", {{7.5, row / 2 - 0.5, 14, row - 1}}},
            {"C", "b.jpg", {{4, row / 2 - 0.5, 6.5, row - 1}, {11, row / 2 - 0.5, 6.5, row - 1}}},
            {"N", "", {{7.5, row / 2 - 0.5, 14, row - 1}}},
            {"N", "b.jpg", {{7.5, 3.4, 14, row / 2 - 1}, {7.5, row / 2 + 2.6, 14, row / 2 - 1}}},
        };
        for (const Case &c : cases) {
            G_Kind = QString::fromLatin1(c.kind);
            Item_Rec r = item();
            r.Fields[8] = QStringLiteral("a.jpg");
            r.Fields[20] = QString::fromLatin1(c.back);
            select({r});
            Preview p;
            Page_Target t;
            t.Set_Recording(true);
            G_Page = 1;
            p.Review_P(t);
            const QList<Page_Drawn> pics = pictures(t.Recorded());
            QCOMPARE(pics.size(), c.boxes.size());
            for (int i = 0; i < pics.size(); ++i) {
                const QRectF &box = c.boxes[i];
                // Each framed picture is centred in its box and fits it.
                QVERIFY(qAbs(pics[i].x + pics[i].w / 2 - box.x()) < 1e-3);
                QVERIFY(qAbs(pics[i].y + pics[i].h / 2 - (12.5 + box.y())) < 1e-3);
                QVERIFY(pics[i].w <= box.width() + 1e-6 && pics[i].h <= box.height() + 1e-6);
                // Being inside the box is not enough, as a tiny picture would pass too. At least
                // one side must reach 97 percent of the box, while the other may fall short
                // because the picture keeps its proportions.
                QVERIFY(pics[i].w > 0.97 * box.width() || pics[i].h > 0.97 * box.height());
            }
            if (c.back[0] == 'b')
                t.Image().save(Test_Env::renderings_dir() +
                               QStringLiteral("/review_%1.png")
                                   .arg(c.kind == QLatin1String("C") ? "coins" : "currency"));
        }
    }

    void every_text_reaches_paper_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.25") << 1.25;
    }
    void every_text_reaches_paper()
    {
        QFETCH(double, scale);
        G_Scale_Y = scale;
        G_Kind = QStringLiteral("A");
        Item_Rec r = item({3});
        // The two records are identical, so the cells left in the Preview after printing match the
        // paper whichever record was filled last.
        select({r, r});
        Preview p;
        const QString pdf = QDir::home().filePath("review_text.pdf");
        // The print run of the preview: the range asked, page by page.
        const QStringList pages = Print_And_Read_Back(pdf, [&] {
            Msg_Script::Queue({"1", "1"});
            p.ZelButton2_MouseUp();
        });
        VERIFY_PDF_READ(pages, pdf);
        QCOMPARE(pages.size(), 1);
        // Line breaks from wrapping become single blanks, so a heading or value set over two lines
        // is still found as one text.
        const QString text = QString(pages[0]).simplified();
        for (int k = 1; k <= 10; ++k) {
            QVERIFY2(text.contains(p.Review_Cells[size_t(k)][0]),
                     qPrintable(p.Review_Cells[size_t(k)][0]));
            // Only the part before the first CR is searched for, since a multi-line value is laid
            // out as separate lines: "Rich\r\nsecond" is looked up as "Rich".
            const QString first = p.Review_Cells[size_t(k)][1].split(QLatin1Char('\r')).first();
            QVERIFY2(text.contains(first), qPrintable(first));
        }
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included at the end,
// after the class definition it refers to.
TAVRO_TEST_MAIN(Tst_Short_Review)
#include "tst_short_review.moc"
