#include "script/ScriptReader.h"

#include "script/ParseInt.h"
#include "script/ScriptLines.h"
#include "script/ScriptSyntax.h"

#include <QFile>

#include <array>
#include <deque>
#include <initializer_list>

namespace quillery {

namespace {

enum class Keyword { Renderer, Start, End, Camera, RenderDir, Verbosity, ImageFormat, Width, Height, Cores };

struct KeywordName {
    QStringView word;
    Keyword keyword;
};

// Compared in this order, whole word, ignoring case.
constexpr std::array<KeywordName, 10> keywords{{
    {u"-r", Keyword::Renderer},
    {u"-s", Keyword::Start},
    {u"-e", Keyword::End},
    {u"-cam", Keyword::Camera},
    {u"-rd", Keyword::RenderDir},
    {u"-mr:v", Keyword::Verbosity},
    {u"-of", Keyword::ImageFormat},
    {u"-x", Keyword::Width},
    {u"-y", Keyword::Height},
    {u"-n", Keyword::Cores},
}};

std::optional<Keyword> keywordOf(QStringView word)
{
    for (const KeywordName &k : keywords) {
        if (word.size() == k.word.size() && word.compare(k.word, Qt::CaseInsensitive) == 0)
            return k.keyword;
    }
    return std::nullopt;
}

bool takesNumber(Keyword keyword)
{
    return keyword == Keyword::Verbosity || keyword == Keyword::Width || keyword == Keyword::Height
        || keyword == Keyword::Cores;
}

// The resolution whose width (or height) is `value`; none when no list entry is.
int resolutionOf(const std::array<int, 5> &values, int value)
{
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i] == value)
            return int(i);
    }
    return noResolution;
}

// Reads one command line into `command`, setting overrides in `result` as its
// words name them. Returns why the line fails, or nothing when it was read.
// Keywords count only in unquoted words. The renderer takes its last word for
// the scene: it must be quoted, and a quoted word before it that is no
// keyword's value (the file of an option the reader does not know) is passed
// over.
std::optional<QString> readCommandLine(QStringView line, ScriptFormat format, ReadCommand &command,
                                       ScriptReadResult &result)
{
    WordReader words(line, format);
    ScriptWord word;
    if (!words.next(word))
        return words.failure().value_or(QStringLiteral("no renderer"));
    if (word.quoted)
        command.renderExe = word.text.toString();
    else if (word.text != u"Render.exe")
        return QStringLiteral("no renderer");

    // The options start at the first unquoted word that begins with "-r".
    bool inOptions = false;
    bool sceneLast = false;
    ScriptWord value;
    while (words.next(word)) {
        if (!inOptions) {
            inOptions = !word.quoted && word.text.startsWith(u"-r");
            if (!inOptions)
                continue;
        }
        const std::optional<Keyword> keyword = word.quoted ? std::nullopt : keywordOf(word.text);
        sceneLast = word.quoted && !keyword;
        if (sceneLast)
            command.scene = word.text.toString();
        if (!keyword || !words.next(value))
            continue;

        std::optional<int> number;
        if (takesNumber(*keyword)) {
            number = parseInt32(value.text);
            if (!number)
                return QStringLiteral("the value after \"%1\" is not a whole number").arg(word.text);
        }

        switch (*keyword) {
        case Keyword::Renderer:
            break;
        case Keyword::RenderDir:
            command.renderDir = value.text.toString();
            break;
        case Keyword::Start:
            command.start = value.text.toString();
            break;
        case Keyword::End:
            command.end = value.text.toString();
            break;
        case Keyword::Camera:
            command.camera = value.text.toString();
            break;
        case Keyword::Verbosity:
            result.vFlag = *number;
            break;
        case Keyword::ImageFormat:
            // The writer puts the file type bare, and an empty one would be no word at all.
            if (value.text.isEmpty())
                return QStringLiteral("the file type after \"%1\" is empty").arg(word.text);
            result.fType = value.text.toString();
            break;
        case Keyword::Width:
            result.res = resolutionOf(resXValue, *number);
            break;
        case Keyword::Height:
            result.res = resolutionOf(resYValue, *number);
            break;
        case Keyword::Cores:
            result.nFlag = *number;
            break;
        }
    }
    if (words.failure())
        return words.failure();
    if (!inOptions)
        return QStringLiteral("no \"-r\" after the renderer");
    if (!sceneLast)
        return QStringLiteral("the last word is not a quoted scene");
    return std::nullopt;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Whether `text` is these words, ignoring case and the blanks and tabs around
// and between them.
bool isWords(QStringView text, std::initializer_list<QStringView> expected)
{
    auto word = expected.begin();
    qsizetype pos = 0;
    for (;;) {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        if (pos == text.size())
            return word == expected.end();
        qsizetype end = pos;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        if (word == expected.end() || text.sliced(pos, end - pos).compare(*word, Qt::CaseInsensitive) != 0)
            return false;
        ++word;
        pos = end;
    }
}

// A batch line as cmd reads it: blanks before it and one '@', which only
// keeps cmd from echoing the command, are set aside.
struct BatchLine {
    QStringView body;
    bool hidden = false; // began with '@'
};

BatchLine batchLine(QStringView line)
{
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < line.size() && isBlank(line[i]))
            ++i;
    };
    skipBlanks();
    BatchLine batch;
    if (i < line.size() && line[i] == u'@') {
        batch.hidden = true;
        ++i;
        skipBlanks();
    }
    batch.body = line.sliced(i);
    return batch;
}

bool isPauseTask(const BatchLine &line) { return line.hidden && isWords(line.body, {u"pause"}); }

// "chcp 65001", which makes cmd read the rest of the script as UTF-8, with
// its output sent to nul or not.
bool isUtf8CodePage(QStringView body)
{
    if (body.size() < 5 || body.first(4).compare(u"chcp", Qt::CaseInsensitive) != 0 || !isBlank(body[4]))
        return false;
    QString rest;
    for (const QChar c : body.sliced(5)) {
        if (!isBlank(c))
            rest += c;
    }
    return rest.compare(u"65001", Qt::CaseInsensitive) == 0
        || rest.compare(u"65001>nul", Qt::CaseInsensitive) == 0;
}

// An echo line only shows text, unless an '&' or '|' outside quotes starts
// another command on it. Returns whether the line is an echo line, and in
// `failure` why it cannot be passed over.
bool isEchoLine(QStringView body, std::optional<QString> &failure)
{
    if (body.size() < 4 || body.first(4).compare(u"echo", Qt::CaseInsensitive) != 0)
        return false;
    if (body.size() > 4 && !QStringView(u" \t.:,;=/([]+\\").contains(body[4]))
        return false;
    bool inQuotes = false;
    for (const QChar c : body) {
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == u'&' || c == u'|')) {
            failure = QStringLiteral("cmd would run another command after '%1' in an echo line").arg(c);
            break;
        }
    }
    return true;
}

// A remark: cmd runs nothing on a "rem" line, '&' and '|' included, nor on a
// "::" line, which is a label no jump can reach.
bool isBatchRemark(QStringView body)
{
    if (body.startsWith(u"::"))
        return true;
    return body.size() >= 3 && body.first(3).compare(u"rem", Qt::CaseInsensitive) == 0
        && (body.size() == 3 || isBlank(body[3]));
}

// A shell line that is all comment.
bool isShellRemark(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return i < line.size() && line[i] == u'#';
}

// The next two lines are known before a line is read: whether a line is the
// last one and what follows it decide the completion task.
class Lookahead {
public:
    explicit Lookahead(LineReader &source)
        : m_source(source)
    {
    }

    const ScriptLine *peek(std::size_t ahead)
    {
        while (m_ahead.size() <= ahead && !m_ended) {
            ScriptLine line;
            if (m_source.next(line))
                m_ahead.push_back(std::move(line));
            else
                m_ended = true;
        }
        return ahead < m_ahead.size() ? &m_ahead[ahead] : nullptr;
    }

    bool take(ScriptLine &line)
    {
        if (!peek(0))
            return false;
        line = std::move(m_ahead.front());
        m_ahead.pop_front();
        return true;
    }

private:
    LineReader &m_source;
    std::deque<ScriptLine> m_ahead;
    bool m_ended = false;
};

QString faultText(ScriptLine::Fault fault)
{
    if (fault == ScriptLine::Fault::TooLong)
        return QStringLiteral("longer than %1 characters").arg(maxLineLength);
    return QStringLiteral("holds bytes that are not UTF-8 text");
}

ScriptReadResult readLines(LineReader &source)
{
    ScriptReadResult result;
    Lookahead lines(source);
    ScriptFormat format = ScriptFormat::Batch;
    ScriptLine line;
    const auto fail = [&result](int i, const QString &why) {
        result.problem = Problem<ReadProblem>{ReadProblem::LineNotReadable,
                                              QStringLiteral("line %1: %2").arg(i + 1).arg(why)};
        result.errorLine = i;
        return result;
    };
    for (int i = 0; lines.take(line); ++i) {
        if (line.fault != ScriptLine::Fault::None)
            return fail(i, faultText(line.fault));
        if (i == 0 && line.text.startsWith(QChar(0xFEFF)))
            return fail(
                i, QStringLiteral("begins with a byte order mark, which the interpreter takes for text"));
        const bool last = !lines.peek(0);
        if (i == 0 && line.text == u"#!/bin/bash") {
            // A shell script holds only command lines after its first line.
            format = ScriptFormat::Shell;
            continue;
        }
        QStringView command = line.text;
        if (format == ScriptFormat::Batch) {
            const BatchLine batch = batchLine(line.text);
            if (isPauseTask(batch) && last) {
                result.taskIndex = TaskIndex::Pause;
                continue;
            }
            const ScriptLine *next = lines.peek(0);
            if (next && next->fault == ScriptLine::Fault::None && !lines.peek(1)
                && isPauseTask(batchLine(next->text))) {
                if (std::optional<OpenFileLine> open = openFileLine(batch.body)) {
                    if (open->expands)
                        return fail(i, QStringLiteral("cmd would expand '%': ") + batch.body);
                    result.taskIndex = TaskIndex::OpenFile;
                    result.fileToOpen = std::move(open->path);
                    lines.take(line); // the closing "@pause" belongs to the task
                    continue;
                }
            }
            if (isWords(batch.body, {u"shutdown", u"-l"})) {
                result.taskIndex = TaskIndex::Logoff;
                continue;
            }
            if (isWords(batch.body, {u"shutdown", u"-s"})) {
                result.taskIndex = TaskIndex::Shutdown;
                continue;
            }
            std::optional<QString> echoFailure;
            if (isEchoLine(batch.body, echoFailure)) {
                if (echoFailure)
                    return fail(i, *echoFailure);
                continue; // header and echo lines
            }
            if (isWords(batch.body, {u"pause"}) || isUtf8CodePage(batch.body) || isBatchRemark(batch.body))
                continue;
            command = batch.body;
        } else if (isShellRemark(line.text)) {
            continue;
        }
        ReadCommand read;
        if (const std::optional<QString> failure = readCommandLine(command, format, read, result))
            return fail(i, *failure);
        result.rows.append(JobRow{.scene = read.scene,
                                  .camera = read.camera,
                                  .start = read.start,
                                  .end = read.end,
                                  .renderDir = read.renderDir,
                                  .enabled = true});
        result.lastCommand = std::move(read);
    }
    return result;
}

} // namespace

ScriptReadResult readScript(QIODevice &device, qsizetype chunkSize)
{
    LineReader lines(device, chunkSize);
    ScriptReadResult result = readLines(lines);
    if (result.ok() && !lines.error().isEmpty())
        result.problem = Problem<ReadProblem>{ReadProblem::FileNotReadable,
                                              QStringLiteral("cannot read: ") + lines.error()};
    return result;
}

ScriptReadResult readScript(const QString &path)
{
    QFile file;
    if (OpenResult opened = openRegularFile(file, path); !opened.ok()) {
        ScriptReadResult result;
        result.problem = std::move(opened.problem);
        return result;
    }
    return readScript(file);
}

} // namespace quillery
