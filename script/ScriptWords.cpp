/*
 * Checks script lines the way cmd or bash would read them, and cuts a command line into the words
 * the renderer would receive, or gives the reason the line cannot be read back into a table. For a
 * batch file, splitCommandLine runs three stages in order: cmdPass undoes cmd's escapes and drops
 * redirections, batchProgramProblem vets the first word of what is left, and runtimeSplit cuts it
 * as the C runtime does. For a shell script, ShellSplitter does all the reading in one pass, with
 * a cursor over the line. batchTextProblem and shellTextProblem vet text that starts no program,
 * and openFileLine reads back the quoted path line that appendOpenFileLine writes.
 */
#include "script/ScriptWords.h"

#include "script/ScriptSyntax.h"

#include <algorithm>
#include <iterator>

namespace quillery {

namespace {

// Only a space and a tab count as blanks here; the other control characters are refused when a
// line is written.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Wraps a character in single quotes for the problem messages, e.g. & becomes '&'.
QString quotedChar(QChar c) { return QLatin1Char('\'') + c + QLatin1Char('\''); }

// --- cmd -----------------------------------------------------------------

// The variable that a '%' at `at` starts, as it stands in the line.
QStringView batchVariable(QStringView text, qsizetype at)
{
    // A digit or '*' makes a two-character variable. In "%10" only "%1" is named, because cmd
    // reads a single digit.
    if (at + 1 < text.size() && (isDigit(text[at + 1]) || text[at + 1] == u'*'))
        return text.sliced(at, 2); // %1, %*
    if (at + 1 < text.size() && text[at + 1] == u'~') {
        qsizetype end = at + 2;
        while (end < text.size() && isLetter(text[end]))
            ++end;
        // Takes the letters after "%~" and then one more character, the argument digit: for
        // "%~dp0\x" end stops at 4 and the slice is "%~dp0". qMin keeps a trailing "%~dp" inside
        // the text.
        return text.sliced(at, qMin(end + 1, text.size()) - at); // %~dp0
    }
    const qsizetype close = text.indexOf(u'%', at + 1);
    // Otherwise the variable runs to the next '%', both signs included; with no closing '%' it is
    // the lone '%' itself.
    return close < 0 ? text.sliced(at, 1) : text.sliced(at, close + 1 - at);
}

QString variableProblem(QStringView text, qsizetype at)
{
    const QStringView variable = batchVariable(text, at);
    // A size of 1 means batchVariable found neither a digit, '*', '~' nor a closing '%', so the
    // '%' stands alone.
    if (variable.size() == 1)
        return QStringLiteral("holds a single '%', which cmd takes for the start of a variable; "
                              "a Quillery script writes it as %%");
    return QStringLiteral("uses the variable ") + variable
        + QStringLiteral(", which a Quillery table cannot hold; write the value out in full");
}

// What cmd does with the other characters it acts on outside quotes.
QString batchActionProblem(QChar c)
{
    switch (c.unicode()) {
    case u'&':
        return QStringLiteral("has '&' outside quotes, so cmd would run what follows it as another command");
    case u'|':
        return QStringLiteral("has '|' outside quotes, so cmd would send the output to another command");
    case u'<':
        return QStringLiteral("has '<' outside quotes, so cmd would feed the program from a file");
    default:
        // The callers pass only & | < and >, so every other character gets the '>' wording.
        return QStringLiteral("has '>' outside quotes, so cmd would write the output into a file");
    }
}

// One message, shared by cmdPass and batchTextProblem.
const QString continuationProblem =
    QStringLiteral("ends in '^', so cmd would join the next line to this one");

// cmd's own pass over a command: every "%%" becomes '%', a '^' outside quotes
// keeps the next character from being acted on and goes, and redirections go
// with their files. What is left is the command line the program is started
// with. A single '%', or & | < outside quotes, fails.
std::optional<QString> cmdPass(QStringView text, QString &out)
{
    const qsizetype size = text.size();
    bool inQuotes = false;
    qsizetype i = 0;
    // Takes a '%' at i: "%%" gives one, anything else is a variable.
    const auto percent = [&]() -> std::optional<QString> {
        // '%' is handled before the quote test because cmd expands variables inside double quotes
        // as well.
        if (i + 1 >= size || text[i + 1] != u'%')
            return variableProblem(text, i);
        out += u'%';
        i += 2;
        return std::nullopt;
    };
    while (i < size) {
        const QChar c = text[i];
        if (c == u'%') {
            if (auto problem = percent())
                return problem;
            continue;
        }
        // Inside quotes only a closing '"' changes anything. A '"' outside quotes is in cmd's
        // special set and falls through to the switch, which opens the quotes.
        if (inQuotes || !isBatchSpecial(c)) {
            if (c == u'"')
                inQuotes = false;
            out += c;
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case u'"':
            inQuotes = true;
            out += c;
            ++i;
            break;
        case u'^':
            // A '^' as the last character escapes the line break, so the next line would join this
            // one.
            if (i + 1 >= size)
                return continuationProblem;
            ++i;
            if (text[i] == u'"')
                return QStringLiteral("has ^\" outside quotes, where cmd and the renderer would disagree on "
                                      "what is quoted");
            // "^%%" still gives one '%' and "^%x" still fails, since cmd expands variables before
            // it treats the caret.
            if (text[i] == u'%') {
                if (auto problem = percent())
                    return problem;
            } else {
                // The caret is dropped and the character after it is kept as plain text, e.g.
                // "a^&b" gives "a&b".
                out += text[i++];
            }
            break;
        case u'>': {
            // A single digit right before '>' names the stream redirected ("2>").
            if (!out.isEmpty() && isDigit(out.back()) && (out.size() == 1 || isBlank(out[out.size() - 2])))
                out.chop(1);
            ++i;
            if (i < size && text[i] == u'>')
                ++i;
            if (i < size && text[i] == u'&') {
                if (i + 1 < size && isDigit(text[i + 1])) {
                    // ">&2" sends the output on into another stream and names no file, so the
                    // digit is consumed and nothing more is skipped.
                    i += 2; // into another stream: ">&1"
                    break;
                }
                return batchActionProblem(u'&');
            }
            while (i < size && isBlank(text[i]))
                ++i;
            // '>' followed by nothing, or at once by another operator, leaves cmd with no file to
            // write to.
            if (i >= size || QStringView(u"<>&|").contains(text[i]))
                return QStringLiteral("has a redirection '>' that names no file");
            // The file: up to a blank or a character cmd acts on, outside quotes.
            bool fileQuoted = false;
            // The file name is consumed but never appended to out, so the renderer never sees it;
            // the blank before '>' does stay in out.
            while (i < size
                   && (fileQuoted || (!isBlank(text[i]) && !QStringView(u"<>&|").contains(text[i])))) {
                if (text[i] == u'%' && (i + 1 >= size || text[i + 1] != u'%'))
                    return variableProblem(text, i);
                // The extra step here skips the second '%' of "%%", or the character after an
                // unquoted '^'. The ++i at the bottom of the loop then passes that character.
                if (text[i] == u'%' || (!fileQuoted && text[i] == u'^'))
                    ++i; // "%%", or '^' and the character it escapes
                else if (text[i] == u'"')
                    fileQuoted = !fileQuoted;
                // Only a trailing '^' can run past the end: after "%%" the second '%' still lies
                // within the text.
                if (i >= size)
                    return continuationProblem;
                ++i;
            }
            if (fileQuoted)
                return QStringLiteral("has a double quote that is never closed");
            break;
        }
        default:
            return batchActionProblem(c);
        }
    }
    // An unbalanced quote would make cmd treat everything after it as quoted, so the line is
    // refused.
    if (inQuotes)
        return QStringLiteral("has a double quote that is never closed");
    return std::nullopt;
}

// How the C runtime cuts the command line into arguments: blanks and tabs
// outside quotes separate them, quotes go, and 2n backslashes before a quote
// are n. What cmd and the runtime would read differently fails: 2n+1
// backslashes before a quote (cmd still takes the quote for one) and a quote
// doubled inside quotes (runtimes differ on it).
SplitLine runtimeSplit(QStringView text)
{
    SplitLine split;
    const qsizetype size = text.size();
    qsizetype i = 0;
    // Each pass skips the blanks between words and reads one word; the loop ends when only blanks
    // are left.
    for (;;) {
        while (i < size && isBlank(text[i]))
            ++i;
        if (i >= size)
            return split;
        QString word;
        bool inQuotes = false;
        while (i < size && (inQuotes || !isBlank(text[i]))) {
            const QChar c = text[i];
            if (c == u'\\') {
                qsizetype end = i;
                while (end < size && text[end] == u'\\')
                    ++end;
                const qsizetype run = end - i;
                // Before a quote, an even run is halved and the quote is then read as a quote on
                // the next step: a\\"b c" gives a\b c. Elsewhere the backslashes are kept as they
                // stand.
                if (end < size && text[end] == u'"') {
                    if (run % 2 == 1) {
                        split.failure =
                            QStringLiteral("has \\\" (an escaped double quote), which cmd and the "
                                           "renderer would read differently");
                        return split;
                    }
                    word += QString(run / 2, u'\\');
                } else {
                    word += text.sliced(i, run);
                }
                i = end;
            } else if (c == u'"') {
                if (inQuotes && i + 1 < size && text[i + 1] == u'"') {
                    split.failure = QStringLiteral("has a doubled double quote inside quotes, which programs "
                                                   "read in different ways");
                    return split;
                }
                // Quotes add nothing to the word, so "" on its own still gives one empty word.
                inQuotes = !inQuotes;
                ++i;
            } else {
                word += c;
                ++i;
            }
        }
        split.words << word;
    }
}

// cmd's own commands: cmd runs these itself, whatever the rest of the line.
constexpr QStringView cmdCommands[] = {
    u"assoc",    u"break",  u"call",  u"cd",   u"chdir",    u"cls",    u"color",  u"copy",   u"date",
    u"del",      u"dir",    u"dpath", u"echo", u"endlocal", u"erase",  u"exit",   u"for",    u"ftype",
    u"goto",     u"if",     u"keys",  u"md",   u"mkdir",    u"mklink", u"move",   u"path",   u"pause",
    u"popd",     u"prompt", u"pushd", u"rd",   u"rem",      u"ren",    u"rename", u"rmdir",  u"set",
    u"setlocal", u"shift",  u"start", u"time", u"title",    u"type",   u"ver",    u"verify", u"vol"};

// Whether cmd would take the unquoted first word for one of its own commands:
// the name alone, or followed by a character that ends a command's name.
std::optional<QStringView> cmdCommandOf(QStringView word)
{
    for (const QStringView name : cmdCommands) {
        if (word.size() >= name.size() && word.first(name.size()).compare(name, Qt::CaseInsensitive) == 0
            && (word.size() == name.size() || QStringView(u".:\\/+[]").contains(word[name.size()])))
            return name;
    }
    return std::nullopt;
}

// The first word as cmd looks for the program: quoted whole, or plain.
std::optional<QString> batchProgramProblem(QStringView text)
{
    // This runs on the text cmdPass has already unescaped, so a path that was written as "a^&b" is
    // checked here as a&b.
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    qsizetype end = i;
    // A path quoted whole is taken as a program and is never compared with cmd's own commands.
    if (end < text.size() && text[end] == u'"') {
        end = text.indexOf(u'"', end + 1);
        // The closing quote must end the text or be followed by a blank; "C:\x"\r.exe would join
        // quoted and plain parts into one word.
        if (end < 0 || (end + 1 < text.size() && !isBlank(text[end + 1])))
            return QStringLiteral("quotes the program's path only in part; put the whole path in double "
                                  "quotes");
        return std::nullopt;
    }
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    const QStringView first = text.sliced(i, end - i);
    if (first.contains(u'"'))
        return QStringLiteral("quotes the program's path only in part; put the whole path in double quotes");
    for (const QChar c : first) {
        // cmd takes , ; = ( and ) as separators here, so a bare path would end at them.
        if (QStringView(u",;=()").contains(c))
            return QStringLiteral("has %1 in the program's path, where cmd would cut it; put the path in "
                                  "double quotes")
                .arg(quotedChar(c));
    }
    if (first.startsWith(u':'))
        return QStringLiteral("is a label, which only goto uses");
    if (const std::optional<QStringView> command = cmdCommandOf(first))
        return QStringLiteral("runs cmd's own command \"%1\", not a renderer").arg(command->toString());
    return std::nullopt;
}

// --- bash ----------------------------------------------------------------

// bash's own commands and reserved words, which it runs itself.
constexpr QStringView bashCommands[] = {
    u".",      u":",       u"[",         u"alias",    u"bg",       u"bind",    u"break",    u"builtin",
    u"caller", u"cd",      u"command",   u"compgen",  u"complete", u"compopt", u"continue", u"declare",
    u"dirs",   u"disown",  u"echo",      u"enable",   u"eval",     u"exec",    u"exit",     u"export",
    u"false",  u"fc",      u"fg",        u"getopts",  u"hash",     u"help",    u"history",  u"jobs",
    u"kill",   u"let",     u"local",     u"logout",   u"mapfile",  u"popd",    u"printf",   u"pushd",
    u"pwd",    u"read",    u"readarray", u"readonly", u"return",   u"set",     u"shift",    u"shopt",
    u"source", u"suspend", u"test",      u"times",    u"trap",     u"true",    u"type",     u"typeset",
    u"ulimit", u"umask",   u"unalias",   u"unset",    u"wait",     u"!",       u"[[",       u"case",
    u"coproc", u"for",     u"function",  u"if",       u"select",   u"time",    u"until",    u"while"};

// Reads one bash line from left to right: m_pos is the shared cursor, and m_failure holds the
// first reason the line cannot be read. Every helper leaves it set and returns, and split stops at
// the next word once it is set.
class ShellSplitter {
public:
    // `command`: the first word starts a program (an echo line's text starts none).
    ShellSplitter(QStringView line, bool command)
        : m_line(line)
        , m_command(command)
    {
    }

    SplitLine split()
    {
        SplitLine result;
        QString word;
        bool first = true;
        for (;;) {
            // The failure is checked after the blanks are skipped because skipRedirection sets it
            // without returning a value.
            skipBlanks();
            if (m_failure || m_pos >= m_line.size())
                break;
            if (m_line[m_pos] == u'>') {
                skipRedirection();
                continue;
            }
            const qsizetype start = m_pos;
            bool quoted = false;
            // Called here, readWord never starts on a blank or '>', so it either consumes at least
            // one character or fails; that keeps the loop moving.
            if (!readWord(word, quoted))
                break;
            // A number right before '>' names the stream redirected ("2>").
            const qsizetype length = m_pos - start;
            // length == word.size() means no quote or backslash went into the digits, so bash
            // would read them as a stream number: in "2>err" the '2' is dropped, but in "\2>err"
            // the 2 stays a word.
            if (m_pos < m_line.size() && m_line[m_pos] == u'>' && !quoted && length == word.size()
                && std::all_of(word.cbegin(), word.cend(), isDigit))
                continue;
            // Only the first kept word is checked, and only when the line starts a program.
            if (first && m_command && !checkProgram(start, word))
                break;
            first = false;
            result.words << word;
        }
        result.failure = m_failure;
        return result;
    }

    bool redirected() const { return m_redirected; }

private:
    void skipBlanks()
    {
        while (m_pos < m_line.size() && isBlank(m_line[m_pos]))
            ++m_pos;
    }

    bool fail(const QString &why)
    {
        m_failure = why;
        return false;
    }

    bool checkProgram(qsizetype start, const QString &word)
    {
        // NAME=value before a command sets a variable for it.
        qsizetype i = start;
        // The scan runs over the raw line and not over the unquoted word, since bash reads an
        // assignment only from unquoted name characters: FOO=1 matches, but a leading digit or a
        // quote ends the name.
        while (i < m_line.size()
               && (isLetter(m_line[i]) || m_line[i] == u'_' || (i > start && isDigit(m_line[i]))))
            ++i;
        if (i > start && i < m_line.size() && m_line[i] == u'=')
            return fail(QStringLiteral("sets the variable %1 instead of starting a renderer")
                            .arg(m_line.sliced(start, i - start).toString()));
        // '%' is not in bash's special set, so readWord passes it through and it has to be caught
        // here.
        if (word.startsWith(u'%'))
            return fail(QStringLiteral("begins with '%', which bash takes for a job to resume"));
        if (isShellCommandName(word))
            return fail(QStringLiteral("runs bash's own command \"%1\", not a renderer").arg(word));
        return true;
    }

    // At '>': the redirection and the file it names, which the program never sees.
    void skipRedirection()
    {
        // The flag is set even if the redirection fails, and shellTextProblem uses it to refuse
        // any '>' in text.
        m_redirected = true;
        ++m_pos;
        if (m_pos < m_line.size() && m_line[m_pos] == u'>')
            ++m_pos;
        if (m_pos < m_line.size() && m_line[m_pos] == u'&') {
            if (m_pos + 1 < m_line.size() && isDigit(m_line[m_pos + 1])) {
                m_pos += 2; // into another stream: ">&1"
                return;
            }
            fail(QStringLiteral("has '>&', which bash would read as more than a redirection"));
            return;
        }
        skipBlanks();
        // ">" at the end, or "> >", gives bash no file to write to.
        if (m_pos >= m_line.size() || m_line[m_pos] == u'>') {
            fail(QStringLiteral("has a redirection '>' that names no file"));
            return;
        }
        QString file;
        bool quoted = false;
        // The file is read only so that the cursor moves past it; any failure in it lands in
        // m_failure.
        readWord(file, quoted);
    }

    // bash: single quotes keep everything; double quotes keep all but '$',
    // '`' and the backslash before one of $ ` " \; outside quotes a backslash
    // keeps the next character. '$', '`' and a '~' that starts a word (or
    // follows '=' or ':') would be expanded, the other special characters
    // acted on. The word ends at a blank, a tab or a '>' outside quotes.
    bool readWord(QString &out, bool &quoted)
    {
        out.resize(0);
        const qsizetype start = m_pos;
        const qsizetype size = m_line.size();
        bool inQuotes = false;
        while (m_pos < size) {
            const QChar c = m_line[m_pos];
            // A plain character is taken without further checks. Only the blanks, '"', '\' and the
            // special characters come on to the tests below.
            if (inQuotes ? !isShellQuotedSpecial(c) : !(isBlank(c) || isShellSpecial(c))) {
                out += c;
                ++m_pos;
                continue;
            }
            // $ and ` fail whether they stand inside double quotes or not, since bash expands them
            // both ways.
            if (c == u'$' || c == u'`')
                return fail(
                    QStringLiteral("has %1, so bash would put the value of a variable or command there; "
                                   "a Quillery table cannot hold it")
                        .arg(quotedChar(c)));
            if (inQuotes) {
                if (c == u'"') {
                    inQuotes = false;
                    ++m_pos;
                } else if (m_pos + 1 < size && isShellQuotedSpecial(m_line[m_pos + 1])) {
                    out += m_line[m_pos + 1]; // a backslash before $ ` " or a backslash
                    m_pos += 2;
                } else {
                    out += c;
                    ++m_pos;
                }
                continue;
            }
            // The word ends here and the cursor is left on the blank or the '>', for split to
            // handle.
            if (isBlank(c) || c == u'>')
                break;
            if (c == u'"') {
                inQuotes = true;
                quoted = true;
                ++m_pos;
            } else if (c == u'\'') {
                // Single quotes hold everything up to the next single quote as it stands; no
                // escape works between them.
                const qsizetype close = m_line.indexOf(u'\'', m_pos + 1);
                if (close < 0)
                    return fail(QStringLiteral("has a single quote that is never closed"));
                out += m_line.sliced(m_pos + 1, close - m_pos - 1);
                quoted = true;
                m_pos = close + 1;
            } else if (c == u'\\') {
                if (m_pos + 1 >= size)
                    return fail(
                        QStringLiteral("ends in a backslash, so bash would join the next line to this "
                                       "one"));
                // Outside quotes a backslash makes any next character plain, e.g. \; gives ';'.
                out += m_line[m_pos + 1];
                m_pos += 2;
            } else if (c == u'~' && m_pos != start && m_line[m_pos - 1] != u'='
                       && m_line[m_pos - 1] != u':') {
                out += c;
                ++m_pos;
            } else if (c == u'~') {
                return fail(QStringLiteral("has '~' where bash would put a home folder; write the folder out "
                                           "in full"));
            } else {
                // What is left are the other characters in bash's special set, such as ; & | < ( )
                // * ? [ ] { } #.
                return fail(
                    QStringLiteral("has %1 outside quotes, which bash would act on").arg(quotedChar(c)));
            }
        }
        if (inQuotes)
            return fail(QStringLiteral("has a double quote that is never closed"));
        return true;
    }

    QStringView m_line;
    bool m_command;
    qsizetype m_pos = 0;
    bool m_redirected = false;
    std::optional<QString> m_failure;
};

} // namespace

bool isShellCommandName(QStringView word)
{
    // The match is exact and case-sensitive, as bash's is: "echo" is found but "Echo" is not.
    return std::find(std::begin(bashCommands), std::end(bashCommands), word) != std::end(bashCommands);
}

QStringView batchCommand(QStringView line)
{
    qsizetype i = 0;
    // cmd passes over blanks and ; , = @ before a command, so "@echo off" gives "echo off".
    while (i < line.size() && (isBlank(line[i]) || QStringView(u";,=@").contains(line[i])))
        ++i;
    return line.sliced(i);
}

SplitLine splitCommandLine(QStringView line, ScriptFormat format)
{
    if (format == ScriptFormat::Shell)
        return ShellSplitter(line, true).split();
    const QStringView command = batchCommand(line);
    // Of the characters skipped, only blanks and '@' are accepted; ",r.exe" fails, while "@ r.exe"
    // is read.
    for (const QChar c : line.first(line.size() - command.size())) {
        if (!isBlank(c) && c != u'@')
            return {
                {},
                QStringLiteral("has %1 before the renderer, which cmd may hand on to it as part of its path")
                    .arg(quotedChar(c))};
    }
    QString passed;
    if (std::optional<QString> problem = cmdPass(command, passed))
        return {{}, std::move(problem)};
    if (std::optional<QString> problem = batchProgramProblem(passed))
        return {{}, std::move(problem)};
    // By this point cmd's escapes and redirections are gone, so the runtime split sees only what
    // the program would be started with.
    return runtimeSplit(passed);
}

// Checks text that cmd reads without starting a program. Nothing is built from it, and unlike
// cmdPass any redirection is refused.
std::optional<QString> batchTextProblem(QStringView text)
{
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'%') {
            if (i + 1 < text.size() && text[i + 1] == u'%') {
                ++i;
                continue;
            }
            return variableProblem(text, i);
        }
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && c == u'^') {
            // The character after an unquoted '^' is skipped unchecked, so "^&" passes; a '^' at
            // the end fails.
            if (++i >= text.size())
                return continuationProblem;
        } else if (!inQuotes && QStringView(u"&|<>").contains(c)) {
            return batchActionProblem(c);
        }
    }
    return std::nullopt;
}

std::optional<QString> shellTextProblem(QStringView text)
{
    // false: no word is checked as a program, so text such as "echo" is accepted.
    ShellSplitter splitter(text, false);
    const SplitLine split = splitter.split();
    if (split.failure)
        return split.failure;
    // A '>' that splits without fault would still send the text into a file, so it is refused too.
    if (splitter.redirected())
        return QStringLiteral("has '>' outside quotes, so bash would write the text into a file");
    return std::nullopt;
}

std::optional<OpenFileLine> openFileLine(QStringView command)
{
    qsizetype end = command.size();
    while (end > 0 && isBlank(command[end - 1]))
        --end;
    // The line must be at least "x": a quote, one or more characters, a quote. Blanks after it are
    // trimmed, but a leading blank means this is not such a line.
    if (end < 3 || command[0] != u'"' || command[end - 1] != u'"')
        return std::nullopt;
    const QStringView body = command.sliced(1, end - 2);
    // An inner quote means this is not a single quoted path, so the line is left to the other
    // readers.
    if (body.contains(u'"'))
        return std::nullopt;
    OpenFileLine open;
    open.path.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        open.path += body[i];
        if (body[i] != u'%')
            continue;
        // The first '%' of "%%" has just been appended, so skipping the second gives one '%':
        // "50%%.txt" reads back as 50%.txt.
        if (i + 1 < body.size() && body[i + 1] == u'%') {
            ++i;
        } else {
            // The path read up to and including the failing '%' stays in the result along with the
            // failure.
            open.failure = variableProblem(body, i);
            break;
        }
    }
    return open;
}

} // namespace quillery
