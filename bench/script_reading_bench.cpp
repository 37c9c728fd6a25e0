// Reading a large script into the window against reading and splitting the file
// alone (goal: at most 5x), the peak memory of that read against the table it
// fills, the reader's own peak on a 100,000-line script and on an 8 GB file with
// no line break, and New Script on a large table against adding its rows (goal:
// clearing costs no more than adding).
#include "app/BatchGUI.h"
#include "app/Dialogs.h"
#include "script/ScriptReader.h"
#include "script/ScriptWriter.h"
#include "table/JobTableModel.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "bench/GuiBenchMain.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace quillery;

namespace {

constexpr int lineCount = 100'000;

// The window asks nothing during these runs.
class SilentDialogs final : public Dialogs {
public:
    void warning(QWidget *, const QString &, const QString &) override { }
    void information(QWidget *, const QString &, const QString &) override { }
    bool question(QWidget *, const QString &, const QString &) override { return true; }
    std::optional<FileChoice> chooseFile(const FileChooserRequest &) override { return {}; }
    bool openUrl(const QUrl &) override { return false; }
};

QList<JobRow> largeRows()
{
    QList<JobRow> rows;
    rows.reserve(lineCount);
    for (int i = 0; i < lineCount; ++i) {
        const QString n = QString::number(i);
        rows.append({.scene = QStringLiteral(R"(C:\projects\film\scenes\shot_)") + n + QStringLiteral(".mb"),
                     .camera = QStringLiteral("renderCam"),
                     .start = QString::number(i % 100 + 1),
                     .end = QString::number(i % 100 + 48),
                     .renderDir = QStringLiteral(R"(D:\renders\shot )") + n,
                     .enabled = true});
    }
    return rows;
}

// A full script of lineCount command lines, written once per run.
const QString &largeScript()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        ScriptInput input;
        input.rows = largeRows();
        input.options.renderExe = QStringLiteral(R"(C:\Program Files\Autodesk\Maya2011\bin\Render.exe)");
        input.options.vFlag = 3;
        input.options.nFlag = 4;
        input.options.res = 2;
        input.options.fType = QStringLiteral("png");
        input.task = {TaskIndex::Shutdown, {}};
        const QString target = dir.filePath(QStringLiteral("large.bat"));
        writeScript({target, ScriptFormat::Batch}, input, QDateTime::currentDateTime());
        return target;
    }();
    return path;
}

struct ShownWindow {
    SilentDialogs dialogs;
    BatchGUI gui{dialogs, [](const QString &) { return false; }};
    ShownWindow()
    {
        gui.exitProcess = [](int) {};
        gui.show();
        QCoreApplication::processEvents();
    }
};

void BM_ReadAndSplitOnly(benchmark::State &state)
{
    const QString &path = largeScript();
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("script not readable");
        const QString text = QStringDecoder(QStringConverter::Utf8).decode(file.readAll());
        auto lines = QStringView(text).split(u'\n');
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadAndSplitOnly)->Unit(benchmark::kMillisecond);

void BM_ReadIntoWindow(benchmark::State &state)
{
    const QString &path = largeScript();
    ShownWindow window;
    for (auto _ : state) {
        window.gui.applyReadResult(readScript(path));
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (window.gui.tableModel->rowCount() != lineCount)
            state.SkipWithError("script not read whole");
        window.gui.tableModel->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadIntoWindow)->Unit(benchmark::kMillisecond);

// Resident memory from /proc/self/status, in bytes: "VmRSS" now, "VmHWM" the peak.
qint64 residentBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Returns memory to the system and sets the kernel's resident peak to what is
// resident now; false when the peak cannot be reset.
bool resetPeak()
{
    malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    return reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
}

// One read, measured by the kernel's resident peak (reset before it): the
// peak above the start against what the filled table keeps.
void BM_ReadPeakMemory(benchmark::State &state)
{
    const QString &path = largeScript();
    ShownWindow window;
    for (auto _ : state) {
        if (!resetPeak()) {
            state.SkipWithError("cannot reset the resident peak");
            break;
        }
        const qint64 before = residentBytes("VmRSS:");
        window.gui.applyReadResult(readScript(path));
        QCoreApplication::processEvents();
        const qint64 peak = residentBytes("VmHWM:") - before;
        malloc_trim(0); // what the read freed goes back, so what stays is the table
        const qint64 kept = residentBytes("VmRSS:") - before;
        state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
        state.counters["peak_MB"] = double(peak) / 1e6;
        state.counters["table_MB"] = double(kept) / 1e6;
        state.counters["peak_per_table"] = kept > 0 ? double(peak) / double(kept) : 0.0;
    }
}
BENCHMARK(BM_ReadPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The reader alone, without the window: its resident peak above the start
// while it reads `path`, with the result it returns.
void readerPeak(benchmark::State &state, const QString &path, qsizetype expectedRows, int expectedErrorLine)
{
    for (auto _ : state) {
        if (!resetPeak()) {
            state.SkipWithError("cannot reset the resident peak");
            break;
        }
        const qint64 before = residentBytes("VmRSS:");
        const ScriptReadResult result = readScript(path);
        const qint64 peak = residentBytes("VmHWM:") - before;
        if (result.rows.size() != expectedRows || result.errorLine != expectedErrorLine)
            state.SkipWithError("unexpected result");
        state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
        state.counters["peak_MB"] = double(peak) / 1e6;
    }
}

void BM_ReaderPeakMemoryLargeScript(benchmark::State &state)
{
    readerPeak(state, largeScript(), lineCount, -1);
}
BENCHMARK(BM_ReaderPeakMemoryLargeScript)->Iterations(1)->Unit(benchmark::kMillisecond);

// 8 GB of zero bytes with no line break, in a sparse file: the first line
// fails once it passes the longest line read.
void BM_ReaderPeakMemorySparseFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.bat"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(8) << 30)) {
        state.SkipWithError("cannot make an 8 GB sparse file");
        return;
    }
    file.close();
    readerPeak(state, path, 0, 0);
}
BENCHMARK(BM_ReaderPeakMemorySparseFile)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AddRows(benchmark::State &state)
{
    const QList<JobRow> rows = largeRows();
    ShownWindow window;
    for (auto _ : state) {
        window.gui.tableModel->appendRows(rows);
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.gui.tableModel->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddRows)->Unit(benchmark::kMillisecond);

void BM_NewScriptClears(benchmark::State &state)
{
    const QList<JobRow> rows = largeRows();
    ShownWindow window;
    for (auto _ : state) {
        state.PauseTiming();
        window.gui.tableModel->appendRows(rows);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.gui.clearEverything();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_NewScriptClears)->Unit(benchmark::kMillisecond);

} // namespace

QUILLERY_GUI_BENCHMARK_MAIN()
