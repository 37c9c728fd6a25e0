#include "script/ScriptReader.h"

#include "script/ScriptWriter.h"

#include <QFile>
#include <QStringDecoder>

#include <array>

namespace quillery {

namespace {

constexpr QChar quoteChar = u'"';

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

// File Type items 1..5, in menu order; anything else is item 0.
constexpr std::array<QStringView, 5> fileTypeItems{u"png", u"tga", u"bmp", u"tif", u"jpg"};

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

int fileTypeItem(QStringView type)
{
    for (std::size_t i = 0; i < fileTypeItems.size(); ++i) {
        if (type == fileTypeItems[i])
            return int(i) + 1;
    }
    return 0;
}

template <std::size_t N>
int resolutionItem(const std::array<int, N> &values, int value)
{
    for (std::size_t i = 1; i < N; ++i) {
        if (values[i] == value)
            return int(i);
    }
    return 0;
}

// The text between the first two double quotes.
std::optional<QStringView> firstQuoted(QStringView text)
{
    const qsizetype open = text.indexOf(quoteChar);
    if (open < 0)
        return std::nullopt;
    const qsizetype close = text.indexOf(quoteChar, open + 1);
    if (close < 0)
        return std::nullopt;
    return text.sliced(open + 1, close - open - 1);
}

// The text between the last two double quotes.
std::optional<QStringView> lastQuoted(QStringView text)
{
    const qsizetype close = text.lastIndexOf(quoteChar);
    if (close <= 0)
        return std::nullopt;
    const qsizetype open = text.first(close).lastIndexOf(quoteChar);
    if (open < 0)
        return std::nullopt;
    return text.sliced(open + 1, close - open - 1);
}

// White space as a line reader that skips trailing blanks sees it: separators
// and the ASCII controls for tabs, line ends and the like, but not the
// no-break spaces, which are text.
bool isWhiteSpace(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 0x09 && u <= 0x0D) || (u >= 0x1C && u <= 0x1F))
        return true;
    if (u == 0x00A0 || u == 0x2007 || u == 0x202F)
        return false;
    const QChar::Category category = c.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

// Cuts text into words at every single blank: a blank ends a word, so two
// blanks in a row leave an empty word between them, and a final blank ends the
// last word without starting another.
class WordCutter
{
public:
    explicit WordCutter(QStringView text)
        : m_text(text.endsWith(u' ') ? text.chopped(1) : text)
        , m_done(text.isEmpty())
    {
    }

    bool hasNext() const { return !m_done; }

    QStringView next()
    {
        const qsizetype blank = m_text.indexOf(u' ', m_pos);
        if (blank < 0) {
            m_done = true;
            return m_text.sliced(m_pos);
        }
        const QStringView word = m_text.sliced(m_pos, blank - m_pos);
        m_pos = blank + 1;
        return word;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    bool m_done = false;
};

// Reads one command line into `command`, setting overrides in `result` as its
// words name them. Returns why the line fails, or nothing when it was read.
std::optional<QString> readCommandLine(QStringView line, ReadCommand &command,
                                       ScriptReadResult &result)
{
    const qsizetype firstQuote = line.indexOf(quoteChar);
    const QStringView afterQuote = firstQuote < 0 ? line : line.sliced(firstQuote + 1);

    const qsizetype pathEnd = afterQuote.indexOf(quoteChar);
    if (pathEnd < 0)
        return QStringLiteral("no quoted renderer path");
    command.renderExe = afterQuote.first(pathEnd).toString();

    const qsizetype optionsStart = afterQuote.indexOf(u"-r");
    if (optionsStart < 0)
        return QStringLiteral("no \"-r\" after the renderer path");
    const QStringView options = afterQuote.sliced(optionsStart);

    // The options text never changes, so "-rd" is looked up once however often it comes.
    bool renderDirLooked = false;
    std::optional<QStringView> renderDir;

    WordCutter words(options);
    while (words.hasNext()) {
        const QStringView word = words.next();
        const std::optional<Keyword> keyword = keywordOf(word);
        if (!keyword) {
            if (word.contains(u".mb") || word.contains(u".ma"))
                break; // the quoted scene: nothing after it is read
            continue;
        }
        if (!words.hasNext())
            break; // a keyword that ends the text does nothing

        if (*keyword == Keyword::RenderDir) {
            if (!renderDirLooked) {
                renderDir = firstQuoted(options);
                renderDirLooked = true;
            }
            if (!renderDir)
                return QStringLiteral("\"-rd\" has no quoted directory");
            command.renderDir = renderDir->toString();
            continue; // the directory's own words are read as words
        }

        const QStringView value = words.next();
        std::optional<int> number;
        if (takesNumber(*keyword)) {
            number = parseInt32(value);
            if (!number)
                return QStringLiteral("the value after \"%1\" is not a whole number").arg(word);
        }

        switch (*keyword) {
        case Keyword::Renderer:
        case Keyword::RenderDir:
            break;
        case Keyword::Start:
            command.start = value.toString();
            break;
        case Keyword::End:
            command.end = value.toString();
            break;
        case Keyword::Camera:
            command.camera = value.toString();
            break;
        case Keyword::Verbosity:
            result.vFlag = *number;
            result.vFlagItem = (*number >= 0 && *number <= 6) ? *number + 1 : 0;
            break;
        case Keyword::ImageFormat:
            result.fType = value.toString();
            result.fTypeItem = fileTypeItem(value);
            break;
        case Keyword::Width:
            result.resItem = resolutionItem(resXValue, *number);
            break;
        case Keyword::Height:
            result.resItem = resolutionItem(resYValue, *number);
            break;
        case Keyword::Cores:
            result.nFlag = *number;
            result.nFlagItem = (*number >= 1 && *number <= 8) ? *number : 0;
            break;
        }
    }

    const std::optional<QStringView> scene = lastQuoted(options);
    if (!scene)
        return QStringLiteral("no quoted scene");
    command.scene = scene->toString();
    return std::nullopt;
}

} // namespace

QStringList splitScriptLines(const QString &text)
{
    qsizetype last = text.size() - 1;
    while (last >= 0 && isWhiteSpace(text[last]))
        --last;

    QStringList lines;
    qsizetype pos = 0;
    while (pos <= last) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        lines.append(text.mid(pos, end - pos));
        const bool crlf = end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n';
        pos = end + (crlf ? 2 : 1);
    }
    return lines;
}

std::optional<QStringList> readScriptFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QStringDecoder decoder(QStringConverter::System);
    return splitScriptLines(decoder.decode(bytes));
}

ScriptReadResult parseScript(const QStringList &lines)
{
    ScriptReadResult result;
    const qsizetype count = lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString &line = lines[i];
        if (line == u"@pause" && i == count - 1) {
            result.taskIndex = TaskPause;
        } else if (line == u"shutdown -l") {
            result.taskIndex = TaskLogoff;
        } else if (line == u"shutdown -s") {
            result.taskIndex = TaskShutdown;
        } else if (line.startsWith(u'@') || line == u"pause") {
            // header and echo lines
        } else {
            ReadCommand command;
            if (const std::optional<QString> failure = readCommandLine(line, command, result)) {
                result.error = QStringLiteral("line %1: %2").arg(i + 1).arg(*failure);
                result.errorLine = int(i);
                return result;
            }
            result.rows.append(JobRow{command.scene, command.camera, command.start, command.end,
                                      command.renderDir, true});
            result.lastCommand = std::move(command);
        }
    }
    return result;
}

} // namespace quillery
