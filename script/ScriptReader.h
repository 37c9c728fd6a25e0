#pragma once
// Reads a batch or shell script from a file or a device back into job rows,
// overrides and the completion task, as a result that the window applies.

#include "script/JobData.h"
#include "script/ScriptLines.h"

#include <QList>
#include <optional>

class QIODevice;

namespace quillery {

// The values of one command line as the six job fields show them.
struct ReadCommand {
    QString renderExe;
    QString scene;
    QString camera;
    QString renderDir;
    QString start;
    QString end;
    bool operator==(const ReadCommand &) const = default;
};

struct ScriptReadResult {
    QList<JobRow> rows; // to append, Enabled true

    // Last override values read; unset = keep the current value. The
    // resolution is the place of the width or height read in resXValue or
    // resYValue, noResolution when neither list holds it.
    std::optional<QString> fType;
    std::optional<int> res;
    std::optional<int> vFlag;
    std::optional<int> nFlag;

    std::optional<TaskIndex> taskIndex;     // completion task entry to select
    std::optional<QString> fileToOpen;      // set with the "Open file" task
    std::optional<ReadCommand> lastCommand; // shown in the renderer path and job-entry fields

    std::optional<Problem<ReadProblem>> problem; // why reading stopped; none when every line was read
    int errorLine = -1; // 0-based index of the line that failed; -1 for the file itself

    bool ok() const { return !problem; }
};

// The format a script's name stands for when its first line names no
// interpreter: a name ending in ".sh" is a shell script, any other a batch file.
ScriptFormat formatOfName(const QString &path);

// Reads the lines in order and stops at the first line that fails; everything
// read before that line is kept in the result. A line is read only when the
// table can hold it: writing its job back from the table must hand the
// renderer the same words as the line does. Lines the interpreter runs
// harmlessly (blank lines, remarks, echo lines and the like) are passed over.
// The format is the first line's "#!" interpreter, or else `nameFormat`. The
// device is read `chunkSize` bytes at a time, so that memory grows with the
// rows read and not the file.
ScriptReadResult readScript(QIODevice &device, ScriptFormat nameFormat = ScriptFormat::Batch,
                            qsizetype chunkSize = 64 * 1024);
// Opens a regular file (a device, pipe or folder is refused) and reads it so.
ScriptReadResult readScript(const QString &path);

} // namespace quillery
