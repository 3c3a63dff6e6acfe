// Feeds arbitrary bytes to the pick-list reader as a list file. Besides not
// crashing: every entry is one line that is not blank and holds no control
// character but the tab; a list is damaged exactly when a line holds one; a
// list found damaged is not written over before it has its copy; and the
// entries write out and read back the same.
#include "fuzz_support.h"

#include "store/damaged_files.h"
#include "store/pick_list_file.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz_Bytes(data, size);
    const QString path = Fuzz_File(QStringLiteral("SCount.zel"), bytes);
    QStringList entries;
    Load_Report report;
    Fuzz_Check(Read_Pick_List(path, &entries, &report),
               "a regular list file was reported unreadable");
    const auto control = [](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); };
    for (const QString &entry : entries)
        Fuzz_Check(!Pick_List_Blank(entry) && std::none_of(entry.cbegin(), entry.cend(), control),
                   "an entry is blank, more than one line or holds a control character");
    const bool controls = std::any_of(bytes.cbegin(), bytes.cend(), [](char c) {
        return uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n';
    });
    Fuzz_Check(report.Is_Damaged() == controls,
               "a list with a control character was taken for whole, or one without for damaged");
    if (report.Is_Damaged()) {
        Fuzz_Check(!Write_Pick_List(path, entries), "a damaged list was written over");
        QFile file(path);
        Fuzz_Check(file.open(QIODevice::ReadOnly) && file.readAll() == bytes,
                   "a damaged list changed");
        Fuzz_Check(!Make_Safety_Copy(path, Fuzz_Folder() + QStringLiteral("back"),
                                     QDateTime::currentDateTime())
                        .isEmpty(),
                   "no copy of a damaged list could be made");
    }
    Fuzz_Check(Write_Pick_List(path, entries), "the list could not be written");
    QStringList again;
    Fuzz_Check(Read_Pick_List(path, &again) && again == entries,
               "the list written out reads back otherwise");
    return 0;
}
