// Feeds arbitrary bytes to the contacts book's reader as its contacts file.
// Besides not crashing: the book holds exactly the file's contacts that are
// kept (those whose id is neither "" nor "*"), as the record mail's reader of
// the same file sees them; a file found damaged is not written over before
// it has its copy; and every file saves and loads again, whole, to the same
// book (a damaged one once copied).
#include "fuzz_support.h"

#include "store/contact_rec.h"
#include "store/damaged_files.h"
#include "store/record_mail.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    G_Adr_Dir = Fuzz_Folder();
    const QByteArray bytes = Fuzz_Bytes(data, size);
    const QString path = Fuzz_File(QStringLiteral("Students.zel"), bytes);
    Load_Report report;
    Load_Contacts(&report);
    const QList<Contact_Rec> book = G_Contacts;
    Fuzz_Check(report.records == book.size() && G_Adr_Last == book.size() - 1,
               "the load counts other contacts than it kept");
    Fuzz_Check(report.state == Load_Report::State::Whole ||
                   report.state == Load_Report::State::Damaged,
               "a regular file was reported missing or unreadable");

    QList<Contact_Rec> kept;
    for (const Contact_Rec &c : Read_Contacts_File())
        if (!c.Contact_Id.isEmpty() && c.Contact_Id != QLatin1String("*"))
            kept << c;
    Fuzz_Check(book == kept, "the book and the file's kept contacts differ");

    if (report.Is_Damaged()) {
        Fuzz_Check(!Save_Contacts(), "a damaged contacts file was written over");
        QFile file(path);
        Fuzz_Check(file.open(QIODevice::ReadOnly) && file.readAll() == bytes,
                   "a damaged contacts file changed");
        Fuzz_Check(!Make_Safety_Copy(path, Fuzz_Folder() + QStringLiteral("back"),
                                     QDateTime::currentDateTime())
                        .isEmpty(),
                   "no copy of a damaged contacts file could be made");
    }
    Fuzz_Check(Save_Contacts(), "the contacts could not be saved");
    Load_Report again;
    Load_Contacts(&again);
    Fuzz_Check(again.state == Load_Report::State::Whole, "the saved contacts file is not whole");
    Fuzz_Check(G_Contacts == book, "the saved contacts load otherwise");
    return 0;
}
