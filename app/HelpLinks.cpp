// Help menu: the maker's web pages and the About box.
#include "app/BatchGUI.h"

#include "app/Dialogs.h"
#include "app/EqualGridLayout.h"
#include "app/LookKit.h"
#include "app/Pictures.h"
#include "app/SharedPartsDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace quillery {

namespace {

// A web host with its name part in bold: "www.<b>vellmoor</b>.example".
QString hostLine(const QString &host, const QString &namePart)
{
    QString line = host;
    return line.replace(namePart, QStringLiteral("<b>%1</b>").arg(namePart));
}

// Five lines that show as plain text: anchors without a target cannot be clicked.
QString aboutText()
{
    const QString host = QString::fromLatin1(makerHost);
    return QStringLiteral("<html><body style=\"color:#FFFFFF\"><center>"
                          "<a>%1</a><br /><br />"
                          "<a>Developed by <a>the Quillery team</a></a><br />"
                          "<a>%2</a><br /><br />"
                          "<a>Featuring graphics by <a>the Vellmoor design studio</a></a><br />"
                          "<a>%3</a>"
                          "</center></body></html>")
        .arg(hostLine(host, QStringLiteral("vellmoor")),
             hostLine(QStringLiteral("www.quillery.example"), QStringLiteral("quillery")),
             hostLine(QStringLiteral("studio.vellmoor.example"), QStringLiteral("studio")));
}

// Opens a page of the maker's site without waiting for the browser. A failure
// is only logged: the user gets no box for it.
void openMakerPage(Dialogs &dialogs, const char *path)
{
    const QString address =
        QStringLiteral("http://") + QString::fromLatin1(makerHost) + QString::fromLatin1(path);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid()) {
        qWarning().noquote() << "Cannot open" << address << "-" << url.errorString();
        return;
    }
    if (!dialogs.openUrl(url))
        qWarning().noquote() << "Cannot open" << address << "- no browser could be started";
}

} // namespace

void BatchGUI::ListenerHelpAbout()
{
    auto *box = new SharedPartsDialog(this, partsShelf);
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setModal(false);

    auto *panel = new QWidget(box);
    panel->setObjectName(QStringLiteral("aboutPanel"));
    // Two cells of one size, as the window's other grids.
    auto *grid = new EqualGridLayout(panel, 2, 1, padX, padY);
    auto *text = new QLabel(aboutText(), panel);
    text->setObjectName(QStringLiteral("aboutText"));
    text->setTextFormat(Qt::RichText);
    text->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // The picture label is shared: an older box that is still open loses it.
    if (jlblaboutImage->pixmap().isNull())
        jlblaboutImage->setPixmap(loadPicture(QStringLiteral(":/images/vellmoor.png")));
    box->borrow(jlblaboutImage);
    grid->addWidget(jlblaboutImage);
    grid->addWidget(text);
    jlblaboutImage->show();

    auto *content = new QVBoxLayout(box);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(panel);

    box->setWindowTitle(QStringLiteral("About"));
    QPalette black = panel->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel->setPalette(black);
    panel->setAutoFillBackground(true);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setFixedSize(640, 350);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(), box->size());
        area.moveCenter(screen->availableGeometry().center());
        box->setGeometry(area);
    }
    setLogo(box);
    LookKit::updateComponentTree(box);
    box->show();
}

void BatchGUI::ListenerHelpWebsite() { openMakerPage(dialogs(), "/quillery/"); }
void BatchGUI::ListenerHelpDonate() { openMakerPage(dialogs(), "/donate/"); }
void BatchGUI::ListenerHelpForum() { openMakerPage(dialogs(), "/forum/"); }

} // namespace quillery
