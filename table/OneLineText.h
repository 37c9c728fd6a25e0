#pragma once
// One-line text fields: line breaks typed or pasted into them are dropped, so a
// copied cell's trailing line break simply disappears instead of reaching a
// job's cells (and from there a script line).

#include <QStyledItemDelegate>
#include <QValidator>

class QLineEdit;

namespace quillery {

// Accepts any text, less its line breaks (CR, LF, VT, FF, NEL and the Unicode
// line and paragraph separators).
class OneLineValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// Gives `field` a OneLineValidator of its own.
void keepToOneLine(QLineEdit *field);

// A text cell of the job table: drawn as the default delegate draws it, edited
// in a one-line field that drops line breaks.
class TextCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

} // namespace quillery
