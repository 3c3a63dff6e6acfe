// Feeds arbitrary bytes to the pick-list reader as a list file. Besides not
// crashing: every entry is one line that is not blank, and the entries write
// out and read back the same.
#include "fuzz_support.h"

#include "store/pick_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz_File(QStringLiteral("SCount.zel"), Fuzz_Bytes(data, size));
    QStringList entries;
    Fuzz_Check(Read_Pick_List(path, &entries), "a regular list file was reported unreadable");
    for (const QString &entry : entries)
        Fuzz_Check(!Pick_List_Blank(entry) && !entry.contains(QLatin1Char('\r')) &&
                       !entry.contains(QLatin1Char('\n')),
                   "an entry is blank or more than one line");
    Fuzz_Check(Write_Pick_List(path, entries), "the list could not be written");
    QStringList again;
    Fuzz_Check(Read_Pick_List(path, &again) && again == entries,
               "the list written out reads back otherwise");
    return 0;
}
