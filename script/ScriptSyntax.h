#pragma once
// How a value is put into a script so that cmd or bash hands it to the
// renderer unchanged, which values cannot be put there safely at all, and
// how the reader cuts a written line back into the renderer's words.

#include "script/JobData.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace quillery {

// The first line of a batch script that holds a character outside ASCII: cmd
// reads the lines after it as UTF-8, whatever the console's code page was.
inline constexpr char utf8CodePageLine[] = "@chcp 65001 >nul";
// cmd cuts a longer batch line here and runs the rest as a command of its own.
inline constexpr qsizetype batchLineLimit = 8191;

// Appends `value` between double quotes, escaped for `format`: a batch file
// doubles every '%' and the backslashes before the closing quote (the C runtime
// reads \" as a quote); bash gets a backslash before '"', '$', '`' and before
// every backslash that would otherwise escape what follows it.
void appendQuoted(QString &out, QStringView value, ScriptFormat format);
// Appends a value that stands without quotes: a batch file doubles every '%'.
void appendBare(QString &out, QStringView value, ScriptFormat format);
// The "Open file" line is run by cmd itself, not through the C runtime, so only
// '%' is doubled.
void appendOpenFileLine(QString &out, QStringView path);

// How a value stands in a command line.
enum class Placement {
    Quoted,   // between double quotes
    Bare,     // unquoted, and must stay one word: a blank would split it
    BareWords // unquoted, blanks allowed: each splits off one more word (the camera)
};
// The first character of `value` that cannot be written safely where `placement`
// puts it in `format`; none when the whole value can be written.
std::optional<QChar> unwritableChar(QStringView value, Placement placement, ScriptFormat format);
// Whether a log file name needs quotes to stay one word for the interpreter.
bool needsQuotes(QStringView name, ScriptFormat format);

// One word of a command line as the renderer receives it.
struct ScriptWord {
    QStringView text;    // quotes removed, escapes undone; a view of `storage`
    bool quoted = false; // held a quoted stretch
    QString storage;
};

// Cuts a command line into the words the renderer receives, as cmd with the C
// runtime, or bash, cut it: runs of blanks and tabs separate words, quotes and
// escapes are undone, and a redirection (">", ">>", "2>", ">&1") is set aside
// with its file. What the interpreter would expand or obey instead of passing
// on (a variable, a second command, a wildcard) makes the line unreadable.
class WordReader {
public:
    WordReader(QStringView line, ScriptFormat format);
    // The next word; false when none is left or the line cannot be read.
    bool next(ScriptWord &word);
    // Why the line cannot be read, naming the text; none while it can.
    const std::optional<QString> &failure() const { return m_failure; }

private:
    bool readWord(ScriptWord &word);
    bool readBatchWord(ScriptWord &word, qsizetype start);
    bool readShellWord(ScriptWord &word, qsizetype start);
    bool skipRedirection();
    void skipBlanks();
    bool fail(const QString &what, qsizetype start, qsizetype at);

    QStringView m_line;
    ScriptFormat m_format;
    qsizetype m_pos = 0;
    std::optional<QString> m_failure;
};

// An "Open file" line: one double-quoted path alone on its line (blanks may
// follow), which cmd itself runs.
struct OpenFileLine {
    QString path;         // with each "%%" read as '%'
    bool expands = false; // holds a single '%', which cmd would expand
};
std::optional<OpenFileLine> openFileLine(QStringView line);

} // namespace quillery
