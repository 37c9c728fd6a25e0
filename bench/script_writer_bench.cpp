// Writing a large script against the floor of a safe replace: the same bytes
// written to a new file, forced to disk and renamed over the target.
// Goal: writeScript takes at most 2x that.
#include "script/ScriptWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

using namespace quillery;

namespace {

constexpr int rowCount = 100'000;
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

void BM_WriteScript(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        if (writeScript(f.target, f.input, clock) != WriteResult{})
            state.SkipWithError("writeScript failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_SyncedWriteAndRename(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("plain.bat"));
    const QString temporary = path + QStringLiteral(".new");
    for (auto _ : state) {
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(f.bytes) != f.bytes.size()
            || !file.flush() || ::fsync(file.handle()) != 0)
            state.SkipWithError("synced write failed");
        file.close();
        if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
            state.SkipWithError("rename failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

BENCHMARK(BM_WriteScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncedWriteAndRename)->Unit(benchmark::kMillisecond);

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

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto writer = reporter.seconds.find("BM_WriteScript");
    const auto plain = reporter.seconds.find("BM_SyncedWriteAndRename");
    if (writer != reporter.seconds.end() && plain != reporter.seconds.end() && plain->second > 0) {
        std::printf("\n%d rows, %lld bytes: writeScript %.2f ms, synced write and rename %.2f ms, "
                    "ratio %.2f (goal <= 2)\n",
                    rowCount, static_cast<long long>(fixture().bytes.size()), writer->second, plain->second,
                    writer->second / plain->second);
    }
    benchmark::Shutdown();
    return 0;
}
