// The main window's cost against plain Qt.
//  (a) Creating the window until it is shown and painted, against a bare
//      QMainWindow shown the same way. Goal: at most 1.5x.
//  (b) Memory of 100,000 jobs in JobTableModel against a QStandardItemModel
//      holding the same rows. Goal: at most 1/3.
//  (c) Painting one screen of the table with long paths in both path columns.
// Run offscreen: QT_QPA_PLATFORM=offscreen is set when no platform is named.
#include "app/BatchGUI.h"
#include "app/QtDialogs.h"
#include "table/JobTableModel.h"
#include "table/customTable.h"

#include <QApplication>
#include <QPixmap>
#include <QStandardItemModel>

#include "bench/GuiBenchMain.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace quillery;

namespace {

constexpr int bigTable = 100'000;

JobRow longJob(int i)
{
    const QString n = QString::number(i);
    return {.scene = QStringLiteral(R"(D:\Projects\Harbour\sequences\sq010\scenes\lighting\shot_)") + n
                + QStringLiteral("_lighting_v012.mb"),
            .camera = QStringLiteral("renderCam"),
            .start = QString::number(i % 100 + 1),
            .end = QString::number(i % 100 + 48),
            .renderDir = QStringLiteral(R"(D:\Projects\Harbour\sequences\sq010\images\lighting\shot_)") + n,
            .enabled = true};
}

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

void BM_MainWindowShown(benchmark::State &state)
{
    QtDialogs dialogs;
    for (auto _ : state) {
        BatchGUI frame(dialogs, [](const QString &) { return false; });
        frame.prepareForShow();
        frame.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(frame.grab());
    }
}
BENCHMARK(BM_MainWindowShown)->Unit(benchmark::kMillisecond);

void BM_BareMainWindowShown(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow frame;
        frame.resize(600, 700);
        frame.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(frame.grab());
    }
}
BENCHMARK(BM_BareMainWindowShown)->Unit(benchmark::kMillisecond);

void BM_JobTableModelMemory(benchmark::State &state)
{
    for (auto _ : state) {
        const size_t before = heapInUse();
        JobTableModel model;
        for (int i = 0; i < bigTable; ++i)
            model.addRow(longJob(i));
        const size_t jobModel = heapInUse() - before;

        const size_t before2 = heapInUse();
        QStandardItemModel standard(0, ColumnCount);
        for (int i = 0; i < bigTable; ++i) {
            const JobRow job = longJob(i);
            QList<QStandardItem *> cells;
            for (int c = 0; c < ColEnabled; ++c)
                cells.append(new QStandardItem(job.text(c)));
            auto *enabled = new QStandardItem;
            enabled->setCheckable(true);
            enabled->setCheckState(Qt::Checked);
            cells.append(enabled);
            standard.appendRow(cells);
        }
        const size_t standardModel = heapInUse() - before2;

        state.counters["jobModelMB"] = double(jobModel) / (1 << 20);
        state.counters["standardModelMB"] = double(standardModel) / (1 << 20);
        state.counters["ratio"] = double(jobModel) / double(standardModel);
    }
}
BENCHMARK(BM_JobTableModelMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PaintTableScreen(benchmark::State &state)
{
    QtDialogs dialogs;
    BatchGUI frame(dialogs, [](const QString &) { return false; });
    for (int i = 0; i < 1000; ++i)
        frame.tableModel->addRow(longJob(i));
    frame.prepareForShow();
    frame.show();
    QApplication::processEvents();
    QPixmap screen(frame.table->viewport()->size());
    for (auto _ : state) {
        frame.table->viewport()->render(&screen);
        benchmark::DoNotOptimize(screen);
    }
}
BENCHMARK(BM_PaintTableScreen)->Unit(benchmark::kMicrosecond);

} // namespace

QUILLERY_GUI_BENCHMARK_MAIN()
