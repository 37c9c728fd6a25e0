#include "script/CommandLine.h"

#include <iterator>

namespace quillery {

namespace {

void appendQuoted(QString &out, QStringView text)
{
    out += QChar(u'"');
    out += text;
    out += QChar(u'"');
}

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
                                       const QString &scriptName)
    : fullMode_(mode == FullScript)
{
    if (options.renderExe.isEmpty())
        prefix_ += QStringView(u"Render.exe");
    else
        appendQuoted(prefix_, options.renderExe);
    prefix_ += QStringView(u" -r file");
    if (options.vFlag != -1) {
        prefix_ += QStringView(u" -mr:v ");
        appendNumber(prefix_, options.vFlag);
    }
    if (options.nFlag != -1) {
        prefix_ += QStringView(u" -n ");
        appendNumber(prefix_, options.nFlag);
    }
    if (options.res != 0) {
        prefix_ += QStringView(u" -x ");
        appendNumber(prefix_, resXValue.at(options.res));
        prefix_ += QStringView(u" -y ");
        appendNumber(prefix_, resYValue.at(options.res));
    }
    if (options.fType != QLatin1String("0"))
        prefix_ += QLatin1String(" -of ") + options.fType;
    if (options.renderLogs && !scriptName.isEmpty())
        logPrefix_ = QLatin1String(" > ") + scriptName + QLatin1Char('_');
}

void CommandLineBuilder::append(QString &out, const CommandCells &cells, int rowIndex) const
{
    // A test script renders only the start frame.
    const QStringView end = fullMode_ ? cells.end : cells.start;
    out += prefix_;
    if (!cells.start.isEmpty()) {
        out += QStringView(u" -s ");
        out += cells.start;
    }
    if (!end.isEmpty()) {
        out += QStringView(u" -e ");
        out += end;
    }
    if (!cells.camera.isEmpty()) {
        out += QStringView(u" -cam ");
        out += cells.camera;
    }
    if (!cells.renderDir.isEmpty()) {
        out += QStringView(u" -rd ");
        appendQuoted(out, cells.renderDir);
    }
    out += QChar(u' ');
    appendQuoted(out, cells.scene);
    if (!logPrefix_.isEmpty()) {
        out += logPrefix_;
        appendNumber(out, rowIndex + 1);
        out += QStringView(u"_log.txt");
    }
}

QString dataToString(const QStringList &row, int mode, const QString &scriptName, int rowIndex,
                     const RenderOptions &options)
{
    const CommandCells cells{cell(row, ColScene), cell(row, ColCamera), cell(row, ColStart),
                             cell(row, ColEnd), cell(row, ColRenderDir)};
    QString line;
    CommandLineBuilder(options, mode, scriptName).append(line, cells, rowIndex);
    return line;
}

} // namespace quillery
