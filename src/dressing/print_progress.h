#pragma once

#include <QDialog>
#include <functional>

class Page_Target;
class QLabel;
class ZelButton;

// The small window of a print run: "Printing page 3 of 40" and Cancel. While
// it lives it follows the printer's page ends; it comes up once the job has
// a second page (a one-page job shows nothing), and at each page end it lets
// the program's events run, so the screen stays drawn and timers fire. It
// is modal: only its Cancel takes input meanwhile. Cancel drops the job; the
// run's remaining drawing goes nowhere.
class Print_Progress : public QDialog {
    Q_OBJECT

public:
    // total: the pages the run will print, 0 when not known.
    Print_Progress(QWidget *owner, Page_Target &printer, int total);
    ~Print_Progress() override;
    Print_Progress(const Print_Progress &) = delete;
    Print_Progress &operator=(const Print_Progress &) = delete;

    void Set_Total(int total) { total_ = total; }
    QString Text() const;
    ZelButton *Cancel_Button() const { return cancel_; }
    bool Cancelled() const { return cancelled_; }

Q_SIGNALS:
    // The page now being printed (from 1), as the window shows it.
    void Page_Shown(int page);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool page_done(int pages);

    Page_Target &printer_;
    std::function<bool(int)> outer_; // a run's window this one stands inside
    int total_ = 0;
    bool cancelled_ = false;
    QLabel *text_ = nullptr;
    ZelButton *cancel_ = nullptr;
};
