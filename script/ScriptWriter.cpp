#include "script/ScriptWriter.h"

#include "script/CommandLine.h"
#include "script/ScriptSyntax.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringEncoder>

#include <limits>
#include <utility>

namespace quillery {

namespace {

const QString shellSuffix = QStringLiteral(".sh");
const QString batchSuffix = QStringLiteral(".bat");

QString creationTime(const QDateTime &now)
{
    // The pattern holds only numbers; the C locale keeps their digits ASCII,
    // which every code page can write.
    return QLocale::c().toString(now, QStringLiteral("dd/MM/yyyy 'at' HH:mm:ss"));
}

QString totalsLine(const Totals &totals)
{
    if (totals.frames > 0)
        return QStringLiteral("@echo Rendering a total of %1 frames across %2 shots.")
            .arg(totals.frames)
            .arg(totals.shots);
    return QStringLiteral("@echo Rendering %1 shots.").arg(totals.shots);
}

void appendCompletion(QStringList &lines, const CompletionTask &task)
{
    const QString pause = QStringLiteral("@pause");
    switch (task.index) {
    case TaskPause:
        lines << QStringLiteral("@echo Rendering completed") << pause;
        break;
    case TaskOpenFile:
        if (!task.fileToOpen.isEmpty()) {
            QString line;
            appendOpenFileLine(line, task.fileToOpen);
            lines << line;
        }
        lines << pause;
        break;
    case TaskLogoff:
        lines << QStringLiteral("@echo Logging off") << QStringLiteral("shutdown -l");
        break;
    case TaskShutdown:
        lines << QStringLiteral("@echo Shutting down") << QStringLiteral("shutdown -s");
        break;
    default:
        break;
    }
}

// Whether anything, a dangling symbolic link included, holds the name.
bool nameTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Makes the (still missing) target as an empty file. False only when the
// creation failed and nothing holds the name now.
bool createEmptyFile(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    return nameTaken(path);
}

} // namespace

ScriptTarget chooseTarget(const QString &selectedFile, bool shellFilterCurrent)
{
    const QFileInfo info(selectedFile);
    const QString name = info.fileName();
    const QString path = info.absoluteFilePath();
    if (name.endsWith(shellSuffix, Qt::CaseInsensitive))
        return {path, ScriptFormat::Shell};
    if (name.contains(QLatin1Char('.')))
        return {path, ScriptFormat::Batch};
    if (shellFilterCurrent)
        return {path + shellSuffix, ScriptFormat::Shell};
    return {path + batchSuffix, ScriptFormat::Batch};
}

std::optional<int> parseInt32(QStringView text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = negative ? text.mid(1) : text;
    if (digits.isEmpty())
        return std::nullopt;
    // Accumulate the magnitude; the negative range reaches one further than the positive.
    const qint64 limit = qint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return int(negative ? -value : value);
}

bool isCountedRow(const JobRow &row)
{
    return row.enabled && !row.scene.isEmpty();
}

std::optional<Totals> countTotals(const QList<JobRow> &rows, int mode)
{
    Totals totals;
    for (const JobRow &row : rows) {
        if (!isCountedRow(row))
            continue;
        ++totals.shots;
        if (row.start.isEmpty() || row.end.isEmpty())
            continue;
        const std::optional<int> start = parseInt32(row.start);
        if (!start)
            return std::nullopt;
        // A test script renders only the start frame; its End is never read.
        std::optional<int> end = start;
        if (mode == FullScript) {
            end = parseInt32(row.end);
            if (!end)
                return std::nullopt;
        }
        totals.frames += qint64(*end) - *start + 1;
    }
    return totals;
}

namespace {

std::optional<Unwritable> unwritableValue(int row, const QString &field, QStringView value, bool quoted,
                                          ScriptFormat format)
{
    if (const std::optional<QChar> c = unwritableChar(value, quoted, format))
        return Unwritable{row, field, *c};
    return std::nullopt;
}

// The values written once per script, in the order written.
std::optional<Unwritable> unwritableOption(const ScriptInput &input, ScriptFormat format,
                                           const QString &scriptName)
{
    const RenderOptions &options = input.options;
    std::optional<Unwritable> found =
        unwritableValue(-1, QStringLiteral("renderer path"), options.renderExe, true, format);
    if (!found && options.fType != QLatin1StringView(noFileType))
        found = unwritableValue(-1, QStringLiteral("file type"), options.fType, false, format);
    if (!found && options.renderLogs)
        found = unwritableValue(-1, QStringLiteral("script name"), scriptName, true, format);
    if (!found && format == ScriptFormat::Batch && input.task.index == TaskOpenFile)
        found = unwritableValue(-1, QStringLiteral("file to open"), input.task.fileToOpen, true, format);
    return found;
}

// The cells a counted row writes.
std::optional<Unwritable> unwritableCell(const JobRow &row, int index, int mode, ScriptFormat format)
{
    const QStringList &columns = tableColumns();
    std::optional<Unwritable> found = unwritableValue(index, columns.at(ColScene), row.scene, true, format);
    if (!found)
        found = unwritableValue(index, columns.at(ColCamera), row.camera, false, format);
    if (!found)
        found = unwritableValue(index, columns.at(ColStart), row.start, false, format);
    if (!found && mode == FullScript)
        found = unwritableValue(index, columns.at(ColEnd), row.end, false, format);
    if (!found)
        found = unwritableValue(index, columns.at(ColRenderDir), row.renderDir, true, format);
    return found;
}

// Where the lines of a script go. A line is appended to the text that
// startLine() returns and is complete with endLine().
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual QString &startLine() = 0;
    virtual void endLine() = 0;

    void line(const QString &text)
    {
        startLine() += text;
        endLine();
    }
};

// Writes every line. With `checkValues`, each value is checked just before it
// is written, while its text is still in the cache; the first that cannot be
// written stops the writing and is returned.
std::optional<Unwritable> writeLines(const ScriptInput &input, ScriptFormat format,
                                     const QString &scriptName, const QDateTime &now,
                                     const Totals &totals, LineSink &sink, bool checkValues)
{
    if (checkValues) {
        if (std::optional<Unwritable> found = unwritableOption(input, format, scriptName))
            return found;
    }
    const QString blank = QStringLiteral("@echo.");
    if (format == ScriptFormat::Batch) {
        sink.line(blank);
        sink.line(QStringLiteral("@echo Generated by Vellmoor Software - ") + QLatin1String(makerHost));
        sink.line(QStringLiteral("@echo Quillery v") + versionText());
        sink.line(blank);
        sink.line(QStringLiteral("@echo Script created ") + creationTime(now));
        sink.line(totalsLine(totals));
        sink.line(blank);
        sink.line(QStringLiteral("@pause"));
    } else {
        sink.line(QStringLiteral("#!/bin/bash"));
    }

    const CommandLineBuilder builder(input.options, input.mode, scriptName, format);
    for (qsizetype i = 0; i < input.rows.size(); ++i) {
        const JobRow &row = input.rows.at(i);
        if (!isCountedRow(row))
            continue;
        if (checkValues) {
            if (std::optional<Unwritable> found = unwritableCell(row, int(i), input.mode, format))
                return found;
        }
        builder.append(sink.startLine(), {row.scene, row.camera, row.start, row.end, row.renderDir},
                       int(i));
        sink.endLine();
    }

    if (format == ScriptFormat::Batch) {
        QStringList completion;
        appendCompletion(completion, input.task);
        for (const QString &text : std::as_const(completion))
            sink.line(text);
    }
    return std::nullopt;
}

class ListSink final : public LineSink {
public:
    explicit ListSink(QStringList &lines) : lines_(lines) {}
    QString &startLine() override { return lines_.emplace_back(); }
    void endLine() override {}

private:
    QStringList &lines_;
};

// Encodes lines with the format's terminator and writes them in small chunks,
// so a large script never needs its whole text in memory at once.
class DeviceSink final : public LineSink {
public:
    DeviceSink(QIODevice &device, ScriptFormat format)
        : device_(device),
          terminator_(format == ScriptFormat::Batch ? QStringView(u"\r\n") : QStringView(u"\n"))
    {
        pending_.reserve(flushSize + 1024);
    }

    QString &startLine() override { return pending_; }

    void endLine() override
    {
        pending_ += terminator_;
        if (pending_.size() >= flushSize)
            flush();
    }

    // Writes what is left; false when any write failed.
    bool finish()
    {
        flush();
        return ok_;
    }

private:
    static constexpr qsizetype flushSize = 16 * 1024;

    void flush()
    {
        if (pending_.isEmpty())
            return;
        bytes_.resize(encoder_.requiredSpace(pending_.size()));
        const qint64 size = encoder_.appendToBuffer(bytes_.data(), pending_) - bytes_.data();
        ok_ = ok_ && device_.write(bytes_.constData(), size) == size;
        pending_.resize(0); // keeps the capacity for the next chunk
    }

    QIODevice &device_;
    QStringView terminator_;
    QStringEncoder encoder_{QStringConverter::System};
    QString pending_;
    QByteArray bytes_;
    bool ok_ = true;
};

} // namespace

std::optional<Unwritable> findUnwritable(const ScriptInput &input, ScriptFormat format,
                                         const QString &scriptName)
{
    std::optional<Unwritable> found = unwritableOption(input, format, scriptName);
    for (qsizetype i = 0; i < input.rows.size() && !found; ++i) {
        if (isCountedRow(input.rows.at(i)))
            found = unwritableCell(input.rows.at(i), int(i), input.mode, format);
    }
    return found;
}

QString describe(const Unwritable &unwritable, ScriptFormat format)
{
    const QString where = unwritable.row >= 0
                              ? QStringLiteral("row %1, column \"%2\"").arg(unwritable.row + 1).arg(unwritable.field)
                              : unwritable.field;
    QString character = QStringLiteral("U+%1").arg(QString::number(unwritable.character.unicode(), 16)
                                                        .rightJustified(4, QLatin1Char('0'))
                                                        .toUpper());
    if (unwritable.character.isPrint())
        character = QLatin1Char('\'') + unwritable.character + QStringLiteral("' (") + character + QLatin1Char(')');
    return QStringLiteral("%1 holds %2, which a %3 script cannot carry there")
        .arg(where, character,
             format == ScriptFormat::Batch ? QStringLiteral("batch") : QStringLiteral("shell"));
}

std::optional<QStringList> scriptLines(const ScriptInput &input, ScriptFormat format,
                                       const QString &scriptName, const QDateTime &now)
{
    const std::optional<Totals> totals = countTotals(input.rows, input.mode);
    if (!totals)
        return std::nullopt;
    QStringList lines;
    lines.reserve(totals->shots + 12);
    ListSink sink(lines);
    writeLines(input, format, scriptName, now, *totals, sink, false);
    return lines;
}

QByteArray encodeScript(const QStringList &lines, ScriptFormat format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DeviceSink sink(buffer, format);
    for (const QString &line : lines)
        sink.line(line);
    sink.finish();
    return bytes;
}

QString messageTitle(WriteMessage message)
{
    return isError(message) ? QStringLiteral("Error") : QStringLiteral("Success");
}

QString messageText(WriteMessage message)
{
    switch (message) {
    case WriteMessage::ErrorCreatingFile: return QStringLiteral("Error Creating File");
    case WriteMessage::ErrorGeneratingFile: return QStringLiteral("Error Generating File");
    case WriteMessage::ScriptCreated: return QStringLiteral("Batch script created!");
    }
    return {};
}

bool isError(WriteMessage message)
{
    return message != WriteMessage::ScriptCreated;
}

QList<WriteMessage> writeScript(const ScriptTarget &target, const ScriptInput &input,
                                const QDateTime &now)
{
    QList<WriteMessage> messages;
    if (!nameTaken(target.path) && !createEmptyFile(target.path))
        messages << WriteMessage::ErrorCreatingFile;

    const QString scriptName = QFileInfo(target.path).fileName();
    const std::optional<Totals> totals = countTotals(input.rows, input.mode);

    // The text goes to a temporary file beside the target and replaces it only
    // when complete, so a failure never leaves a half-written or emptied script;
    // a value that cannot be written is found on the way and drops the file.
    // Where the folder takes no new file, the target is written in place, so
    // every value is checked before its first byte.
    QSaveFile file(target.path);
    std::optional<Unwritable> unwritable;
    bool opened = totals && file.open(QIODevice::WriteOnly);
    const bool replacing = opened;
    if (totals && !opened) {
        unwritable = findUnwritable(input, target.format, scriptName);
        file.setDirectWriteFallback(true);
        opened = !unwritable && file.open(QIODevice::WriteOnly);
    }
    bool written = false;
    if (opened) {
        DeviceSink sink(file, target.format);
        unwritable = writeLines(input, target.format, scriptName, now, *totals, sink, replacing);
        if (unwritable)
            file.cancelWriting();
        written = !unwritable && sink.finish() && file.commit();
    }
    if (unwritable)
        qWarning().noquote() << "Error Generating File:" << describe(*unwritable, target.format);
    messages << (written ? WriteMessage::ScriptCreated : WriteMessage::ErrorGeneratingFile);
    return messages;
}

} // namespace quillery
