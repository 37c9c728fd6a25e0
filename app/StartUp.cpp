#include "app/StartUp.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace quillery {

namespace {

// Clears the read-only mark of the user's documents folder. Started directly,
// not through a shell, so nothing in it is expanded.
const QString startupCommandText = QStringLiteral(R"(attrib -r "%USERPROFILE%\My Documents")");

} // namespace

void keepNoSettings()
{
    const QString nowhere = QCoreApplication::applicationFilePath();
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
    }
}

std::optional<ProcessStart> startupCommand(const QStringList &searchFolders)
{
    // The fixed text holds blanks only, so splitting at blanks splits at every white space.
    QStringList words = startupCommandText.split(u' ', Qt::SkipEmptyParts);
    const QString program = QStandardPaths::findExecutable(words.takeFirst(), searchFolders);
    if (program.isEmpty())
        return std::nullopt;
    return ProcessStart{program, words};
}

void startStartupCommand()
{
#ifdef Q_OS_WIN
    // The system's own program only: one of the same name in the working
    // folder or on PATH must not run at every start.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    const QStringList folders{QString::fromWCharArray(folder, int(length))};
#else
    const QStringList folders; // the ordinary program search
#endif
    // Where there is no such program there is nothing to start: no process is made.
    if (const std::optional<ProcessStart> start = startupCommand(folders))
        QProcess::startDetached(start->program, start->arguments);
}

} // namespace quillery
