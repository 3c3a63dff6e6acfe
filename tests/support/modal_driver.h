#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>

// Answers modal forms as a user would, driven by events only. Each step waits
// for a window of its type (and object name, when given) to be shown; when
// its Show event arrives, the step is posted to the event queue, so it runs
// once the form's own modal loop has started, and the routine under test gets
// its answer the way it would from a person. Windows no step waits for are
// left alone, unless a standing answer is set for their type.
//
//     Modal_Driver driver;
//     driver.Next<Dialog>([](Dialog &box) { QTest::keyClick(&box, Qt::Key_Escape); });
//     Show_Msg(nullptr, "Sure ?", 2, 1);
//     QCOMPARE(driver.Acted(), 1);
class Modal_Driver : public QObject {
public:
    Modal_Driver() { qApp->installEventFilter(this); }
    ~Modal_Driver() override { qApp->removeEventFilter(this); }
    Modal_Driver(const Modal_Driver &) = delete;
    Modal_Driver &operator=(const Modal_Driver &) = delete;

    // The next Form window shown (named `name`, when one is given) gets `act`.
    template <class Form>
    Modal_Driver &Next(std::function<void(Form &)> act, const QString &name = {})
    {
        steps_ << step_for<Form>(std::move(act), name);
        return *this;
    }

    // Every Form window shown that no step waits for gets `act`.
    template <class Form> Modal_Driver &Otherwise(std::function<void(Form &)> act)
    {
        standing_ << step_for<Form>(std::move(act), {});
        return *this;
    }

    // How many steps and standing answers have run.
    int Acted() const { return acted_; }
    // Steps still waiting for their window.
    int Waiting() const { return int(steps_.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow())
                answer(window);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Step {
        std::function<bool(QWidget *)> fits;
        std::function<void(QWidget *)> act;
    };

    template <class Form> static Step step_for(std::function<void(Form &)> act, QString name)
    {
        return {[name](QWidget *w) {
                    return dynamic_cast<Form *>(w) && (name.isEmpty() || w->objectName() == name);
                },
                [act = std::move(act)](QWidget *w) { act(*dynamic_cast<Form *>(w)); }};
    }

    void answer(QWidget *window)
    {
        // After a failed check, a modal window the routine under test goes
        // on to show is closed as well: no step of this test waits for it.
        if (failed_) {
            if (window->isModal())
                QMetaObject::invokeMethod(
                    window,
                    [form = QPointer<QWidget>(window)] {
                        if (form && form->isVisible())
                            close_after_failure(form);
                    },
                    Qt::QueuedConnection);
            return;
        }
        std::function<void(QWidget *)> act;
        if (!steps_.isEmpty() && steps_.first().fits(window)) {
            act = steps_.takeFirst().act;
        } else {
            for (const Step &s : std::as_const(standing_))
                if (s.fits(window)) {
                    act = s.act;
                    break;
                }
        }
        if (!act)
            return;
        QPointer<QWidget> form(window);
        QPointer<Modal_Driver> self(this);
        QMetaObject::invokeMethod(
            window,
            [self, form, act] {
                // A form closed before its loop ran needs no answer.
                if (self && form && form->isVisible()) {
                    ++self->acted_;
                    act(form);
                    // A check that failed in act returned from it, most
                    // likely before the form was answered: the form is
                    // closed here, so that its modal loop ends and the
                    // failure is reported at once, not after the test's
                    // time limit.
                    if (QTest::currentTestFailed()) {
                        if (self)
                            self->failed_ = true;
                        if (form && form->isVisible())
                            close_after_failure(form);
                    }
                }
            },
            Qt::QueuedConnection);
    }

    // Ends the form's modal loop whatever the form would ask first (a
    // dialog's own done or close may ask about changes, or refuse).
    static void close_after_failure(QWidget *form)
    {
        if (auto *dialog = qobject_cast<QDialog *>(form))
            dialog->QDialog::done(QDialog::Rejected);
        else
            form->hide();
    }

    QList<Step> steps_;
    QList<Step> standing_;
    int acted_ = 0;
    bool failed_ = false;
};
