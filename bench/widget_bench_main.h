#pragma once

#include <QApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

// The main of a benchmark that needs a QApplication: it runs headless unless
// a platform is chosen in QT_QPA_PLATFORM.
#define TAVRO_WIDGET_BENCH_MAIN()                                                                  \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        QApplication app(argc, argv);                                                              \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
