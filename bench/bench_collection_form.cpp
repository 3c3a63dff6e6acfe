// What a user waits for on the stamp form of a large collection: opening and
// closing it, the record buttons, "Save All", Find up to the picker's first
// page and the picker's type-ahead. Each runs over a data folder of 1,000
// and of 30,000 stamps written the way the program writes them.

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "dressing/messages.h"
#include "printtools/grid.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/item_rec.h"
#include "store/pick_list_file.h"
#include "store/record_io.h"
#include "wiring.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include "widget_bench_main.h"

#include <map>
#include <memory>

namespace {

const char *const k_countries[] = {
    "Austria", "Belgium", "Brazil", "Canada", "Chile",  "Denmark", "Egypt",   "Finland",
    "France",  "Germany", "Greece", "India",  "Italy",  "Japan",   "Kenya",   "Mexico",
    "Norway",  "Peru",    "Poland", "Spain",  "Sweden", "Turkey",  "Uruguay", "Zambia",
};
const char *const k_types[] = {"Definitive", "Commemorative", "Airmail", "Postage Due",
                               "Official",   "Charity",       "Express"};
const char *const k_grades[] = {"Superb", "Extra Fine", "Very Fine", "Fine", "Average"};
const char *const k_conditions[] = {"Mint", "Used", "Mint Hinged", "Cancelled to Order"};
const char *const k_months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

template <size_t N> QString pick(const char *const (&list)[N], int i)
{
    return QString::fromLatin1(list[size_t(i) % N]);
}

template <size_t N> QStringList all(const char *const (&list)[N])
{
    QStringList out;
    for (const char *s : list)
        out << QString::fromLatin1(s);
    return out;
}

Item_Rec stamp(int i)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[0] = QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'));
    r.Fields[3] = QStringLiteral("World Catalogue");
    r.Fields[4] = QStringLiteral("%1").arg((i * 7919) % 99991);
    r.Fields[5] = QStringLiteral("Original Gum");
    r.Fields[6] = QStringLiteral("Album %1 page %2").arg(i / 600 + 1).arg(i / 12 % 50 + 1);
    r.Fields[7] = pick(k_countries, i * 31 + i / 7);
    r.Fields[9] = pick(k_types, i);
    r.Fields[10] = QStringLiteral("%1c").arg((i % 40 + 1) * 5);
    r.Fields[11] = QStringLiteral("%1-%2-%3")
                       .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                       .arg(pick(k_months, i))
                       .arg(1900 + i % 120);
    r.Fields[12] = QStringLiteral("Portrait in an oval frame, border of leaves, issue %1").arg(i);
    r.Fields[13] = pick(k_grades, i);
    r.Fields[14] = i % 9 == 0 ? QStringLiteral("Shifted perforation") : QString();
    r.Fields[15] = pick(k_conditions, i);
    r.Fields[16] = QStringLiteral("14 x 14.5");
    r.Fields[17] = QStringLiteral("Crown");
    r.Purchase_Price() = 12500 * (i % 90 + 1);
    r.Purchase_Date() = 36000 + i % 9000;
    return r;
}

// The data folder of one collection size, made once per run: the record file
// and the form's pick lists.
struct Collection_Folder {
    QTemporaryDir dir;
    int count = 0;
};

Collection_Folder &folder(int count)
{
    static std::map<int, std::unique_ptr<Collection_Folder>> folders;
    auto &f = folders[count];
    if (!f) {
        f = std::make_unique<Collection_Folder>();
        f->count = count;
        const QString data = f->dir.path() + "/";
        QDir().mkpath(data + "pics/S");
        Record_Writer out;
        for (int i = 0; i < count; ++i)
            Write_Item(out, stamp(i));
        if (!Write_File_Safely(data + "Stamps.zel", out.bytes()))
            qFatal("cannot write the stamp file");
        Write_Pick_List(data + "SCount.zel", all(k_countries));
        Write_Pick_List(data + "STyp.zel", all(k_types));
        Write_Pick_List(data + "SGrade.zel", all(k_grades));
        Write_Pick_List(data + "SCond.zel", all(k_conditions));
        Write_Pick_List(data + "SCat.zel", {QStringLiteral("World Catalogue")});
        Write_Pick_List(data + "SGumC.zel", {QStringLiteral("Original Gum")});
    }
    return *f;
}

// The program as it starts: every hand-over wired (Find's picker among them).
void use_folder(const Collection_Folder &f)
{
    Reset_Globals();
    Wire_Program();
    Msg_Script::Reset();
    G_Data_Dir = f.dir.path() + "/";
    G_Pic_Dir = f.dir.path() + "/pics/";
}

// Lets the toolkit paint what is pending, as it does before the user sees it.
void settle()
{
    QCoreApplication::processEvents();
}

Collection_Form_Base *open_form()
{
    Collection_Form_Base *form = Show_Collection_Form(QStringLiteral("S"));
    if (!form)
        qFatal("the stamp form did not open");
    settle();
    return form;
}

// Quit: the form stores the screen and writes the file; any box answers OK.
void close_form(Collection_Form_Base *form)
{
    QPointer<Collection_Form_Base> held(form);
    Msg_Script::Queue({"4", "4", "4"});
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete held.data();
    Msg_Script::Reset();
}

void BM_Stamp_Form_Open(benchmark::State &state)
{
    Collection_Folder &f = folder(int(state.range(0)));
    for (auto _ : state) {
        use_folder(f);
        Collection_Form_Base *form = open_form();
        state.PauseTiming();
        close_form(form);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Stamp_Form_Open)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_Stamp_Form_Close(benchmark::State &state)
{
    Collection_Folder &f = folder(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        use_folder(f);
        Collection_Form_Base *form = open_form();
        state.ResumeTiming();
        close_form(form);
    }
}
BENCHMARK(BM_Stamp_Form_Close)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

// One press of a record button and the repaint that shows the record; the
// last-record button alternates with the first so each press moves.
void BM_Stamp_Form_Move(benchmark::State &state)
{
    Collection_Folder &f = folder(int(state.range(0)));
    const int button = int(state.range(1));
    use_folder(f);
    Collection_Form_Base *form = open_form();
    bool at_last = false;
    for (auto _ : state) {
        int press = button;
        if (button == Collection_Form::Btn_Last) {
            press = at_last ? Collection_Form::Btn_First : Collection_Form::Btn_Last;
            at_last = !at_last;
        }
        form->DMBX1_MouseUp(press);
        settle();
    }
    close_form(form);
}
BENCHMARK(BM_Stamp_Form_Move)
    ->ArgNames({"records", "button"})
    ->ArgsProduct({{1000, 30000},
                   {Collection_Form::Btn_Next, Collection_Form::Btn_Previous,
                    Collection_Form::Btn_Last}})
    ->Unit(benchmark::kMicrosecond);

void BM_Stamp_Form_Save_All(benchmark::State &state)
{
    Collection_Folder &f = folder(int(state.range(0)));
    use_folder(f);
    Collection_Form_Base *form = open_form();
    for (auto _ : state) {
        Msg_Script::Queue({"4"}); // "All Records Saved"
        form->DMBX1_MouseUp(Collection_Form::Btn_Save_All);
        settle();
    }
    close_form(form);
}
BENCHMARK(BM_Stamp_Form_Save_All)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Find: the table filled from the records, the picker loaded, its first page
// drawn and painted; then Esc leaves it.
void BM_Stamp_Form_Find(benchmark::State &state)
{
    Collection_Folder &f = folder(int(state.range(0)));
    use_folder(f);
    Collection_Form_Base *form = open_form();
    bool seen = false;
    for (auto _ : state) {
        seen = false;
        QTimer::singleShot(0, [&seen] {
            if (auto *g = qobject_cast<Grid *>(QApplication::activeModalWidget())) {
                seen = true;
                g->repaint();
                g->reject();
            }
        });
        form->DMBX1_MouseUp(Collection_Form::Btn_Find);
        settle();
    }
    if (!seen)
        state.SkipWithError("the picker did not come up");
    close_form(form);
}
BENCHMARK(BM_Stamp_Form_Find)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

// The picker's type-ahead over the table Find makes: a letter whose first
// row lies near the end, then one near the top, each followed by the redraw.
void BM_Picker_Type_Ahead(benchmark::State &state)
{
    const int count = int(state.range(0));
    Reset_Globals();
    G_Kind = QStringLiteral("S");
    const int last = count - 1;
    G_Rows = last;
    G_Table.Redim(last, 7);
    for (int i = 0; i <= last; ++i) {
        // Column 1 in the order a sorted collection lists it: "Z" rows last.
        const Item_Rec r = stamp(i);
        G_Table(i, 1) = QChar(u'A' + i * 26 / count) + r.Fields[4];
        G_Table(i, 2) = r.Fields[7];
        G_Table(i, 3) = r.Fields[10];
        G_Table(i, 4) = r.Fields[11];
        G_Table(i, 5) = r.Fields[9];
        G_Table(i, 6) = QString::number(i);
    }
    G_Col_Head[1] = QStringLiteral("Cat No");
    G_Col_X[1] = 100;
    for (int j = 2; j <= 5; ++j) {
        G_Col_Head[size_t(j)] = QStringLiteral("Column %1").arg(j);
        G_Col_X[size_t(j)] = 2500 * (j - 1);
    }
    Grid grid;
    grid.Form_Load();
    grid.show();
    settle();
    bool near_end = true;
    for (auto _ : state) {
        const Qt::Key key = near_end ? Qt::Key_Z : Qt::Key_B;
        const QString text = near_end ? QStringLiteral("z") : QStringLiteral("b");
        near_end = !near_end;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&grid, &press);
        settle();
    }
    if (grid.Top_Row() == 0 && count > 100)
        state.SkipWithError("the type-ahead did not scroll");
}
BENCHMARK(BM_Picker_Type_Ahead)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);

} // namespace

TAVRO_WIDGET_BENCH_MAIN()
