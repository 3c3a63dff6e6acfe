#pragma once

#include "platform/print_system.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// How a picture is put on the page: a plain copy, each target pixel ANDed
// with the picture's (white leaves the page as it is), or ORed with it
// (black leaves the page as it is). Paper has no raster operations: there
// the white, or black, of such a picture is left out.
enum class Rop { Src_Copy, Src_And, Src_Paint };

// One drawing call, as a recording target keeps it (tests read these).
struct Page_Drawn {
    // Rich_Text: the plain text of a rich-text page, as one record.
    enum class What { Text, Line, Box, Fill, Picture, Rich_Text };
    What what = What::Text;
    QString text{};
    double x = 0, y = 0, w = 0, h = 0; // scale units; a line runs (x, y) to (x + w, y + h)
    QString font_name{};
    double font_size = 0;
    bool bold = false;
    bool italic = false;
    quint32 colour = 0;
    Rop rop = Rop::Src_Copy;
    int page = 0; // printer page inside the job, from 0
};

// The surface a report draws one page on: the preview's hidden canvas (a
// QImage, 15 twips a pixel) or the shared printer. Coordinates are in the
// target's scale: twips, or a user scale (ScaleWidth by ScaleHeight, 100 by
// 100 for the percent page) mapped by hand so that glyphs never stretch.
// Text is measured on the target's own resolution with hinting off, so the
// canvas and the paper break lines alike.
//
// The printer draws each page as it comes into a PDF of the job kept in
// memory, at the printer's resolution and on its printable area, all measured
// from the printer's facts asked once (Set_Printer): nothing goes back to the
// print system while a job is drawn. The job reaches its device (a print
// queue, or a PDF file) only at EndDoc; KillDoc drops it, and the next
// drawing call starts a new job.
class Page_Target {
public:
    enum class Kind { Canvas, Printer };

    explicit Page_Target(Kind kind = Kind::Canvas);
    ~Page_Target();
    Page_Target(const Page_Target &) = delete;
    Page_Target &operator=(const Page_Target &) = delete;

    bool Is_Printer() const { return kind_ == Kind::Printer; }

    // Scale: twips (ScaleMode 1) or a user scale.
    void Scale_Twips();
    void Set_User_Scale(double width, double height);
    void Scale_Percent() { Set_User_Scale(100, 100); }
    bool Is_Twips() const { return twips_; }
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Canvas only: text is measured as on a device of this resolution (the
    // printer's), whatever the canvas is drawn at; 0 measures at the canvas's
    // own.
    void Set_Layout_Resolution(int dpi);
    // The resolution text is measured at (the printer's own on a printer).
    int Layout_Resolution() const { return layout_dpi_; }

    // The page in twips: the canvas's size, or the printer's printable area.
    double Page_Width_Twips() const;
    double Page_Height_Twips() const;

    // Canvas only: size in twips, and clearing to the background.
    void Set_Size_Twips(int width, int height);
    void Cls();
    // The canvas as drawn so far.
    const QImage &Image();

    // Printer only. The device: a printer with what it said of itself (a
    // queue of the print system, or one that stands in, whose jobs go to the
    // PDF), or none (an empty name): a PDF, the file named here or one the
    // caller names at EndDoc. A new printer starts at its own paper and
    // resolution. Either ends a cancelled run.
    void Set_Printer(const Printer_Facts &facts, const QString &pdf_file);
    void Set_Device(const QString &printer_name, const QString &pdf_file);
    QString Printer_Name() const { return facts_.name; }
    const Printer_Facts &Facts() const { return facts_; }
    QString Pdf_File() const { return pdf_file_; }
    // Paper size (the printer driver's codes: 9 A4, 8 A3, 1 Letter, 5 Legal
    // ...) and quality (-1 draft to -4 high, or dots per inch); false when
    // the code means nothing here or the printer does not offer it. A
    // refused paper leaves the paper as it was; a refused quality leaves the
    // resolution, and the quality then reads 0, as a driver answers.
    bool Set_Paper(int code);
    bool Set_Quality(int code);
    int Resolution() const { return dpi_; }
    // The paper's driver code and the quality code as set (read back).
    int Paper() const { return page_size_.windowsId(); }
    int Quality() const { return quality_; }
    void Set_Orientation(int orientation); // 1 portrait, 2 landscape
    int Orientation() const { return orientation_; }
    // The printable area of the printer's paper in whole twips, from its facts (0 by
    // 0 for a PDF, or a paper the printer does not describe).
    QSizeF Device_Printable_Twips() const { return printable_; }
    // The printable area used for drawing when the device reports none.
    void Set_Fallback_Twips(int width, int height);
    void NewPage();
    // False when an open job could not reach its device (the print queue
    // refused it, or the PDF file could not be written) or the run was
    // cancelled; nothing of it is sent then.
    bool EndDoc();
    void KillDoc();
    bool Job_Open() const { return job_open_; }
    // What the last EndDoc delivered: its pages and the file written ("" for
    // a printer). Pages_Sent counts every page that reached a device.
    int Last_Job_Pages() const { return last_job_pages_; }
    QString Last_Output() const { return last_output_; }
    int Pages_Sent() const { return pages_sent_; }
    // Where a PDF goes when no file was named: asked at EndDoc. The job
    // never replaces a file there: where the name is taken it is written as
    // "name (2).pdf", "name (3).pdf" ..., and Last_Output and the job's
    // device tell the name written. A name too long for the file system is
    // shortened in its title only (the name's first title_size characters),
    // so that the time after it stays whole.
    struct Pdf_Name {
        QString path;
        qsizetype title_size = -1; // -1: all of the name before ".pdf"
    };
    std::function<Pdf_Name()> pdf_namer;
    // What the job is called where no report title names it (a PDF's name,
    // the print system's job name); kept for one job, forgotten at EndDoc
    // and KillDoc.
    void Set_Job_Title(const QString &title) { job_title_ = title; }
    QString Job_Title() const { return job_title_; }
    // The job's title in the print queue where Set_Job_Title gave none:
    // asked at EndDoc.
    std::function<QString()> job_title;
    // The copies the print system makes of the job (a print dialog's
    // choice); kept for one job, back to 1 at EndDoc and KillDoc.
    void Set_Copies(int copies) { copies_ = copies < 1 ? 1 : copies; }

    // How a job ended: sent to a queue, saved as a PDF, failed (with the
    // reason) or cancelled. job_ended hears of every job that ended.
    struct Job_Result {
        enum class Outcome { Sent, Saved, Failed, Cancelled } outcome = Outcome::Sent;
        QString device; // the printer's name, or the PDF file
        QString reason;
        int pages = 0;
    };
    std::function<void(const Job_Result &)> job_ended;
    // A run's progress: page_done(n) as the job's n-th page is finished; an
    // answer false cancels the run: the job is dropped, and every drawing
    // call and page end is ignored until the next Set_Printer or Set_Device.
    std::function<bool(int pages)> page_done;
    void Cancel();
    bool Cancelled() const { return cancelled_; }

    // Drawing, in the current scale.
    void Line(double x1, double y1, double x2, double y2, quint32 colour);
    void Box(double x1, double y1, double x2, double y2, quint32 colour);
    void Fill_Box(double x1, double y1, double x2, double y2, quint32 colour);
    void PaintPicture(const QImage &picture, double x, double y, double width, double height,
                      Rop rop = Rop::Src_Copy);
    // Prints at CurrentX/CurrentY; ending the line moves to the left edge of
    // the next line, otherwise CurrentX moves past the text.
    void Print(const QString &text, bool end_line = true);
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;

    double CurrentX() const { return current_x_; }
    double CurrentY() const { return current_y_; }
    void Set_CurrentX(double x) { current_x_ = x; }
    void Set_CurrentY(double y) { current_y_ = y; }

    QString FontName() const { return font_.family(); }
    void Set_FontName(const QString &name);
    double FontSize() const { return font_.pointSizeF(); }
    void Set_FontSize(double points);
    bool FontBold() const { return font_.bold(); }
    void Set_FontBold(bool on);
    bool FontItalic() const { return font_.italic(); }
    void Set_FontItalic(bool on);
    const QFont &Font() const { return font_; }
    quint32 ForeColor() const { return fore_colour_; }
    void Set_ForeColor(quint32 colour) { fore_colour_ = colour; }
    bool FontTransparent() const { return font_transparent_; }
    void Set_FontTransparent(bool on) { font_transparent_ = on; }
    int DrawWidth() const { return draw_width_; }
    void Set_DrawWidth(int pixels) { draw_width_ = pixels < 1 ? 1 : pixels; }

    // A drawing step of its own, the painter in twips from the page's
    // origin; on the printer it is kept for the current page.
    void Paint_Twips(std::function<void(QPainter &)> step);

    // Recording for tests: every drawing call is kept while on (on the
    // canvas, since the last Cls).
    void Set_Recording(bool on) { recording_ = on; }
    bool Recording() const { return recording_; }
    const QList<Page_Drawn> &Recorded() const { return recorded_; }
    // The plain text a drawing step of its own set (a rich-text page), kept
    // as one Rich_Text in box (the current scale) while recording.
    void Record_Text(const QString &text, const QRectF &box);
    void Clear_Recorded() { recorded_.clear(); }
    // Drawing calls made on the target since it was made, recorded or not:
    // what showing a page costs.
    int Drawing_Calls() const { return drawing_calls_; }

private:
    QString job_title_;
    int copies_ = 1;
    struct Job;

    double dev_width() const;
    double dev_height() const;
    double to_dev_x(double x) const;
    double to_dev_y(double y) const;
    double measured_x(double px) const;
    double measured_y(double px) const;
    QPainter *canvas_painter();
    void end_canvas_painting();
    // Runs a drawing step now on the canvas, or keeps it for the printer's
    // current page (opening a job when none is open).
    template <typename Step> void draw(Step &&step);
    void draw_text_run();
    void set_painter_font(QPainter &p, const QFont &font);
    QPainter *job_painter();
    void open_job();
    void drop_job();
    void record(Page_Drawn d);
    QPageLayout page_layout() const;
    QPageLayout device_layout() const;
    void update_printable();
    // A font's metrics on the target's device and the widths measured in it.
    struct Font_Measures {
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, double> widths;
    };
    Font_Measures &measures() const;
    const QFontMetricsF &metrics() const { return measures().metrics; }
    void forget_measures();
    // Text is measured from now on as at dpi.
    void measure_at(int dpi);
    QImage paper_picture(const QImage &picture, Rop rop);
    bool deliver(Job_Result *result);

    Kind kind_;
    bool twips_ = true;
    double scale_w_ = 100, scale_h_ = 100;
    double current_x_ = 0, current_y_ = 0;
    QFont font_;
    quint32 fore_colour_ = 0;
    bool font_transparent_ = true;
    int draw_width_ = 1;
    int dpi_ = 96;
    int layout_dpi_ = 96; // text is measured at this resolution
    int quality_ = -3;
    QImage metric_device_;
    // The fonts a page switches between, each measured once (few are used).
    mutable std::vector<Font_Measures> measures_;
    mutable int measured_ = -1;

    // Canvas.
    QImage image_;
    int canvas_w_twips_ = 0, canvas_h_twips_ = 0; // as asked; the image rounds to pixels
    std::unique_ptr<QPainter> painter_;
    // The font Print last set on a painter (the canvas's or the job's), and
    // that painter.
    QFont painted_font_;
    const QPainter *font_painter_ = nullptr;

    // Printer.
    Printer_Facts facts_;
    QString pdf_file_;
    QPageSize page_size_{QPageSize::A4};
    int orientation_ = 1;
    QSizeF printable_{0, 0};
    int fallback_w_ = 11520, fallback_h_ = 16382;
    bool job_open_ = false;
    bool cancelled_ = false;
    std::unique_ptr<Job> job_;
    int job_pages_ = 0;
    int last_job_pages_ = 0;
    int pages_sent_ = 0;
    QString last_output_;

    bool recording_ = false;
    int drawing_calls_ = 0;
    QList<Page_Drawn> recorded_;

    // Pictures made see-through for paper, by the source's key (the source
    // is kept so that its key stays its own).
    struct Paper_Picture {
        qint64 key;
        Rop rop;
        QImage source, shown;
    };
    std::vector<Paper_Picture> paper_pictures_;
};
