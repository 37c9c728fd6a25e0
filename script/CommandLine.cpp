#include "script/CommandLine.h"

#include "script/ScriptSyntax.h"

namespace quillery {

QString dataToString(const QStringList &row, ScriptMode mode, const QString &scriptName, int rowIndex,
                     const RenderOptions &options, ScriptFormat format)
{
    static const QString missing;
    const auto cell = [&row](int column) -> const QString & {
        return column < row.size() ? row.at(column) : missing;
    };
    QString line;
    // Room for every value and keyword at once, so the line is not regrown
    // while it is built.
    qsizetype room = options.renderExe.size() + options.fType.size() + scriptName.size() + 96;
    for (const QString &value : row)
        room += value.size();
    line.reserve(room);
    if (options.renderExe.isEmpty())
        line += u"Render.exe";
    else
        appendQuoted(line, options.renderExe, format);
    line += u" -r file";
    const auto appendOption = [&line](QStringView keyword, int value) {
        line += keyword;
        line += QString::number(value);
    };
    if (options.vFlag != noVerbosity)
        appendOption(u" -mr:v ", options.vFlag);
    if (options.nFlag != noCores)
        appendOption(u" -n ", options.nFlag);
    if (options.res != noResolution) {
        appendOption(u" -x ", resXValue.at(options.res));
        appendOption(u" -y ", resYValue.at(options.res));
    }
    if (options.fType != QLatin1StringView(noFileType)) {
        line += u" -of ";
        appendBare(line, options.fType, format);
    }

    const QString &start = cell(ColStart);
    // A test script renders only the start frame.
    const QString &end = mode == ScriptMode::Full ? cell(ColEnd) : start;
    if (!start.isEmpty()) {
        line += u" -s ";
        appendBare(line, start, format);
    }
    if (!end.isEmpty()) {
        line += u" -e ";
        appendBare(line, end, format);
    }
    if (const QString &camera = cell(ColCamera); !camera.isEmpty()) {
        line += u" -cam ";
        appendBare(line, camera, format);
    }
    if (const QString &renderDir = cell(ColRenderDir); !renderDir.isEmpty()) {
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
