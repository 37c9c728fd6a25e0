#include "script/ScriptSyntax.h"

namespace quillery {

namespace {

// Characters that cmd obeys outside quotes.
constexpr QStringView batchBareSpecials = u"&|<>^\"";
// Characters that bash obeys outside quotes; '~' expands to a home folder.
constexpr QStringView shellBareSpecials = u";&|<>()$`\\\"'*?[]{}#~";
// Characters that bash still obeys inside double quotes.
constexpr QStringView shellQuotedSpecials = u"\\\"$`";
// Characters that split or redirect a batch file name outside quotes.
constexpr QStringView batchNameSpecials = u" &|<>^();,=";

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

void appendBatchBody(QString &out, QStringView value)
{
    for (const QChar c : value) {
        out += c;
        if (c == u'%')
            out += c;
    }
}

void appendShellQuotedBody(QString &out, QStringView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\') {
            // A backslash escapes the next character only when that one is
            // special; the closing quote counts as special.
            const bool escapes = i + 1 == value.size() || shellQuotedSpecials.contains(value[i + 1]);
            out += escapes ? QStringView(u"\\\\") : QStringView(u"\\");
        } else {
            if (shellQuotedSpecials.contains(c))
                out += u'\\';
            out += c;
        }
    }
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

std::optional<QChar> unwritableChar(QStringView value, bool quoted, ScriptFormat format)
{
    const QStringView bareSpecials =
        format == ScriptFormat::Batch ? batchBareSpecials : shellBareSpecials;
    for (const QChar c : value) {
        if (isControl(c))
            return c;
        // cmd has no way to quote a double quote.
        if (format == ScriptFormat::Batch && c == u'"')
            return c;
        if (!quoted && bareSpecials.contains(c))
            return c;
    }
    return std::nullopt;
}

bool needsQuotes(QStringView name, ScriptFormat format)
{
    const QStringView specials = format == ScriptFormat::Batch ? batchNameSpecials : shellBareSpecials;
    for (const QChar c : name) {
        if (c == u' ' || specials.contains(c))
            return true;
    }
    return false;
}

WordReader::WordReader(QStringView line, ScriptFormat format)
    : m_line(line), m_format(format), m_done(line.isEmpty())
{
}

bool WordReader::next(ScriptWord &word)
{
    if (m_done)
        return false;
    word.text.resize(0);
    word.quoted = false;
    bool inQuotes = false;
    const qsizetype size = m_line.size();
    while (m_pos < size) {
        const QChar c = m_line[m_pos];
        if (c == u' ' && !inQuotes) {
            ++m_pos;
            m_done = m_pos == size; // a final blank starts no new word
            return true;
        }
        if (c == u'"') {
            inQuotes = !inQuotes;
            word.quoted = true;
            ++m_pos;
        } else if (m_format == ScriptFormat::Batch && c == u'%' && m_pos + 1 < size
                   && m_line[m_pos + 1] == u'%') {
            word.text += c;
            m_pos += 2;
        } else if (m_format == ScriptFormat::Batch && c == u'\\') {
            // C runtime: 2n backslashes before a quote are n and the quote
            // counts; 2n+1 are n and a literal quote; elsewhere they are literal.
            qsizetype end = m_pos;
            while (end < size && m_line[end] == u'\\')
                ++end;
            const qsizetype run = end - m_pos;
            if (end < size && m_line[end] == u'"') {
                word.text += QString(run / 2, u'\\');
                if (run % 2 == 1) {
                    word.text += u'"';
                    ++end;
                }
            } else {
                word.text += m_line.sliced(m_pos, run);
            }
            m_pos = end;
        } else if (m_format == ScriptFormat::Shell && c == u'\\' && m_pos + 1 < size
                   && (!inQuotes || shellQuotedSpecials.contains(m_line[m_pos + 1]))) {
            word.text += m_line[m_pos + 1];
            m_pos += 2;
        } else {
            word.text += c;
            ++m_pos;
        }
    }
    m_done = true;
    m_unterminated = inQuotes;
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
