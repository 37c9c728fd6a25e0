#include "script/CommandLine.h"

#include "script/ScriptSyntax.h"

namespace quillery {

QString dataToString(const QStringList &row, ScriptMode mode, const QString &scriptName, int rowIndex,
                     const RenderOptions &options, ScriptFormat format)
{
    const auto cell = [&row](int column) { return row.value(column); };
    QString line;
    if (options.renderExe.isEmpty())
        line += u"Render.exe";
    else
        appendQuoted(line, options.renderExe, format);
    line += u" -r file";
    if (options.vFlag != noVerbosity)
        line += QStringLiteral(" -mr:v ") + QString::number(options.vFlag);
    if (options.nFlag != noCores)
        line += QStringLiteral(" -n ") + QString::number(options.nFlag);
    if (options.res != noResolution) {
        line += QStringLiteral(" -x ") + QString::number(resXValue.at(options.res));
        line += QStringLiteral(" -y ") + QString::number(resYValue.at(options.res));
    }
    if (options.fType != QLatin1StringView(noFileType)) {
        line += u" -of ";
        appendBare(line, options.fType, format);
    }

    const QString start = cell(ColStart);
    // A test script renders only the start frame.
    const QString end = mode == ScriptMode::Full ? cell(ColEnd) : start;
    if (!start.isEmpty()) {
        line += u" -s ";
        appendBare(line, start, format);
    }
    if (!end.isEmpty()) {
        line += u" -e ";
        appendBare(line, end, format);
    }
    if (const QString camera = cell(ColCamera); !camera.isEmpty()) {
        line += u" -cam ";
        appendBare(line, camera, format);
    }
    if (const QString renderDir = cell(ColRenderDir); !renderDir.isEmpty()) {
        line += u" -rd ";
        appendQuoted(line, renderDir, format);
    }
    line += u' ';
    appendQuoted(line, cell(ColScene), format);

    if (options.renderLogs && !scriptName.isEmpty()) {
        // The name is quoted only when it would not stay one plain word, so
        // ordinary names keep the bare form.
        const QString logName = scriptName + u'_' + QString::number(rowIndex + 1) + QStringLiteral("_log.txt");
        line += u" > ";
        if (needsQuotes(scriptName, format))
            appendQuoted(line, logName, format);
        else
            appendBare(line, logName, format);
    }
    return line;
}

} // namespace quillery
