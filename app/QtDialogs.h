#pragma once
// The real boxes and file choosers, on Qt's widgets.

#include "app/Dialogs.h"

#include <QMessageBox>
#include <memory>

namespace quillery {

class QtDialogs final : public Dialogs {
public:
    void warning(QWidget *owner, const QString &title, const QString &text) override;
    void warningWithDetail(QWidget *owner, const QString &title, const QString &text,
                           const QString &detail) override;
    void information(QWidget *owner, const QString &title, const QString &text) override;
    bool question(QWidget *owner, const QString &title, const QString &text) override;
    std::optional<FileChoice> chooseFile(const FileChooserRequest &request) override;
    bool openUrl(const QUrl &url) override;

    // A modal box as the three kinds show it: OK alone, or Yes and No for a question.
    // A null owner leaves it centred on the screen. A detail goes under the text.
    // Every text is shown as plain text, the text and the detail as boxText()
    // gives them.
    static std::unique_ptr<QMessageBox> makeBox(QWidget *owner, QMessageBox::Icon icon, const QString &title,
                                                const QString &text, const QString &detail = {});
    // How many average characters of a detail the box holds on one line.
    static constexpr int detailLineCharacters = 90;
};

} // namespace quillery
