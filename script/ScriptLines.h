#pragma once
// The lines of a script file, read a chunk at a time so that memory follows
// the lines kept and not the file.

#include "script/Problem.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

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

// LF ends a line, as it does for cmd and bash; a CR stays in the line's text
// for the reader to judge. Every script is read as UTF-8 (ASCII is part of
// it): the writer writes no other encoding.
class LineReader {
public:
    LineReader(QIODevice &device, qsizetype chunkSize);
    // The next line; false after the last. A line with a fault is the last one.
    bool next(ScriptLine &line);
    // Why the device could not be read further; empty when it could.
    QString error() const { return m_error; }

private:
    void fill();
    bool tooLong(qsizetype end);
    void take(ScriptLine &line, qsizetype end);
    bool rawLine(ScriptLine &line);

    QIODevice &m_device;
    qsizetype m_chunk;
    // A line's bytes are always complete, so the decoder keeps nothing from
    // one line to the next; a byte order mark stays in the text, as cmd and
    // bash see it.
    QStringDecoder m_decoder{QStringConverter::Utf8,
                             QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
    QByteArray m_bytes;
    qsizetype m_pos = 0;     // where the next line starts in m_bytes
    qsizetype m_scanned = 0; // bytes up to here hold no line end
    qsizetype m_counted = 0; // bytes up to here are counted in m_units
    qsizetype m_units = 0;   // UTF-16 units of the line so far, once counted
    bool m_eof = false;
    bool m_stopped = false;
    QString m_error;
};

struct OpenResult {
    std::optional<Problem<ReadProblem>> problem; // FileNotReadable
    bool ok() const { return !problem; }
};
// Opens `path` for reading when it is a regular file: a device or a pipe
// could be read forever.
OpenResult openRegularFile(QFile &file, const QString &path);

} // namespace quillery
