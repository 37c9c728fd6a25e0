#include "script/ScriptSyntax.h"

#include <array>

namespace quillery {

namespace {

// What each ASCII character is to the interpreters, as bit flags; every
// character at or above 0x80 is plain text to them, the C1 controls
// (U+0080 to U+009F) aside, which are controls like those below 0x20.
enum CharFlag : unsigned char {
    Control = 1,      // never written: a line break or another control character
    BatchBare = 2,    // obeyed by cmd outside quotes
    ShellBare = 4,    // obeyed by bash outside quotes ('~' expands to a home folder)
    ShellQuoted = 8,  // still obeyed by bash inside double quotes
    BatchName = 16,   // splits or redirects a batch file name outside quotes
    ShellName = 32,   // splits a shell file name outside quotes
    Blank = 64,       // separates words outside quotes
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

WordReader::WordReader(QStringView line, ScriptFormat format)
    : m_line(line), m_format(format), m_done(line.isEmpty())
{
}

// Where the characters that stand for themselves end: at a blank, a quote, a
// "%%" of a batch file or a backslash that escapes something.
qsizetype WordReader::plainEnd(qsizetype from, bool inQuotes) const
{
    const qsizetype size = m_line.size();
    const bool batch = m_format == ScriptFormat::Batch;
    while (from < size) {
        const QChar c = m_line[from];
        if (c == u' ' || c == u'"')
            return from;
        if (batch && c == u'%' && from + 1 < size && m_line[from + 1] == u'%')
            return from;
        if (c == u'\\') {
            if (batch) {
                // Backslashes count only before a quote.
                qsizetype end = from;
                while (end < size && m_line[end] == u'\\')
                    ++end;
                if (end < size && m_line[end] == u'"')
                    return from;
                from = end;
                continue;
            }
            if (!inQuotes || (from + 1 < size && has(m_line[from + 1], ShellQuoted)))
                return from;
        }
        ++from;
    }
    return size;
}

bool WordReader::next(ScriptWord &word)
{
    if (m_done)
        return false;
    word.storage.resize(0);
    word.quoted = false;
    bool inQuotes = false;
    const qsizetype size = m_line.size();
    while (m_pos < size) {
        // Plain characters are taken in one piece.
        const qsizetype plain = plainEnd(m_pos, inQuotes);
        if (plain > m_pos) {
            word.storage += m_line.sliced(m_pos, plain - m_pos);
            m_pos = plain;
            continue;
        }
        const QChar c = m_line[m_pos];
        if (c == u' ' && !inQuotes) {
            ++m_pos;
            m_done = m_pos == size; // a final blank starts no new word
            word.text = word.storage;
            return true;
        }
        if (c == u'"') {
            inQuotes = !inQuotes;
            word.quoted = true;
            ++m_pos;
        } else if (m_format == ScriptFormat::Batch && c == u'%' && m_pos + 1 < size
                   && m_line[m_pos + 1] == u'%') {
            word.storage += c;
            m_pos += 2;
        } else if (m_format == ScriptFormat::Batch && c == u'\\') {
            // C runtime: 2n backslashes before a quote are n and the quote
            // counts; 2n+1 are n and a literal quote; elsewhere they are literal.
            qsizetype end = m_pos;
            while (end < size && m_line[end] == u'\\')
                ++end;
            const qsizetype run = end - m_pos;
            if (end < size && m_line[end] == u'"') {
                word.storage += QString(run / 2, u'\\');
                if (run % 2 == 1) {
                    word.storage += u'"';
                    ++end;
                }
            } else {
                word.storage += m_line.sliced(m_pos, run);
            }
            m_pos = end;
        } else if (m_format == ScriptFormat::Shell && c == u'\\' && m_pos + 1 < size
                   && (!inQuotes || has(m_line[m_pos + 1], ShellQuoted))) {
            word.storage += m_line[m_pos + 1];
            m_pos += 2;
        } else {
            word.storage += c;
            ++m_pos;
        }
    }
    m_done = true;
    m_unterminated = inQuotes;
    word.text = word.storage;
    return !inQuotes;
}

std::optional<QString> openFilePath(QStringView line)
{
    if (line.size() < 3 || !line.startsWith(u'"') || !line.endsWith(u'"'))
        return std::nullopt;
    const QStringView body = line.sliced(1, line.size() - 2);
    if (body.contains(u'"'))
        return std::nullopt;
    QString path;
    path.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        path += body[i];
        if (body[i] == u'%' && i + 1 < body.size() && body[i + 1] == u'%')
            ++i;
    }
    return path;
}

} // namespace quillery
