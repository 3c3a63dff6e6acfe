// One fade of a "Full" slide: the framed slide is drawn once into a cached
// pixmap, and each of the 256 steps of a fade at speed 1 repaints it at the
// step's opacity before the next, as the show does between two pictures.

#include "slideshow/form1b.h"
#include "store/slide_tables.h"
#include "store/state/slide_state.h"

#include <QPainter>
#include <QWindow>
#include "widget_bench_main.h"

namespace {

void BM_Full_Slide_Fade(benchmark::State &state)
{
    QWidget form2;
    form2.resize(1280, 960);
    Form1B slide(&form2);
    QImage picture(1600, 1200, QImage::Format_RGB32);
    QPainter p(&picture);
    p.fillRect(picture.rect(), QLinearGradient(0, 0, 1600, 1200));
    p.end();
    G_Slide_Size = 19000;
    slide.Set_Picture(picture, false);
    slide.Frame();
    form2.show();
    slide.show();
    // Repaints reach the screen only once the window is exposed.
    while (!form2.windowHandle() || !form2.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QList<int> out = Fade_Out_Steps(1);
    const QList<int> in = Fade_In_Steps(1);
    for (auto _ : state) {
        for (int a : out)
            slide.Set_Alpha(a);
        for (int a : in)
            slide.Set_Alpha(a);
        slide.Take_Alphas();
    }
}
BENCHMARK(BM_Full_Slide_Fade)->Unit(benchmark::kMillisecond);

} // namespace

TAVRO_WIDGET_BENCH_MAIN()
