// Zooming and repainting a large map in the scrolling viewer, and redrawing
// the framed picture while the user drags: the stretched picture is made once
// per zoom or size, and a repaint only copies it.

#include "controls/super_pic_ctl.h"
#include "controls/zel_zoom.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include "widget_bench_main.h"

namespace {

QImage make_map(int w, int h)
{
    QImage map(w, h, QImage::Format_RGB32);
    QPainter p(&map);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(220, 210, 180));
    g.setColorAt(1, QColor(120, 160, 190));
    p.fillRect(map.rect(), g);
    p.setPen(QColor(90, 60, 30));
    for (int i = 0; i < w; i += 97)
        p.drawLine(i, 0, w - i, h);
    return map;
}

void BM_Viewer_Zoom(benchmark::State &state)
{
    const int side = int(state.range(0));
    SuperPicCtl viewer;
    viewer.resize(1000, 750);
    viewer.Set_Picture(make_map(side, side * 3 / 4));
    double zoom = 40;
    for (auto _ : state) {
        zoom = zoom == 40 ? 41 : 40;
        viewer.Set_Zoom(zoom);
    }
}
BENCHMARK(BM_Viewer_Zoom)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Viewer_Repaint(benchmark::State &state)
{
    SuperPicCtl viewer;
    viewer.resize(1000, 750);
    viewer.Set_Picture(make_map(10000, 7500));
    viewer.Set_Zoom(100);
    QImage target(1000, 750, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        viewer.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_Viewer_Repaint)->Unit(benchmark::kMillisecond);

void BM_Framed_Picture_Redraw(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/photo.jpg";
    make_map(4000, 3000).save(path);
    QWidget host;
    host.resize(900, 700);
    auto *zoom = new ZELZoom(&host);
    zoom->Set_MaxWidth(8000);
    zoom->Set_MaxHeight(8000);
    zoom->Set_Start_SizeX(6000);
    zoom->Set_Start_SizeY(4500);
    zoom->Set_Picture(path);
    for (auto _ : state)
        zoom->draw(); // what a plain mouse move over the control does
}
BENCHMARK(BM_Framed_Picture_Redraw)->Unit(benchmark::kMicrosecond);

} // namespace

TAVRO_WIDGET_BENCH_MAIN()
