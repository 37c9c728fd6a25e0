#include "script/ScriptReader.h"

#include "script/ParseInt.h"
#include "script/ScriptLines.h"
#include "script/ScriptSyntax.h"

#include <QFile>

#include <array>
#include <deque>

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
    return keyword == Keyword::Verbosity || keyword == Keyword::Width
        || keyword == Keyword::Height || keyword == Keyword::Cores;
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
// Keywords count only in unquoted words; a quoted word is a value or the scene.
std::optional<QString> readCommandLine(QStringView line, ScriptFormat format, ReadCommand &command,
                                       ScriptReadResult &result)
{
    WordReader words(line, format);
    ScriptWord word;
    if (!words.next(word))
        return QStringLiteral("no renderer");
    if (word.quoted)
        command.renderExe = word.text.toString();
    else if (word.text != u"Render.exe")
        return QStringLiteral("no renderer");

    // The options start at the first unquoted word that begins with "-r".
    bool inOptions = false;
    bool sceneFound = false;
    ScriptWord value;
    while (words.next(word)) {
        if (!inOptions) {
            inOptions = !word.quoted && word.text.startsWith(u"-r");
            if (!inOptions)
                continue;
        }
        const std::optional<Keyword> keyword =
            word.quoted ? std::nullopt : keywordOf(word.text);
        if (!keyword) {
            if (!word.quoted && word.text.startsWith(u'>'))
                break; // the log redirection: nothing after it is read
            if (word.quoted) {
                command.scene = word.text.toString();
                sceneFound = true;
            }
            if (word.text.contains(u".mb") || word.text.contains(u".ma"))
                break; // the scene: nothing after it is read
            continue;
        }
        if (!words.next(value))
            break; // a keyword that ends the line does nothing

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
    if (words.unterminatedQuote())
        return QStringLiteral("a double quote is never closed");
    if (!inOptions)
        return QStringLiteral("no \"-r\" after the renderer");
    if (!sceneFound)
        return QStringLiteral("no quoted scene");
    return std::nullopt;
}

// The next two lines are known before a line is read: whether a line is the
// last one and what follows it decide the completion task.
class Lookahead {
public:
    explicit Lookahead(LineSource &source) : m_source(source) {}

    const QString *peek(std::size_t ahead)
    {
        while (m_ahead.size() <= ahead && !m_ended) {
            QString line;
            if (m_source.next(line))
                m_ahead.push_back(std::move(line));
            else
                m_ended = true;
        }
        return ahead < m_ahead.size() ? &m_ahead[ahead] : nullptr;
    }

    bool take(QString &line)
    {
        if (!peek(0))
            return false;
        line = std::move(m_ahead.front());
        m_ahead.pop_front();
        return true;
    }

private:
    LineSource &m_source;
    std::deque<QString> m_ahead;
    bool m_ended = false;
};

ScriptReadResult parseLines(LineSource &source)
{
    ScriptReadResult result;
    Lookahead lines(source);
    ScriptFormat format = ScriptFormat::Batch;
    QString line;
    for (int i = 0; lines.take(line); ++i) {
        const bool last = !lines.peek(0);
        if (i == 0 && line == u"#!/bin/bash") {
            // A shell script holds only command lines after its first line.
            format = ScriptFormat::Shell;
            continue;
        }
        if (format == ScriptFormat::Batch) {
            if (line == u"@pause" && last) {
                result.taskIndex = TaskIndex::Pause;
                continue;
            }
            if (const QString *next = lines.peek(0); next && *next == u"@pause" && !lines.peek(1)) {
                if (std::optional<QString> path = openFilePath(line)) {
                    result.taskIndex = TaskIndex::OpenFile;
                    result.fileToOpen = std::move(*path);
                    lines.take(line); // the closing "@pause" belongs to the task
                    continue;
                }
            }
            if (line == u"shutdown -l") {
                result.taskIndex = TaskIndex::Logoff;
                continue;
            }
            if (line == u"shutdown -s") {
                result.taskIndex = TaskIndex::Shutdown;
                continue;
            }
            if (line.startsWith(u'@') || line == u"pause")
                continue; // header and echo lines
        }
        ReadCommand command;
        if (const std::optional<QString> failure = readCommandLine(line, format, command, result)) {
            result.problem = Problem<ReadProblem>{ReadProblem::LineNotReadable,
                                                  QStringLiteral("line %1: %2").arg(i + 1).arg(*failure)};
            result.errorLine = i;
            return result;
        }
        result.rows.append(JobRow{command.scene, command.camera, command.start, command.end,
                                  command.renderDir, true});
        result.lastCommand = std::move(command);
    }
    return result;
}

} // namespace

ScriptReadResult parseScript(const QStringList &lines)
{
    return parseLines(*listLines(lines));
}

ScriptReadResult readScript(QIODevice &device, qsizetype chunkSize)
{
    const std::unique_ptr<LineSource> source = deviceLines(device, chunkSize);
    ScriptReadResult result = parseLines(*source);
    if (result.ok() && !source->error().isEmpty())
        result.problem = Problem<ReadProblem>{ReadProblem::FileNotReadable,
                                              QStringLiteral("cannot read: ") + source->error()};
    return result;
}

ScriptReadResult readScript(const QString &path)
{
    QFile file;
    if (std::optional<Problem<ReadProblem>> problem = openRegularFile(file, path)) {
        ScriptReadResult result;
        result.problem = std::move(problem);
        return result;
    }
    return readScript(file);
}

} // namespace quillery
