#pragma once
// A dialog that borrows long-lived widgets (the row editor's fields and buttons,
// the About picture). Qt deletes a dialog's children with it, so the borrowed
// widgets are handed back to their shelf before that can happen.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

namespace quillery {

class SharedPartsDialog : public QDialog {
    Q_OBJECT
public:
    SharedPartsDialog(QWidget *owner, QWidget *shelf);
    ~SharedPartsDialog() override;

    // Remembers `part` as borrowed; place it in a layout of this dialog as usual.
    void borrow(QWidget *part);
    // Moves every borrowed widget that is still inside this dialog back to the shelf.
    void returnParts();

    // When set, the close box and Escape run this instead of closing the dialog.
    std::function<void()> closeRequested;

    void reject() override;

private:
    QPointer<QWidget> m_shelf; // null once the main window is being torn down
    QList<QPointer<QWidget>> m_parts;
};

} // namespace quillery
