#include "script/CommandLine.h"

#include "script/ScriptSyntax.h"
#include "script/Vocabulary.h"

#include <iterator>

namespace quillery {

namespace {

// " -flag " before an option's value.
void appendFlag(QString &out, Option option)
{
    out += u' ';
    out += flagOf(option);
    out += u' ';
}

void appendNumber(QString &out, Option option, int value)
{
    appendFlag(out, option);
    out += QString::number(value);
}

// The row number of every line, without a temporary string.
void appendCount(QString &out, int value)
{
    char16_t digits[12];
    char16_t *first = std::end(digits);
    // Counted in unsigned, so the lowest int has a magnitude too.
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        *--first = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = u'-';
    out += QStringView(first, std::end(digits));
}

} // namespace

CommandLineParts commandLineParts(ScriptMode mode, const QString &scriptName, const RenderOptions &options,
                                  ScriptFormat format)
{
    CommandLineParts parts;
    parts.mode = mode;
    parts.format = format;

    QString &head = parts.head;
    if (options.renderExe.isEmpty())
        head += bareRenderer;
    else
        appendQuoted(head, options.renderExe, format);
    head += u' ';
    head += rendererFlag;
    head += u' ';
    head += rendererChoice;
    if (options.vFlag != noVerbosity)
        appendNumber(head, Option::Verbosity, options.vFlag);
    if (options.nFlag != noCores)
        appendNumber(head, Option::Cores, options.nFlag);
    if (options.res != noResolution) {
        appendNumber(head, Option::Width, resXValue.at(options.res));
        appendNumber(head, Option::Height, resYValue.at(options.res));
    }
    if (options.fType != QLatin1StringView(noFileType)) {
        appendFlag(head, Option::ImageFormat);
        appendBare(head, options.fType, format);
    }

    if (options.renderLogs && !scriptName.isEmpty()) {
        // The log name is scriptName_N_log.txt, quoted only when it would not
        // stay one plain word, so ordinary names keep the bare form. Neither
        // the '_' after the script name nor the rest needs escaping, so the
        // name splits around the number without changing a byte.
        const QString nameAndSeparator = scriptName + u'_';
        parts.logBefore = QStringLiteral(" > ");
        if (needsQuotes(scriptName, format)) {
            appendQuoted(parts.logBefore, nameAndSeparator, format);
            parts.logBefore.chop(1); // the closing quote goes after the rest
            parts.logAfter = QStringLiteral("_log.txt\"");
        } else {
            appendBare(parts.logBefore, nameAndSeparator, format);
            parts.logAfter = QStringLiteral("_log.txt");
        }
    }
    return parts;
}

void appendCommandLine(QString &line, const CommandLineParts &parts, const JobRow &row, int rowIndex)
{
    const ScriptFormat format = parts.format;
    line += parts.head;
    // A test script renders only the start frame.
    const QString &end = parts.mode == ScriptMode::Full ? row.end : row.start;
    if (!row.start.isEmpty()) {
        appendFlag(line, Option::Start);
        appendBare(line, row.start, format);
    }
    if (!end.isEmpty()) {
        appendFlag(line, Option::End);
        appendBare(line, end, format);
    }
    if (!row.camera.isEmpty()) {
        appendFlag(line, Option::Camera);
        appendBare(line, row.camera, format);
    }
    if (!row.renderDir.isEmpty()) {
        appendFlag(line, Option::RenderDir);
        appendQuoted(line, row.renderDir, format);
    }
    line += u' ';
    appendQuoted(line, row.scene, format);
    if (!parts.logBefore.isEmpty()) {
        line += parts.logBefore;
        appendCount(line, rowIndex + 1);
        line += parts.logAfter;
    }
}

QString dataToString(const QStringList &row, ScriptMode mode, const QString &scriptName, int rowIndex,
                     const RenderOptions &options, ScriptFormat format)
{
    const auto cell = [&row](int column) { return column < row.size() ? row.at(column) : QString(); };
    const JobRow job{.scene = cell(ColScene),
                     .camera = cell(ColCamera),
                     .start = cell(ColStart),
                     .end = cell(ColEnd),
                     .renderDir = cell(ColRenderDir)};
    QString line;
    appendCommandLine(line, commandLineParts(mode, scriptName, options, format), job, rowIndex);
    return line;
}

} // namespace quillery
