#pragma once

#include "store/state/shell_state.h"
#include "slideshow/pic_form.h"
#include "store/state/handovers.h"

#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the picture chooser as a user would: each time a Pic_Form comes up
// (modally, from the routine under test), the next action runs on it once
// its modal loop has started. The folder picker answers from a list.
class Chooser_Driver : public QObject {
public:
    using Action = std::function<void(Pic_Form &)>;

    explicit Chooser_Driver(QList<Action> actions, QStringList folders = {})
        : actions_(std::move(actions))
    {
        folders_() = std::move(folders);
        previous_hook_ = G_Handovers.folder_picker;
        G_Handovers.folder_picker = [](QWidget *) {
            G_Answer = folders_().isEmpty() ? QString() : folders_().takeFirst();
        };
        qApp->installEventFilter(this);
    }
    ~Chooser_Driver() override
    {
        qApp->removeEventFilter(this);
        G_Handovers.folder_picker = previous_hook_;
    }

    int shown = 0; // choosers that came up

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *form = qobject_cast<Pic_Form *>(watched)) {
                ++shown;
                Action a =
                    actions_.isEmpty() ? Action(&Chooser_Driver::Cancel) : actions_.takeFirst();
                QTimer::singleShot(0, form, [form, a] {
                    if (!form->Closed())
                        a(*form);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static QStringList &folders_()
    {
        static QStringList f;
        return f;
    }
    QList<Action> actions_;
    Handovers::Opener previous_hook_;
};
