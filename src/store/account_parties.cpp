#include "store/account_parties.h"

#include "store/contact_rec.h"
#include "store/sorts.h"
#include "store/state/store_state.h"

Party_Lists Build_Party_Lists()
{
    Party_Lists lists;
    lists.persons << QString::fromLatin1(k_blank_party);
    lists.insurers << QString::fromLatin1(k_blank_party);
    G_Adr_Last = Load_Contacts();
    Sort_Contacts(G_Adr_Last, 2);
    for (int i = 0; i <= G_Adr_Last && i < G_Contacts.size(); ++i) {
        const Contact_Rec &c = G_Contacts[i];
        const QString organisation = c.Organisation.trimmed();
        lists.persons << c.First_Name.trimmed() + u' ' + c.Surname.trimmed() + u' ' + organisation;
        if (!organisation.isEmpty())
            lists.insurers << organisation;
    }
    Sort_Contacts(G_Adr_Last, 1);
    return lists;
}
