#include "script/ScriptWriter.h"

#include "script/CommandLine.h"
#include "script/ParseInt.h"
#include "script/ScriptSyntax.h"
#include "script/ScriptWords.h"
#include "script/Vocabulary.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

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

QString shutdownLine(QStringView choice) { return shutdownProgram + QLatin1Char(' ') + choice; }

void appendCompletion(QStringList &lines, const CompletionTask &task)
{
    const QString pause = pauseLine.toString();
    switch (task.index) {
    case TaskIndex::Pause:
        lines << renderingCompletedLine.toString() << pause;
        break;
    case TaskIndex::OpenFile:
        if (!task.fileToOpen.isEmpty()) {
            QString line;
            appendOpenFileLine(line, task.fileToOpen);
            lines << line;
        }
        lines << pause;
        break;
    case TaskIndex::Logoff:
        lines << loggingOffLine.toString() << shutdownLine(logoffSwitch);
        break;
    case TaskIndex::Shutdown:
        lines << shuttingDownLine.toString() << shutdownLine(shutdownSwitch);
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

// Makes the (still missing) target as an empty file. The system's reason only
// when the creation failed and nothing holds the name now.
std::optional<QString> createEmptyFile(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || nameTaken(path))
        return std::nullopt;
    return file.errorString();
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

bool isCountedRow(const JobRow &row) { return row.enabled && !row.scene.isEmpty(); }

std::optional<BadFrame> findBadFrame(const JobRow &row, int index, ScriptMode mode)
{
    if (!isCountedRow(row) || row.start.isEmpty() || row.end.isEmpty())
        return std::nullopt;
    const QStringList &columns = tableColumns();
    if (!parseInt32(row.start))
        return BadFrame{index, columns.at(ColStart), row.start};
    // A test script renders only the start frame; its End is never read.
    if (mode == ScriptMode::Full && !parseInt32(row.end))
        return BadFrame{index, columns.at(ColEnd), row.end};
    return std::nullopt;
}

std::optional<Totals> countTotals(const QList<JobRow> &rows, ScriptMode mode, BadFrame *bad)
{
    Totals totals;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const JobRow &row = rows.at(i);
        if (!isCountedRow(row))
            continue;
        ++totals.shots;
        if (row.start.isEmpty() || row.end.isEmpty())
            continue;
        // Each frame is read once; findBadFrame names the one that is no number.
        const std::optional<int> start = parseInt32(row.start);
        const std::optional<int> end = !start || mode != ScriptMode::Full ? start : parseInt32(row.end);
        if (!end) {
            if (bad)
                *bad = *findBadFrame(row, int(i), mode);
            return std::nullopt;
        }
        totals.frames += qint64(*end) - *start + 1;
    }
    return totals;
}

QString describe(const BadFrame &bad)
{
    return QStringLiteral("row %1, column \"%2\" holds \"%3\", which is not a whole number of frames")
        .arg(bad.row + 1)
        .arg(bad.field, bad.value);
}

namespace {

std::optional<Unwritable> unwritableValue(int row, const QString &field, QStringView value,
                                          Placement placement, ScriptFormat format)
{
    if (const std::optional<QChar> c = unwritableChar(value, placement, format))
        return Unwritable{row, field, *c, {}};
    return std::nullopt;
}

} // namespace

std::optional<Unwritable> findUnwritableOption(const RenderOptions &options, const CompletionTask &task,
                                               ScriptFormat format, const QString &scriptName)
{
    const QString renderer = QStringLiteral("renderer path");
    std::optional<Unwritable> found =
        unwritableValue(-1, renderer, options.renderExe, Placement::Quoted, format);
    // bash takes a first word that begins with '%' as a job to resume, quoted or not.
    if (!found && format == ScriptFormat::Shell && options.renderExe.startsWith(u'%'))
        found = Unwritable{-1, renderer, u'%', {}};
    if (!found && format == ScriptFormat::Shell && isShellCommandName(options.renderExe))
        found = Unwritable{
            -1,
            renderer,
            {},
            QStringLiteral("is bash's own command \"%1\", which bash would run instead of a renderer")
                .arg(options.renderExe)};
    const QString fileType = QStringLiteral("file type");
    if (!found && options.fType.isEmpty())
        found = Unwritable{
            -1, fileType, {}, QStringLiteral("is empty, so the renderer would take the next word for it")};
    if (!found && options.fType != QLatin1StringView(noFileType))
        found = unwritableValue(-1, fileType, options.fType, Placement::Bare, format);
    if (!found && options.renderLogs)
        found = unwritableValue(-1, QStringLiteral("script name"), scriptName, Placement::Quoted, format);
    if (!found && format == ScriptFormat::Batch && task.index == TaskIndex::OpenFile)
        found =
            unwritableValue(-1, QStringLiteral("file to open"), task.fileToOpen, Placement::Quoted, format);
    return found;
}

std::optional<Unwritable> findUnwritableCell(const JobRow &row, int index, ScriptMode mode,
                                             ScriptFormat format)
{
    const QStringList &columns = tableColumns();
    std::optional<Unwritable> found =
        unwritableValue(index, columns.at(ColScene), row.scene, Placement::Quoted, format);
    // A blank in a camera is written and splits it into more words (the
    // README says so); in a frame it would shift every option after it.
    if (!found)
        found = unwritableValue(index, columns.at(ColCamera), row.camera, Placement::BareWords, format);
    if (!found && !row.camera.isEmpty()
        && std::all_of(row.camera.cbegin(), row.camera.cend(), [](QChar c) { return c == u' '; }))
        found = Unwritable{
            index,
            columns.at(ColCamera),
            {},
            QStringLiteral("holds only blanks, so the renderer would take the scene for the camera")};
    if (!found)
        found = unwritableValue(index, columns.at(ColStart), row.start, Placement::Bare, format);
    if (!found && mode == ScriptMode::Full)
        found = unwritableValue(index, columns.at(ColEnd), row.end, Placement::Bare, format);
    if (!found)
        found = unwritableValue(index, columns.at(ColRenderDir), row.renderDir, Placement::Quoted, format);
    return found;
}

std::optional<Unwritable> findUnwritable(const ScriptInput &input, ScriptFormat format,
                                         const QString &scriptName)
{
    std::optional<Unwritable> found = findUnwritableOption(input.options, input.task, format, scriptName);
    for (qsizetype i = 0; i < input.rows.size() && !found; ++i) {
        if (isCountedRow(input.rows.at(i)))
            found = findUnwritableCell(input.rows.at(i), int(i), input.mode, format);
    }
    return found;
}

namespace {

// A little more than the script's length: every cell and shared part written
// once, plus room for the keywords and escapes of each line.
qsizetype estimatedSize(const ScriptInput &input, const CommandLineParts &parts, const QStringList &header,
                        const QStringList &completion)
{
    const qsizetype perLine = parts.head.size() + parts.logBefore.size() + parts.logAfter.size() + 64;
    qsizetype size = 0;
    for (const QStringList *lines : {&header, &completion}) {
        for (const QString &line : *lines)
            size += line.size() + 2;
    }
    for (const JobRow &row : input.rows) {
        if (isCountedRow(row))
            size += perLine + row.scene.size() + row.camera.size() + row.start.size() + row.end.size()
                + row.renderDir.size();
    }
    return size;
}

// Fresh memory costs a page fault per 4 KiB on its first touch: tens of
// thousands for a large script, which a first call pays in full. Huge pages
// cut that to one per 2 MiB where the system has them.
void adviseHugePages(char *data, qsizetype size)
{
#ifdef Q_OS_LINUX
    constexpr quintptr huge = quintptr(2) << 20;
    const quintptr start = (quintptr(data) + huge - 1) & ~(huge - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(huge - 1);
    if (start < end)
        ::madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

// The bytes of a script, each line encoded once into room reserved up front:
// a large table makes them tens of megabytes, which neither a second copy of
// the script nor regrowing them step by step should cost.
class EncodedLines {
public:
    EncodedLines(qsizetype room, QByteArrayView terminator)
        : m_terminator(terminator)
    {
        // Exactly this much: resize() alone would round it up for growth.
        m_bytes.reserve(room);
        m_bytes.resize(room);
        adviseHugePages(m_bytes.data(), room);
    }

    // Appends the line in UTF-8 and its terminator; the line's length in bytes.
    qsizetype append(QStringView line)
    {
        const qsizetype most = m_encoder.requiredSpace(line.size()) + m_terminator.size();
        if (m_bytes.size() - m_used < most)
            m_bytes.resize(std::max(m_used + most, m_bytes.size() + m_bytes.size() / 2));
        char *const start = m_bytes.data() + m_used;
        char *const end = m_encoder.appendToBuffer(start, line);
        std::memcpy(end, m_terminator.data(), size_t(m_terminator.size()));
        m_used = end + m_terminator.size() - m_bytes.data();
        // In UTF-8 only ASCII takes one byte per character.
        m_beyondAscii = m_beyondAscii || end - start != line.size();
        return end - start;
    }
    bool beyondAscii() const { return m_beyondAscii; }
    QByteArray take()
    {
        m_bytes.resize(m_used);
        return std::move(m_bytes);
    }

private:
    // Stateless: each line stands alone, even one that ends in half a character.
    QStringEncoder m_encoder{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
    QByteArrayView m_terminator;
    QByteArray m_bytes;
    qsizetype m_used = 0;
    bool m_beyondAscii = false;
};

Problem<WriteProblem> lineTooLong(const QString &where, QStringView line, ScriptFormat format)
{
    const qsizetype length = format == ScriptFormat::Batch ? line.toUtf8().size() : line.size();
    const QString unit =
        format == ScriptFormat::Batch ? QStringLiteral("bytes") : QStringLiteral("characters");
    return {WriteProblem::LineTooLong,
            QStringLiteral("%1 makes a line of %2 %3, longer than %4")
                .arg(where)
                .arg(length)
                .arg(unit, lineLimitText(format))};
}

} // namespace

QString describe(const Unwritable &unwritable, ScriptFormat format)
{
    const QString where = unwritable.row >= 0
        ? QStringLiteral("row %1, column \"%2\"").arg(unwritable.row + 1).arg(unwritable.field)
        : unwritable.field;
    if (!unwritable.reason.isEmpty())
        return where + QLatin1Char(' ') + unwritable.reason;
    QString character = QStringLiteral("U+%1").arg(
        QString::number(unwritable.character.unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper());
    if (unwritable.character.isPrint())
        character =
            QLatin1Char('\'') + unwritable.character + QStringLiteral("' (") + character + QLatin1Char(')');
    return QStringLiteral("%1 holds %2, which a %3 script cannot carry there")
        .arg(where, character,
             format == ScriptFormat::Batch ? QStringLiteral("batch") : QStringLiteral("shell"));
}

ScriptBytes scriptBytes(const ScriptInput &input, ScriptFormat format, const QString &scriptName,
                        const QDateTime &now)
{
    BadFrame bad;
    const std::optional<Totals> totals = countTotals(input.rows, input.mode, &bad);
    if (!totals)
        return {{}, Problem<WriteProblem>{WriteProblem::FrameNotANumber, describe(bad)}};
    if (const std::optional<Unwritable> found = findUnwritable(input, format, scriptName))
        return {{}, Problem<WriteProblem>{WriteProblem::ValueNotWritable, describe(*found, format)}};

    const bool batch = format == ScriptFormat::Batch;
    QStringList header;
    if (batch) {
        const QString blank = QStringLiteral("@echo.");
        header << blank
               << QStringLiteral("@echo Generated by ") + QLatin1StringView(makerName) + QStringLiteral(" - ")
                + QLatin1StringView(makerHost)
               << QStringLiteral("@echo Quillery v") + versionText() << blank
               << QStringLiteral("@echo Script created ") + creationTime(now) << totalsLine(*totals) << blank
               << pauseLine.toString();
    } else {
        header << shellFirstLine.toString();
    }
    QStringList completion;
    if (batch)
        appendCompletion(completion, input.task);
    const CommandLineParts parts = commandLineParts(input.mode, scriptName, input.options, format);

    const QByteArrayView terminator = batch ? QByteArrayView("\r\n") : QByteArrayView("\n");
    EncodedLines lines(estimatedSize(input, parts, header, completion), terminator);
    const auto appendLine = [&](QStringView text) {
        return lineFits(text.size(), lines.append(text), format);
    };
    for (const QString &headerLine : std::as_const(header))
        appendLine(headerLine);
    QString line;
    for (qsizetype i = 0; i < input.rows.size(); ++i) {
        const JobRow &row = input.rows.at(i);
        if (!isCountedRow(row))
            continue;
        line.resize(0); // keeps the room of the longest line so far
        appendCommandLine(line, parts, row, int(i));
        if (!appendLine(line))
            return {{}, lineTooLong(QStringLiteral("row %1").arg(i + 1), line, format)};
    }
    // Of these lines only the "Open file" line holds a value.
    for (const QString &completionLine : std::as_const(completion)) {
        if (!appendLine(completionLine))
            return {{}, lineTooLong(QStringLiteral("the file to open"), completionLine, format)};
    }
    QByteArray bytes = lines.take();
    if (batch && lines.beyondAscii()) {
        QByteArray first = utf8CodePageLine.toUtf8();
        first += terminator;
        bytes.prepend(first);
    }
    return {bytes, std::nullopt};
}

namespace {

// The system's words for errno, as Qt gives them for a failed file call.
QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Writes every byte and forces them to disk; the system's reason when it
// could not. A write cut short by a full disk reports the bytes that fitted
// and no reason, so the rest is written again: that write fails and says why.
std::optional<QString> writeAndSync(QFileDevice &file, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            const QString reason = file.errorString();
            return file.error() != QFileDevice::NoError && !reason.isEmpty() ? reason : systemReason(EIO);
        }
        done += written;
    }
    // commit() syncs too, but goes on to replace the target when that fails.
#ifdef Q_OS_WIN
    const int synced = ::_commit(file.handle());
#else
    const int synced = ::fsync(file.handle());
#endif
    if (synced != 0)
        return systemReason(errno);
    return std::nullopt;
}

} // namespace

WriteResult writeScript(const ScriptTarget &target, const ScriptInput &input, const QDateTime &now)
{
    WriteResult result;
    if (!nameTaken(target.path)) {
        if (const std::optional<QString> reason = createEmptyFile(target.path))
            result.creation = Problem<WriteProblem>{WriteProblem::TargetNotCreated, *reason};
    }

    const ScriptBytes script = scriptBytes(input, target.format, QFileInfo(target.path).fileName(), now);
    if (!script.ok()) {
        result.problem = script.problem;
        return result;
    }
    // The bytes go to a temporary file beside the target and replace it only
    // when every one of them is on disk, so a failure never leaves a
    // half-written or emptied script. Unbuffered, so that a full disk fails
    // the write itself and not a flush that commit() would not look at.
    // Where the folder takes no new file, the target is written in place.
    QSaveFile file(target.path);
    bool inPlace = false;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        file.setDirectWriteFallback(true);
        inPlace = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    if (!file.isOpen()) {
        result.problem = Problem<WriteProblem>{WriteProblem::FileNotWritten, file.errorString()};
        return result;
    }
    std::optional<QString> reason = writeAndSync(file, script.bytes);
    if (reason) {
        // Drops the temporary file and keeps the target as it was; written in
        // place, this only closes the target, which the destructor would delete.
        file.cancelWriting();
        file.commit();
        if (inPlace)
            *reason += QStringLiteral("; the folder takes no new file, so the script was written in place: "
                                      "the old one is gone and the file holds at most part of the new one");
    } else if (!file.commit() || file.error() != QFileDevice::NoError) {
        // commit() replaces the target, or closes it when written in place,
        // even when closing failed.
        reason = file.errorString();
    }
    if (reason)
        result.problem = Problem<WriteProblem>{WriteProblem::FileNotWritten, *reason};
    return result;
}

} // namespace quillery
