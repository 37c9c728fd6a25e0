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

// Reads the lines in order and stops at the first line that fails; everything
// read before that line is kept in the result. The device is read `chunkSize`
// bytes at a time, so that memory grows with the rows read and not the file.
ScriptReadResult readScript(QIODevice &device, qsizetype chunkSize = 64 * 1024);
// Opens a regular file (a device, pipe or folder is refused) and reads it so.
ScriptReadResult readScript(const QString &path);

} // namespace quillery
