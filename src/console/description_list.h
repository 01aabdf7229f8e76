#pragma once
// TDescriptionList: the register descriptions as a check list in alphabetical
// order, under the headings of their columns. A cleared box hides its response code from the received grid; clicking
// a row (not its box) hands its command code on to be typed.

#include "console/register_descriptions.h"

#include <QListWidget>

class QLabel;

namespace varnel::console {

class TDescriptionList : public QListWidget {
    Q_OBJECT
public:
    explicit TDescriptionList(QWidget *parent = nullptr);

    CheckedRows checkedRows() const;
    void setCheckedRows(const CheckedRows &checked);
    /// "All Checked" / "All UnChecked".
    void setAll(bool checked);
    /// The item of description row `row` (documentation order).
    QListWidgetItem *itemOfRow(int row) const;
    /// Selects description row `row` and scrolls it to the top.
    void showRow(int row);

    QLabel *heading() const { return m_heading; }

signals:
    /// A box changed (once for "All Checked" and the like).
    void boxesChanged();
    /// A row was clicked outside its box: its command code.
    void commandClicked(const QString &command);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeHeading();

    QLabel *m_heading = nullptr;
    std::vector<QListWidgetItem *> m_items;  ///< by description row
    Qt::CheckState m_pressedState = Qt::Unchecked;
    QListWidgetItem *m_pressed = nullptr;
    bool m_quiet = false;
};

}  // namespace varnel::console
