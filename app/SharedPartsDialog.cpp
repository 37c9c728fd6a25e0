#include "app/SharedPartsDialog.h"

namespace quillery {

SharedPartsDialog::SharedPartsDialog(QWidget *owner, QWidget *shelf)
    : QDialog(owner)
    , m_shelf(shelf)
{
}

SharedPartsDialog::~SharedPartsDialog() { returnParts(); }

void SharedPartsDialog::borrow(QWidget *part) { m_parts.append(part); }

void SharedPartsDialog::returnParts()
{
    if (!m_shelf)
        return;
    for (const QPointer<QWidget> &part : std::as_const(m_parts)) {
        // A newer dialog may have taken the widget over already.
        if (part && isAncestorOf(part))
            part->setParent(m_shelf);
    }
    m_parts.clear();
}

// QDialog sends the close box here too.
void SharedPartsDialog::reject()
{
    if (closeRequested)
        closeRequested();
    else
        QDialog::reject();
}

} // namespace quillery
