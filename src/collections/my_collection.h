#pragma once

#include "collections/art.h"

// The free-form collection: kind "MY", "My_Coll.zel", the art form's five
// pictures and listing, its title and nine field captions chosen by the user
// in the settings section "MyForm".
class MyCollection : public Art {
    Q_OBJECT

public:
    explicit MyCollection(const Kind_Definition &kind, QWidget *parent = nullptr);

    // Applies "MyForm" to the form: the nine captions on their labels (a
    // field whose caption is blank is hidden with its list icon, its value
    // still shown and stored), the dressing, and the title banner.
    void set_schema() override;
    // The dressing and the title banner with the collection's name in force.
    void Dress_Again() override;

    // "Design Form": the designer, then set_schema whatever its answer.
    void mnu_FormDesign_Click();

    // User field n (1 to 9): its label index, and its caption in force.
    static int User_Label(int n);
    QString User_Caption(int n) const;

protected:
    // The user fields' lists read their files under the captions of the load.
    void Load_Kind() override;
};
