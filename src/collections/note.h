#pragma once

#include "collections/two_sided_form.h"

// The currency collection: kind "N", "Notes.zel", the front of a note in
// My_Zoom1 and its back in My_Zoom2 (pictures in the folder "N"), the issue
// date kept as text in the "Issue Date" box Text1(4). Its catalogue is kept
// in Fields(15) and its condition in Fields(3), the other way round from
// stamps and coins; every report of notes reads them so.
class Note : public Two_Sided_Form {
    Q_OBJECT

public:
    explicit Note(const Kind_Definition &kind, QWidget *parent = nullptr);

    // Notes are wide: a front alone of ordinary note shape is shown large
    // beside the back's placeholder; one higher than wide or more than three
    // times as wide as high takes the whole width alone.
    void Get_Pic(const QString &front, const QString &back) override;
};
