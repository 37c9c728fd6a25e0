#pragma once
// Writes a full or test render script, as a Windows batch file or a bash script.

#include "script/JobData.h"
#include "script/Problem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <optional>

namespace quillery {

struct ScriptTarget {
    QString path; // absolute path of the file to write
    ScriptFormat format = ScriptFormat::Batch;
};

// The file and format for the name chosen in the save dialog. `shellFilterCurrent`
// says whether the ".sh" filter was the current one when the user approved.
ScriptTarget chooseTarget(const QString &selectedFile, bool shellFilterCurrent);

// A row whose Enabled cell is true and whose Scene is not the empty text.
bool isCountedRow(const JobRow &row);

struct Totals {
    qint64 frames = 0;
    int shots = 0;
};
// A frame the header cannot count: a counted row with both frames whose
// Start (or, in a full script, End) is not a 32-bit whole number.
struct BadFrame {
    int row = -1;  // table row counted from 0
    QString field; // column name
    QString value;
};
std::optional<BadFrame> findBadFrame(const JobRow &row, int index, ScriptMode mode);
// No value when a counted row has a bad frame; `bad` then names the first.
std::optional<Totals> countTotals(const QList<JobRow> &rows, ScriptMode mode, BadFrame *bad = nullptr);
// One line naming the row, column and value.
QString describe(const BadFrame &bad);

struct ScriptInput {
    QList<JobRow> rows;
    RenderOptions options;
    CompletionTask task;
    ScriptMode mode = ScriptMode::Full;
};

// A value that cannot be written safely into a script of its format.
struct Unwritable {
    int row = -1;  // table row counted from 0; -1 for a value that is not a cell
    QString field; // column name, or the option the value belongs to
    QChar character;
    QString reason; // why, when it is not one character the script cannot carry
};
// Every value the script would hold, in the order written; the first that
// cannot be written safely, if any.
std::optional<Unwritable> findUnwritable(const ScriptInput &input, ScriptFormat format,
                                         const QString &scriptName);
// The same for the values written once per script, and for the cells of one
// counted row (`index` counted from 0).
std::optional<Unwritable> findUnwritableOption(const RenderOptions &options, const CompletionTask &task,
                                               ScriptFormat format, const QString &scriptName);
std::optional<Unwritable> findUnwritableCell(const JobRow &row, int index, ScriptMode mode,
                                             ScriptFormat format);
// One line naming the row, field and character, for the standard error stream.
QString describe(const Unwritable &unwritable, ScriptFormat format);

// What kept a script from being written, or the target from being created.
// The detail names the value or line, or gives the system's reason.
enum class WriteProblem {
    TargetNotCreated, // the missing target could not be made; the write went on
    FrameNotANumber,  // a counted row's Start or End is not a 32-bit whole number
    ValueNotWritable, // a value no script of its format can carry
    LineTooLong,      // a line longer than the script's interpreter reads as one line
    FileNotWritten,   // the file could not be opened, written or replaced
};

// The bytes of a script, in UTF-8: a CR LF after each batch line and an LF
// after each shell line. A batch script that holds a character outside ASCII
// begins with the line that switches cmd to UTF-8, so that cmd reads it as UTF-8; a plain ASCII
// one holds the same bytes in every code page. The command lines share one
// set of CommandLineParts and one buffer, and each is encoded into the bytes
// as it is built. No bytes when `problem` is set.
struct ScriptBytes {
    QByteArray bytes;
    std::optional<Problem<WriteProblem>> problem;
    bool ok() const { return !problem; }
};
ScriptBytes scriptBytes(const ScriptInput &input, ScriptFormat format, const QString &scriptName,
                        const QDateTime &now);

struct WriteResult {
    std::optional<Problem<WriteProblem>> creation; // TargetNotCreated, reported before the rest
    std::optional<Problem<WriteProblem>> problem;  // why no script was written
    bool ok() const { return !problem; }
    bool operator==(const WriteResult &) const = default;
};

// Creates the target when it is missing, then replaces it atomically with the
// bytes of scriptBytes (in place when no temporary file can be made beside it).
// A failure leaves an existing target exactly as it was.
WriteResult writeScript(const ScriptTarget &target, const ScriptInput &input, const QDateTime &now);

} // namespace quillery
