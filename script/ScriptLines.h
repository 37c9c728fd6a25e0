#pragma once
// Where the script reader's lines come from, one at a time: a list, or a
// device read a chunk at a time so that memory follows the lines kept.

#include "script/Problem.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QFile;
class QIODevice;

namespace quillery {

enum class ReadProblem {
    FileNotReadable, // not a regular file, or it cannot be opened or read
    LineNotReadable, // a line that is no part of a script Quillery writes
};

class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line, as splitScriptLines cuts a text; false after the last.
    virtual bool next(QString &line) = 0;
    // Why the device could not be read further; empty when it could.
    virtual QString error() const { return {}; }
};

std::unique_ptr<LineSource> listLines(const QStringList &lines);
// A blank line that more text follows is the last line given: no line of
// white space can be read as part of a script, so the reading stops there.
std::unique_ptr<LineSource> deviceLines(QIODevice &device, qsizetype chunkSize);

// Opens `path` for reading when it is a regular file: a device or a pipe
// could be read forever.
std::optional<Problem<ReadProblem>> openRegularFile(QFile &file, const QString &path);

} // namespace quillery
