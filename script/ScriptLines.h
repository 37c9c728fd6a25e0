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
    LineNotReadable, // a line that cannot be read as its interpreter would run it
};

// Windows' longest command line. A longer line fails as soon as it passes
// this, so no line is ever held longer than it.
inline constexpr qsizetype maxLineLength = 32767;

struct ScriptLine {
    enum class Fault {
        None,
        TooLong, // longer than maxLineLength; the text is not kept
        NotUtf8, // holds bytes that are not UTF-8
    };
    QString text;
    Fault fault = Fault::None;
};

class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line, as splitScriptLines cuts a text; false after the last.
    // A line with a fault is the last one given.
    virtual bool next(ScriptLine &line) = 0;
    // Why the device could not be read further; empty when it could.
    virtual QString error() const { return {}; }
};

std::unique_ptr<LineSource> listLines(const QStringList &lines);
// Every script is read as UTF-8 (ASCII is part of it): the writer writes no
// other encoding. A blank line that more text follows is the last line given:
// no line of white space can be read as part of a script, so the reading
// stops there.
std::unique_ptr<LineSource> deviceLines(QIODevice &device, qsizetype chunkSize);

struct OpenResult {
    std::optional<Problem<ReadProblem>> problem; // FileNotReadable
    bool ok() const { return !problem; }
};
// Opens `path` for reading when it is a regular file: a device or a pipe
// could be read forever.
OpenResult openRegularFile(QFile &file, const QString &path);

} // namespace quillery
