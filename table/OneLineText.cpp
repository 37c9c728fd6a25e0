#include "table/OneLineText.h"

#include <QLineEdit>

namespace quillery {

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n': case u'\r': case u'\v': case u'\f': case 0x0085: case 0x2028: case 0x2029:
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

void keepToOneLine(QLineEdit *field)
{
    field->setValidator(new OneLineValidator(field));
}

QWidget *TextCell::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *field = qobject_cast<QLineEdit *>(editor))
        keepToOneLine(field);
    return editor;
}

} // namespace quillery
