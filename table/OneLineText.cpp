#include "table/OneLineText.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>

namespace quillery {

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

QValidator::State OneLineValidator::validate(QString &input, int &pos) const
{
    qsizetype kept = 0;
    int newPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (isLineBreak(input.at(i))) {
            if (i < pos)
                --newPos;
            continue;
        }
        input[kept++] = input.at(i);
    }
    input.truncate(kept);
    pos = newPos;
    return Acceptable;
}

void keepToOneLine(QLineEdit *field) { field->setValidator(new OneLineValidator(field)); }

int TextCell::textMargin(const QWidget *view)
{
    const QStyle *style = view ? view->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
}

QWidget *TextCell::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Qt's own cell editor has no frame and grows over the next columns as
    // text is typed; this one is framed, painted on its own surface, and
    // keeps the size of its cell.
    auto *field = new QLineEdit(parent);
    field->setFrame(true);
    keepToOneLine(field);
    return field;
}

void TextCell::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                    const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

} // namespace quillery
