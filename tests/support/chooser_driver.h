#pragma once

#include "modal_driver.h"

#include "slideshow/pic_form.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"

#include <QStringList>
#include <functional>

// Answers the picture chooser as a user would: each time a Pic_Form comes up
// (modally, from the routine under test), the next action runs on it once its
// modal loop has started; with none left, Cancel. The folder picker answers
// from a list.
class Chooser_Driver {
public:
    using Action = std::function<void(Pic_Form &)>;

    explicit Chooser_Driver(QList<Action> actions, QStringList folders = {})
    {
        for (Action &a : actions)
            driver_.Next<Pic_Form>(open_only(std::move(a)));
        driver_.Otherwise<Pic_Form>(open_only(&Chooser_Driver::Cancel));
        folders_() = std::move(folders);
        previous_hook_ = G_Handovers.folder_picker;
        G_Handovers.folder_picker = [](QWidget *) {
            G_Answer = folders_().isEmpty() ? QString() : folders_().takeFirst();
        };
    }
    ~Chooser_Driver() { G_Handovers.folder_picker = previous_hook_; }

    // Choosers that came up.
    int Shown() const { return driver_.Acted(); }

    // What a user does on the chooser.
    static void Ok(Pic_Form &f) { f.MBX2_MouseUp(); }
    static void Cancel(Pic_Form &f) { f.MBX4_MouseUp(); }
    static Action Directory_Then_Ok()
    {
        return [](Pic_Form &f) {
            f.MBX3_MouseUp();
            if (!f.Closed())
                f.MBX2_MouseUp();
        };
    }
    // Steps to the file of that name in the folder on show, then OK.
    static Action Pick(const QString &name, bool change_folder = true)
    {
        return [name, change_folder](Pic_Form &f) {
            if (change_folder)
                f.MBX3_MouseUp();
            const int at = int(f.Files().indexOf(name));
            for (int i = 0; i < at; ++i)
                f.Form_KeyDown(Qt::Key_Right, {});
            f.MBX2_MouseUp();
        };
    }

private:
    static Action open_only(Action a)
    {
        return [a = std::move(a)](Pic_Form &f) {
            if (!f.Closed())
                a(f);
        };
    }
    static QStringList &folders_()
    {
        static QStringList f;
        return f;
    }
    Modal_Driver driver_;
    Handovers::Opener previous_hook_;
};
