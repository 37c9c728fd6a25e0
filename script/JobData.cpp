/*
 * Gives the version text, the fixed column names, and the text of a job row's cells by column
 * number. texts() collects that text for all six columns in order.
 */
#include "script/JobData.h"

#include "script/Version.h"

namespace quillery {

QString versionText() { return QStringLiteral(QUILLERY_VERSION); }

const QStringList &tableColumns()
{
    // Built on the first call and returned by reference, so every caller shares one list.
    static const QStringList names{
        QStringLiteral("Scene"), QStringLiteral("Camera"),           QStringLiteral("Start"),
        QStringLiteral("End"),   QStringLiteral("Render Directory"), QStringLiteral("Enabled")};
    return names;
}

QString JobRow::text(int column) const
{
    switch (column) {
    case ColScene:
        return scene;
    case ColCamera:
        return camera;
    case ColStart:
        return start;
    case ColEnd:
        return end;
    case ColRenderDir:
        return renderDir;
    case ColEnabled:
        return enabled ? QStringLiteral("true") : QStringLiteral("false");
    // A column outside 0 to 5 gives an empty string rather than failing.
    default:
        return {};
    }
}

QStringList JobRow::texts() const
{
    QStringList cells;
    cells.reserve(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c)
        cells.append(text(c));
    return cells;
}

} // namespace quillery
