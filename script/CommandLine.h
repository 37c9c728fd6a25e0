#pragma once
// Builds the renderer command lines that render the jobs of one script: what
// every line shares is made once, then each job's own values are added.

#include "script/JobData.h"

namespace quillery {

// What every command line of one script shares.
struct CommandLineParts {
    QString head;      // the renderer and the overrides
    QString logBefore; // the redirection up to the row number; empty when no log is written
    QString logAfter;  // the end of the log file name, after the row number
    ScriptMode mode = ScriptMode::Full;
    ScriptFormat format = ScriptFormat::Batch;
};

// A test script (`mode` Test) gives every job its start frame as its end frame.
// `scriptName` is the script's file name with its extension; the log files are
// named after it, and an empty name writes no log redirection.
CommandLineParts commandLineParts(ScriptMode mode, const QString &scriptName, const RenderOptions &options,
                                  ScriptFormat format = ScriptFormat::Batch);

// Appends the command line of one job, without a line terminator. `rowIndex`
// is the row's place in the job table counted from 0 over all rows. Values are
// escaped for the format; whether they can be written at all is the writer's
// check (unwritableChar).
void appendCommandLine(QString &line, const CommandLineParts &parts, const JobRow &row, int rowIndex);

// One command line on its own, built by the two functions above. `row` holds
// the six cells as text in column order (the Enabled text is not used).
QString dataToString(const QStringList &row, ScriptMode mode, const QString &scriptName, int rowIndex,
                     const RenderOptions &options, ScriptFormat format = ScriptFormat::Batch);

} // namespace quillery
