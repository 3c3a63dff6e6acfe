#pragma once

// A collection form stand-in that records what the shared routines ask of it.

#include "shell/collection_form.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class Fake_Collection_Form : public QWidget, public Video_Listing_Form {
public:
    // "Get 0", "Save 2", "Disabled 4 0", "List", "Zoom 1 path", "Show", "Toggle 2 1",
    // "Get_Pic front back"
    QStringList calls;
    QString zoom[3];                  // what My_Zoom1 and My_Zoom2 show
    QList<Item_Rec> listed;           // G_Sort_Recs as the listing saw it
    std::function<void(int)> on_save; // what Save_Record stores, if anything
    bool refuse_save = false;         // Save_Record refuses the screen

    void Get_Record(int index) override { calls << QStringLiteral("Get %1").arg(index); }
    bool Save_Record(int index) override
    {
        calls << QStringLiteral("Save %1").arg(index);
        if (refuse_save)
            return false;
        if (on_save)
            on_save(index);
        return true;
    }
    QWidget *Widget() override { return this; }
    QString Kind_Code() const override { return G_Kind; }
    void Set_Record_Button_Disabled(int index, bool disabled) override
    {
        calls << QStringLiteral("Disabled %1 %2").arg(index).arg(int(disabled));
    }
    QString Zoom_Picture(int index) override { return zoom[index]; }
    void Set_Zoom_Picture(int index, const QString &path) override
    {
        calls << QStringLiteral("Zoom %1 %2").arg(index).arg(path);
        zoom[index] = path;
    }
    void Show_Form() override { calls << QStringLiteral("Show"); }
    int toggle[5] = {}; // ZELToggle1(0..4).Value
    int Toggle_Value(int k) override { return k >= 0 && k < 5 ? toggle[k] : 0; }
    void Set_Toggle_Value(int k, int value) override
    {
        calls << QStringLiteral("Toggle %1 %2").arg(k).arg(value);
        if (k >= 0 && k < 5)
            toggle[k] = value;
    }
    void Get_Pic(const QString &front, const QString &back) override
    {
        calls << QStringLiteral("Get_Pic %1 %2").arg(front, back);
    }
    void get_set_videos() override
    {
        calls << QStringLiteral("List");
        listed = G_Sort_Recs.mid(0, G_Rec_Last + 1);
    }
};
