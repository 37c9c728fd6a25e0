#pragma once
// What main does before the window: the arguments Qt is given, the settings
// policy and the start-up command.

#include <QString>
#include <QStringList>

#include <optional>

namespace quillery {

// The argument list QApplication is built from: the program name alone, so
// none of Qt's own options (-reverse, -style, -qwindowtitle ...) reach the window.
class ProgramNameOnly {
public:
    ProgramNameOnly(int argc, char *argv[])
        : m_argv{argc > 0 && argv[0] ? argv[0] : m_fallbackName, nullptr}
    {
    }
    int &argc() { return m_argc; }
    char **argv() { return m_argv; }

private:
    int m_argc = 1;
    char m_fallbackName[9] = "quillery"; // a process may be started with no arguments at all
    char *m_argv[2];
};

// Qt's file dialog reads and writes its own settings (last folder, history,
// view mode) through QSettings at every opening and closing, and offers no way
// to stop it. This program keeps no settings, so every QSettings path of the
// process is placed below the program file itself, a folder that can never be
// made: nothing is read and nothing is written. (Where the native format is not
// a file, the registry on Windows and the preferences on macOS, no path
// redirects it.) Call after the application object exists and before any
// chooser opens.
void keepNoSettings();

struct ProcessStart {
    QString program; // absolute path
    QStringList arguments;
};

// The start-up command split at blanks, with its program looked up in
// `searchFolders` (empty: the ordinary program search). No value when there
// is no such program: then nothing is started at all.
std::optional<ProcessStart> startupCommand(const QStringList &searchFolders = {});

// Starts the start-up command without waiting for it; any failure is ignored.
// On Windows only the system folder's own program is started.
void startStartupCommand();

} // namespace quillery
