#include "app/QtDialogs.h"

#include "app/FileChooserDialog.h"
#include "app/LookKit.h"

#include <QDesktopServices>

namespace quillery {

std::unique_ptr<QMessageBox> QtDialogs::makeBox(QWidget *owner, QMessageBox::Icon icon, const QString &title,
                                                const QString &text)
{
    const QMessageBox::StandardButtons buttons = icon == QMessageBox::Question
        ? QMessageBox::Yes | QMessageBox::No
        : QMessageBox::StandardButtons(QMessageBox::Ok);
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, owner);
    box->setWindowModality(Qt::ApplicationModal);
    if (icon == QMessageBox::Question)
        box->setDefaultButton(QMessageBox::Yes);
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
    // Shown under the text at once: a reason such as "Permission denied" is
    // what the user acts on, so it is not hidden behind a details button.
    const auto box = makeBox(owner, QMessageBox::Warning, title, text);
    box->setInformativeText(detail);
    box->exec();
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
