#pragma once
// How cmd (with the C runtime) and bash cut a line of a script into the words
// a program receives. The reader reads command lines through it, and checks
// each job by cutting the line the writer would write for it the same way.

#include "script/JobData.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quillery {

// A batch line as cmd reads its command: the blanks, tabs, ';', ',', '=' and
// '@' before it set aside.
QStringView batchCommand(QStringView line);

// The words of a command line as the program it starts receives them:
// quotes and escapes undone, redirections (">", ">>", "2>", ">&1") set aside
// with their files. What the interpreter would expand or act on instead of
// passing on (a variable, a second command, a wildcard, a line continued on
// the next) fails the line; so does a first word that the interpreter would
// run as its own command rather than start as a program.
struct SplitLine {
    QStringList words;
    std::optional<QString> failure; // in plain words, without the line number
    bool ok() const { return !failure; }
};
SplitLine splitCommandLine(QStringView line, ScriptFormat format);

// Whether bash runs `word` itself when it starts a command, quoted or not:
// one of its own commands or reserved words.
bool isShellCommandName(QStringView word);

// The text of an echo or title line, or a remark, for cmd: whether it would
// do more than show text. No value when it only shows text.
std::optional<QString> batchTextProblem(QStringView text);
// The same for the words of a shell echo line.
std::optional<QString> shellTextProblem(QStringView text);

// An "Open file" line: one double-quoted path alone on its line (blanks may
// follow), which cmd itself runs.
struct OpenFileLine {
    QString path; // with each "%%" read as '%'
    std::optional<QString> failure;
};
std::optional<OpenFileLine> openFileLine(QStringView command);

} // namespace quillery
