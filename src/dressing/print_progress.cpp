#include "dressing/print_progress.h"

#include "controls/zel_button.h"
#include "dressing/apply_schema.h"
#include "dressing/emblem.h"
#include "platform/page_target.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

Print_Progress::Print_Progress(QWidget *owner, Page_Target &printer, int total)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), printer_(printer), total_(total)
{
    setObjectName(QStringLiteral("Print_Progress"));
    setWindowTitle(QStringLiteral("Printing"));
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    resize(Twips_To_Pixels(4800), Twips_To_Pixels(1500));
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("Label1"));
    text_->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(10);
    f.setBold(true);
    text_->setFont(f);
    Place_Twips(text_, 150, 200, 4500, 400);
    cancel_ = new ZelButton(this);
    cancel_->setObjectName(QStringLiteral("ZelButton1"));
    cancel_->Set_Text(QStringLiteral("&Cancel"));
    Place_Twips(cancel_, 1600, 850, 1600, 400);
    connect(cancel_, &ZelButton::MouseUp, this, [this] { cancelled_ = true; });
    Dress_Dialog(this, 20);
    // The emblem hangs from the top edge, over the middle where the text
    // stands: the text and Cancel go below it, in a window grown to hold
    // them, dressed again at that size.
    const QRect emblem = Emblem_Rect(this);
    if (!emblem.isNull() && emblem.intersects(text_->geometry())) {
        const int gap = Twips_To_Pixels(90);
        text_->move(text_->x(), emblem.bottom() + 1 + gap);
        cancel_->move(cancel_->x(), text_->geometry().bottom() + 1 + gap);
        resize(width(), cancel_->geometry().bottom() + 1 + Twips_To_Pixels(300));
        Dress_Dialog(this, 20);
    }
    // The window takes the page ends only while it lives.
    outer_ = std::move(printer_.page_done);
    printer_.page_done = [this](int pages) { return page_done(pages); };
}

Print_Progress::~Print_Progress()
{
    printer_.page_done = std::move(outer_);
}

QString Print_Progress::Text() const
{
    return text_->text();
}

bool Print_Progress::page_done(int pages)
{
    if (cancelled_)
        return false;
    const int page = total_ > 0 ? std::min(pages + 1, total_) : pages + 1;
    QString text = QStringLiteral("Printing page ") + QString::number(page);
    if (total_ > 0)
        text += QStringLiteral(" of ") + QString::number(total_);
    text_->setText(text);
    if (!isVisible())
        show();
    emit Page_Shown(page);
    QApplication::processEvents();
    return !cancelled_;
}

void Print_Progress::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        cancelled_ = true;
    else
        QDialog::keyPressEvent(event);
}

void Print_Progress::closeEvent(QCloseEvent *event)
{
    // Closing the window is a cancel; it goes when the run is over.
    cancelled_ = true;
    event->ignore();
}
