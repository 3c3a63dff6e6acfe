// The video form's menus: the short listings in six orders and six media,
// the music details and the watch list, the review and catalogue selection,
// the report items of the report-menu table, the start box's colon, the
// picture items, "Add/Delete Media" and the film look-ups; two listings
// printed through the real preview and read back with pdftotext.

#include "pdf_text.h"
#include "test_env.h"
#include "test_files.h"

#include "collections/collection_opener.h"
#include "collections/video.h"
#include "controls/zel_button.h"
#include "controls/zel_toggle.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "platform/page_target.h"
#include "platform/values.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "store/record_io.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "store/video_listing.h"
#include "wiring.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

// The text goes into the RTF as it stands, so a brace or backslash in it would be read as markup.
// Listings are expected to strip the wrapper: a memo stored as rtf("DVD memo") must come out as
// plain "DVD memo" in column 7.
QString rtf(const char *text)
{
    return QStringLiteral("{\\rtf1\\ansi %1\\par}").arg(QLatin1String(text));
}

// Live() is -1 for a record in use and 0 for a deleted one, which is how open() takes "Gone" away
// later. Numbers[2] holds the medium. What the fixture leaves unset stays at the record's
// defaults, and several tests rely on such empty fields, for instance the missing year of "Zoo
// Docs".
Item_Rec video(int no, int type, const char *title)
{
    Item_Rec r;
    r.Live() = -1;
    r.Numbers[1] = no;
    r.Numbers[2] = type;
    r.Numbers[5] = 0xF8FFFF;
    r.Fields[7] = QLatin1String(title);
    return r;
}

double day(int y, int m, int d)
{
    return Ole_From_Date(QDate(y, m, d));
}

// Loaded in title order: Abbey Road, Alien, Brazil, Gone, Mixtape, Zoo Docs.
// "Gone" is marked deleted once loaded.
QList<Item_Rec> fixture()
{
    // The medium codes differ from the answers of the options form: this music record has medium 2
    // but is chosen with answer "1", while "Alien" has medium 1 and is chosen with "2". Answer "5"
    // takes media 0 and 1 together, and "4" takes every medium.
    Item_Rec abbey = video(2, 2, "Abbey Road");
    abbey.Fields[9] = "Apple";
    abbey.Fields[10] = "Rock";
    abbey.Fields[11] = "1969";
    abbey.Fields[0] = "R-2";
    abbey.Fields[5] = rtf("Side two");
    // Flags[4] puts a record on the watch list. "Brazil" and "Gone" carry it too, so the list also
    // shows that a deleted record is left out.
    abbey.Flags[4] = -1;

    Item_Rec alien = video(1, 1, "Alien");
    alien.Fields[10] = "Horror";
    alien.Fields[11] = "1979";
    alien.Fields[0] = "R-1";
    alien.Fields[4] = "*****";
    alien.Fields[19] = rtf("Plot Alien");
    alien.Fields[20] = rtf("Weaver");
    alien.Fields[5] = rtf("DVD memo");
    // The only purchase in March 2003, so the "current transactions" row, answered with 3 and
    // 2003, must end with one entry. "Brazil", bought in June 2004, makes the second entry of the
    // row with all transactions.
    alien.Purchase_Date() = day(2003, 3, 5);
    alien.Insured_By() = "Acme";
    // Flags[6] marks a record as lent. Among the records in use only this one has it, which gives
    // the loan reports a single entry, and the return date of May 2003 is long past, so it counts
    // as overdue as well.
    alien.Flags[6] = -1;
    alien.Loan_Date() = day(2003, 4, 1);
    alien.Return_Date() = day(2003, 5, 1);

    Item_Rec brazil = video(3, 0, "Brazil");
    brazil.Fields[3] = "01:20";
    brazil.Fields[4] = "***";
    // Longer than the 20 characters that column 6 keeps: the listings show "Science Fiction and "
    // there, with its trailing blank, while column 5 of the category listing shows the whole text.
    brazil.Fields[10] = "Science Fiction and Fantasy";
    brazil.Fields[11] = "1985";
    brazil.Fields[0] = "R-3";
    brazil.Fields[19] = rtf("Plot Brazil");
    brazil.Fields[20] = rtf("Pryce");
    brazil.Fields[5] = rtf("Tape memo");
    brazil.Purchase_Date() = day(2004, 6, 1);
    brazil.Flags[4] = -1;

    // With a year and both flags set, this record would turn up in the listings of all records and
    // of videos and in the watch list if the check on Live() were lost. The expected titles leave
    // it out everywhere.
    Item_Rec gone = video(6, 0, "Gone");
    gone.Fields[11] = "1990";
    gone.Flags[4] = -1;
    gone.Flags[6] = -1;

    Item_Rec mix = video(4, 4, "Mixtape");
    mix.Fields[10] = "Pop";
    mix.Fields[11] = "2001";
    mix.Fields[0] = "R-4";

    Item_Rec zoo = video(5, 3, "Zoo Docs");
    zoo.Fields[10] = "Nature";
    zoo.Fields[0] = "R-5";
    // Handed over out of title order on purpose of the load: the indexes used below (0 Abbey Road,
    // 1 Alien, 2 Brazil, 3 Gone, 4 Mixtape, 5 Zoo Docs) hold only after sorting. A new title in
    // the fixture shifts them for all tests.
    return {zoo, brazil, abbey, mix, alien, gone};
}

// The composer is left empty, which music_listing relies on when it expects ten blanks in column
// 5.
Track_Rec track(const char *disc, int no, const char *title)
{
    Track_Rec t;
    t.Disc_Name = QLatin1String(disc);
    t.Track_No = qint16(no);
    t.Track_Title = QLatin1String(title);
    t.Artist = QStringLiteral("Band");
    return t;
}

// The records are gathered in memory and written in one go, replacing an existing file. QVERIFY
// returns from this helper only: if the file cannot be opened the test is marked as failed, but
// its caller carries on.
void write_tracks(const QString &path, const QList<Track_Rec> &tracks)
{
    Record_Writer w;
    for (const Track_Rec &t : tracks)
        Write_Track(w, t);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(w.bytes());
}

// The messages and input prompts put so far, in order. A test that wants to look at a later round
// alone calls Msg_Script::Reset() before it, as music_listing does ahead of the missing file.
QStringList asked_texts()
{
    QStringList texts;
    for (const Msg_Asked &a : Msg_Script::Asked_List())
        texts << a.text;
    return texts;
}

// What a report request left for the preview when it was shown.
struct Seen {
    Text_Table table;
    Heading_Row head;
    Column_Row x;
    QList<Item_Rec> sel;
    QString report_kind, title, sub, layout, kind;
    // The last row's index, not a count: -1 means no rows, and -2 that nothing has been set. Both
    // give an empty list from column().
    int sel_last = -2;
    bool extra_col = false;
    bool with_back = false;

    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 0; r <= sel_last; ++r)
            out << table(r, col);
        return out;
    }
};

// Receives the film look-ups that the desktop would open.
class Url_Catcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

// Each test opens the form on the fixture in a fresh folder, triggers menu items as a user would,
// and looks at what reached the lambdas in G_Handovers. Input comes from two places: Msg_Script
// answers the message and input boxes, and options_answer with options_field answers the small
// options form. Reports normally end in capture_preview(), which copies the report globals into
// shown, so most tests check the data of a listing and not its drawing.
class Tst_Video_Menus : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Turns null by itself when the form is destroyed, so cleanup() can close and delete it
    // whether or not closing has already destroyed it.
    QPointer<Video> form;
    QList<Seen> shown;
    // Read by the options_small lambda at the moment an item calls it, so both values must be set
    // before trigger(). init() does not reset them; a test that depends on one sets it first. The
    // field is 8 for the memo, 6 for the plot and 7 for the actors.
    QString options_answer;
    int options_field = 8;

    // The globals are copied while the handover runs, because the item may change them once it
    // returns: the "current values" report is shown with G_Kind "ACC", yet leaves "V" behind.
    void capture_preview()
    {
        G_Handovers.preview = [this](QWidget *) {
            // The values are assigned by position, so this list must follow the order in which
            // Seen declares its members. Swapping two of the strings would still compile.
            Seen s{G_Table,        G_Col_Head,   G_Col_X,         G_Sel, G_Report_Kind,
                   G_Report_Title, G_Report_Sub, G_Report_Layout, G_Kind};
            s.sel_last = G_Sel_Last;
            s.extra_col = G_Extra_Col;
            s.with_back = G_With_Back;
            shown << s;
        };
    }
    // The file has to be written before the form is shown, since the form loads its records from
    // G_Data_Dir. Gives null when no form appears, which is why callers wrap it in QVERIFY.
    Video *open()
    {
        Write_Records(G_Data_Dir + "Videos.zel", fixture());
        form = static_cast<Video *>(Show_Collection_Form(QStringLiteral("V")));
        if (form) {
            G_Records[3].Live() = 0; // "Gone", deleted but not saved
            // Loaded again after the deletion, so that each test starts with "Abbey Road" on show
            // and then moves to the record it needs.
            show(0);
        }
        return form;
    }
    // A missing or disabled item fails the test here with its name, but only this helper returns.
    // The checks after the call still run and may add failures that stem from the first.
    void trigger(const char *item)
    {
        QAction *action = form->Menu_Item(QLatin1String(item));
        QVERIFY2(action, item);
        QVERIFY2(action->isEnabled(), item);
        action->trigger();
    }
    // The index is set before the record is fetched so that G_Cur_Rec and the form's boxes name
    // the same record. Tests that write to G_Records directly call this afterwards to bring the
    // form up to date.
    void show(int index)
    {
        G_Cur_Rec = index;
        form->Get_Record(index);
    }
    // Null when the control at that index is not a line edit, so start_box checks the pointer
    // before it types.
    QLineEdit *box(int index) const { return qobject_cast<QLineEdit *>(form->Text1(index)); }

private Q_SLOTS:
    // The globals are reset and the program wired first; the lambdas come after, so whatever those
    // two put in the same handovers is replaced by them. Replacing dir also removes the folder of
    // the previous test, whose form is gone by then.
    void init()
    {
        Reset_Globals();
        Wire_Program();
        Msg_Script::Reset();
        Msg_Script::Queue({});
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        QDir().mkpath(G_Pic_Dir + "V");
        shown.clear();
        // Plays the user's choice in the options form: G_Answer gets the medium and G_Field_Show
        // the field for the last column.
        G_Handovers.options_small = [this](QWidget *) {
            G_Answer = options_answer;
            G_Field_Show = options_field;
        };
        capture_preview();
    }
    void cleanup()
    {
        // Three answers are queued in case closing the form asks anything. Deleting a null
        // QPointer does nothing, so a test that failed before the form opened passes through here
        // without harm.
        if (form) {
            Msg_Script::Queue({"4", "4", "4"});
            form->close();
        }
        delete form;
        Msg_Script::Reset();
    }

    // The six orders over the media choices, as the preview receives them.
    void short_listings_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("media");
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("sub");
        // Headings 2, 4, 5 and 7, the stops of 2 to 5 and 7.
        QTest::addColumn<QStringList>("heads");
        QTest::addColumn<QList<double>>("stops");
        // Row 0's columns 2, 5, 6 and 7.
        QTest::addColumn<QStringList>("row0");

        const QStringList year_heads{"Start", "Video Name", "Year", "Memo"};
        // The numbers run 1, 2, 3, 4, 5 in an order that differs from the title order of the load,
        // so an unsorted listing would show.
        QTest::newRow("by number, all")
            << "mnu_LongNo"
            << "4" << 8 << QStringList{"Alien", "Abbey Road", "Brazil", "Mixtape", "Zoo Docs"}
            << "All Records - No sorted" << year_heads << QList<double>{9, 17, 27, 60, 66}
            << QStringList{"", "1979", "Horror", "DVD memo"};
        QTest::newRow("by name, films, plot")
            << "mnu_LongName"
            << "5" << 6 << QStringList{"Alien", "Brazil"} << "Films only - Title sorted"
            << QStringList{"Start", "Video Name", "Year", "Plot"}
            << QList<double>{9, 17, 27, 60, 66} << QStringList{"", "1979", "Horror", "Plot Alien"};
        QTest::newRow("by name, videos")
            << "mnu_LongName"
            << "0" << 8 << QStringList{"Brazil"} << "Videos only - Title sorted" << year_heads
            << QList<double>{9, 17, 27, 60, 66}
            << QStringList{"01:20", "1985", "Science Fiction and ", "Tape memo"};
        // Column 5, otherwise the year, carries the key of the category listing. It therefore
        // starts at 51 instead of 60 and pushes the last column from 66 to 72.
        QTest::newRow("by category, videos, actors")
            << "mnu_LongCat"
            << "0" << 7 << QStringList{"Brazil"} << "Videos only - Category sorted"
            << QStringList{"Start", "Video Name", "Category", "Actors"}
            << QList<double>{9, 17, 27, 51, 72}
            << QStringList{"01:20", "Science Fiction and Fantasy", "Science Fiction and ", "Pryce"};
        // DVDs have no start time, so heading 2 is empty with stop 0, and the following columns
        // move left: the rating from 17 to 8, the title from 27 to 16.
        QTest::newRow("by rating, DVD's")
            << "mnu_LongRate"
            << "2" << 8 << QStringList{"Alien"} << "DVD's only - Rating sorted"
            << QStringList{"", "DVD Name", "Year", "Memo"} << QList<double>{0, 8, 16, 51, 60}
            << QStringList{"", "1979", "Horror", "DVD memo"};
        // For music alone, column 2 becomes the label and column 5 the reference, so row 0 reads
        // "Apple", then "R-2".
        QTest::newRow("by reference, music")
            << "mnu_Ref"
            << "1" << 8 << QStringList{"Abbey Road"} << "Music only - Reference sorted"
            << QStringList{"Label", "CD Name", "Reference", "Memo"}
            << QList<double>{8, 18, 26, 60, 72} << QStringList{"Apple", "R-2", "Rock", "Side two"};
        // "Zoo Docs" has no year, and the empty text sorts ahead of 1969, 1979, 1985 and 2001.
        QTest::newRow("by year, all")
            << "mnu_LongYear"
            << "4" << 8 << QStringList{"Zoo Docs", "Abbey Road", "Alien", "Brazil", "Mixtape"}
            << "All Records - Date sorted" << year_heads << QList<double>{9, 17, 27, 60, 66}
            << QStringList{"", "", "Nature", ""};
        QTest::newRow("by name, other")
            << "mnu_LongName"
            << "3" << 8 << QStringList{"Zoo Docs"} << "Other only - Title sorted" << year_heads
            << QList<double>{9, 17, 27, 60, 66} << QStringList{"", "", "Nature", ""};
    }
    void short_listings()
    {
        QFETCH(QString, item);
        QFETCH(QString, media);
        QFETCH(int, field);
        QFETCH(QStringList, titles);
        QFETCH(QString, sub);
        QFETCH(QStringList, heads);
        QFETCH(QList<double>, stops);
        QFETCH(QStringList, row0);
        QVERIFY(open());
        // Starting on record 2 gives the closing checks their point: the item has to bring the
        // form back to record 0, and starting there would hide a failure to do so.
        show(2);
        options_answer = media;
        options_field = field;
        trigger(item.toLatin1().constData());
        QCOMPARE(shown.size(), 1);
        const Seen &s = shown[0];
        QCOMPARE(s.report_kind, QString("Video"));
        QCOMPARE(s.kind, QString("V"));
        // The last index is one less than the number of titles, for example 4 for the five records
        // of the listing by number.
        QCOMPARE(s.sel_last, int(titles.size()) - 1);
        QCOMPARE(s.column(4), titles);
        QCOMPARE(s.sub, sub);
        // Only these two orders put their key into column 5 in place of the year and so need the
        // wider layout.
        QCOMPARE(s.extra_col, item == "mnu_LongCat" || item == "mnu_Ref");
        QCOMPARE((QStringList{s.head[2], s.head[4], s.head[5], s.head[7]}), heads);
        QCOMPARE((QList<double>{s.x[2], s.x[3], s.x[4], s.x[5], s.x[7]}), stops);
        QCOMPARE((QStringList{s.head[1], s.head[3], s.head[6], s.head[8]}),
                 (QStringList{"No", "Rating", "", ""}));
        QCOMPARE((QList<double>{s.x[1], s.x[6], s.x[8], s.x[9], s.x[10]}),
                 (QList<double>{1, 0, 98, 0, 0}));
        QCOMPARE((QStringList{s.table(0, 2), s.table(0, 5), s.table(0, 6), s.table(0, 7)}), row0);
        // Column 1 is the record's own number, not its row. Number 4 is left out of the chain
        // because "Mixtape" comes first in no row of the data.
        QCOMPARE(s.table(0, 1), QString::number(titles[0] == "Alien"        ? 1
                                                : titles[0] == "Abbey Road" ? 2
                                                : titles[0] == "Brazil"     ? 3
                                                                            : 5));
        // The form is back on record 0 and G_Records kept its order.
        QCOMPARE(G_Cur_Rec, 0);
        QCOMPARE(form->Text1_Text(1), QString("Abbey Road"));
        QCOMPARE(G_Records[2].Fields[7], QString("Brazil"));
    }

    // Cancel builds nothing; an answer outside the choices is refused.
    void short_listing_cancel_and_invalid()
    {
        QVERIFY(open());
        // Redim takes the last indexes, not counts, so (0, 1) is a valid cell here. The text in it
        // is a marker: a request that is cancelled or refused must leave the table as it was.
        G_Table.Redim(0, 1);
        G_Table(0, 1) = "before";
        // "10" is the options form's cancel and must pass without a message, while "7" further
        // down must be refused with one.
        options_answer = "10";
        trigger("mnu_LongName");
        QVERIFY(shown.isEmpty());
        QCOMPARE(G_Table(0, 1), QString("before"));
        QVERIFY(asked_texts().isEmpty());
        options_answer = "7";
        trigger("mnu_LongName");
        QVERIFY(shown.isEmpty());
        QCOMPARE(asked_texts(), QStringList{"Invalid Input - Please try again"});
        QCOMPARE(G_Table(0, 1), QString("before"));
    }

    // Choice 2 orders a disc's tracks as text; the keys stay for the next
    // listing; answers outside 1 to 4 and a missing file make no listing.
    void music_listing()
    {
        QVERIFY(open());
        // The disc names and track numbers are out of order. Choice 2 sorts by disc and then by
        // track as text, so "10" falls between "1" and "2" and "Sun King" comes before
        // "Something".
        write_tracks(G_Data_Dir + "Musik.zel",
                     {track("Blue", 1, "All I Want"), track("Abbey Road", 2, "Something"),
                      track("Abbey Road", 10, "Sun King"),
                      track("Abbey Road", 1, "Come Together")});
        Msg_Script::Queue({"2"});
        trigger("mnu_Music");
        QCOMPARE(shown.size(), 1);
        Seen s = shown[0];
        QCOMPARE(s.report_kind, QString("Music"));
        QCOMPARE(s.sel_last, 3);
        QCOMPARE(s.column(2), (QStringList{"1", "10", "2", "1"}));
        QCOMPARE(s.column(3),
                 (QStringList{"Come Together", "Sun King", "Something", "All I Want"}));
        QCOMPARE(s.sub, QString("The Music Collection CD Name Sorted"));
        QCOMPARE(s.layout, QString("Music2"));
        QCOMPARE((QStringList{s.head[1], s.head[2], s.head[3], s.head[4], s.head[5], s.head[6]}),
                 (QStringList{"CD Name", "Track", "Title", "Artist", "Composer", ""}));
        QCOMPARE((QList<double>{s.x[1], s.x[2], s.x[3], s.x[4], s.x[5], s.x[6]}),
                 (QList<double>{2, 28, 37, 67, 85, 0}));
        // An empty composer is kept as ten blanks.
        QCOMPARE(s.table(0, 5), QString(10, ' '));
        // The keys are columns of the music table: 1 is the disc name, 2 the track. The refused
        // answers below must not change them.
        QCOMPARE(form->Music_Key1(), 1);
        QCOMPARE(form->Music_Key2(), 2);
        QVERIFY(asked_texts()[0].startsWith("<1> to sort by Title\r\n      <2> by CD Name"));

        // Two numbers just outside 1 to 4 and the empty answer of a cancelled box. shown is
        // cleared each time so that a listing from the previous round cannot hide one made by this
        // round.
        for (const QString &answer : {"5", "0", ""}) {
            shown.clear();
            Msg_Script::Queue({answer});
            trigger("mnu_Music");
            QVERIFY2(shown.isEmpty(), qPrintable(answer));
            QCOMPARE(form->Music_Key1(), 1);
        }

        QVERIFY(QFile::remove(G_Data_Dir + "Musik.zel"));
        // Clears the earlier prompts from the record, so the comparison sees just the one message
        // about the missing file.
        Msg_Script::Reset();
        Msg_Script::Queue({});
        trigger("mnu_Music");
        QVERIFY(shown.isEmpty());
        QCOMPARE(asked_texts(), QStringList{"No Records Found"});
    }

    // The Shell sort over a few rows: two are ordered, one stays, equal keys
    // keep a whole row together.
    void music_sort_rows()
    {
        // Builds a table in the form the sort expects: rows from 0, columns from 1 with column 0
        // unused. qMax keeps the last row index from going below 0 for an empty list.
        const auto table_of = [](const QList<QStringList> &rows) {
            Text_Table t;
            t.Redim(qMax(0, int(rows.size()) - 1), 10);
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c)
                    t(r, c + 1) = rows[r][c];
            return t;
        };
        // The keys differ in case. By character code "B" (66) would come before "a" (97), so the
        // expected order shows that the sort ignores case.
        Text_Table two = table_of({{"B", "2", "Second"}, {"a", "1", "First"}});
        // The arguments after the table are the last row's index, the first key column and the
        // second.
        Sort_Music_Table(two, 1, 1, 2);
        QCOMPARE((QStringList{two(0, 3), two(1, 3)}), (QStringList{"First", "Second"}));
        Text_Table one = table_of({{"Z", "9", "Only"}});
        Sort_Music_Table(one, 0, 1, 2);
        QCOMPARE(one(0, 3), QString("Only"));
        // Column 3 repeats each key in lower case. After the sort the pairs must still match, "Aa"
        // to "Ee"; a swap that moved only the key columns would give something like "Ad".
        Text_Table many = table_of(
            {{"D", "1", "d"}, {"C", "1", "c"}, {"E", "1", "e"}, {"A", "1", "a"}, {"B", "1", "b"}});
        Sort_Music_Table(many, 4, 1, 2);
        QStringList order;
        for (int r = 0; r <= 4; ++r)
            order << many(r, 1) + many(r, 3);
        QCOMPARE(order, (QStringList{"Aa", "Bb", "Cc", "Dd", "Ee"}));
        // The orders are numbered 1 to 4, and the numbers on either side give null.
        QVERIFY(!Find_Music_Order(0));
        QVERIFY(!Find_Music_Order(5));
    }

    // The shortlist: a music record's category under "Comment", deleted
    // records left out, the record on show kept; none gives a message.
    void watch_list()
    {
        QVERIFY(open());
        show(2);
        trigger("mnu_Watch");
        QCOMPARE(shown.size(), 1);
        const Seen &s = shown[0];
        QCOMPARE(s.report_kind, QString("Video"));
        QCOMPARE(s.layout, QString("Video_ListH"));
        QCOMPARE(s.sub, QString("My Watch & Listen Wish List"));
        QCOMPARE(s.sel_last, 1);
        QVERIFY(!s.extra_col);
        QCOMPARE(s.column(4), (QStringList{"Abbey Road", "Brazil"}));
        // "Abbey Road" shows its category "Rock" although it has a memo, "Side two". "Brazil" is
        // no music record and shows its memo.
        QCOMPARE(s.column(7), (QStringList{"Rock", "Tape memo"}));
        QCOMPARE(s.head[7], QString("Comment"));
        QCOMPARE(s.head[4], QString("Film/Music Name"));
        QCOMPARE((QList<double>{s.x[1], s.x[2], s.x[3], s.x[4], s.x[5], s.x[6], s.x[7]}),
                 (QList<double>{1, 7, 15, 25, 60, 0, 66}));
        // Unlike the short listings, which end on record 0, the watch list leaves the user on the
        // record that was on show.
        QCOMPARE(G_Cur_Rec, 2);
        QCOMPARE(form->Text1_Text(1), QString("Brazil"));

        // s refers to an element of shown, so it must not be used from here on.
        shown.clear();
        for (Item_Rec &r : G_Records)
            r.Flags[4] = 0;
        show(2);
        trigger("mnu_Watch");
        QVERIFY(shown.isEmpty());
        QCOMPARE(asked_texts(), QStringList{"No Records Selected"});
    }

    // The review takes the media chosen with the plot as memo; the
    // catalogue goes to its print; a media without records is told.
    void review_and_catalogue()
    {
        int printed = 0;
        QList<Item_Rec> catalogued;
        G_Handovers.catalog = [&] {
            ++printed;
            // Takes a copy of only the rows up to G_Sel_Last, as the list itself may be changed or
            // hold more after the item has returned.
            catalogued = G_Sel.mid(0, G_Sel_Last + 1);
        };
        QVERIFY(open());
        show(2);
        options_answer = "5";
        options_field = 6;
        trigger("mnu_Review");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].report_kind, QString("Review"));
        QCOMPARE(shown[0].sub, QString("Films only"));
        QCOMPARE(shown[0].title, QString("The Video Listing"));
        QCOMPARE(shown[0].sel_last, 1);
        QCOMPARE(shown[0].sel[1].Fields[7], QString("Brazil"));
        // The plot takes the memo's place in the selection only. The next check confirms that the
        // record in G_Records kept its own memo, so the selection has to work on copies.
        QCOMPARE(shown[0].sel[1].Fields[5], rtf("Plot Brazil"));
        QCOMPARE(G_Records[2].Fields[5], rtf("Tape memo"));
        QCOMPARE(G_Cur_Rec, 0);

        options_answer = "0";
        options_field = 8;
        trigger("mnu_Cat_Print");
        QCOMPARE(printed, 1);
        // Still the one from the review: the catalogue goes to its own handover and not to the
        // preview.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(G_Report_Kind, QString("CAT"));
        // The blank at the end belongs to the catalogue's title; the review's title above has
        // none.
        QCOMPARE(G_Report_Title, QString("The Video Listing "));
        QCOMPARE(catalogued.size(), 1);
        QCOMPARE(catalogued[0].Fields[5], rtf("Tape memo"));
        QCOMPARE(G_Kind, QString("V"));

        G_Records[5].Live() = 0; // the only "Other" record
        options_answer = "3";
        trigger("mnu_Review");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(asked_texts(), QStringList{"No Records Found"});
    }

    // The report items of the table: what each hands to the preview, and
    // G_Kind "V" afterwards.
    void report_items_data()
    {
        // The answers feed the input boxes in the order the item asks for them, such as month and
        // then year. A sel_last of -2 marks items whose selection is not checked.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("answers");
        // At the hand-over: report kind, title, sub-heading, layout, G_Kind.
        QTest::addColumn<QStringList>("want");
        QTest::addColumn<int>("sel_last");

        const QString name = "The Video Vantrel";
        QTest::newRow("current values")
            << "mnu_insurance" << QStringList{}
            << QStringList{"Accounts", "The Current Collection", name, "", "ACC"} << 11;
        QTest::newRow("insured value")
            << "mnu_InsVal" << QStringList{}
            << QStringList{"Accounts", "The Insured Value Listing", name, "", "V"} << 11;
        // Typed in lower case, "acme" must appear in the title with a capital, which is also how
        // "Alien" stores its insurer.
        QTest::newRow("insured by, capitalised")
            << "mnu_InsCo" << QStringList{"acme"}
            << QStringList{"Accounts", "Insured By Acme", name, "", "V"} << 10;
        QTest::newRow("current transactions")
            << "mnu_CurrentT" << QStringList{"3", "2003"}
            << QStringList{"Accounts", "Transactions for Mar-2003", name, "CURR", "V"} << 0;
        QTest::newRow("all transactions")
            << "mnu_AllT" << QStringList{}
            << QStringList{"Accounts", "All Video Transactions",
                           "All Transactions sorted by Purchase Date", "ALL", "V"}
            << 1;
        QTest::newRow("on loan, one video")
            << "mnu_OnLoan" << QStringList{}
            << QStringList{"Loans", "Videos On Loan", "Outstanding Loans sorted by Date Lent",
                           "Loans", "V"}
            << 0;
        QTest::newRow("overdue") << "mnu_Overdue" << QStringList{}
                                 << QStringList{"Loans", "Videos - Overdue Loans",
                                                "Overdue Loans sorted by Return Date Required",
                                                "Loans", "V"}
                                 << 0;
        QTest::newRow("sheet without background")
            << "mnu_indWOut" << QStringList{}
            << QStringList{"Individual", "", "", "Video_Individual", "V"} << -2;
        QTest::newRow("sheet with background")
            << "mnu_ind" << QStringList{}
            << QStringList{"Individual", "", "", "Video_Individual", "V"} << -2;
        QTest::newRow("gallery") << "mnu_Gallery" << QStringList{}
                                 << QStringList{"Gallery", "", "", "", "V"} << -2;
        QTest::newRow("summary") << "mnu_InventSumm" << QStringList{}
                                 << QStringList{"Summs", "", "", "", "V"} << -2;
    }
    void report_items()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, want);
        QFETCH(int, sel_last);
        // Every report kind counts as drawn here.
        G_Handovers.preview_draws = {};
        QVERIFY(open());
        // Cleared so that the empty texts expected for the sheets, the gallery and the summary
        // cannot be mistaken for leftovers, and a text that does appear was set by the item
        // itself.
        G_Report_Title.clear();
        G_Report_Sub.clear();
        G_Report_Layout.clear();
        G_Sel_Last = -2;
        Msg_Script::Queue(answers);
        trigger(item.toLatin1().constData());
        QCOMPARE(shown.size(), 1);
        const Seen &s = shown[0];
        QCOMPARE((QStringList{s.report_kind, s.title, s.sub, s.layout, s.kind}), want);
        if (sel_last > -2)
            QCOMPARE(s.sel_last, sel_last);
        // The two sheet items agree in everything else that is compared, so this flag is what
        // tells them apart.
        QCOMPARE(s.with_back, item == "mnu_ind");
        QCOMPARE(G_Kind, QString("V"));
    }

    // The comprehensive listing sets no heading: the previous report's
    // title and sub-heading reach neither the preview nor the page.
    void comprehensive_listing_has_no_heading()
    {
        QVERIFY(open());
        // Texts as another report would leave them behind. Both must be gone by the time the
        // preview is called.
        G_Report_Title = "The Music Listing";
        G_Report_Sub = "Sorted by Artist";
        trigger("mnu_Comp");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].report_kind, QString("LongList"));
        QCOMPARE(shown[0].title, QString());
        QCOMPARE(shown[0].sub, QString());
        QVERIFY(shown[0].sel_last >= 0);

        // The capturing lambda drew nothing, so the page is drawn here from the globals the item
        // left, with recording on to collect each text. The check for "Presents" comes first
        // because, on a page without a header, the two checks for absent texts would pass for the
        // wrong reason.
        Preview page;
        Printer_Setup(&page, 2);
        page.Pic->Set_Recording(true);
        G_Page = 1;
        page.L_List(*page.Pic);
        QStringList texts;
        for (const Page_Drawn &d : page.Pic->Recorded())
            texts << d.text;
        QVERIFY(texts.join('|').contains("Presents")); // the page has its header
        QVERIFY(!texts.join('|').contains("Music Listing"));
        QVERIFY(!texts.join('|').contains("Sorted by"));
    }

    // No video on loan: a message and no listing.
    void no_loans()
    {
        QVERIFY(open());
        for (Item_Rec &r : G_Records)
            r.Flags[6] = 0;
        trigger("mnu_OnLoan");
        QVERIFY(shown.isEmpty());
        // Compared letter by letter: this message has a small "found", where the music listing and
        // the review write "No Records Found".
        QCOMPARE(asked_texts(), QStringList{"No Records found"});
    }

    // The global search shows the record picked and dresses the form again;
    // label printing ends on record 0.
    void search_and_labels()
    {
        int searched = 0, labels = 0;
        // G_Answer works in both directions: the search receives the wanted text in it and returns
        // the index of the record picked, here "2" for "Brazil". The lambdas refer to local
        // counters and must not be called once this test has returned.
        G_Handovers.text_search = [&](QWidget *) {
            ++searched;
            QCOMPARE(G_Answer, QString("tape"));
            G_Answer = "2";
        };
        G_Handovers.label_print = [&](QWidget *) { ++labels; };
        QVERIFY(open());
        // Only blanks count as nothing entered, so the search must not be started.
        Msg_Script::Queue({"   "});
        trigger("mnu_GlobalFind");
        QCOMPARE(searched, 0);
        Msg_Script::Queue({"tape"});
        trigger("mnu_GlobalFind");
        QCOMPARE(searched, 1);
        QCOMPARE(G_Cur_Rec, 2);
        QCOMPARE(form->Text1_Text(1), QString("Brazil"));
        trigger("pr");
        QCOMPARE(labels, 1);
        QCOMPARE(G_Cur_Rec, 0);
    }

    // Enabled exactly where what the item opens exists in the program.
    void items_enabled()
    {
        // Put in place before the form opens, so the states are checked against the program's own
        // preview. No item is triggered here, so it is not run.
        G_Handovers.preview = Show_Preview;
        QVERIFY(open());
        for (const char *on :
             {"mnu_LongNo",   "mnu_LongName",   "mnu_LongCat",   "mnu_LongRate", "mnu_Ref",
              "mnu_LongYear", "mnu_Music",      "mnu_Watch",     "mnu_Review",   "mnu_insurance",
              "mnu_InsVal",   "mnu_InsCo",      "mnu_CurrentT",  "mnu_AllT",     "mnu_OnLoan",
              "mnu_Overdue",  "mnu_GlobalFind", "mnu_wishlist",  "mnu_Notes",    "mnu_Cat_Front",
              "mnu_Bugs",     "mnu_scan",       "mnu_Add_pic",   "mnu_del_pic",  "mnuMedia",
              "mnu_Edit",     "mnu_Refresh",    "mnu_ImportDir", "mnu_ICamera",  "mnu_OtherInter",
              "pr",           "mnu_PicPrint",   "mnu_InventSumm", "mnu_Gallery",
              "mnu_indWOut",  "mnu_ind", "mnu_Slideshow", "mnu_Comp", "mnu_Cat_Print"})
            QVERIFY2(form->Menu_Item(QLatin1String(on))->isEnabled(), on);
        // Null means that the menu has no such item, which is not the same as a disabled one.
        QVERIFY(!form->Menu_Item("mnu_Wall"));
        // Only films are looked up: the music record shown disables it.
        QCOMPARE(G_Records[0].Numbers[2], 2);
        show(0);
        // The state follows the record on show: "Abbey Road" is music, and moving to "Alien" has
        // to enable the item again without reopening the form.
        QVERIFY(!form->Menu_Item("mnu_FindInfo")->isEnabled());
        show(1);
        QVERIFY(form->Menu_Item("mnu_FindInfo")->isEnabled());
    }

    // The colon follows the second character while text is added.
    void start_box()
    {
        QVERIFY(open());
        show(2);
        QLineEdit *start = box(3);
        QVERIFY(start && start->isEnabled());
        QCOMPARE(start->text(), QString("01:20"));
        start->clear();
        // The second key makes "12:", and the third lands behind the colon with the cursor at the
        // end, position 4.
        QTest::keyClicks(start, "123");
        QCOMPARE(start->text(), QString("12:3"));
        QCOMPARE(start->cursorPosition(), 4);
        // The first Backspace takes the 3 and the second the colon. If the colon were added
        // whenever two characters stand in the box, it would come straight back and the user could
        // never delete past it.
        QTest::keyClick(start, Qt::Key_Backspace);
        QTest::keyClick(start, Qt::Key_Backspace);
        QCOMPARE(start->text(), QString("12"));
        // The record's own text is shown as stored; other boxes are left alone.
        G_Records[2].Fields[3] = "9876";
        show(2);
        QCOMPARE(start->text(), QString("9876"));
        QLineEdit *year = box(4);
        year->clear();
        QTest::keyClicks(year, "1234");
        QCOMPARE(year->text(), QString("1234"));
    }

    // Typed or pasted into the empty box: a digit in third place is kept
    // after the colon, a separator there becomes the colon.
    void start_box_input_data()
    {
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        const struct {
            const char *name;
            bool pasted;
            const char *input, *shown;
        } rows[] = {
            {"typed one", false, "1", "1"},
            {"typed two", false, "12", "12:"},
            {"typed three", false, "123", "12:3"},
            {"typed four", false, "1234", "12:34"},
            {"pasted one", true, "1", "1"},
            {"pasted two", true, "12", "12:"},
            {"pasted four", true, "1234", "12:34"},
            {"pasted with a point", true, "12.34", "12:34"},
            {"pasted with a blank", true, "12 5", "12:5"},
            {"pasted with the colon", true, "01:20", "01:20"},
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << r.pasted << QString(r.input) << QString(r.shown);
    }
    void start_box_input()
    {
        QFETCH(bool, pasted);
        QFETCH(QString, input);
        // Hides the member of the same name, which is not used in this test.
        QFETCH(QString, shown);
        QVERIFY(open());
        show(2);
        QLineEdit *start = box(3);
        start->clear();
        if (pasted) {
            QGuiApplication::clipboard()->setText(input);
            start->paste();
        } else {
            QTest::keyClicks(start, input);
        }
        QCOMPARE(start->text(), shown);
        // The cursor has to stand behind the last character, 5 for "12:34", so that the colon put
        // in does not leave the next key in the wrong place.
        QCOMPARE(start->cursorPosition(), int(shown.size()));
    }

    // The picture items' refusals and the delete that puts its toggle up.
    void picture_items()
    {
        int printed = 0;
        G_Handovers.photo_print = [&](QWidget *) { ++printed; };
        QVERIFY(open());
        show(2);
        // No picture file is written to the folder. The items are expected to go by the name in
        // the field, and printing gets the path put together from G_Pic_Dir, "V/" and that name.
        G_Records[2].Fields[8] = "brazil.jpg";
        // This program ends at once, so an Edit that did start it would leave no window behind.
        G_Draw_Prog = "/bin/true";
        for (int i = 0; i < 5; ++i)
            form->ZELToggle1(i)->Set_Value(0);
        const QString guard = "You must select the one of the Picture Toggles first";
        trigger("mnu_scan");
        trigger("mnu_PicPrint");
        trigger("mnu_Edit");
        // Three items were triggered but only two messages are expected, so one of them has to
        // pass without a word.
        QCOMPARE(asked_texts(), (QStringList{guard, guard}));
        QCOMPARE(Msg_Script::Asked_List()[1].icon, 0);
        QCOMPARE(printed, 0);

        // Refresh with no toggle down passes 5: the view is emptied.
        form->My_Zoom(1)->Set_Picture(G_Pic_Dir + "V/brazil.jpg");
        trigger("mnu_Refresh");
        QCOMPARE(form->Zoom_Picture(1), QString());

        Msg_Script::Reset();
        Msg_Script::Queue({});
        // Each toggle stands for its own field: the second one's is empty while the first one's is
        // filled, so these refusals also show that the items look at the toggle that is down and
        // not at the first picture.
        form->ZELToggle1(1)->Set_Value(1); // Fields(27), empty
        trigger("mnu_del_pic");
        trigger("mnu_Edit");
        trigger("mnu_PicPrint");
        QCOMPARE(asked_texts(), (QStringList{"Cannot Delete - No Picture Loaded",
                                             "Cannot Edit - No Picture Loaded",
                                             "Cannot Print - No Picture Loaded"}));

        form->ZELToggle1(1)->Set_Value(0);
        form->ZELToggle1(0)->Set_Value(1);
        trigger("mnu_PicPrint");
        QCOMPARE(printed, 1);
        QCOMPARE(G_Print_Pic, G_Pic_Dir + "V/brazil.jpg");
        // "3" answers No and keeps the name; "1" answers Yes, empties the field and puts the
        // toggle up.
        Msg_Script::Queue({"3"});
        trigger("mnu_del_pic");
        QCOMPARE(G_Records[2].Fields[8], QString("brazil.jpg"));
        Msg_Script::Queue({"1"});
        trigger("mnu_del_pic");
        QCOMPARE(G_Records[2].Fields[8], QString());
        QCOMPARE(form->ZELToggle1(0)->Value(), 0);
    }

    // No keeps the media file; Yes then Cancel empties it and disables Play
    // Media; a choice enables it.
    void media_item()
    {
        QStringList dialogs;
        QString choice;
        G_Stand_Ins.file_dialog = [&](QWidget *, const QString &title, const QString &start) {
            dialogs << title + "|" + start;
            return choice;
        };
        QVERIFY(open());
        show(2);
        // Written straight into the record while it is already on show, so it has to be fetched
        // once more before Play Media can become enabled.
        G_Records[2].Fields[18] = "/media/film.avi";
        show(2);
        QVERIFY(!form->DMBX1(Video::Btn_Play_Media)->Disabled());

        Msg_Script::Queue({"3"});
        trigger("mnuMedia");
        QCOMPARE(G_Records[2].Fields[18], QString("/media/film.avi"));
        QVERIFY(dialogs.isEmpty());
        QVERIFY(!form->DMBX1(Video::Btn_Play_Media)->Disabled());
        QCOMPARE(asked_texts(), QStringList{"Do you wish to delete the current media file?"});

        // choice is still empty, as after a cancelled dialog. The old file is removed before the
        // dialog opens, so cancelling does not bring it back.
        Msg_Script::Queue({"1"});
        trigger("mnuMedia");
        QCOMPARE(G_Records[2].Fields[18], QString());
        QCOMPARE(dialogs, QStringList{"Please Select Media|" + G_Pic_Dir + "V"});
        QVERIFY(form->DMBX1(Video::Btn_Play_Media)->Disabled());

        // No media file: straight to the dialog.
        choice = "/media/other film.mpg";
        const int asked = int(Msg_Script::Asked_List().size());
        trigger("mnuMedia");
        // With the field empty there is nothing to delete, so the question must not be put again.
        // Comparing counts also works with the earlier messages still on record.
        QCOMPARE(int(Msg_Script::Asked_List().size()), asked);
        QCOMPARE(G_Records[2].Fields[18], choice);
        QVERIFY(!form->DMBX1(Video::Btn_Play_Media)->Disabled());
    }

    // The title is the query's value, encoded; the other look-up asks first.
    void film_look_ups()
    {
        Url_Catcher catcher;
        // Applies to this scheme alone, so both look-ups have to use https to be caught here.
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        QVERIFY(open());
        show(1);
        // The blanks around the title are to be trimmed and the rest encoded. Left as it is, "&"
        // would end the value after "Title" and "#" would turn the rest into a fragment, hence the
        // checks on the query value and on the empty fragment.
        box(1)->setText("  Title & Part #2 ");
        trigger("mnu_FindInfo");
        Msg_Script::Queue({"  Brazil 1985"});
        trigger("mnu_OtherInter");
        // Removed before the comparisons, since a failing one returns at once and would leave the
        // handler registered with a catcher that no longer exists.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.urls.size(), 2);
        const QUrl first = catcher.urls[0];
        QVERIFY2(first.toEncoded().endsWith("/find?q=Title%20%26%20Part%20%232"),
                 first.toEncoded().constData());
        QCOMPARE(QUrlQuery(first).queryItemValue("q", QUrl::FullyDecoded),
                 QString("Title & Part #2"));
        QCOMPARE(first.fragment(), QString());
        QCOMPARE(QUrlQuery(catcher.urls[1]).queryItemValue("q", QUrl::FullyDecoded),
                 QString("Brazil 1985"));
        QCOMPARE(asked_texts(), QStringList{"Enter Film Title to Check :"});
        // The title box was not stored.
        QCOMPARE(G_Records[1].Fields[7], QString("Alien"));
    }

    // A short listing and the music listing printed through the preview:
    // their rows in order on the page.
    void printed_listings()
    {
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        G_Label_Font = "DejaVu Sans";
        G_Report_Font = "DejaVu Serif";
        G_Prog_Name = "Tavro";
        QString pdf;
        QStringList pages;
        // Takes the place of the capturing lambda, so shown stays empty in this test. pdf is held
        // by reference and names the file for the next listing; it must be set before the item is
        // triggered.
        G_Handovers.preview = [&](QWidget *owner) {
            Preview p(owner);
            p.SelCase(*p.Pic, -1);
            pages = Print_And_Read_Back(pdf, [&] {
                // Queued inside the callback because the music item needs the queue for its own
                // sort choice first. G_Pages is read after SelCase has run, so the second answer
                // is the page count of this report.
                Msg_Script::Queue({"1", QString::number(G_Pages)});
                p.ZelButton2_MouseUp();
            });
        };
        QVERIFY(open());
        // Written in lower case here and as "Musik.zel" in music_listing; the item is expected to
        // find the file under either name.
        write_tracks(G_Data_Dir + "musik.zel",
                     {track("Blue", 1, "River"), track("Abbey Road", 2, "Something"),
                      track("Abbey Road", 10, "Sun King"),
                      track("Abbey Road", 1, "Come Together")});

        pdf = QDir(Test_Env::renderings_dir()).filePath("video_listing_by_year.pdf");
        options_answer = "4";
        options_field = 8;
        trigger("mnu_LongYear");
        QCOMPARE(pages.size(), 1);
        const QString &listing = pages[0];
        QVERIFY(listing.contains("The Video Listing"));
        QVERIFY(listing.contains("All Records - Date sorted"));
        qsizetype at = 0;
        for (const char *title : {"Zoo Docs", "Abbey Road", "Alien", "Brazil", "Mixtape"}) {
            // Each search starts where the last title was found, so a title printed too early is
            // not found. indexOf then gives -1, which is below at and fails the check just as a
            // missing title does.
            const qsizetype next = listing.indexOf(QLatin1String(title), at);
            QVERIFY2(next >= at, title);
            at = next;
        }
        QVERIFY(!listing.contains("Gone"));

        pdf = QDir(Test_Env::renderings_dir()).filePath("music_listing_by_disc.pdf");
        // Without this, a music item that never reached the preview would still pass the size
        // check with the video page.
        pages.clear();
        Msg_Script::Queue({"2"});
        trigger("mnu_Music");
        QCOMPARE(pages.size(), 1);
        const QString &music = pages[0];
        QVERIFY(music.contains("The Music Listing"));
        QVERIFY(music.contains("The Music Collection CD Name Sorted"));
        at = 0;
        for (const char *title : {"Come Together", "Sun King", "Something", "River"}) {
            const qsizetype next = music.indexOf(QLatin1String(title), at);
            QVERIFY2(next >= at, title);
            at = next;
        }
    }
};

// The include after this line brings in the code that moc generates for the two Q_OBJECT classes.
// They are declared in a source file, so the program would not link without it.
TAVRO_TEST_MAIN(Tst_Video_Menus)
#include "tst_video_menus.moc"
