#include "app/BatchGUI.h"
#include "app/QtDialogs.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Clears the read-only mark of the user's documents folder. The command is
// split at white space and started directly: no shell, so nothing in it is
// expanded; it is not waited for and a failure to start changes nothing.
void startAttrib()
{
    const QString command = QStringLiteral(R"(attrib -r "%USERPROFILE%\My Documents")");
    QStringList words = command.split(QRegularExpression(QStringLiteral("[ \\t\\n\\r\\f]+")),
                                      Qt::SkipEmptyParts);
    const QString program = words.takeFirst();
    QProcess::startDetached(program, words);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    startAttrib();
    quillery::QtDialogs dialogs;
    quillery::BatchGUI frame(dialogs);
    frame.prepareForShow();
    frame.show();
    return app.exec();
}
