#include "script/ScriptSyntax.h"

#include <algorithm>
#include <array>

namespace quillery {

namespace {

// What each ASCII character is to the interpreters, as bit flags; every
// character at or above 0x80 is plain text to them, the C1 controls
// (U+0080 to U+009F) aside, which are controls like those below 0x20.
enum CharFlag : unsigned char {
    Control = 1,     // never written: a line break or another control character
    BatchBare = 2,   // obeyed by cmd outside quotes
    ShellBare = 4,   // obeyed by bash outside quotes ('~' expands to a home folder)
    ShellQuoted = 8, // still obeyed by bash inside double quotes
    BatchName = 16,  // splits or redirects a batch file name outside quotes
    ShellName = 32,  // splits a shell file name outside quotes
    Blank = 64,      // separates words outside quotes
};

constexpr std::array<unsigned char, 128> charFlags = [] {
    std::array<unsigned char, 128> flags{};
    for (int c = 0; c < 0x20; ++c)
        flags[c] = Control;
    flags[0x7F] = Control;
    flags[u' '] = Blank;
    const auto mark = [&flags](const char *chars, unsigned char flag) {
        for (; *chars; ++chars)
            flags[static_cast<unsigned char>(*chars)] |= flag;
    };
    mark("&|<>^\"", BatchBare);
    mark(";&|<>()$`\\\"'*?[]{}#~", ShellBare);
    mark("\\\"$`", ShellQuoted);
    mark(" &|<>^();,=", BatchName);
    mark(" ;&|<>()$`\\\"'*?[]{}#~", ShellName);
    return flags;
}();

bool has(QChar c, unsigned char flag)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return charFlags[u] & flag;
    return (flag & Control) && u <= 0x9F;
}

void appendBatchBody(QString &out, QStringView value)
{
    qsizetype from = 0;
    for (qsizetype percent = value.indexOf(u'%'); percent >= 0; percent = value.indexOf(u'%', from)) {
        out += value.sliced(from, percent + 1 - from);
        out += u'%';
        from = percent + 1;
    }
    out += value.sliced(from);
}

void appendShellQuotedBody(QString &out, QStringView value)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (!has(c, ShellQuoted))
            continue;
        out += value.sliced(from, i - from);
        from = i + 1;
        if (c == u'\\') {
            // A backslash escapes the next character only when that one is
            // special; the closing quote counts as special.
            const bool escapes = i + 1 == value.size() || has(value[i + 1], ShellQuoted);
            out += escapes ? QStringView(u"\\\\") : QStringView(u"\\");
        } else {
            out += u'\\';
            out += c;
        }
    }
    out += value.sliced(from);
}

} // namespace

void appendQuoted(QString &out, QStringView value, ScriptFormat format)
{
    out += u'"';
    if (format == ScriptFormat::Shell) {
        appendShellQuotedBody(out, value);
    } else {
        appendBatchBody(out, value);
        // The C runtime halves backslashes that stand before a quote.
        for (qsizetype i = value.size(); i > 0 && value[i - 1] == u'\\'; --i)
            out += u'\\';
    }
    out += u'"';
}

void appendBare(QString &out, QStringView value, ScriptFormat format)
{
    if (format == ScriptFormat::Batch)
        appendBatchBody(out, value);
    else
        out += value;
}

void appendOpenFileLine(QString &out, QStringView path)
{
    out += u'"';
    appendBatchBody(out, path);
    out += u'"';
}

std::optional<QChar> unwritableChar(QStringView value, Placement placement, ScriptFormat format)
{
    const bool batch = format == ScriptFormat::Batch;
    // cmd has no way to quote a double quote; a NUL stands for "no quote", as
    // a control character it is refused anyway.
    const char16_t quote = batch ? u'"' : u'\0';
    unsigned char refused = Control;
    if (placement != Placement::Quoted)
        refused |= batch ? BatchBare : ShellBare;
    if (placement == Placement::Bare)
        refused |= Blank;
    for (const QChar c : value) {
        if (has(c, refused) || c == quote)
            return c;
    }
    return std::nullopt;
}

bool needsQuotes(QStringView name, ScriptFormat format)
{
    const unsigned char flag = format == ScriptFormat::Batch ? BatchName : ShellName;
    for (const QChar c : name) {
        if (has(c, flag))
            return true;
    }
    return false;
}

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString quotedChar(QChar c) { return QLatin1Char('\'') + c + QLatin1Char('\''); }

// Characters that stand for themselves are taken in one piece: appends the run
// from `pos` up to the first one `special` names, moving `pos` past it;
// whether the run held any.
template <typename Special>
bool takePlainRun(QStringView line, qsizetype &pos, QString &out, Special special)
{
    qsizetype end = pos;
    while (end < line.size() && !special(line[end]))
        ++end;
    if (end == pos)
        return false;
    out += line.sliced(pos, end - pos);
    pos = end;
    return true;
}

} // namespace

WordReader::WordReader(QStringView line, ScriptFormat format)
    : m_line(line)
    , m_format(format)
{
}

void WordReader::skipBlanks()
{
    while (m_pos < m_line.size() && isBlank(m_line[m_pos]))
        ++m_pos;
}

// Names the text from the start of its word to past `at`, shortened.
bool WordReader::fail(const QString &what, qsizetype start, qsizetype at)
{
    constexpr qsizetype shown = 48;
    qsizetype end = at + 1;
    while (end < m_line.size() && !isBlank(m_line[end]))
        ++end;
    end = qMin(end, m_line.size());
    QString text = m_line.sliced(start, qMin(end - start, shown)).toString();
    if (end - start > shown)
        text += QChar(0x2026);
    m_failure = what + QStringLiteral(": ") + text;
    return false;
}

bool WordReader::next(ScriptWord &word)
{
    for (;;) {
        skipBlanks();
        if (m_failure || m_pos >= m_line.size())
            return false;
        if (m_line[m_pos] == u'>') {
            if (!skipRedirection())
                return false;
            continue;
        }
        const qsizetype start = m_pos;
        if (!readWord(word))
            return false;
        // A number right before '>' names the stream redirected ("2>"): it
        // is no word. cmd takes one digit, bash any number.
        const qsizetype length = m_pos - start;
        const bool handle = m_pos < m_line.size() && m_line[m_pos] == u'>' && !word.quoted
            && length == word.storage.size() && (m_format == ScriptFormat::Shell ? length >= 1 : length == 1)
            && std::all_of(word.storage.cbegin(), word.storage.cend(), isDigit);
        if (handle)
            continue;
        word.text = word.storage;
        return true;
    }
}

// At '>': the redirection and the file it names, which the renderer never sees.
bool WordReader::skipRedirection()
{
    const qsizetype start = m_pos;
    ++m_pos;
    if (m_pos < m_line.size() && m_line[m_pos] == u'>')
        ++m_pos;
    if (m_pos < m_line.size() && m_line[m_pos] == u'&') {
        if (m_pos + 1 < m_line.size() && isDigit(m_line[m_pos + 1])) {
            m_pos += 2; // into another stream: ">&1"
            return true;
        }
        const QString shell =
            m_format == ScriptFormat::Batch ? QStringLiteral("cmd") : QStringLiteral("bash");
        return fail(shell + QStringLiteral(" would act on '&'"), start, m_pos);
    }
    skipBlanks();
    if (m_pos >= m_line.size() || m_line[m_pos] == u'>')
        return fail(QStringLiteral("a redirection names no file"), start, start);
    ScriptWord target;
    return readWord(target);
}

bool WordReader::readWord(ScriptWord &word)
{
    word.storage.resize(0);
    word.quoted = false;
    const qsizetype start = m_pos;
    return m_format == ScriptFormat::Batch ? readBatchWord(word, start) : readShellWord(word, start);
}

// cmd expands every single '%' (quoted or not) and obeys & | < ^ outside
// quotes; the C runtime then undoes the quotes and the backslashes before a
// quote. The word ends at a blank, a tab or a '>' outside quotes.
bool WordReader::readBatchWord(ScriptWord &word, qsizetype start)
{
    QString &out = word.storage;
    const qsizetype size = m_line.size();
    bool inQuotes = false;
    while (m_pos < size) {
        if (takePlainRun(m_line, m_pos, out, [inQuotes](QChar c) {
                return c == u'"' || c == u'%' || c == u'\\'
                    || (!inQuotes && (isBlank(c) || has(c, BatchBare)));
            }))
            continue;
        const QChar c = m_line[m_pos];
        if (!inQuotes && (isBlank(c) || c == u'>'))
            break;
        if (c == u'"') {
            // Runtimes differ on a doubled quote inside quotes.
            if (inQuotes && m_pos + 1 < size && m_line[m_pos + 1] == u'"')
                return fail(QStringLiteral("a doubled double quote inside quotes"), start, m_pos);
            inQuotes = !inQuotes;
            word.quoted = true;
            ++m_pos;
        } else if (c == u'%') {
            if (m_pos + 1 >= size || m_line[m_pos + 1] != u'%')
                return fail(QStringLiteral("cmd would expand '%'"), start, m_pos);
            out += c;
            m_pos += 2;
        } else if (c == u'\\') {
            // 2n backslashes before a quote are n and the quote counts; 2n+1
            // would be n and a literal quote, which cmd still takes for a
            // quote. Elsewhere backslashes are literal.
            qsizetype end = m_pos;
            while (end < size && m_line[end] == u'\\')
                ++end;
            const qsizetype run = end - m_pos;
            if (end < size && m_line[end] == u'"') {
                if (run % 2 == 1)
                    return fail(QStringLiteral("an escaped double quote, which cmd takes for a quote"), start,
                                end);
                out += QString(run / 2, u'\\');
            } else {
                out += m_line.sliced(m_pos, run);
            }
            m_pos = end;
        } else {
            return fail(QStringLiteral("cmd would act on ") + quotedChar(c), start, m_pos);
        }
    }
    if (inQuotes)
        return fail(QStringLiteral("a double quote is never closed"), start, start);
    return true;
}

// bash: single quotes keep everything; double quotes keep all but '$', '`'
// and the backslash before one of $ ` " \; outside quotes a backslash keeps
// the next character. '$', '`' and a '~' that starts a word (or follows '='
// or ':') would be expanded, the other special characters obeyed. The word
// ends at a blank, a tab or a '>' outside quotes.
bool WordReader::readShellWord(ScriptWord &word, qsizetype start)
{
    QString &out = word.storage;
    const qsizetype size = m_line.size();
    bool inQuotes = false;
    while (m_pos < size) {
        if (takePlainRun(m_line, m_pos, out, [inQuotes](QChar c) {
                return inQuotes ? has(c, ShellQuoted) : isBlank(c) || has(c, ShellBare);
            }))
            continue;
        const QChar c = m_line[m_pos];
        if (c == u'$' || c == u'`')
            return fail(QStringLiteral("bash would expand ") + quotedChar(c), start, m_pos);
        if (inQuotes) {
            if (c == u'"') {
                inQuotes = false;
                ++m_pos;
            } else if (m_pos + 1 < size && has(m_line[m_pos + 1], ShellQuoted)) {
                out += m_line[m_pos + 1]; // a backslash before $ ` " or a backslash
                m_pos += 2;
            } else {
                out += c;
                ++m_pos;
            }
            continue;
        }
        if (isBlank(c) || c == u'>')
            break;
        if (c == u'"') {
            inQuotes = true;
            word.quoted = true;
            ++m_pos;
        } else if (c == u'\'') {
            const qsizetype close = m_line.indexOf(u'\'', m_pos + 1);
            if (close < 0)
                return fail(QStringLiteral("a single quote is never closed"), start, m_pos);
            out += m_line.sliced(m_pos + 1, close - m_pos - 1);
            word.quoted = true;
            m_pos = close + 1;
        } else if (c == u'\\') {
            if (m_pos + 1 >= size)
                return fail(QStringLiteral("a backslash at the end joins the next line"), start, m_pos);
            out += m_line[m_pos + 1];
            m_pos += 2;
        } else if (c == u'~' && m_pos != start && m_line[m_pos - 1] != u'=' && m_line[m_pos - 1] != u':') {
            out += c;
            ++m_pos;
        } else {
            const QString what =
                c == u'~' ? QStringLiteral("bash would expand ") : QStringLiteral("bash would act on ");
            return fail(what + quotedChar(c), start, m_pos);
        }
    }
    if (inQuotes)
        return fail(QStringLiteral("a double quote is never closed"), start, start);
    return true;
}

std::optional<OpenFileLine> openFileLine(QStringView line)
{
    qsizetype end = line.size();
    while (end > 0 && isBlank(line[end - 1]))
        --end;
    if (end < 3 || line[0] != u'"' || line[end - 1] != u'"')
        return std::nullopt;
    const QStringView body = line.sliced(1, end - 2);
    if (body.contains(u'"'))
        return std::nullopt;
    OpenFileLine open;
    open.path.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        open.path += body[i];
        if (body[i] != u'%')
            continue;
        if (i + 1 < body.size() && body[i + 1] == u'%')
            ++i;
        else
            open.expands = true;
    }
    return open;
}

} // namespace quillery
