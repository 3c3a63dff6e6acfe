// The accounts form's party lists from a contacts file.

#include "test_env.h"

#include "store/account_parties.h"
#include "store/contact_rec.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QTemporaryDir>

namespace {

Contact_Rec contact(const QString &first, const QString &surname, const QString &organisation)
{
    Contact_Rec c;
    c.Contact_Id = "1";
    c.First_Name = first;
    c.Surname = surname;
    c.Organisation = organisation;
    return c;
}

} // namespace

class Tst_Account_Parties : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void init()
    {
        Reset_Globals();
        QVERIFY(dir.isValid());
        G_Data_Dir = dir.path() + "/";
        G_Adr_Dir = dir.path() + "/";
        QFile::remove(Contacts_Path());
    }

    void lists_from_a_contacts_file()
    {
        G_Contacts = {contact(" Ann ", "Lee", "Acme "), contact("", "", "Acme"),
                      contact("zoe", "Able", "Brix"), contact("Bob", "Cole", ""),
                      contact("Bob", "Cole", "")};
        G_Adr_Last = 4;
        QVERIFY(Save_Contacts());
        const QList<Contact_Rec> book = G_Contacts;
        const QString blank(10, u' ');
        // Twice: a rebuild starts from the blank entry again.
        for (int pass = 0; pass < 2; ++pass) {
            const Party_Lists lists = Build_Party_Lists();
            QCOMPARE(lists.persons, (QStringList{blank, "  Acme", "Ann Lee Acme", "Bob Cole ",
                                                 "Bob Cole ", "zoe Able Brix"}));
            // In the order of the contacts' first names, repeats kept.
            QCOMPARE(lists.insurers, (QStringList{blank, "Acme", "Acme", "Brix"}));
            // The lists are read into a copy: the book's array stands as it was.
            QCOMPARE(G_Adr_Last, 4);
            QVERIFY(G_Contacts == book);
        }
    }

    void no_contacts_file_gives_the_blank_entry_alone()
    {
        const Party_Lists lists = Build_Party_Lists();
        QCOMPARE(lists.persons, QStringList{QString(10, u' ')});
        QCOMPARE(lists.insurers, QStringList{QString(10, u' ')});
        QCOMPARE(G_Adr_Last, -1);
    }
};

TAVRO_TEST_MAIN(Tst_Account_Parties)
#include "tst_account_parties.moc"
