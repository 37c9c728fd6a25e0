/*
 * Presents a vector of JobRow as a flat Qt table, serving both item views through the standard
 * model overrides and the job commands through addRow, moveRowTo, valueAt, setValueAt and friends.
 * Every change to m_rows is wrapped in the matching begin/end notification or followed by
 * dataChanged, so attached views stay in step. setData funnels into setValueAt, so edits from a
 * view and from a command take one path. The Enabled column is exposed only as a check state, the
 * text columns as display and edit text, and only top-level indexes hold rows.
 */
#include "table/JobTableModel.h"

#include <algorithm>

namespace quillery {

namespace {
// Maps a text column to its JobRow field; Enabled and any other column give nullptr, so callers
// must deal with Enabled first.
QString *textCell(JobRow &row, int column)
{
    switch (column) {
    case ColScene:
        return &row.scene;
    case ColCamera:
        return &row.camera;
    case ColStart:
        return &row.start;
    case ColEnd:
        return &row.end;
    case ColRenderDir:
        return &row.renderDir;
    default:
        return nullptr;
    }
}
} // namespace

int JobTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int JobTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

bool JobTableModel::inRange(int row, int column) const
{
    return row >= 0 && row < int(m_rows.size()) && column >= 0 && column < ColumnCount;
}

QVariant JobTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !inRange(index.row(), index.column()))
        return {};
    const JobRow &row = m_rows[size_t(index.row())];
    // Enabled answers only the check-state role, so no text is drawn beside its box.
    if (index.column() == ColEnabled) {
        if (role == Qt::CheckStateRole)
            return row.enabled ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return row.text(index.column());
    return {};
}

bool JobTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    if (index.column() == ColEnabled) {
        if (role != Qt::CheckStateRole)
            return false;
        // The check state becomes a bool here, which setValueAt then stores through toBool.
        return setValueAt(value.toInt() == Qt::Checked, index.row(), index.column());
    }
    if (role != Qt::EditRole)
        return false;
    return setValueAt(value, index.row(), index.column());
}

Qt::ItemFlags JobTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ColEnabled)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

QVariant JobTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return tableColumns().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool JobTableModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // The block must end inside the table: with five rows, removing two from row 3 is accepted,
    // two from row 4 refused.
    if (parent.isValid() || count < 1 || row < 0 || row + count > int(m_rows.size()))
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}

bool JobTableModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                             const QModelIndex &destinationParent, int destinationChild)
{
    const int n = int(m_rows.size());
    if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceRow < 0
        || sourceRow + count > n || destinationChild < 0 || destinationChild > n)
        return false;
    // Moving a block to a place inside or right after itself changes nothing.
    if (destinationChild >= sourceRow && destinationChild <= sourceRow + count)
        return false;
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild))
        return false;
    auto first = m_rows.begin() + sourceRow;
    auto last = first + count;
    // With rows A B C D E, moving D (row 3) to destinationChild 1 rotates rows 1 to 3 into A D B C
    // E; moving B (row 1) to destinationChild 4 rotates rows 1 to 3 into A C D B E.
    if (destinationChild < sourceRow)
        std::rotate(m_rows.begin() + destinationChild, first, last);
    else
        std::rotate(first, last, m_rows.begin() + destinationChild);
    endMoveRows();
    return true;
}

void JobTableModel::addRow(const JobRow &row)
{
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows.push_back(row);
    endInsertRows();
}

void JobTableModel::appendRows(const QList<JobRow> &rows)
{
    if (rows.isEmpty())
        return;
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    endInsertRows();
}

bool JobTableModel::moveRowTo(int row, int destination)
{
    const int n = int(m_rows.size());
    if (row < 0 || row >= n || destination < 0 || destination >= n)
        return false;
    // Staying put succeeds without a notification; moving row 1 to 3 asks Qt for destinationChild
    // 4, leaving the row at index 3.
    if (row == destination)
        return true;
    // Qt counts the destination before the move; we count where the row ends up.
    return moveRows({}, row, 1, {}, destination > row ? destination + 1 : destination);
}

QVariant JobTableModel::valueAt(int row, int column) const
{
    if (!inRange(row, column))
        return {};
    const JobRow &r = m_rows[size_t(row)];
    if (column == ColEnabled)
        return r.enabled;
    return r.text(column);
}

bool JobTableModel::setValueAt(const QVariant &value, int row, int column)
{
    if (!inRange(row, column))
        return false;
    JobRow &r = m_rows[size_t(row)];
    if (column == ColEnabled)
        r.enabled = value.toBool();
    else
        *textCell(r, column) = value.toString();
    // Only this one cell is reported, after the store, so views reread the new value.
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
    return true;
}

void JobTableModel::clear()
{
    beginResetModel();
    m_rows.clear();
    // Releases the capacity too, which clear alone would keep after a large table.
    m_rows.shrink_to_fit();
    endResetModel();
}

} // namespace quillery
