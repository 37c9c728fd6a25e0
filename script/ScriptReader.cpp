/*
 * Reads a render script, batch or bash, line by line into table rows and the options all jobs
 * share, and stops at the first line that the table could not keep or that the interpreter would
 * run differently from how it is read here. readScript opens the file and hands a LineReader to
 * Reader, whose readLine checks each line's encoding, line end, control characters and length.
 * batchLineKind or shellPassedOver then sorts out the lines that run no job, the pause, the code
 * page and the completion task. Every other line is split into words, read into a TableLine by
 * readTableWords, and checked by checkWrittenBack: writing the job back must hand the renderer the
 * same words. Each later job must then match the first job's shared options. Reader keeps the
 * format (a "#!" first line switches it to Shell), whether UTF-8 was switched on, the completion
 * task, whether a pause is last, and the first job.
 */
#include "script/ScriptReader.h"

#include "script/CommandLine.h"
#include "script/ParseInt.h"
#include "script/ScriptLines.h"
#include "script/ScriptSyntax.h"
#include "script/ScriptWords.h"
#include "script/ScriptWriter.h"
#include "script/Vocabulary.h"

#include <QFile>

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace quillery {

// The LineReader stops at maxLineLength, so without this equality a shell line the writer accepts
// could fail when read back.
static_assert(shellLineLimit == maxLineLength, "every shell line written can be read back");

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// A value named in a message, in quotes; a long one keeps its beginning and
// its end, so that the message stays one that a box can show whole.
QString quoted(QStringView text)
{
    // For a value of 100 characters the message shows the first 36, an ellipsis and the last 12,
    // which is 49 characters inside the quotes.
    constexpr qsizetype head = 36;
    constexpr qsizetype tail = 12;
    // A text of up to 49 characters is shown whole, since cutting it would not make it shorter.
    if (text.size() <= head + tail + 1)
        return QLatin1Char('"') + text + QLatin1Char('"');
    // Never between the two halves of a character outside the BMP.
    qsizetype headEnd = head;
    // When the cut would fall after a high surrogate, the head gives that surrogate up (35
    // characters), so the pair is dropped whole and never split.
    if (text[headEnd - 1].isHighSurrogate())
        --headEnd;
    qsizetype tailStart = text.size() - tail;
    // When the tail would start on a low surrogate, it starts one later (11 characters), so no
    // half of a pair is shown.
    if (text[tailStart].isLowSurrogate())
        ++tailStart;
    return QLatin1Char('"') + text.first(headEnd) + QChar(0x2026) + text.sliced(tailStart) + QLatin1Char('"');
}

// Whether `text` is these words, ignoring case and the blanks and tabs around
// and between them.
bool isWords(QStringView text, std::initializer_list<QStringView> expected)
{
    // Walks the expected words in step with the words of the text. Both lists must end together,
    // so "shutdown -l x" and "shutdown" both fail against {shutdown, -l}.
    auto word = expected.begin();
    qsizetype pos = 0;
    for (;;) {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        // When only blanks are left, the text matches only if every expected word was used up. An
        // empty list therefore matches only blank text.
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

// Whether `text` begins with the command `name`, ended by the end of the text
// or one of `enders`; the rest after it.
std::optional<QStringView> afterCommand(QStringView text, QStringView name, QStringView enders)
{
    // The name is compared without regard to case. With `enders` " \t>", "PAUSE>nul" gives ">nul",
    // while "pauser" fails because 'r' does not end the command.
    if (text.size() < name.size() || text.first(name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // A text that is exactly the name passes, and the rest after it is empty.
    if (text.size() > name.size() && !enders.contains(text[name.size()]))
        return std::nullopt;
    return text.sliced(name.size());
}

// The text without its blanks and tabs.
QString withoutBlanks(QStringView text)
{
    QString out;
    for (const QChar c : text) {
        if (!isBlank(c))
            out += c;
    }
    return out;
}

std::optional<Option> optionOf(QStringView word)
{
    // Flags are compared by length and then without regard to case, so "-X" finds the same option
    // as "-x".
    for (const OptionName &name : optionNames) {
        if (word.size() == name.flag.size() && word.compare(name.flag, Qt::CaseInsensitive) == 0)
            return name.option;
    }
    return std::nullopt;
}

// --- A command line as the table reads it ------------------------------------

// What one command line sets: its job and the options every job shares.
struct TableLine {
    JobRow row;
    QString renderExe; // empty for the bare renderer
    // Each shared field starts at its "none" value, so an option the line does not name stays
    // distinguishable from one it sets.
    int vFlag = noVerbosity;
    int nFlag = noCores;
    int res = noResolution;
    QString fType = QLatin1StringView(noFileType);
};

QString resolutionList()
{
    QStringList sizes;
    // Starts at index 1: entry 0 is never offered as a resolution. readTableWords also searches
    // from index 1.
    for (std::size_t i = 1; i < resXValue.size(); ++i)
        sizes << QStringLiteral("%1 x %2").arg(resXValue[i]).arg(resYValue[i]);
    return sizes.join(QStringLiteral(", "));
}

// Reads the words of a command line into `out`: the renderer, "-r file", each
// option the table holds at most once and in any order, and the scene last.
// Anything else fails, in words that say what the table cannot keep.
std::optional<QString> readTableWords(const QStringList &words, TableLine &out)
{
    // The caller passes a non-empty word list: readCommandLine fails on an empty split before it
    // calls this.
    const QString &renderer = words.first();
    // The program's own name, after the last folder separator of either kind.
    const QString program =
        renderer.sliced(std::max(renderer.lastIndexOf(u'/'), renderer.lastIndexOf(u'\\')) + 1);
    // Checked before anything else: a shutdown line that isn't exactly "shutdown -l" or "-s" would
    // otherwise get the misleading message about a missing -r.
    if (program.compare(shutdownProgram, Qt::CaseInsensitive) == 0
        || program.compare(shutdownProgram + QStringLiteral(".exe"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("runs shutdown, which a Quillery table writes only as the completion task at "
                              "the end (shutdown -l or shutdown -s)");
    const auto isRendererFlag = [](const QString &word) {
        return word.compare(rendererFlag, Qt::CaseInsensitive) == 0;
    };
    // When -r is not the second word but comes later, the message names the word that stands in
    // its place. Otherwise the line has no -r at all.
    if (words.size() < 2 || !isRendererFlag(words[1])) {
        if (std::any_of(words.cbegin() + 1, words.cend(), isRendererFlag))
            return QStringLiteral("has %1 between the renderer and -r file, where the table has no place for "
                                  "it")
                .arg(quoted(words[1]));
        return QStringLiteral("starts %1 without -r file after it; a Quillery job line is the renderer, -r "
                              "file, the options and the scene")
            .arg(quoted(renderer));
    }
    if (words.size() < 3)
        return QStringLiteral("has -r without a renderer choice after it");
    if (words[2] != rendererChoice)
        return QStringLiteral("chooses the renderer with -r %1, and a Quillery table only writes -r file")
            .arg(words[2]);
    if (words.size() < 4)
        return QStringLiteral("names no scene after -r file");

    // The bare renderer is kept as an empty renderExe, as the table holds it. Any other path, even
    // one that only differs in case, is kept as written.
    out.renderExe = renderer == bareRenderer ? QString() : renderer;
    // The last word is always the scene. The options are read only from words 3 up to, but not
    // including, it.
    const qsizetype last = words.size() - 1;
    std::optional<int> width;
    std::optional<int> height;
    // One flag for each option, indexed by the option's value, so a second occurrence is caught
    // however the flags are spelled.
    bool seen[optionNames.size()] = {};
    for (qsizetype i = 3; i < last;) {
        const QString &word = words[i];
        const std::optional<Option> option = optionOf(word);
        if (!option) {
            if (word.startsWith(u'-'))
                return QStringLiteral("has the option %1, which has no place in the table").arg(quoted(word));
            return QStringLiteral("has the word %1, which is neither an option the table holds nor the scene")
                .arg(quoted(word));
        }
        const OptionName &name = optionName(*option);
        if (seen[std::size_t(*option)])
            return QStringLiteral("has %1 twice, and the table holds one value for %2")
                .arg(name.flag, name.what.toString());
        seen[std::size_t(*option)] = true;
        // An option takes the next word, whatever it is; the camera also the
        // words after it up to the next option, as a camera with a blank is written.
        qsizetype end = i + 1;
        // A non-camera option takes exactly one word, even one that starts with '-'. The camera
        // takes words until the next option or the scene. For "-cam main cam -x 640" the camera
        // value is "main cam".
        while (end < last && (end == i + 1 || (*option == Option::Camera && !optionOf(words[end]))))
            ++end;
        // This is reached only when the option is the word just before the scene, so it has no
        // value of its own to take.
        if (end == i + 1)
            return QStringLiteral("has %1 without a value before the scene").arg(name.flag);
        const QStringList values = words.mid(i + 1, end - i - 1);
        const QString value = values.join(QLatin1Char(' '));
        i = end;
        // An empty word comes from quotes such as "". The table treats an empty cell as absent, so
        // writing it back would drop the option.
        if (value.isEmpty())
            return QStringLiteral("has %1 with an empty value, which the table would leave out")
                .arg(name.flag);
        // A camera word that already holds a blank, or is empty, came from quotes. The table
        // writes the camera unquoted, so the renderer would get the parts as separate words.
        if (*option == Option::Camera && std::any_of(values.cbegin(), values.cend(), [](const QString &v) {
                return v.contains(u' ') || v.isEmpty();
            }))
            return QStringLiteral("has the camera %1 as one word with a blank; the table writes a camera "
                                  "without quotes, so the renderer would get its words apart")
                .arg(quoted(value));
        std::optional<int> number;
        if (takesNumber(*option)) {
            // parseInt32 accepts only an optional minus and digits within the int range, so "+5",
            // " 5" and "3000000000" all fail here.
            number = parseInt32(value);
            if (!number)
                return QStringLiteral("has %1 %2, and %3 must be a whole number")
                    .arg(name.flag, quoted(value), name.what.toString());
        }
        switch (*option) {
        case Option::Verbosity:
            out.vFlag = *number;
            break;
        case Option::Cores:
            out.nFlag = *number;
            break;
        case Option::Width:
            width = number;
            break;
        case Option::Height:
            height = number;
            break;
        case Option::ImageFormat:
            out.fType = value;
            break;
        case Option::Start:
            out.row.start = value;
            break;
        case Option::End:
            out.row.end = value;
            break;
        case Option::Camera:
            out.row.camera = value;
            break;
        case Option::RenderDir:
            out.row.renderDir = value;
            break;
        }
        // A value equal to the table's "none" value would be read as no override at all and be
        // left out when the job is written back.
        if ((*option == Option::Verbosity && out.vFlag == noVerbosity)
            || (*option == Option::Cores && out.nFlag == noCores)
            || (*option == Option::ImageFormat && out.fType == QLatin1StringView(noFileType)))
            return QStringLiteral("has %1 %2, which the table keeps as \"%3\" and would leave out")
                .arg(name.flag, value, QLatin1StringView(noOverrideLabel));
    }
    // Although each option was read, the scene is only taken here, after the loop, so an option
    // missing its value was caught first.
    out.row.scene = words[last];
    if (out.row.scene.isEmpty())
        return QStringLiteral("has an empty scene");

    // Width and height are found as one of the table's resolutions. If several entries have the
    // same pair, the last one wins.
    if (width || height) {
        if (!width || !height)
            return QStringLiteral("has %1 without %2, and the table writes the width and height together")
                .arg(width ? flagOf(Option::Width) : flagOf(Option::Height),
                     width ? flagOf(Option::Height) : flagOf(Option::Width));
        for (std::size_t r = 1; r < resXValue.size(); ++r) {
            if (resXValue[r] == *width && resYValue[r] == *height)
                out.res = int(r);
        }
        if (out.res == noResolution)
            return QStringLiteral("has the resolution -x %1 -y %2, which is none of the table's (%3)")
                .arg(*width)
                .arg(*height)
                .arg(resolutionList());
    }
    return std::nullopt;
}

// Copies only the shared options. The row stays separate, because the writer takes the options and
// each row apart.
RenderOptions optionsOf(const TableLine &line)
{
    RenderOptions options;
    options.renderExe = line.renderExe;
    options.vFlag = line.vFlag;
    options.nFlag = line.nFlag;
    options.res = line.res;
    options.fType = line.fType;
    return options;
}

// --- The check: the job written back hands the renderer the same words -------

// A command line's words as the renderer tells them apart: options in any
// order, flag names in any case, numbers as numbers.
struct RendererWords {
    QString program;
    QString scene;
    // The groups are sorted against each other, so the flags' order does not matter, but the
    // values inside a group keep their order.
    QList<QStringList> groups; // each an option's flag (lower case) and its values, sorted

    bool operator==(const RendererWords &) const = default;
};

RendererWords rendererWords(const QStringList &words)
{
    RendererWords out;
    // The scene is the last word. A list with only one word has no scene, so it compares as empty.
    out.program = words.value(0);
    out.scene = words.size() > 1 ? words.last() : QString();
    // Starts with an empty marker in place of a flag, so the words before the first flag form a
    // group of their own. close drops that group when nothing was collected.
    QStringList group{QString()}; // words before the first flag
    const auto close = [&] {
        if (group.size() > 1 || !group.first().isEmpty())
            out.groups << group;
    };
    // The loop runs from word 1 to the word before the scene, so the program and the scene are
    // never grouped.
    for (qsizetype i = 1; i + 1 < words.size(); ++i) {
        const QString &word = words[i];
        const std::optional<Option> groupOption = optionOf(group.first());
        // "-r" opens a group like any option. Flags are lowercased, so "-X" and "-x" compare
        // equal.
        if (optionOf(word) || word.compare(rendererFlag, Qt::CaseInsensitive) == 0) {
            close();
            group = QStringList{word.toLower()};
        } else if (groupOption && takesNumber(*groupOption) && parseInt32(word)) {
            group << QString::number(*parseInt32(word));
        } else {
            group << word;
        }
    }
    close();
    // Sorting puts the groups into a single order, which both set_difference in difference and the
    // plain == in checkWrittenBack need.
    std::sort(out.groups.begin(), out.groups.end());
    return out;
}

QString describeGroups(const QList<QStringList> &groups)
{
    QStringList words;
    // trimmed drops the blank left by the empty marker of a group of words that came before any
    // flag.
    for (const QStringList &group : groups)
        words << group.join(QLatin1Char(' ')).trimmed();
    return words.join(QLatin1Char(' '));
}

// Where the two differ, in words.
QString difference(const RendererWords &script, const RendererWords &table)
{
    // Each message names the table's side first and the script's second: what writing back would
    // give, instead of what the script has.
    if (script.program != table.program)
        return QStringLiteral("the renderer %1 instead of %2")
            .arg(quoted(table.program), quoted(script.program));
    if (script.scene != table.scene)
        return QStringLiteral("the scene %1 instead of %2").arg(quoted(table.scene), quoted(script.scene));
    QList<QStringList> onlyScript;
    QList<QStringList> onlyTable;
    // Both ranges are sorted, so the groups found in only one of them are exactly the words that
    // would change.
    std::set_difference(script.groups.cbegin(), script.groups.cend(), table.groups.cbegin(),
                        table.groups.cend(), std::back_inserter(onlyScript));
    std::set_difference(table.groups.cbegin(), table.groups.cend(), script.groups.cbegin(),
                        script.groups.cend(), std::back_inserter(onlyTable));
    return QStringLiteral("%1 instead of %2")
        .arg(onlyTable.isEmpty() ? QStringLiteral("nothing") : quoted(describeGroups(onlyTable)),
             onlyScript.isEmpty() ? QStringLiteral("nothing") : quoted(describeGroups(onlyScript)));
}

// Whether the table can write the job back, and hand the renderer the same
// words as the script's line does.
std::optional<QString> checkWrittenBack(const QStringList &words, const TableLine &read, ScriptFormat format)
{
    const RenderOptions options = optionsOf(read);
    // Options are checked before the row, so only one problem is reported, and an option problem
    // takes precedence.
    std::optional<Unwritable> unwritable = findUnwritableOption(options, {}, format, QString());
    if (!unwritable)
        unwritable = findUnwritableCell(read.row, 0, ScriptMode::Full, format);
    if (unwritable) {
        // The job has no place in the table yet, so the 0 passed to findUnwritableCell is replaced
        // with -1 before it is described.
        unwritable->row = -1;
        return QStringLiteral("has a value the table could not write back: ") + describe(*unwritable, format);
    }
    if (const std::optional<BadFrame> bad = findBadFrame(read.row, 0, ScriptMode::Full))
        return QStringLiteral("has the frame %1 for %2, which is not a whole number the header could count")
            .arg(quoted(bad->value), bad->field);

    QString line;
    // Builds the line as the writer would for a Full script, with this row as row 0.
    appendCommandLine(line, commandLineParts(ScriptMode::Full, QString(), options, format), read.row, 0);
    // A line that fits as read can still grow when written back, so the written form is measured
    // in both characters and UTF-8 bytes.
    if (!lineFits(line.size(), line.toUtf8().size(), format))
        return QStringLiteral("would be written back longer than %1").arg(lineLimitText(format));
    const SplitLine written = splitCommandLine(line, format);
    const RendererWords script = rendererWords(words);
    // When the written line cannot even be split, an empty RendererWords stands for it, so the
    // comparison fails and difference names the renderer.
    const RendererWords table = written.ok() ? rendererWords(written.words) : RendererWords{};
    if (script != table)
        return QStringLiteral("would hand the renderer other words once written back from the table: %1")
            .arg(difference(script, table));
    return std::nullopt;
}

// The options every job shares, as a line's words name them.
QString sharedText(const TableLine &line, Option option)
{
    const QString none = QStringLiteral("no ") + flagOf(option);
    switch (option) {
    case Option::Verbosity:
        // Each text is in the flag's own words, so a message shows two values that can be compared
        // side by side, such as "-n 4" and "no -n".
        return line.vFlag == noVerbosity ? none : QStringLiteral("-mr:v %1").arg(line.vFlag);
    case Option::Cores:
        return line.nFlag == noCores ? none : QStringLiteral("-n %1").arg(line.nFlag);
    case Option::Width:
        return line.res == noResolution
            ? QStringLiteral("no -x and -y")
            : QStringLiteral("-x %1 -y %2").arg(resXValue[line.res]).arg(resYValue[line.res]);
    // Only Option::ImageFormat reaches this branch from sharedDifference, which is the only caller
    // here.
    default:
        return line.fType == QLatin1StringView(noFileType) ? none : QStringLiteral("-of ") + line.fType;
    }
}

// A later line must share the first command line's renderer and options: the
// table holds one of each for all jobs.
std::optional<QString> sharedDifference(const TableLine &line, const TableLine &first, int firstLine)
{
    // The renderer is compared first and reported alone. An empty renderExe is shown as the bare
    // renderer's name.
    if (line.renderExe != first.renderExe)
        return QStringLiteral("starts the renderer %1 where line %2 starts %3, and the table holds one "
                              "renderer for all jobs")
            .arg(quoted(line.renderExe.isEmpty() ? bareRenderer.toString() : line.renderExe))
            .arg(firstLine + 1)
            .arg(quoted(first.renderExe.isEmpty() ? bareRenderer.toString() : first.renderExe));
    const struct {
        Option option;
        bool differs;
        const char *what;
    } shared[] = {
        {Option::Verbosity, line.vFlag != first.vFlag, "verbosity"},
        {Option::Cores, line.nFlag != first.nFlag, "number of cores"},
        {Option::Width, line.res != first.res, "resolution"},
        {Option::ImageFormat, line.fType != first.fType, "file type"},
    };
    // The shared values are checked in a fixed order, and only the first that differs is reported.
    for (const auto &s : shared) {
        if (s.differs)
            return QStringLiteral("has %1 where line %2 has %3, and the table holds one %4 for all jobs")
                .arg(sharedText(line, s.option))
                .arg(firstLine + 1)
                .arg(sharedText(first, s.option), QLatin1StringView(s.what));
    }
    return std::nullopt;
}

// --- Lines the interpreter runs harmlessly, and the completion task ---------

// A pause, with its output sent to nul or not.
bool isPause(QStringView command)
{
    // '>' ends the command, so "pause>nul" counts as a pause, as cmd reads it.
    const std::optional<QStringView> rest = afterCommand(command, u"pause", u" \t>");
    if (!rest)
        return false;
    // Blanks are removed, so "pause  >  NUL" passes. A redirection to anything else, such as
    // "pause > log.txt", is no pause and is read as a command line.
    const QString tail = withoutBlanks(*rest);
    return tail.isEmpty() || tail.compare(u">nul", Qt::CaseInsensitive) == 0;
}

// What a batch line that is no command line does; none for a command line.
enum class BatchKind { Command, PassedOver, Pause, CodePage, Logoff, Shutdown, OpenFile, Failing };

struct BatchLineKind {
    BatchKind kind = BatchKind::Command;
    QString failure;
    QString fileToOpen;
};

BatchLineKind batchLineKind(QStringView line)
{
    // batchCommand gives the line's command text, which may be empty.
    const QStringView command = batchCommand(line);
    if (command.isEmpty() || command.startsWith(u"::"))
        return {BatchKind::PassedOver, {}, {}};
    // The caret check comes before rem and echo, so a comment or echo line that ends in '^' also
    // fails, since cmd would still join the next line to it.
    if (command.endsWith(u'^'))
        return {BatchKind::Failing,
                QStringLiteral("ends in '^', so cmd would join the next line to this one"),
                {}};
    if (afterCommand(command, u"rem", u" \t"))
        return {BatchKind::PassedOver, {}, {}};
    for (const QStringView name : {QStringView(u"echo"), QStringView(u"title")}) {
        // echo also accepts any of the characters cmd lets follow it directly, as in "echo." or
        // "echo(", so those lines are not taken for a command named "echo.".
        const QStringView enders = name == u"echo" ? QStringView(u" \t.:,;=/([]+\\") : QStringView(u" \t");
        if (const std::optional<QStringView> text = afterCommand(command, name, enders)) {
            if (std::optional<QString> problem = batchTextProblem(*text))
                return {BatchKind::Failing, *problem, {}};
            return {BatchKind::PassedOver, {}, {}};
        }
    }
    // Only the bare command is passed over. "cls x" or "setlocal enabledelayedexpansion" go on and
    // are read as command lines.
    if (isWords(command, {u"cls"}) || isWords(command, {u"setlocal"}) || isWords(command, {u"endlocal"}))
        return {BatchKind::PassedOver, {}, {}};
    if (isPause(command))
        return {BatchKind::Pause, {}, {}};
    if (const std::optional<QStringView> rest = afterCommand(command, u"chcp", u" \t")) {
        const QString page = withoutBlanks(*rest);
        // The page must match exactly, with ">nul" compared without regard to case. Blanks were
        // already removed, so "chcp 65001 > nul" matches the same way when 65001 is the UTF-8
        // page.
        if (page == utf8CodePage
            || page.compare(utf8CodePage + QStringLiteral(">nul"), Qt::CaseInsensitive) == 0)
            return {BatchKind::CodePage, {}, {}};
        return {
            BatchKind::Failing,
            QStringLiteral("switches cmd to another code page than UTF-8 (%1), in which the script's text "
                           "would be misread")
                .arg(utf8CodePage),
            {}};
    }
    if (isWords(command, {shutdownProgram, logoffSwitch}))
        return {BatchKind::Logoff, {}, {}};
    if (isWords(command, {shutdownProgram, shutdownSwitch}))
        return {BatchKind::Shutdown, {}, {}};
    // The open-file check comes last, so this line shape is tried only after every other batch
    // form has failed.
    if (std::optional<OpenFileLine> open = openFileLine(command)) {
        if (open->failure)
            return {BatchKind::Failing, *open->failure, {}};
        return {BatchKind::OpenFile, {}, std::move(open->path)};
    }
    // The default value is BatchKind::Command, which sends the line on to readCommandLine.
    return {};
}

// A shell line that bash runs harmlessly: a comment, echo, true or ':'.
std::optional<QString> shellPassedOver(QStringView line, bool &passedOver)
{
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    const QStringView command = line.sliced(i);
    // Set before the checks, so every return that follows, including one with a problem from
    // echo's text, reports the line as passed over. Only the last one clears it.
    passedOver = true;
    if (command.isEmpty() || command.startsWith(u'#') || isWords(command, {u"true"})
        || isWords(command, {u":"}))
        return std::nullopt;
    if (const std::optional<QStringView> text = afterCommand(command, u"echo", u" \t"))
        return shellTextProblem(*text);
    passedOver = false;
    return std::nullopt;
}

// The interpreter a "#!" first line names: bash, or none Quillery reads.
std::optional<QString> shebangProblem(QStringView line)
{
    // simplified removes the blanks around the interpreter and collapses those inside it, so "#!
    // /usr/bin/env   bash" is accepted.
    QString words = line.sliced(2).toString().simplified();
    if (words == shellFirstLine.sliced(2) || words == u"/usr/bin/env bash")
        return std::nullopt;
    return QStringLiteral("names the interpreter %1; Quillery reads batch files and bash scripts").arg(words);
}

// Text the interpreter would read otherwise than Quillery does.
std::optional<QString> textProblem(QStringView text)
{
    for (const QChar c : text) {
        // Tab is the only control character allowed, with DEL also rejected. For ESC, the message
        // reads "U+001B".
        if ((c < u' ' && c != u'\t') || c == QChar(0x7F)) {
            // A CR at the line's end was already removed or rejected by readLine, so one found
            // here lies inside the line.
            if (c == u'\r')
                return QStringLiteral(
                    "holds a carriage return (CR) inside the line, which cmd and bash do not "
                    "take for a line end");
            return QStringLiteral("holds the control character U+%1")
                .arg(QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper());
        }
    }
    return std::nullopt;
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

QString faultText(ScriptLine::Fault fault)
{
    if (fault == ScriptLine::Fault::TooLong)
        return QStringLiteral("is longer than %1 characters").arg(maxLineLength);
    return QStringLiteral("holds bytes that are not UTF-8 text");
}

QString completionText(TaskIndex task, int line)
{
    // Any task other than the open file and logoff is named as shutdown -s: only these three are
    // set in m_completion.
    const QString what = task == TaskIndex::OpenFile ? QStringLiteral("the file opened")
        : task == TaskIndex::Logoff                  ? QStringLiteral("shutdown -l")
                                                     : QStringLiteral("shutdown -s");
    // `line` is the 0-based index, so the message counts from 1.
    return QStringLiteral("comes after %1 on line %2, which the table writes only after the last job")
        .arg(what)
        .arg(line + 1);
}

class Reader {
public:
    Reader(LineReader &source, ScriptFormat nameFormat)
        : m_source(source)
        , m_format(nameFormat)
    {
    }

    ScriptReadResult read()
    {
        ScriptLine line;
        // m_index counts every line, including those passed over, so the line number in messages
        // matches the file.
        for (m_index = 0; m_source.next(line); ++m_index) {
            if (!readLine(line))
                return std::move(m_result);
        }
        // A completion task takes precedence over a final pause. A pause counts only when no
        // command line or completion came after it.
        if (m_completion)
            m_result.taskIndex = m_completion;
        else if (m_pauseLast)
            m_result.taskIndex = TaskIndex::Pause;
        return std::move(m_result);
    }

private:
    bool fail(const QString &why)
    {
        // The message counts lines from 1, while errorLine keeps the 0-based index.
        m_result.problem = Problem<ReadProblem>{ReadProblem::LineNotReadable,
                                                QStringLiteral("line %1 ").arg(m_index + 1) + why};
        m_result.errorLine = m_index;
        return false;
    }

    bool readLine(ScriptLine &line)
    {
        // A line with a fault is the last that LineReader gives, so failing here loses no later
        // lines.
        if (line.fault != ScriptLine::Fault::None)
            return fail(faultText(line.fault));
        QStringView text = line.text;
        if (m_index == 0 && text.startsWith(QChar(0xFEFF)))
            return fail(
                QStringLiteral("begins with a byte order mark, which the interpreter takes for text"));
        // Only the first line may name the interpreter. A "#!" line switches the format to Shell
        // whatever the file's name says, and is read no further.
        if (m_index == 0 && text.startsWith(u"#!")) {
            if (text.endsWith(u'\r'))
                return fail(
                    QStringLiteral("ends in a carriage return (CR): the script has Windows line ends, and "
                                   "bash would pass the CR on; save it with Unix (LF) line ends"));
            if (std::optional<QString> problem = textProblem(text))
                return fail(*problem);
            if (std::optional<QString> problem = shebangProblem(text))
                return fail(*problem);
            m_format = ScriptFormat::Shell;
            return true;
        }
        const bool batch = m_format == ScriptFormat::Batch;
        // cmd drops one CR before the LF, so exactly one is removed. A second CR stays and
        // textProblem reports it.
        if (batch && text.endsWith(u'\r'))
            text.chop(1);
        else if (!batch && text.endsWith(u'\r'))
            return fail(
                QStringLiteral("ends in a carriage return (CR): the script has Windows line ends, and "
                               "bash would pass the CR on to the renderer; save it with Unix (LF) line "
                               "ends"));
        if (std::optional<QString> problem = textProblem(text))
            return fail(*problem);
        // The batch limit is checked on the text without its CR, in both characters and UTF-8
        // bytes.
        if (batch && !lineFits(text.size(), text.toUtf8().size(), ScriptFormat::Batch))
            return fail(QStringLiteral("is longer than %1").arg(lineLimitText(ScriptFormat::Batch)));
        // Non-ASCII text is allowed only after a UTF-8 chcp line. This holds only in batch files,
        // where m_utf8 can be set.
        if (batch && !m_utf8 && !isAscii(text))
            return fail(
                QStringLiteral("holds text outside ASCII before any \"%1\" line, so cmd would read it "
                               "in the console's code page and misread it")
                    .arg(utf8CodePageLine));
        return batch ? readBatchLine(text) : readShellLine(text);
    }

    bool readBatchLine(QStringView text)
    {
        BatchLineKind kind = batchLineKind(text);
        switch (kind.kind) {
        case BatchKind::PassedOver:
            return true;
        case BatchKind::Failing:
            return fail(kind.failure);
        case BatchKind::Pause:
            m_pauseLast = true;
            return true;
        case BatchKind::CodePage:
            m_utf8 = true;
            return true;
        case BatchKind::Logoff:
        case BatchKind::Shutdown:
        // Only one completion task is allowed. It clears a pending pause, because a pause before
        // it no longer ends the script.
        case BatchKind::OpenFile: {
            if (m_completion)
                return fail(completionText(*m_completion, m_completionLine));
            m_completion = kind.kind == BatchKind::Logoff ? TaskIndex::Logoff
                : kind.kind == BatchKind::Shutdown        ? TaskIndex::Shutdown
                                                          : TaskIndex::OpenFile;
            m_completionLine = m_index;
            if (kind.kind == BatchKind::OpenFile)
                m_result.fileToOpen = std::move(kind.fileToOpen);
            m_pauseLast = false;
            return true;
        }
        case BatchKind::Command:
            break;
        }
        // Only BatchKind::Command reaches this line. Every other kind has already returned.
        return readCommandLine(text);
    }

    bool readShellLine(QStringView text)
    {
        bool passedOver = false;
        if (std::optional<QString> problem = shellPassedOver(text, passedOver))
            return fail(*problem);
        // A problem in a passed-over echo line fails even though passedOver is true.
        return passedOver || readCommandLine(text);
    }

    bool readCommandLine(QStringView text)
    {
        // Any job after a completion task fails, because the table writes that task only after the
        // last job.
        if (m_completion)
            return fail(completionText(*m_completion, m_completionLine));
        const SplitLine split = splitCommandLine(text, m_format);
        if (split.failure)
            return fail(*split.failure);
        // The split gave no words, which happens when the line holds only a redirection.
        if (split.words.isEmpty())
            return fail(QStringLiteral("has only a redirection, which would make an empty file"));
        TableLine read;
        if (std::optional<QString> problem = readTableWords(split.words, read))
            return fail(*problem);
        if (std::optional<QString> problem = checkWrittenBack(split.words, read, m_format))
            return fail(*problem);
        // The first job sets the shared options of the result. Each later job is only compared
        // with it, by the line number saved here.
        if (!m_first) {
            m_first = read;
            m_firstLine = m_index;
            // An override the jobs do not name keeps the window's value.
            if (read.fType != QLatin1StringView(noFileType))
                m_result.fType = read.fType;
            if (read.vFlag != noVerbosity)
                m_result.vFlag = read.vFlag;
            if (read.nFlag != noCores)
                m_result.nFlag = read.nFlag;
            if (read.res != noResolution)
                m_result.res = read.res;
        } else if (std::optional<QString> problem = sharedDifference(read, *m_first, m_firstLine)) {
            return fail(*problem);
        }
        m_pauseLast = false;
        // Every job read is enabled, because the script runs each line it holds.
        read.row.enabled = true;
        m_result.rows.append(read.row);
        // Overwritten by each job, so it holds the last job read.
        m_result.lastCommand = ReadCommand{read.renderExe,     read.row.scene, read.row.camera,
                                           read.row.renderDir, read.row.start, read.row.end};
        return true;
    }

    LineReader &m_source;
    ScriptFormat m_format;
    // The 0-based index of the line being read, which fail reports.
    int m_index = 0;
    // Set by a UTF-8 chcp line, and never cleared afterwards.
    bool m_utf8 = false;
    bool m_pauseLast = false;
    std::optional<TaskIndex> m_completion;
    int m_completionLine = -1;
    std::optional<TableLine> m_first;
    int m_firstLine = -1;
    ScriptReadResult m_result;
};

} // namespace

ScriptFormat formatOfName(const QString &path)
{
    // Any name that doesn't end in ".sh", whatever its case, is read as a batch file until a "#!"
    // first line says otherwise.
    return path.endsWith(QStringLiteral(".sh"), Qt::CaseInsensitive) ? ScriptFormat::Shell
                                                                     : ScriptFormat::Batch;
}

ScriptReadResult readScript(QIODevice &device, ScriptFormat nameFormat, qsizetype chunkSize)
{
    LineReader lines(device, chunkSize);
    ScriptReadResult result = Reader(lines, nameFormat).read();
    // The LineReader treats a failed read as the end of the file. Without this check, a device
    // error would look like a shorter script that read correctly. A problem in a line is kept
    // instead, because reading stopped there.
    if (result.ok() && !lines.error().isEmpty())
        result.problem = Problem<ReadProblem>{ReadProblem::FileNotReadable,
                                              QStringLiteral("cannot read: ") + lines.error()};
    return result;
}

ScriptReadResult readScript(const QString &path)
{
    QFile file;
    // A device or pipe is refused before reading, because it could be read forever.
    if (OpenResult opened = openRegularFile(file, path); !opened.ok()) {
        ScriptReadResult result;
        result.problem = std::move(opened.problem);
        return result;
    }
    // Read with the default chunk size, in the format that the file's name suggests.
    return readScript(file, formatOfName(path));
}

} // namespace quillery
