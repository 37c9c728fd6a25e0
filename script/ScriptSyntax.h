#pragma once
// How a value is put into a script so that cmd or bash hands it to the
// renderer unchanged, which values cannot be put there safely at all, and
// how long a line may be.

#include "script/JobData.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace quillery {

// cmd cuts a longer batch line here and runs the rest as a command of its own.
// Counted in bytes of UTF-8, the stricter reading for a line outside ASCII.
inline constexpr qsizetype batchLineLimit = 8191;
// A shell line may be as long as the longest line the reader keeps, in UTF-16
// units, so that every line written can be read back.
inline constexpr qsizetype shellLineLimit = 32767;

// Whether a line of `units` UTF-16 units and `bytes` bytes of UTF-8 is one
// line to the interpreter of `format`, writing and reading alike.
constexpr bool lineFits(qsizetype units, qsizetype bytes, ScriptFormat format)
{
    return format == ScriptFormat::Batch ? bytes <= batchLineLimit : units <= shellLineLimit;
}
// The words for a line that does not fit, after "makes a line of" or the like.
QString lineLimitText(ScriptFormat format);

// Appends `value` between double quotes, escaped for `format`: a batch file
// doubles every '%' and the backslashes before the closing quote (the C runtime
// reads \" as a quote); bash gets a backslash before '"', '$', '`' and before
// every backslash that would otherwise escape what follows it.
void appendQuoted(QString &out, QStringView value, ScriptFormat format);
// Appends a value that stands without quotes, every character the interpreter
// would act on escaped: a batch file doubles every '%' and puts '^' before
// & | < > ^; bash gets a backslash before each of its special characters.
// Blanks stay as they are and split the value into words.
void appendBare(QString &out, QStringView value, ScriptFormat format);
// The "Open file" line is run by cmd itself, not through the C runtime, so only
// '%' is doubled.
void appendOpenFileLine(QString &out, QStringView path);

// How a value stands in a command line.
enum class Placement {
    Quoted,   // between double quotes
    Bare,     // unquoted, one plain word: no blank, nothing the interpreter acts on
    BareWords // unquoted and escaped, blanks allowed: each splits off one more word (the camera)
};
// The first character of `value` that cannot be written safely where `placement`
// puts it in `format`; none when the whole value can be written.
std::optional<QChar> unwritableChar(QStringView value, Placement placement, ScriptFormat format);
// The characters each interpreter acts on: the writer escapes or refuses
// them, the reader's word splitting stops at them.
bool isBatchSpecial(QChar c);       // cmd, outside quotes: & | < > ^ "
bool isShellSpecial(QChar c);       // bash, outside quotes ('~' where it would expand)
bool isShellQuotedSpecial(QChar c); // bash, still inside double quotes: \ " $ `

// Whether a log file name needs quotes to stay one word for the interpreter.
bool needsQuotes(QStringView name, ScriptFormat format);

} // namespace quillery
