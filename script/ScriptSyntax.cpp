#include "script/ScriptSyntax.h"

#include <algorithm>
#include <array>
#include <string_view>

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
    const bool batch = format == ScriptFormat::Batch;
    const unsigned char escaped = batch ? BatchBare : ShellBare;
    const auto needsEscape = [&](QChar c) { return (batch && c == u'%') || has(c, escaped); };
    // Most values hold nothing to escape: they go in whole.
    qsizetype from = 0;
    for (qsizetype i = std::find_if(value.begin(), value.end(), needsEscape) - value.begin();
         i < value.size(); ++i) {
        const QChar c = value[i];
        if (!needsEscape(c))
            continue;
        out += value.sliced(from, i - from);
        out += batch ? (c == u'%' ? u'%' : u'^') : u'\\';
        out += c;
        from = i + 1;
    }
    out += value.sliced(from);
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
    if (placement == Placement::Bare)
        refused |= Blank | (batch ? BatchBare : ShellBare);
    else {
        // Only controls and the quote: one pass the compiler can vectorise
        // clears almost every value, which is all of a large table's cells.
        unsigned any = 0;
        for (const char16_t u : std::u16string_view(value.utf16(), size_t(value.size())))
            any |= unsigned(u < 0x20) | unsigned(u == 0x7F) | unsigned(char16_t(u - 0x80) < 0x20)
                | unsigned(u == quote);
        if (!any)
            return std::nullopt;
    }
    const auto found =
        std::find_if(value.begin(), value.end(), [&](QChar c) { return has(c, refused) || c == quote; });
    if (found == value.end())
        return std::nullopt;
    return *found;
}

bool isBatchSpecial(QChar c) { return has(c, BatchBare); }

bool isShellSpecial(QChar c) { return has(c, ShellBare); }

bool isShellQuotedSpecial(QChar c) { return has(c, ShellQuoted); }

bool needsQuotes(QStringView name, ScriptFormat format)
{
    const unsigned char flag = format == ScriptFormat::Batch ? BatchName : ShellName;
    for (const QChar c : name) {
        if (has(c, flag))
            return true;
    }
    return false;
}

QString lineLimitText(ScriptFormat format)
{
    return format == ScriptFormat::Batch
        ? QStringLiteral("the %1 bytes cmd reads as one line").arg(batchLineLimit)
        : QStringLiteral("the %1 characters a shell line may hold").arg(shellLineLimit);
}

} // namespace quillery
