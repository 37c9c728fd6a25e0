// Writing a large script against the floor of a safe replace: the same bytes
// written to a new file, forced to disk and renamed over the target. Both run
// the same number of iterations. Goal: writeScript takes at most 2x that when
// warm, and at most 3x on its first call in a fresh process, which is what a
// click on "Create Batch Script" costs; that call is timed in child processes
// of this one (`--first-call`), each timing nothing else.
#include "script/ScriptWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace quillery;

namespace {

constexpr int rowCount = 100'000;
constexpr int iterations = 20;
constexpr int firstCalls = 7;
const QDateTime clock(QDate(2011, 3, 5), QTime(14, 7, 9));

ScriptInput largeInput()
{
    ScriptInput input;
    input.rows.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        const QString n = QString::number(i);
        input.rows.append(
            {.scene = QStringLiteral(R"(C:\projects\film\scenes\shot_)") + n + QStringLiteral(".mb"),
             .camera = QStringLiteral("renderCam"),
             .start = QString::number(i % 100 + 1),
             .end = QString::number(i % 100 + 48),
             .renderDir = QStringLiteral(R"(D:\renders\shot_)") + n,
             .enabled = true});
    }
    input.options.renderExe = QStringLiteral(R"(C:\Program Files\Autodesk\Maya2011\bin\Render.exe)");
    input.options.vFlag = 3;
    input.options.nFlag = 4;
    input.options.res = 2;
    input.options.fType = QStringLiteral("png");
    input.options.renderLogs = true;
    input.task = {TaskIndex::Shutdown, {}};
    return input;
}

struct Fixture {
    QTemporaryDir dir;
    ScriptInput input = largeInput();
    ScriptTarget target{dir.filePath(QStringLiteral("jobs.bat")), ScriptFormat::Batch};
    QByteArray bytes = scriptBytes(input, target.format, QFileInfo(target.path).fileName(), clock).bytes;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Each case makes one untimed call first, so that both figures are warm: the
// first call has a figure of its own.
void BM_WriteScript(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto write = [&f] { return writeScript(f.target, f.input, clock) == WriteResult{}; };
    if (!write())
        state.SkipWithError("writeScript failed");
    for (auto _ : state) {
        if (!write())
            state.SkipWithError("writeScript failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_SyncedWriteAndRename(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("plain.bat"));
    const QString temporary = path + QStringLiteral(".new");
    const auto write = [&] {
        QFile file(temporary);
        const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(f.bytes) == f.bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
        file.close();
        return written
            && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData())
            == 0;
    };
    if (!write())
        state.SkipWithError("synced write and rename failed");
    for (auto _ : state) {
        if (!write())
            state.SkipWithError("synced write and rename failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

BENCHMARK(BM_WriteScript)->Iterations(iterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncedWriteAndRename)->Iterations(iterations)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's mean real time so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

// Child: the input is built untimed, then writeScript's first call is timed
// and printed in milliseconds.
int firstCall()
{
    const ScriptInput input = largeInput();
    QTemporaryDir dir;
    const ScriptTarget target{dir.filePath(QStringLiteral("jobs.bat")), ScriptFormat::Batch};
    const auto start = std::chrono::steady_clock::now();
    const WriteResult result = writeScript(target, input, clock);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (!result.ok())
        return 1;
    std::printf("%.3f\n", took.count());
    return 0;
}

// The first call's time in fresh processes, sorted; empty when one failed.
std::vector<double> firstCallTimes()
{
    std::vector<double> times;
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return times;
    const std::string command = std::string("'") + self + "' --first-call";
    for (int i = 0; i < firstCalls; ++i) {
        FILE *child = ::popen(command.c_str(), "r");
        double ms = 0;
        const bool read = child && std::fscanf(child, "%lf", &ms) == 1;
        if (!child || ::pclose(child) != 0 || !read)
            return {};
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--first-call") == 0)
        return firstCall();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto writer = reporter.seconds.find("BM_WriteScript/iterations:" + std::to_string(iterations));
    const auto plain =
        reporter.seconds.find("BM_SyncedWriteAndRename/iterations:" + std::to_string(iterations));
    if (writer == reporter.seconds.end() || plain == reporter.seconds.end() || plain->second <= 0) {
        benchmark::Shutdown();
        return 0;
    }
    std::printf("\n%d rows, %lld bytes: writeScript %.2f ms, synced write and rename %.2f ms, "
                "ratio %.2f (goal <= 2)\n",
                rowCount, static_cast<long long>(fixture().bytes.size()), writer->second, plain->second,
                writer->second / plain->second);
    const std::vector<double> first = firstCallTimes();
    if (first.empty()) {
        std::printf("first call in a fresh process failed\n");
        return 1;
    }
    const double median = first[first.size() / 2];
    std::printf("first call in a fresh process, %d processes: median %.2f ms (%.2f to %.2f), "
                "ratio %.2f (goal <= 3)\n",
                firstCalls, median, first.front(), first.back(), median / plain->second);
    benchmark::Shutdown();
    return 0;
}
