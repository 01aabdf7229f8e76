#pragma once
// The received grid: the rows the console keeps (the last 10 000 shown lines),
// in six columns, "Received", "Variables", "Déc", "Bin", "Hex" and the arrival
// time in milliseconds, with an empty row at the end as the place of the next
// line. The view hears of new rows in batches (publish()), a few times a
// second, not at every line: a device that floods reports would otherwise have
// the view relaid and repainted hundreds of times a second. Once the grid is
// full every new line pushes the oldest out, so the row count stays put and
// only the visible rows are repainted.

#include "console/console_traffic.h"

#include <QAbstractTableModel>

namespace varnel::console {

class TReceivedModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Received, Variables, Dec, Bin, Hex, Time, ColumnCount };

    explicit TReceivedModel(TConsoleTraffic &traffic, QObject *parent = nullptr);

    /// A row was added to the traffic (and the oldest dropped, when full); the
    /// view hears of it at the next publish().
    void rowAdded(bool oldestDropped) { m_dropped = m_dropped || oldestDropped; }
    /// Tells the view of the rows added since the last publish.
    void publish();
    /// The traffic was cleared (the view hears of it at once).
    void cleared();
    /// Received lines shown with their control characters and other bytes escaped.
    void setEscaped(bool escaped);
    bool escaped() const { return m_escaped; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// The text of a cell, "" for the empty last row.
    QString cell(int row, int column) const;

private:
    TConsoleTraffic &m_traffic;
    int m_shown = 0;  ///< rows the view knows of
    bool m_dropped = false;
    bool m_escaped = false;
};

}  // namespace varnel::console
