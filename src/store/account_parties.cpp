#include "store/account_parties.h"

#include "store/contact_rec.h"
#include "store/record_mail.h"
#include "store/sorts.h"

Party_Lists Build_Party_Lists()
{
    Party_Lists lists;
    lists.persons << QString::fromLatin1(k_blank_party);
    lists.insurers << QString::fromLatin1(k_blank_party);
    // A copy of its own: the contacts book's array, and the contact its
    // hidden screen was filled from, stay as the book left them.
    QList<Contact_Rec> contacts = Read_Contacts_File();
    contacts.removeIf([](const Contact_Rec &c) { return c.Contact_Id == QLatin1String("*"); });
    Sort_Contacts(contacts, int(contacts.size()) - 1, 2);
    for (const Contact_Rec &c : std::as_const(contacts)) {
        const QString organisation = c.Organisation.trimmed();
        lists.persons << c.First_Name.trimmed() + u' ' + c.Surname.trimmed() + u' ' + organisation;
        if (!organisation.isEmpty())
            lists.insurers << organisation;
    }
    return lists;
}
