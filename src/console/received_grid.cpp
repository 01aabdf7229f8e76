/*
 * Presents the console traffic as a six-column table whose view learns of changes only when
 * publish() or cleared() is called. rowAdded() only records whether the oldest row fell out.
 * publish() then either announces the inserted rows or, when rows shifted at full size, repaints
 * every shown row. m_shown counts the traffic rows the view has been told of, and the model always
 * reports one more, the empty last row. cell() reads the traffic directly, not through m_shown.
 */
#include "console/received_grid.h"

#include "core/settings/windows1252.h"

namespace varnel::console {

TReceivedModel::TReceivedModel(TConsoleTraffic &traffic, QObject *parent) : QAbstractTableModel(parent), m_traffic(traffic)
{
}

void TReceivedModel::publish()
{
    const int rows = int(m_traffic.rowCount());
    // Example: with m_shown 3 the view has rows 0..3, row 3 being empty. With 5 traffic rows, rows
    // 3..4 are inserted and the empty row becomes row 5.
    if (rows > m_shown) {
        // The new rows take the place of the empty last row, which moves down.
        beginInsertRows({}, m_shown, rows - 1);
        m_shown = rows;
        endInsertRows();
    }
    // At full size the count does not grow, so a dropped oldest row is announced as changed
    // contents across every shown row.
    if (m_dropped && m_shown > 0) {
        // The rows moved up: same count, new contents.
        emit dataChanged(index(0, 0), index(m_shown - 1, ColumnCount - 1));
    }
    // Cleared even when nothing was shown, so a drop is never carried into a later batch.
    m_dropped = false;
}

void TReceivedModel::cleared()
{
    beginResetModel();
    // The view is reset to the traffic's current count, whatever rowAdded() had recorded since the
    // last publish.
    m_shown = int(m_traffic.rowCount());
    m_dropped = false;
    endResetModel();
}

void TReceivedModel::setEscaped(bool escaped)
{
    if (m_escaped == escaped)
        return;
    m_escaped = escaped;
    // Row m_shown is the empty last row. It is still a valid index because rowCount() is m_shown +
    // 1.
    emit dataChanged(index(0, Received), index(m_shown, Received));
}

int TReceivedModel::rowCount(const QModelIndex &parent) const
{
    // The extra row is the empty place of the next line.
    return parent.isValid() ? 0 : m_shown + 1;
}

int TReceivedModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TReceivedModel::cell(int row, int column) const
{
    // The empty last row and any row past the traffic give "".
    if (row < 0 || std::size_t(row) >= m_traffic.rowCount())
        return {};
    const ReceivedRow &r = m_traffic.row(std::size_t(row));
    switch (column) {
    case Received:
        return m_escaped ? QString::fromLatin1(escapedText(r.line)) : app::fromWindows1252(r.line);
    case Variables: return app::fromWindows1252(r.code);
    case Dec: return QString::number(r.value);
    case Bin: return QString::fromLatin1(r.binary());
    case Hex: return QString::fromLatin1(r.hex());
    case Time: return QString::number(r.ms);
    default: return {};
    }
}

QVariant TReceivedModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column());
    // Dec, Bin, Hex and ms follow Dec in the Column enum, so all of them are right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() >= Dec)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TReceivedModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Indexed by Column. "Déc" is UTF-8, hence fromUtf8.
    static const char *const kHeads[ColumnCount] = {"Received", "Variables", "Déc", "Bin", "Hex", "ms"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kHeads[section]) : QVariant();
}

}  // namespace varnel::console
