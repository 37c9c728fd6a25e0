// Start-up: Qt's own command-line options do not reach the window, and the
// start-up command is started only where its program exists.
#include "app/BatchGUI.h"
#include "app/StartUp.h"
#include "support/TestWindow.h"

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillery;

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void qtOptionsChangeNothing();
    void startedWithoutArguments();
    void commandNeedsItsProgram_data();
    void commandNeedsItsProgram();
};

void StartUpTest::qtOptionsChangeNothing()
{
    // main() below builds the application as the program does, from a command
    // line full of Qt's options.
    QCOMPARE(QApplication::arguments().size(), 1);
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QVERIFY(qApp->styleSheet().isEmpty());

    TestWindow window;
    BatchGUI &frame = window.gui;
    frame.prepareForShow();
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Quillery v1.3 - Vellmoor Software"));
    QCOMPARE(frame.layoutDirection(), Qt::LeftToRight);
    QVERIFY(frame.width() != 300 || frame.height() != 200);
}

void StartUpTest::startedWithoutArguments()
{
    // execve() may pass an empty argument list; Qt still needs a program name.
    char *none[] = {nullptr};
    ProgramNameOnly arguments(0, none);
    QCOMPARE(arguments.argc(), 1);
    QVERIFY(arguments.argv()[0] && *arguments.argv()[0]);
    QCOMPARE(arguments.argv()[1], nullptr);
}

void StartUpTest::commandNeedsItsProgram_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("executable");
    QTest::newRow("program found") << true << true;
    QTest::newRow("no such program") << false << false;
    QTest::newRow("a file that cannot run") << true << false;
}

void StartUpTest::commandNeedsItsProgram()
{
    QFETCH(bool, present);
    QFETCH(bool, executable);
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("attrib"));
    if (present) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner);
    }

    const std::optional<ProcessStart> start = startupCommand({folder.path()});
    QCOMPARE(start.has_value(), executable);
    if (!start)
        return;
    QCOMPARE(start->program, program);
    // Split at blanks, quotes and all: no shell takes part.
    QCOMPARE(start->arguments,
             (QStringList{QStringLiteral("-r"), QStringLiteral(R"("%USERPROFILE%\My)"),
                          QStringLiteral(R"(Documents")")}));
}

int main(int argc, char *argv[])
{
    // The options a user might pass; Qt would act on every one of them.
    QByteArray options[] = {"-reverse", "-qwindowtitle", "X",           "-qwindowgeometry", "300x200+0+0",
                            "-style",   "windows",       "-stylesheet", "/nonexistent.qss"};
    std::vector<char *> commandLine{argv[0]};
    for (QByteArray &option : options)
        commandLine.push_back(option.data());
    commandLine.push_back(nullptr);

    ProgramNameOnly arguments(int(commandLine.size()) - 1, commandLine.data());
    QApplication app(arguments.argc(), arguments.argv());
    StartUpTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "start_up_test.moc"
