#include "script/CommandLine.h"

#include "script/ScriptSyntax.h"

#include <iterator>

namespace quillery {

namespace {

// Appends a decimal integer without a temporary string: this runs once per line.
void appendNumber(QString &out, int value)
{
    char16_t digits[12];
    char16_t *end = digits + std::size(digits);
    char16_t *p = end;
    qint64 magnitude = value < 0 ? -qint64(value) : qint64(value);
    do {
        *--p = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = u'-';
    out += QStringView(p, end);
}

QStringView cell(const QStringList &row, int column)
{
    return column < row.size() ? QStringView(row.at(column)) : QStringView();
}

} // namespace

CommandLineBuilder::CommandLineBuilder(const RenderOptions &options, int mode,
                                       const QString &scriptName, ScriptFormat format)
    : format_(format), fullMode_(mode == FullScript)
{
    if (options.renderExe.isEmpty())
        prefix_ += QStringView(u"Render.exe");
    else
        appendQuoted(prefix_, options.renderExe, format);
    prefix_ += QStringView(u" -r file");
    if (options.vFlag != noVerbosity) {
        prefix_ += QStringView(u" -mr:v ");
        appendNumber(prefix_, options.vFlag);
    }
    if (options.nFlag != noCores) {
        prefix_ += QStringView(u" -n ");
        appendNumber(prefix_, options.nFlag);
    }
    if (options.res != noResolution) {
        prefix_ += QStringView(u" -x ");
        appendNumber(prefix_, resXValue.at(options.res));
        prefix_ += QStringView(u" -y ");
        appendNumber(prefix_, resYValue.at(options.res));
    }
    if (options.fType != QLatin1StringView(noFileType)) {
        prefix_ += QStringView(u" -of ");
        appendBare(prefix_, options.fType, format);
    }
    if (options.renderLogs && !scriptName.isEmpty()) {
        // The name is quoted only when it would not stay one plain word, so
        // ordinary names keep the bare form.
        logPrefix_ = QStringLiteral(" > ");
        logSuffix_ = QStringLiteral("_log.txt");
        if (needsQuotes(scriptName, format)) {
            QString quoted;
            appendQuoted(quoted, scriptName + QLatin1Char('_'), format);
            quoted.chop(1);
            logPrefix_ += quoted;
            logSuffix_ += QLatin1Char('"');
        } else {
            appendBare(logPrefix_, scriptName, format);
            logPrefix_ += QLatin1Char('_');
        }
    }
}

void CommandLineBuilder::append(QString &out, const CommandCells &cells, int rowIndex) const
{
    // A test script renders only the start frame.
    const QStringView end = fullMode_ ? cells.end : cells.start;
    out += prefix_;
    if (!cells.start.isEmpty()) {
        out += QStringView(u" -s ");
        appendBare(out, cells.start, format_);
    }
    if (!end.isEmpty()) {
        out += QStringView(u" -e ");
        appendBare(out, end, format_);
    }
    if (!cells.camera.isEmpty()) {
        out += QStringView(u" -cam ");
        appendBare(out, cells.camera, format_);
    }
    if (!cells.renderDir.isEmpty()) {
        out += QStringView(u" -rd ");
        appendQuoted(out, cells.renderDir, format_);
    }
    out += QChar(u' ');
    appendQuoted(out, cells.scene, format_);
    if (!logPrefix_.isEmpty()) {
        out += logPrefix_;
        appendNumber(out, rowIndex + 1);
        out += logSuffix_;
    }
}

QString dataToString(const QStringList &row, int mode, const QString &scriptName, int rowIndex,
                     const RenderOptions &options, ScriptFormat format)
{
    const CommandCells cells{cell(row, ColScene), cell(row, ColCamera), cell(row, ColStart),
                             cell(row, ColEnd), cell(row, ColRenderDir)};
    QString line;
    CommandLineBuilder(options, mode, scriptName, format).append(line, cells, rowIndex);
    return line;
}

} // namespace quillery
