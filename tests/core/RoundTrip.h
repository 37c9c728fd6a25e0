#pragma once
// The writer and reader as a pair: a script written and read back gives the
// table, the renderer, the overrides and the task it was written from, and
// writing those again gives the same bytes apart from the date line.
// Shared by the round-trip test and the fuzz target.
//
// Holds for inputs the writer accepts whose rows are all enabled with a
// scene, whose cameras and frames hold no blank, with at least one row and a
// task of 0 to 3 ("Open file" with a file to open); in a test script every
// row with a Start has a whole number there and an End (the Start is read
// back as the End, and a row with both counts in the header's total).

#include "script/ScriptReader.h"
#include "script/ScriptWriter.h"

#include <QBuffer>

namespace quillery {

// The first difference found, or an empty text.
inline QString roundTripDifference(const ScriptInput &input, ScriptFormat format,
                                   const QString &scriptName, qsizetype chunkSize = 64 * 1024)
{
    const QDateTime firstClock(QDate(2011, 3, 5), QTime(14, 7, 9));
    const QDateTime secondClock(QDate(2024, 12, 31), QTime(23, 59, 58));
    const std::optional<QStringList> lines = scriptLines(input, format, scriptName, firstClock);
    if (!lines)
        return QStringLiteral("the totals failed");
    QByteArray bytes = encodeScript(*lines, format);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const ScriptReadResult read = readScript(device, chunkSize);
    if (!read.ok())
        return QStringLiteral("reading failed: ") + read.error;

    QList<JobRow> rows = input.rows;
    if (input.mode != FullScript) {
        for (JobRow &row : rows)
            row.end = row.start;
    }
    if (read.rows != rows)
        return QStringLiteral("rows differ");
    if (!read.lastCommand || read.lastCommand->renderExe != input.options.renderExe)
        return QStringLiteral("renderer path differs");

    RenderOptions options = input.options;
    options.fType = read.fType.value_or(QLatin1StringView(noFileType));
    options.vFlag = read.vFlag.value_or(noVerbosity);
    options.nFlag = read.nFlag.value_or(noCores);
    options.res = read.res.value_or(noResolution);
    if (options.fType != input.options.fType || options.vFlag != input.options.vFlag
        || options.nFlag != input.options.nFlag || options.res != input.options.res)
        return QStringLiteral("overrides differ");

    CompletionTask task = input.task;
    if (format == ScriptFormat::Batch) {
        if (read.taskIndex != input.task.index)
            return QStringLiteral("task differs");
        task.fileToOpen = read.fileToOpen.value_or(QString());
        if (input.task.index == TaskOpenFile && task.fileToOpen != input.task.fileToOpen)
            return QStringLiteral("file to open differs");
    } else if (read.taskIndex || read.fileToOpen) {
        return QStringLiteral("a shell script set the task");
    }

    const ScriptInput again{read.rows, options, task, input.mode};
    const std::optional<QStringList> second = scriptLines(again, format, scriptName, secondClock);
    if (!second)
        return QStringLiteral("the second write failed");
    QStringList expected = *lines;
    if (format == ScriptFormat::Batch)
        expected[4] = second->at(4); // the date line
    if (*second != expected)
        return QStringLiteral("the second write differs");
    return {};
}

} // namespace quillery
