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
// in place in a framed one-line field that drops line breaks and keeps to its cell.
class TextCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The margin the style keeps on each side of a cell's text in `view`.
    static int textMargin(const QWidget *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};

} // namespace quillery
