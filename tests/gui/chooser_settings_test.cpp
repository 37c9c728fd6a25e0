// The real file choosers, run from a fresh home folder: every chooser of the
// window opens, is navigated and closed, and nothing new appears under home.
#include "app/BatchGUI.h"
#include "app/QtDialogs.h"
#include "app/StartUp.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace quillery;

namespace {

QTemporaryDir *home = nullptr; // made before the application, so Qt only ever sees this one

QStringList everythingUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace

class ChooserSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void choosersLeaveNoSettings();
};

void ChooserSettingsTest::choosersLeaveNoSettings()
{
    QCOMPARE(QDir::homePath(), home->path());
    QTemporaryDir elsewhere; // where the user wanders off to in each chooser
    QVERIFY(QDir(elsewhere.path()).mkdir(QStringLiteral("shots")));
    const QString shots = QDir(elsewhere.path()).filePath(QStringLiteral("shots"));

    QtDialogs dialogs;
    BatchGUI window(dialogs, [](const QString &) { return false; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    struct Run {
        const char *name;
        std::function<void()> open;
        bool approve; // approving writes a field; the script choosers are only cancelled
    };
    const Run runs[] = {
        {"scene", [&] { window.ListenerOpenScene(); }, false},
        {"renderer", [&] { window.ListenerOpenRenderExe(); }, false},
        {"render directory", [&] { window.ListenerOpenRD(); }, true},
        {"file to open", [&] { window.ListenerTaskOpen(); }, false},
        {"editor scene", [&] { window.ListenerEditScene(); }, false},
        {"editor render directory", [&] { window.ListenerEditRD(); }, true},
        {"create script", [&] { window.GenerateScript(ScriptMode::Full); }, false},
        {"create test script", [&] { window.GenerateScript(ScriptMode::Test); }, false},
        {"open script", [&] { window.openScript(); }, false},
    };
    for (const Run &run : runs) {
        QString startedIn;
        QTimer::singleShot(0, this, [&] {
            auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!chooser)
                return;
            startedIn = chooser->directory().absolutePath();
            chooser->setDirectory(shots);
            if (run.approve)
                QMetaObject::invokeMethod(chooser, "accept");
            else
                chooser->reject();
        });
        run.open();
        // Every chooser starts from its empty field: the home folder, never the
        // folder an earlier chooser was left in.
        QVERIFY2(startedIn == QDir::homePath(), run.name);
        if (run.approve) {
            QCOMPARE(window.jtfRD->text() + window.jtfRDEdit->text(), QDir::toNativeSeparators(shots));
            window.jtfRD->clear();
            window.jtfRDEdit->clear();
        }
    }
    QCoreApplication::processEvents();
    QCOMPARE(everythingUnder(home->path()), QStringList());
}

int main(int argc, char *argv[])
{
    QTemporaryDir freshHome;
    home = &freshHome;
    qputenv("HOME", freshHome.path().toLocal8Bit());
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    QApplication app(argc, argv);
    keepNoSettings(); // as the program does at start-up
    ChooserSettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "chooser_settings_test.moc"
