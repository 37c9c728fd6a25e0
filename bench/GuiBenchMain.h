/*
 * Defines a macro that expands to a complete main, so each benchmark file that uses it ends with
 * one macro call instead of its own main.
 */
#pragma once
// main() for the benchmarks that need a QApplication: headless unless told otherwise.

#include <QApplication>

#include <benchmark/benchmark.h>

// The platform is set only when the variable is empty, so a caller's choice wins, and before
// QApplication is built, since the platform is chosen then. QApplication takes its own options out
// of argc and argv first, and benchmark::Initialize then reads what is left.
#define QUILLERY_GUI_BENCHMARK_MAIN()                                                                        \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                  \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                         \
        QApplication app(argc, argv);                                                                        \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
