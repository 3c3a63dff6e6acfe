// The picture gallery: every usable picture of the open collection's live
// records, fifteen framed cells a landscape page with two captions each.

#include "dressing/picture_stores.h"
#include "platform/busy_pointer.h"
#include "platform/files.h"
#include "platform/page_target.h"
#include "reports/framed_pictures.h"
#include "reports/preview.h"
#include "reports/text_layout.h"
#include "store/record_pics.h"
#include "store/sheet_tables.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <algorithm>

namespace {

constexpr quint32 k_white = 0xFFFFFF;
constexpr double k_picture_w = 17, k_picture_h = 20.5;

QString picture_path(const Gallery_Entry &e)
{
    const QString folder = Pic_Kind_Folder(G_Kind);
    return Is_Bare_File_Name(e.picture) ? folder + e.picture : folder;
}

// ahead holds the pictures of the entries from first on, in order.
void gallery_page(Preview &form, Page_Target &X, const QList<Gallery_Entry> &entries,
                  Framed_Decodes_Ahead &ahead, qsizetype first)
{
    const bool printer = X.Is_Printer();
    if (!printer)
        X.Cls();
    if (!printer || G_With_Back) {
        X.Box(1, 12.3, 98, 96.2, 0);
        X.Box(1.3, 12.6, 97.8, 95.9, 0);
        X.PaintPicture(Store_G::Back(), 1.4, 12.7, 96.2, 83.1);
    }
    Preview::Header_Print(X, 2, G_Report_Title, QString());

    const int bold = G_Data_Bold ? -1 : 0;
    const quint32 colour =
        (printer && !G_With_Back) || !Scheme_Has_White_Captions(G_Schema) ? 0 : k_white;
    for (int i = 1; i <= k_gallery_cells; ++i) {
        const qsizetype n = qsizetype(k_gallery_cells) * (G_Page - 1) + i;
        if (n < 1 || n > entries.size())
            continue;
        const Gallery_Entry &e = entries[n - 1];
        const double x = Gallery_Cell_X(i), y = Gallery_Cell_Y(i);
        ahead.Drawing(n - 1 - first);
        Print_Picture(form, X, picture_path(e), x + 9.5, y + 13, k_picture_w, k_picture_h);
        X.Set_ForeColor(colour);
        double h = X.TextHeight(QStringLiteral("Hy")) + 0.1;
        Print_Centred(X, bold, x + 1, 15, y + 23.5, 1, e.upper, h);
        h = X.TextHeight(QStringLiteral("Hy")) + 0.1;
        Print_Centred(X, bold, x + 1, 15, y + 25.4, 2, e.lower, h);
    }
    Preview::Footer_Print(X, 2, G_Page);
    Normal_Pointer();
}

} // namespace

void Preview::Gallery(Page_Target &X)
{
    const QList<Gallery_Entry> entries = Gallery_Entries(G_Records, G_Rec_Last, G_Kind);
    const QString title = Gallery_Title(G_Kind);
    if (!title.isEmpty())
        G_Report_Title = title;
    // A collection without pictures still shows its one (empty) page, so the
    // caption never counts fewer pages than the one on show.
    G_Pages = std::max(1, Gallery_Pages(int(entries.size())));

    X.Set_DrawWidth(1);
    if (X.Is_Printer()) {
        X.Set_Orientation(G_Orient);
        G_Page = G_First_Page;
    } else {
        X.Set_Size_Twips(G_Page_W, G_Page_H);
    }
    X.Set_FontItalic(G_Data_Italic);
    X.Set_FontName(G_Data_Font);
    X.Set_FontSize(G_Data_Size);
    X.Scale_Percent();

    // The photographs of the pages drawn decode on every core, ahead of
    // their cells.
    const int first_page = X.Is_Printer() ? G_First_Page : G_Page;
    const int last_page = X.Is_Printer() ? std::max(G_First_Page, G_Last_Page) : G_Page;
    const qsizetype first =
        std::clamp(qsizetype(k_gallery_cells) * (first_page - 1), qsizetype(0), entries.size());
    const qsizetype end = std::clamp(qsizetype(k_gallery_cells) * last_page, first, entries.size());
    QList<Framed_Decodes_Ahead::Place> places;
    for (qsizetype n = first; n < end; ++n)
        places.append({picture_path(entries[n]), k_picture_w, k_picture_h});
    Framed_Decodes_Ahead ahead(X, std::move(places));

    if (!X.Is_Printer()) {
        gallery_page(*this, X, entries, ahead, first);
        ResizeDisplay_Dis();
        return;
    }
    // The first page asked is printed even when the last is below it.
    for (;;) {
        gallery_page(*this, X, entries, ahead, first);
        if (G_Page >= G_Last_Page || X.Cancelled())
            break;
        X.NewPage();
        ++G_Page;
    }
    X.EndDoc();
}
