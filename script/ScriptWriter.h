#pragma once
// Writes a full or test render script, as a Windows batch file or a bash script.

#include "script/JobData.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringView>
#include <optional>

namespace quillery {

struct ScriptTarget {
    QString path; // absolute path of the file to write
    ScriptFormat format = ScriptFormat::Batch;
};

// The file and format for the name chosen in the save dialog. `shellFilterCurrent`
// says whether the ".sh" filter was the current one when the user approved.
ScriptTarget chooseTarget(const QString &selectedFile, bool shellFilterCurrent);

// A frame text read as a signed 32-bit integer: an optional minus sign and decimal
// digits, nothing else. No value when the text is anything else or out of range.
std::optional<int> parseInt32(QStringView text);

// A row whose Enabled cell is true and whose Scene is not the empty text.
bool isCountedRow(const JobRow &row);

struct Totals {
    qint64 frames = 0;
    int shots = 0;
};
// No value when a counted row's frame text is not a 32-bit integer.
std::optional<Totals> countTotals(const QList<JobRow> &rows, int mode);

struct ScriptInput {
    QList<JobRow> rows;
    RenderOptions options;
    CompletionTask task;
    int mode = FullScript;
};

// A value that cannot be written safely into a script of its format.
struct Unwritable {
    int row = -1;  // table row counted from 0; -1 for a value that is not a cell
    QString field; // column name, or the option the value belongs to
    QChar character;
};
// Every value the script would hold, in the order written; the first that
// cannot be written safely, if any.
std::optional<Unwritable> findUnwritable(const ScriptInput &input, ScriptFormat format,
                                         const QString &scriptName);
// One line naming the row, field and character, for the standard error stream.
QString describe(const Unwritable &unwritable, ScriptFormat format);

// Every line of the script, without terminators; no value when the totals fail.
// The values are not checked here: writeScript refuses what findUnwritable finds.
std::optional<QStringList> scriptLines(const ScriptInput &input, ScriptFormat format,
                                       const QString &scriptName, const QDateTime &now);

// The bytes of the file: CR LF after each batch line, LF after each shell line,
// in the system's 8-bit encoding.
QByteArray encodeScript(const QStringList &lines, ScriptFormat format);

// What the user is told after a write, in the order the boxes are shown.
enum class WriteMessage { ErrorCreatingFile, ErrorGeneratingFile, ScriptCreated };
QString messageTitle(WriteMessage message); // "Error" or "Success"
QString messageText(WriteMessage message);
bool isError(WriteMessage message);

// Creates the target when it is missing, then replaces it atomically with the whole
// script (in place when no temporary file can be made beside it). A failure, a
// value that cannot be written safely among them, leaves an existing target
// exactly as it was; what could not be written goes to the standard error stream.
QList<WriteMessage> writeScript(const ScriptTarget &target, const ScriptInput &input,
                                const QDateTime &now);

} // namespace quillery
