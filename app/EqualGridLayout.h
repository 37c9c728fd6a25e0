#pragma once
// A grid whose cells all have one size: the largest any child asks for. The
// panel's height (or width) is shared out equally, so the rows of neighbouring
// grids with the same row count line up with each other.

#include <QLayout>
#include <QList>

namespace quillery {

class EqualGridLayout : public QLayout {
    Q_OBJECT
public:
    // Children fill the cells row by row; a null widget leaves its cell empty.
    EqualGridLayout(QWidget *parent, int rows, int columns, int horizontalGap, int verticalGap);
    ~EqualGridLayout() override;

    void addWidget(QWidget *widget);
    // Leaves the next cell empty.
    void addEmptyCell();

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    QSize totalFor(QSize cell) const;

    int m_rows;
    int m_columns;
    int m_hgap;
    int m_vgap;
    QList<QLayoutItem *> m_cells; // null for an empty cell
};

} // namespace quillery
