#include "script/ScriptSyntax.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillery {

namespace {

// What each ASCII character is to the interpreters, as bit flags; every
// character at or above 0x80 is plain text to them, the C1 controls aside.
enum CharFlag : unsigned char {
    Control = 1,      // never written: a line break or another control character
    BatchBare = 2,    // obeyed by cmd outside quotes
    ShellBare = 4,    // obeyed by bash outside quotes ('~' expands to a home folder)
    ShellQuoted = 8,  // still obeyed by bash inside double quotes
    BatchName = 16,   // splits or redirects a batch file name outside quotes
    ShellName = 32,   // splits a shell file name outside quotes
};

constexpr std::array<unsigned char, 128> charFlags = [] {
    std::array<unsigned char, 128> flags{};
    for (int c = 0; c < 0x20; ++c)
        flags[c] = Control;
    flags[0x7F] = Control;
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
    return flag == Control && u <= 0x9F;
}

void appendBatchBody(QString &out, QStringView value)
{
    // Values are short and most hold no '%': a plain scan, then one append.
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'%') {
            out += value.sliced(from, i + 1 - from);
            out += u'%';
            from = i + 1;
        }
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

namespace {

bool isControlOrQuote(char16_t u, char16_t quote)
{
    return u < 0x20 || char16_t(u - 0x7F) <= 0x20 || u == quote;
}

// Whether `value` holds a control character or `quote`. Most of a script's
// text is quoted paths, so this runs over nearly every character written:
// eight at a time where the processor allows.
bool holdsControlOrQuote(QStringView value, char16_t quote)
{
    const char16_t *p = value.utf16();
    const qsizetype size = value.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i lastControl = _mm_set1_epi16(0x1F);
    const __m128i del = _mm_set1_epi16(0x7F);
    const __m128i c1Span = _mm_set1_epi16(0x20);
    const __m128i quotes = _mm_set1_epi16(short(quote));
    for (; i + 8 <= size; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i c0 = _mm_cmpeq_epi16(_mm_subs_epu16(x, lastControl), zero);
        const __m128i c1 = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(x, del), c1Span), zero);
        const __m128i q = _mm_cmpeq_epi16(x, quotes);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(c0, c1), q)) != 0)
            return true;
    }
#endif
    for (; i < size; ++i) {
        if (isControlOrQuote(p[i], quote))
            return true;
    }
    return false;
}

} // namespace

std::optional<QChar> unwritableChar(QStringView value, bool quoted, ScriptFormat format)
{
    const bool batch = format == ScriptFormat::Batch;
    // cmd has no way to quote a double quote; a NUL stands for "no quote", as
    // a control character it is refused anyway.
    const char16_t quote = batch ? u'"' : u'\0';
    if (quoted && !holdsControlOrQuote(value, quote))
        return std::nullopt;
    const unsigned char refused = quoted ? Control : Control | (batch ? BatchBare : ShellBare);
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

// Most words are plain text, or plain text between two quotes: they are
// handed out as a view of the line, without a copy.
bool WordReader::nextPlain(ScriptWord &word)
{
    const qsizetype size = m_line.size();
    const bool quoted = m_line[m_pos] == u'"';
    const qsizetype start = m_pos + (quoted ? 1 : 0);
    const qsizetype end = plainEnd(start, quoted);
    qsizetype after = end;
    if (quoted) {
        if (end >= size || m_line[end] != u'"')
            return false;
        ++after;
    }
    if (after < size && m_line[after] != u' ')
        return false;
    word.text = m_line.sliced(start, end - start);
    word.quoted = quoted;
    m_pos = after < size ? after + 1 : after;
    m_done = m_pos == size; // a final blank starts no new word
    return true;
}

bool WordReader::next(ScriptWord &word)
{
    if (m_done)
        return false;
    if (nextPlain(word))
        return true;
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
