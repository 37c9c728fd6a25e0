#pragma once
// The job rows the GUI tests fill the table with.

#include "script/JobData.h"

namespace quillery {

// Row i: "scene<i>.mb", "cam<i>", Start i, End i + 10, "/out/<i>"; odd rows
// are disabled, so that a fill of "Enabled" shows.
inline JobRow fixtureRow(int i)
{
    const QString n = QString::number(i);
    return {QStringLiteral("scene") + n + QStringLiteral(".mb"),
            QStringLiteral("cam") + n,
            n,
            QString::number(i + 10),
            QStringLiteral("/out/") + n,
            i % 2 == 0};
}

} // namespace quillery
