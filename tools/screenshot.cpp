// Renders the program offscreen to PNGs, with a few sample jobs in the table, so
// both looks can be looked at without a display:
//   QT_QPA_PLATFORM=offscreen quillery_screenshot OUTPUT_FOLDER
// writes, for the looks "vellmoor" and "system":
//   main-<look>.png         the main window, the first job selected (the
//                           file-to-open field disabled)
//   current-<look>.png      the table focused, its current cell the first
//                           job's Start
//   current-fill-<look>.png the same with the focus moved to Fill down
//   tasklist-<look>.png     the main window with the completion-task list open
//   celledit-<look>.png     the main window with a camera cell edited in place
//   editor-<look>.png       the row editor open on the first job
//   editor-max-<look>.png   the same editor maximised
//   chooser-<look>.png      the render-directory chooser, started from a folder
//                           that does not exist yet
//   box-long-<look>.png     "Error reading file!" for a 30,000-character line
//   box-bidi-<look>.png     the same for a line holding U+202E and markup
//   box-variable-<look>.png the same for a line with a variable
#include "app/BatchGUI.h"
#include "app/FileChooserDialog.h"
#include "app/LookKit.h"
#include "app/QtDialogs.h"
#include "app/StartUp.h"
#include "script/JobData.h"
#include "script/ScriptReader.h"
#include "table/JobTableModel.h"
#include "table/customTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <cstdio>

namespace {

void fillSamples(quillery::BatchGUI &frame)
{
    frame.tableModel->addRow(
        {.scene = QStringLiteral(R"(D:\Projects\Harbour\scenes\shot010_lighting_v012.mb)"),
         .camera = QStringLiteral("renderCam"),
         .start = QStringLiteral("1"),
         .end = QStringLiteral("120"),
         .renderDir = QStringLiteral(R"(D:\Projects\Harbour\images\shot010)"),
         .enabled = true});
    frame.tableModel->addRow({.scene = QStringLiteral(R"(D:\Projects\Harbour\scenes\shot020.mb)"),
                              .camera = QStringLiteral("persp"),
                              .start = QStringLiteral("10001"),
                              .end = QStringLiteral("12345"),
                              .renderDir = QStringLiteral(R"(D:\out)"),
                              .enabled = false});
    frame.tableModel->addRow(
        {.scene = QStringLiteral("/home/render/projects/harbour/beauty/pass01/shot030_comp.mb"),
         .camera = QStringLiteral("shotCam"),
         .start = QStringLiteral("1001"),
         .end = QStringLiteral("1100"),
         .renderDir = QStringLiteral("/home/render/projects/harbour/beauty/pass01"),
         .enabled = true});
    frame.jtfScene->setText(QStringLiteral(R"(D:\Projects\Harbour\scenes\shot030.mb)"));
    frame.jtfCamera->setText(QStringLiteral("renderCam"));
    frame.jtfstartFrame->setText(QStringLiteral("1"));
    frame.jtfendFrame->setText(QStringLiteral("200"));
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The window with any pop-up windows it shows drawn on top, where they sit;
// the picture grows to hold a pop-up that reaches past the window.
QPixmap grabWithPopups(QWidget *window, const QList<QWidget *> &popups)
{
    QRect area = window->rect();
    for (QWidget *popup : popups)
        if (popup && popup->isVisible())
            area |= QRect(window->mapFromGlobal(popup->mapToGlobal(QPoint())), popup->size());
    QPixmap shot(area.size());
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    painter.drawPixmap(-area.topLeft(), window->grab());
    for (QWidget *popup : popups)
        if (popup && popup->isVisible())
            painter.drawPixmap(window->mapFromGlobal(popup->mapToGlobal(QPoint())) - area.topLeft(),
                               popup->grab());
    return shot;
}

bool save(const QPixmap &shot, const QDir &folder, const QString &name)
{
    const QString path = folder.filePath(name);
    if (shot.save(path))
        return true;
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    return false;
}

bool shootLook(quillery::Look look, const QString &lookName, const QDir &folder)
{
    quillery::QtDialogs dialogs;
    quillery::BatchGUI frame(dialogs);
    fillSamples(frame);
    frame.prepareForShow();
    frame.switchLook(look);
    frame.show();
    frame.table->selectRow(0);
    settle();
    bool ok = save(frame.grab(), folder, QStringLiteral("main-%1.png").arg(lookName));

    frame.activateWindow();
    frame.table->setFocus();
    frame.table->setCurrentIndex(frame.tableModel->index(0, quillery::ColStart));
    settle();
    ok &= save(frame.grab(), folder, QStringLiteral("current-%1.png").arg(lookName));
    frame.jbtTableFillDown->setFocus();
    settle();
    ok &= save(frame.grab(), folder, QStringLiteral("current-fill-%1.png").arg(lookName));

    // What the reader says of a hand-edited script, as the box shows it.
    const auto readerDetail = [](const QString &text) {
        QByteArray bytes = text.toUtf8();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        return quillery::problemDetail(quillery::readScript(device));
    };
    const QString renderer =
        QStringLiteral(R"("C:\Program Files\Autodesk\Maya2011\bin\Render.exe" -r file )");
    const QString details[] = {
        readerDetail(QStringLiteral("#!/bin/bash\n\"/usr/autodesk/maya/bin/Render\" -r file ")
                     + QStringLiteral("word").repeated(7000) + QStringLiteral(" \"a.mb\"\n")),
        readerDetail(QStringLiteral("@chcp 65001 >nul\r\n") + renderer
                     + QStringLiteral("\"<b>bold</b> \u202Eevil <font color=red>red</font>\" \"a.mb\"\r\n")),
        readerDetail(renderer + QStringLiteral("-rd \"%USERPROFILE%\\out\" \"a.mb\"\r\n")),
    };
    const char *boxNames[] = {"box-long", "box-bidi", "box-variable"};
    for (int i = 0; i < 3; ++i) {
        const auto box = quillery::QtDialogs::makeBox(&frame, QMessageBox::Warning, QStringLiteral("Sorry!"),
                                                      QStringLiteral("Error reading file!"), details[i]);
        box->show();
        settle();
        ok &= save(box->grab(), folder,
                   QStringLiteral("%1-%2.png").arg(QLatin1StringView(boxNames[i]), lookName));
        box->hide();
    }

    frame.jcbTask->showPopup();
    settle();
    ok &= save(grabWithPopups(&frame, {frame.jcbTask->view()->window()}), folder,
               QStringLiteral("tasklist-%1.png").arg(lookName));
    frame.jcbTask->hidePopup();

    const QModelIndex camera = frame.tableModel->index(2, quillery::ColCamera);
    frame.table->setCurrentIndex(camera);
    frame.table->edit(camera);
    settle();
    ok &= save(frame.grab(), folder, QStringLiteral("celledit-%1.png").arg(lookName));
    frame.table->setCurrentIndex(frame.tableModel->index(0, 0)); // ends the edit

    frame.ListenerTableEdit();
    settle();
    if (frame.rowEditor) {
        ok &= save(frame.rowEditor->grab(), folder, QStringLiteral("editor-%1.png").arg(lookName));
        frame.rowEditor->showMaximized();
        settle();
        ok &= save(frame.rowEditor->grab(), folder, QStringLiteral("editor-max-%1.png").arg(lookName));
    } else {
        ok = false;
    }
    frame.ListenerEditCancel();

    quillery::FileChooserRequest request;
    request.parent = &frame;
    request.title = QStringLiteral("Select Render Directory");
    request.approveText = QStringLiteral("Open");
    request.foldersOnly = true;
    request.allFilesChoice = false;
    request.startPath = QDir(folder.absolutePath()).filePath(QStringLiteral("not made yet/shot040"));
    quillery::FileChooserDialog chooser(request);
    quillery::LookKit::updateComponentTree(&chooser);
    chooser.show();
    settle();
    ok &= save(chooser.grab(), folder, QStringLiteral("chooser-%1.png").arg(lookName));
    chooser.reject();
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    quillery::keepNoSettings();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "could not create %s\n", argv[1]);
        return 1;
    }
    bool ok = shootLook(quillery::Look::Vellmoor, QStringLiteral("vellmoor"), folder);
    ok &= shootLook(quillery::Look::SystemDefault, QStringLiteral("system"), folder);
    return ok ? 0 : 1;
}
