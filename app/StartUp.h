#pragma once
// What main does before the window: the arguments Qt is given and the
// start-up command.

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
