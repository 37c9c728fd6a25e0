// Renders the main window to a PNG, with a few sample jobs in the table, so the
// layout can be looked at without a display:
//   QT_QPA_PLATFORM=offscreen quillery_screenshot out.png [system]
// "system" shows the System Default look instead of Vellmoor.
#include "app/BatchGUI.h"
#include "app/LookKit.h"
#include "app/QtDialogs.h"
#include "table/JobTableModel.h"
#include "table/customTable.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [system]\n", argv[0]);
        return 2;
    }
    quillery::QtDialogs dialogs;
    quillery::BatchGUI frame(dialogs);
    frame.tableModel->addRow({QStringLiteral(R"(D:\Projects\Harbour\scenes\shot010_lighting_v012.mb)"),
                              QStringLiteral("renderCam"), QStringLiteral("1"), QStringLiteral("120"),
                              QStringLiteral(R"(D:\Projects\Harbour\images\shot010)"), true});
    frame.tableModel->addRow({QStringLiteral(R"(D:\Projects\Harbour\scenes\shot020.mb)"),
                              QStringLiteral("persp"), QStringLiteral("1"), QStringLiteral("48"),
                              QStringLiteral(R"(D:\out)"), false});
    frame.jtfScene->setText(QStringLiteral(R"(D:\Projects\Harbour\scenes\shot030.mb)"));
    frame.jtfCamera->setText(QStringLiteral("renderCam"));
    frame.jtfstartFrame->setText(QStringLiteral("1"));
    frame.jtfendFrame->setText(QStringLiteral("200"));
    frame.jcbTask->setCurrentIndex(quillery::TaskOpenFile);
    frame.prepareForShow();
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("system"))
        frame.switchLook(quillery::Look::SystemDefault);
    frame.show();
    QApplication::processEvents();
    if (!frame.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
