#pragma once
// TStatusVLTCustomControl_2: the status panel's two text grids (inputs,
// outputs) in one of four arrangements. It shows the texts it is given; the
// Status window composes them (app/status/status_cells.h).

#include "app/status/status_cells.h"

#include <QWidget>

class QTableWidget;

namespace varnel::app {

enum class TStatusPosition {
    _GaucheDroite,      ///< input grid left, output grid 3 px to its right
    _HautBas,           ///< output grid below the input grid, 260 px from the top
    _UniquementINPUT,   ///< only the input grid
    _UniquementOUTPUT,  ///< only the output grid
};

/// Names a grid's scroll bars and headers after it (every control is named).
void nameParts(QTableWidget *grid);

class TStatusVLTCustomControl_2 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 337;
    static constexpr int kGridHeight = 291;
    static constexpr int kRowHeight = 15;

    explicit TStatusVLTCustomControl_2(QWidget *parent = nullptr);

    void setGrids(const StatusGrids &grids);
    void setCanvasStatusPosition(TStatusPosition position);
    TStatusPosition canvasStatusPosition() const { return m_position; }
    /// Width of each grid; the columns share it.
    void setStatusWidth(int width);
    int statusWidth() const { return m_width; }

    /// The text of a cell (tests, screen readers).
    QString inputCell(int row, int column) const;
    QString outputCell(int row, int column) const;

private:
    QTableWidget *makeGrid(const QString &name, int rows);
    void arrange();

    QTableWidget *m_input = nullptr;
    QTableWidget *m_output = nullptr;
    TStatusPosition m_position = TStatusPosition::_GaucheDroite;
    int m_width = kDefaultWidth;
};

}  // namespace varnel::app
