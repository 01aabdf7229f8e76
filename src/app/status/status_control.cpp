/*
 * Builds the status panel from two read-only table grids, one of input rows and one of output
 * rows, that only display texts handed to them. The constructor creates each grid with makeGrid,
 * spans the input rows that statusRowSpans marks, blanks every cell through setGrids and lays out
 * with arrange. setGrids later replaces all texts at once. setCanvasStatusPosition and
 * setStatusWidth store their value and re-run arrange, which derives column widths, visibility and
 * the fixed panel size from the stored width and position.
 */
#include "app/status/status_control.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <cmath>

namespace varnel::app {

namespace {

/// Draws each cell with a line under it: the grids have horizontal lines only.
class HorizontalLines : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base delegate draws the cell first, then a Mid-coloured line goes along its bottom
        // edge; save and restore keep that pen from reaching later painting with the same painter.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

}  // namespace

// Each unnamed child gets the grid's name, an underscore, its class name and a running count, for
// example gridStatusInput_QScrollBar1. The grid must already be named, as makeGrid does just
// before the call, or the names begin with a bare underscore.
void nameParts(QTableWidget *grid)
{
    // Scroll bars, headers, their own scroll bars and the corner button.
    int n = 0;
    for (QWidget *part : grid->findChildren<QWidget *>())
        if (part->objectName().isEmpty())
            part->setObjectName(grid->objectName() + QLatin1Char('_') +
                                QString::fromLatin1(part->metaObject()->className()) + QString::number(++n));
}

TStatusVLTCustomControl_2::TStatusVLTCustomControl_2(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusVLTCustomControl_21"));
    m_input = makeGrid(QStringLiteral("gridStatusInput"), kStatusInputRows);
    m_input->setAccessibleName(QStringLiteral("Input status"));
    m_output = makeGrid(QStringLiteral("gridStatusOutput"), kStatusOutputRows);
    m_output->setAccessibleName(QStringLiteral("Output status"));
    // A row for which statusRowSpans reports true becomes one cell as wide as the row, so only its
    // column 0 text shows.
    for (int r = 0; r < kStatusInputRows; ++r)
        if (statusRowSpans(true, r))
            m_input->setSpan(r, 0, 1, kStatusColumns);
    // Fills every cell from a default StatusGrids, which needs the items makeGrid created; arrange
    // then applies the default width and position.
    setGrids(StatusGrids{});
    arrange();
}

QTableWidget *TStatusVLTCustomControl_2::makeGrid(const QString &name, int rows)
{
    auto *grid = new QTableWidget(rows, kStatusColumns, this);
    grid->setObjectName(name);
    nameParts(grid);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setShowGrid(false);
    grid->setItemDelegate(new HorizontalLines(grid));
    grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    for (int r = 0; r < rows; ++r) {
        grid->setRowHeight(r, kRowHeight);
        for (int c = 0; c < kStatusColumns; ++c) {
            // Every cell gets an item because setGrids writes through item() without a null check.
            auto *item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled);
            // The first row is the fixed header.
            item->setBackground(r == 0 ? palette().button() : palette().toolTipBase());
            item->setForeground(r == 0 ? palette().buttonText() : palette().toolTipText());
            grid->setItem(r, c, item);
        }
    }
    QFont small = grid->font();
    small.setPixelSize(11);
    grid->setFont(small);
    return grid;
}

void TStatusVLTCustomControl_2::setGrids(const StatusGrids &grids)
{
    for (int r = 0; r < kStatusInputRows; ++r)
        for (int c = 0; c < kStatusColumns; ++c)
            m_input->item(r, c)->setText(grids.input[std::size_t(r)][std::size_t(c)]);
    for (int r = 0; r < kStatusOutputRows; ++r)
        for (int c = 0; c < kStatusColumns; ++c)
            m_output->item(r, c)->setText(grids.output[std::size_t(r)][std::size_t(c)]);
}

QString TStatusVLTCustomControl_2::inputCell(int row, int column) const
{
    // item() returns null outside the grid, so an out-of-range row or column gives an empty
    // string.
    const QTableWidgetItem *item = m_input->item(row, column);
    return item ? item->text() : QString();
}

QString TStatusVLTCustomControl_2::outputCell(int row, int column) const
{
    const QTableWidgetItem *item = m_output->item(row, column);
    return item ? item->text() : QString();
}

void TStatusVLTCustomControl_2::setCanvasStatusPosition(TStatusPosition position)
{
    m_position = position;
    arrange();
}

void TStatusVLTCustomControl_2::setStatusWidth(int width)
{
    m_width = width;
    arrange();
}

void TStatusVLTCustomControl_2::arrange()
{
    // The grid width less 4, split in three and rounded: the default 337 gives (337 - 4) / 3 =
    // 111.
    const int column = int(std::lround((m_width - 4) / 3.0));
    for (QTableWidget *g : {m_input, m_output})
        for (int c = 0; c < kStatusColumns; ++c)
            g->setColumnWidth(c, column);
    m_input->setGeometry(0, 0, m_width, kGridHeight);
    m_output->setGeometry(0, 0, m_width, kGridHeight);
    // Both grids start at the origin; the position alone decides which are visible and where the
    // output grid moves.
    m_input->setVisible(m_position != TStatusPosition::_UniquementOUTPUT);
    m_output->setVisible(m_position != TStatusPosition::_UniquementINPUT);
    switch (m_position) {
    case TStatusPosition::_GaucheDroite:
        // Side by side with a 3 px gap, so the default width gives a panel 2 * 337 + 3 = 677 px
        // wide.
        m_output->move(m_width + 3, 0);
        setFixedSize(2 * m_width + 3, kGridHeight);
        break;
    case TStatusPosition::_HautBas:
        // The output grid starts 260 px down, making the panel 260 + 291 = 551 px high.
        m_output->move(0, 260);
        setFixedSize(m_width, 260 + kGridHeight);
        break;
    case TStatusPosition::_UniquementINPUT:
    case TStatusPosition::_UniquementOUTPUT:
        setFixedSize(m_width, kGridHeight);
        break;
    }
}

}  // namespace varnel::app
