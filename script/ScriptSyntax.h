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
    bool quoted = false; // held a double-quoted stretch
    QString storage;
};

// Cuts a command line into words at single blanks, as written lines are cut:
// a blank inside double quotes belongs to the word, two blanks in a row leave
// an empty word and a final blank starts no new word.
class WordReader {
public:
    WordReader(QStringView line, ScriptFormat format);
    // The next word; false when none is left or the line ends inside quotes.
    bool next(ScriptWord &word);
    bool unterminatedQuote() const { return m_unterminated; }

private:
    qsizetype plainEnd(qsizetype from, bool inQuotes) const;

    QStringView m_line;
    ScriptFormat m_format;
    qsizetype m_pos = 0;
    bool m_done;
    bool m_unterminated = false;
};

// The path of an "Open file" line (one double-quoted path alone on its line);
// none for any other line.
std::optional<QString> openFilePath(QStringView line);

} // namespace quillery
