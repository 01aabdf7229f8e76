#pragma once
// TForm_Customize: the "Customize" window, where the operator names the sources,
// frames, logos, audio channels and outputs. Edits change the current names at
// once; "OK" commits them, "Close" asks whether to keep them, and every room is
// told when the names it shows change.

#include "app/customize/customize_layout.h"
#include "widgets/room/room_registry.h"

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace varnel::app {

class TForm_Customize : public QDialog, public Room {
    Q_OBJECT
public:
    TForm_Customize(RoomContext &context, const RoomRow &row);
    static Room *create(RoomContext &context, const RoomRow &row) { return new TForm_Customize(context, row); }

    /// Shows every grid, no row framed.
    void openAll();
    /// Shows the grid of `item` (sources 1..12 are items 0..11, audio labels
    /// 1..8 items 20..27) with its row framed.
    void openItem(int item);
    /// Shows the current names for `item` and tells every room about them.
    void refresh(std::optional<int> item);

    /// The names to which an abandoned edit returns.
    const OperatorNames &committed() const { return m_committed; }
    const CustomizeArrangement &arrangement() const { return m_arrangement; }
    QTableWidget *grid(NameGrid g) const { return m_grids[std::size_t(g)]; }
    bool gridShown(NameGrid g) const;

    void settingsApplied() override;
    void applyModel(int model) override;
    void namesChanged() override;
    /// Showing refreshes the window (for every grid unless "Rename" opens it).
    void setVisible(bool visible) override;

signals:
    /// The operator's current names changed here.
    void namesEdited();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override { close(); }

private:
    QWidget *buildGrid(NameGrid g, const QString &caption, const char *name, int rows);
    /// Shows the grids and rows of the model for `item`, with its row framed.
    void arrange(std::optional<int> item);
    void edited(NameGrid g, QTableWidgetItem *item);
    void fill();
    void commit();
    void tellRooms();

    std::array<QWidget *, kNameGridCount> m_groups{};
    std::array<QTableWidget *, kNameGridCount> m_grids{};
    OperatorNames m_committed = OperatorNames::defaults();
    CustomizeArrangement m_arrangement;
    std::optional<int> m_item;
    int m_model = 0;
    bool m_ok = false;
    bool m_filling = false;
    bool m_openingItem = false;  ///< "Rename" is showing the window for its item
};

}  // namespace varnel::app
