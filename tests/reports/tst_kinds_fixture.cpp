// The report fixture of every kind reads back through the program's own
// loaders: the records, the track file and the contacts file.

#include "kinds_fixture.h"
#include "pdf_text.h"
#include "test_env.h"

#include "store/damaged_files.h"
#include "store/kinds.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QPainter>

using namespace kinds_fixture;

// The temporary directory belongs to the test object, so both tests write into it and it goes away
// with that object.
class Tst_Kinds_Fixture : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void init() { Reset_Globals(); }

    void files_read_back()
    {
        // Has to come first, as the loaders below read the files it writes.
        Write_All(dir_.path());
        for (const QString &kind : All_Kinds()) {
            const QList<Item_Rec> recs = Kind_Records(kind);
            // The return value checked here is two below the number of fixture records, so five
            // records must give 3.
            QCOMPARE(Load_Records(G_Data_Dir + QString::fromLatin1(Find_Kind(kind)->file)),
                     int(recs.size()) - 2); // the deleted record is dropped
            QCOMPARE(G_Records.first(), recs.first());
            // Only the first record's pictures are opened; a missing or unreadable file gives a
            // null QImage, and the message names it.
            for (int slot : Picture_Slots(kind)) {
                const QString name = recs[0].Fields[size_t(slot)];
                QVERIFY2(!QImage(G_Pic_Dir + kind + "/" + name).isNull(), qPrintable(name));
            }
        }
        QCOMPARE(Load_Tracks(QString::fromLatin1(k_disc_name)), 3);
        QCOMPARE(G_Tracks[3].Track_Title, QStringLiteral("Finale"));
        QCOMPARE(Load_Contacts(), 1);
        QCOMPARE(G_Contacts[0].Surname, QStringLiteral("Berg"));
        QVERIFY(!QImage(G_People_Dir + G_Contacts[0].Picture).isNull());
    }

    void pdf_word_places()
    {
        const QString pdf = dir_.filePath("words.pdf");
        {
            // The painter is declared after the writer and so is destroyed first; the block's end
            // finishes the PDF before it is read.
            QPdfWriter w(pdf);
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setResolution(72);
            QPainter p(&w);
            p.setFont(QFont("DejaVu Sans", 12));
            // The y given to drawText is the baseline, so the letters stand above it. The check
            // below therefore takes a band around 20 to 25 percent, and a left edge within 2 of
            // 50.
            p.drawText(QPointF(w.width() / 2.0, w.height() / 4.0), "Quartz");
            w.newPage();
            p.drawText(QPointF(10, 40), "Second & last");
        }
        const QList<Pdf_Page_Words> pages = Pdf_Words(pdf);
        VERIFY_PDF_READ(pages, pdf);
        QCOMPARE(pages.size(), 2);
        const QList<Pdf_Word> q = pages[0].find("Quartz");
        QCOMPARE(q.size(), 1);
        const QRectF r = pages[0].percent(q[0]);
        QVERIFY2(qAbs(r.left() - 50) < 2 && r.bottom() > 20 && r.top() < 25,
                 qPrintable(QString("%1 %2").arg(r.left()).arg(r.top())));
        // The ampersand must come back as one plain character, a word of its own on the second
        // page.
        QCOMPARE(pages[1].find("&").size(), 1);
    }
};

TAVRO_TEST_MAIN(Tst_Kinds_Fixture)
#include "tst_kinds_fixture.moc"
