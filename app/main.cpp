/*
 * Builds the application with the program name alone, applies the no-settings policy, runs the
 * start-up command, then shows the main window.
 */
#include "app/BatchGUI.h"
#include "app/QtDialogs.h"
#include "app/StartUp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Declared before app because QApplication keeps the argc and argv it is given for its whole
    // lifetime.
    quillery::ProgramNameOnly arguments(argc, argv);
    QApplication app(arguments.argc(), arguments.argv());
    QApplication::setApplicationVersion(quillery::versionText());
    quillery::keepNoSettings();
    quillery::startStartupCommand();
    quillery::QtDialogs dialogs;
    quillery::BatchGUI frame(dialogs);
    frame.prepareForShow();
    frame.show();
    return app.exec();
}
