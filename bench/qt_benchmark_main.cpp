#include <benchmark/benchmark.h>

#include <QCoreApplication>

// For benchmarks that use sockets or child processes: Qt expects an
// application object for the whole run, as in the real program.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
