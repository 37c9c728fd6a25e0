#include "app/QtDialogs.h"

#include "app/BoxText.h"
#include "app/FileChooserDialog.h"
#include "app/LookKit.h"

#include <QDesktopServices>
#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace quillery {

namespace {

// Qt would wrap the detail at the width of the one line above it, a word or
// three per line; it gets the width of one line of ordinary detail instead,
// or of its own text when that is shorter.
void widenDetail(QMessageBox &box)
{
    auto *detail = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    if (!detail)
        return;
    const QFontMetricsF metrics(detail->font());
    // A pixel to spare: the label lays the text out in fractions of a pixel.
    const int textWidth = int(std::ceil(metrics.horizontalAdvance(detail->text()))) + 1;
    int width = std::min(textWidth, int(metrics.averageCharWidth() * QtDialogs::detailLineCharacters));
    if (const QScreen *screen = box.screen())
        width = std::min(width, screen->availableGeometry().width() * 3 / 4);
    detail->setMinimumWidth(width);
}

} // namespace

std::unique_ptr<QMessageBox> QtDialogs::makeBox(QWidget *owner, QMessageBox::Icon icon, const QString &title,
                                                const QString &text, const QString &detail)
{
    const QMessageBox::StandardButtons buttons = icon == QMessageBox::Question
        ? QMessageBox::Yes | QMessageBox::No
        : QMessageBox::StandardButtons(QMessageBox::Ok);
    auto box = std::make_unique<QMessageBox>(icon, title, boxText(text), buttons, owner);
    box->setWindowModality(Qt::ApplicationModal);
    if (icon == QMessageBox::Question)
        box->setDefaultButton(QMessageBox::Yes);
    // Shown under the text at once: a reason such as "Permission denied" is
    // what the user acts on, so it is not hidden behind a details button.
    if (!detail.isEmpty())
        box->setInformativeText(boxText(detail));
    // A label guesses rich text from a '<' anywhere in it; the texts here may
    // hold anything a script line holds.
    box->setTextFormat(Qt::PlainText);
    const QList<QLabel *> labels = box->findChildren<QLabel *>();
    for (QLabel *label : labels)
        label->setTextFormat(Qt::PlainText);
    widenDetail(*box);
    LookKit::updateComponentTree(box.get());
    return box;
}

void QtDialogs::warning(QWidget *owner, const QString &title, const QString &text)
{
    makeBox(owner, QMessageBox::Warning, title, text)->exec();
}

void QtDialogs::warningWithDetail(QWidget *owner, const QString &title, const QString &text,
                                  const QString &detail)
{
    makeBox(owner, QMessageBox::Warning, title, text, detail)->exec();
}

void QtDialogs::information(QWidget *owner, const QString &title, const QString &text)
{
    makeBox(owner, QMessageBox::Information, title, text)->exec();
}

bool QtDialogs::question(QWidget *owner, const QString &title, const QString &text)
{
    // Closing the box counts as No.
    return makeBox(owner, QMessageBox::Question, title, text)->exec() == QMessageBox::Yes;
}

std::optional<FileChoice> QtDialogs::chooseFile(const FileChooserRequest &request)
{
    FileChooserDialog dialog(request);
    LookKit::updateComponentTree(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

bool QtDialogs::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }

} // namespace quillery
