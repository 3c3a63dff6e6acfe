// Feeds arbitrary bytes to the calendar's two readers: as the day file
// (appointments and reminders) and as the notes pages file. Besides not
// crashing: a day file found damaged is not written over, and a whole one
// saves and loads again to the same days; notes pages read whole write out
// and read back the same.
#include "fuzz_support.h"

#include "store/cal_data.h"
#include "store/damaged_files.h"
#include "store/day_rec.h"
#include "store/state/shell_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    G_Data_Dir = Fuzz_Folder();
    const QByteArray bytes = Fuzz_Bytes(data, size);
    const QString path = Fuzz_File(QStringLiteral("Nots.zel"), bytes);
    QList<Day_Rec> days;
    Load_Report report;
    Fuzz_Check(Load_Days(path, &days, &report), "a regular day file was reported unreadable");
    Fuzz_Check(report.records == days.size(), "the load counts other days than it kept");
    // Compared in the file's layout: a day read from the bytes may be a NaN.
    const QByteArray loaded = Days_To_Bytes(days);
    if (report.Is_Damaged()) {
        Fuzz_Check(!Save_Days(path, days), "a damaged day file was written over");
        QFile file(path);
        Fuzz_Check(file.open(QIODevice::ReadOnly) && file.readAll() == bytes,
                   "a damaged day file changed");
    } else {
        Fuzz_Check(Save_Days(path, days), "the days could not be saved");
        QList<Day_Rec> again;
        Load_Report again_report;
        Fuzz_Check(Load_Days(path, &again, &again_report) &&
                       again_report.state == Load_Report::State::Whole,
                   "the saved day file is not whole");
        Fuzz_Check(Days_To_Bytes(again) == loaded, "the saved days load otherwise");
    }

    QStringList pages;
    int fields = -1;
    const bool whole = Notes_From_Bytes(bytes, &pages, &fields);
    Fuzz_Check(pages.size() == k_cal_pages && fields >= 0 && fields <= k_cal_pages,
               "the notes pages are not all there");
    if (!whole)
        return 0;
    QStringList again;
    Fuzz_Check(Notes_From_Bytes(Notes_To_Bytes(pages), &again),
               "notes pages written out do not read back whole");
    Fuzz_Check(again.mid(0, k_cal_saved) == pages.mid(0, k_cal_saved),
               "notes pages written out read back otherwise");
    return 0;
}
