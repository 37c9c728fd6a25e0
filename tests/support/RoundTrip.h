#pragma once
// The writer and reader as a pair: a script written and read back gives the
// rows written, the renderer, the overrides and the task it was written from,
// and writing those again gives the same bytes apart from the date line.
// Shared by the round-trip test and the fuzz target.
//
// Holds for inputs the writer accepts that write at least one row, whose
// cameras and frames hold no blank, with a task of 0 to 3. Rows the writer
// leaves out (disabled, or with no scene) are not read back; the second write
// keeps them in their places, so the log names keep their numbers. "Open
// file" with no file to open writes only the closing pause, which reads back
// as the pause task. In a test script every written row with a Start has a
// whole number there and an End (the Start is read back as the End, and a row
// with both counts in the header's total). A file type that is set but empty
// is written as no word at all after "-of", so the renderer, and the reader,
// take the next word for it; it never reaches the writer, since the menu
// offers none and the reader refuses one.

#include "script/ScriptWriter.h"
#include "support/ReadBytes.h"

namespace quillery {

// The first difference found, or an empty text.
inline QString roundTripDifference(const ScriptInput &input, ScriptFormat format, const QString &scriptName,
                                   qsizetype chunkSize = 64 * 1024)
{
    const QDateTime firstClock(QDate(2011, 3, 5), QTime(14, 7, 9));
    const QDateTime secondClock(QDate(2024, 12, 31), QTime(23, 59, 58));
    const ScriptBytes first = scriptBytes(input, format, scriptName, firstClock);
    if (!first.ok())
        return QStringLiteral("the first write failed");
    const ScriptReadResult read = readBytes(first.bytes, chunkSize);
    if (!read.ok())
        return QStringLiteral("reading failed: ") + problemDetail(read);

    QList<JobRow> rows;
    for (JobRow row : input.rows) {
        if (!isCountedRow(row))
            continue;
        if (input.mode != ScriptMode::Full)
            row.end = row.start;
        rows << row;
    }
    if (rows.isEmpty())
        return QStringLiteral("no row is written");
    if (read.rows != rows)
        return QStringLiteral("rows differ");
    // The window's fields and renderer path come from the last command line.
    const JobRow &last = rows.last();
    if (read.lastCommand
        != ReadCommand{input.options.renderExe, last.scene, last.camera, last.renderDir, last.start,
                       last.end})
        return QStringLiteral("the last command line differs");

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
        const bool pauseOnly = input.task.index == TaskIndex::OpenFile && input.task.fileToOpen.isEmpty();
        if (read.taskIndex != (pauseOnly ? TaskIndex::Pause : input.task.index))
            return QStringLiteral("task differs");
        task.fileToOpen = read.fileToOpen.value_or(QString());
        if (input.task.index == TaskIndex::OpenFile && task.fileToOpen != input.task.fileToOpen)
            return QStringLiteral("file to open differs");
    } else if (read.taskIndex || read.fileToOpen) {
        return QStringLiteral("a shell script set the task");
    }

    // The rows read back in the places of the rows written.
    ScriptInput again{input.rows, options, task, input.mode};
    qsizetype next = 0;
    for (JobRow &row : again.rows) {
        if (isCountedRow(row))
            row = read.rows.at(next++);
    }
    const ScriptBytes second = scriptBytes(again, format, scriptName, secondClock);
    if (!second.ok())
        return QStringLiteral("the second write failed");
    QByteArray expected = first.bytes;
    if (format == ScriptFormat::Batch) {
        // The date line, which the header holds before any value.
        const QByteArray firstDate = "05/03/2011 at 14:07:09";
        const qsizetype at = expected.indexOf(firstDate);
        if (at < 0)
            return QStringLiteral("no date line");
        expected.replace(at, firstDate.size(), "31/12/2024 at 23:59:58");
    }
    if (second.bytes != expected)
        return QStringLiteral("the second write differs");
    return {};
}

} // namespace quillery
