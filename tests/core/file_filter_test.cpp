// The extension routine and the four dialog filters over one table of names.
#include "filters/FileFilter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quillery;

class FileFilterTest : public QObject {
    Q_OBJECT
private slots:
    void filesByName_data();
    void filesByName();
    void foldersAlwaysAccepted();
    void descriptions();
};

void FileFilterTest::filesByName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension"); // null = no extension
    QTest::addColumn<bool>("maya");
    QTest::addColumn<bool>("exe");
    QTest::addColumn<bool>("bat");
    QTest::addColumn<bool>("sh");

    const QString none;
    // The extension comes back lower-cased, so the scene filter accepts any casing of mb and ma.
    QTest::newRow("scene.mb") << "scene.mb"
                              << "mb" << true << false << false << false;
    QTest::newRow("scene.MB") << "scene.MB"
                              << "mb" << true << false << false << false;
    QTest::newRow("scene.Ma") << "/work/shots/scene.Ma"
                              << "ma" << true << false << false << false;
    // Only the text after the last dot counts, so a backup of a scene is not a scene.
    QTest::newRow("scene.mb.bak") << "scene.mb.bak"
                                  << "bak" << false << false << false << false;
    QTest::newRow("archive.tar.gz") << "archive.tar.gz"
                                    << "gz" << false << false << false << false;
    // The exact name Render.exe is a case of its own: the routine returns the whole file name, and
    // the exe filter accepts only this spelling.
    QTest::newRow("Render.exe") << "bin/Render.exe"
                                << "Render.exe" << false << true << false << false;
    // Any other casing of Render.exe yields "exe" and is rejected by the exe filter.
    QTest::newRow("render.exe") << "render.exe"
                                << "exe" << false << false << false << false;
    QTest::newRow("RENDER.EXE") << "RENDER.EXE"
                                << "exe" << false << false << false << false;
    QTest::newRow("Render.EXE") << "Render.EXE"
                                << "exe" << false << false << false << false;
    QTest::newRow("JOBS.BAT") << "JOBS.BAT"
                              << "bat" << false << false << true << false;
    QTest::newRow("jobs.sh") << "jobs.sh"
                             << "sh" << false << false << false << true;
    QTest::newRow("jobs.SH") << "jobs.SH"
                             << "sh" << false << false << false << true;
    // A dot at the start or end of the name gives no extension, and so does a dot that appears
    // only in a folder name.
    QTest::newRow("dot first") << ".mb" << none << false << false << false << false;
    QTest::newRow("dot last") << "scene." << none << false << false << false << false;
    QTest::newRow("no dot") << "scene" << none << false << false << false << false;
    QTest::newRow("dot in folder only") << "my.scenes/shot" << none << false << false << false << false;
}

void FileFilterTest::filesByName()
{
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QFETCH(bool, maya);
    QFETCH(bool, exe);
    QFETCH(bool, bat);
    QFETCH(bool, sh);

    const std::optional<QString> found = Utils::getExtension(path);
    QCOMPARE(found.has_value(), !extension.isNull());
    if (found)
        QCOMPARE(*found, extension);

    // The filters decide from the QFileInfo name alone, so none of these paths has to exist.
    const QFileInfo file(path);
    QCOMPARE(MayaFilter().accept(file), maya);
    QCOMPARE(ExeFilter().accept(file), exe);
    QCOMPARE(BatFilter().accept(file), bat);
    // BatchFilter is the filter that takes .sh names; BatFilter takes .bat.
    QCOMPARE(BatchFilter().accept(file), sh);
}

void FileFilterTest::foldersAlwaysAccepted()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Folders pass every filter, even when named like a file the filter would reject or accept, so
    // the dialog can still move through them.
    for (const char *name : {"shots.bat", "scenes", ".mb"}) {
        QVERIFY(QDir(root.path()).mkdir(QLatin1String(name)));
        const QFileInfo folder(root.filePath(QLatin1String(name)));
        QVERIFY2(MayaFilter().accept(folder), name);
        QVERIFY2(ExeFilter().accept(folder), name);
        QVERIFY2(BatFilter().accept(folder), name);
        QVERIFY2(BatchFilter().accept(folder), name);
    }
}

void FileFilterTest::descriptions()
{
    // These descriptions are the labels the dialogs show for each filter.
    QCOMPARE(MayaFilter().getDescription(), QStringLiteral("Maya Binary, Maya ASCII"));
    QCOMPARE(ExeFilter().getDescription(), QStringLiteral("Render Exe"));
    QCOMPARE(BatFilter().getDescription(), QStringLiteral("Batch File (Windows .bat)"));
    QCOMPARE(BatchFilter().getDescription(), QStringLiteral("Batch File (Mac .sh)"));
}

QTEST_APPLESS_MAIN(FileFilterTest)
#include "file_filter_test.moc"
