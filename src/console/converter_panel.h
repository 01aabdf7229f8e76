#pragma once
// TConverterPanel: the "Calculatrice" panel over the console: the rows "Déc:",
// "Bin:", "Hex:" and a keypad of 18 keys acting on the row last edited. Dragged
// by its title, hidden by the close mark at the title's right end.

#include "console/number_converter.h"

#include <QFrame>

#include <array>

class QLabel;
class QLineEdit;
class QToolButton;

namespace varnel::console {

class TConverterPanel : public QFrame {
    Q_OBJECT
public:
    explicit TConverterPanel(QWidget *parent);

    /// Shows `value` in the three rows.
    void setValue(std::uint32_t value);
    TNumberConverter::Row currentRow() const { return m_row; }
    void setCurrentRow(TNumberConverter::Row row);
    QLineEdit *edit(TNumberConverter::Row row) const { return m_edits[row]; }
    QToolButton *key(TNumberConverter::Key key) const;
    const TNumberConverter &converter() const { return m_converter; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();

    TNumberConverter m_converter;
    TNumberConverter::Row m_row = TNumberConverter::Dec;
    std::array<QLineEdit *, 3> m_edits{};
    std::array<QToolButton *, TNumberConverter::kKeys.size()> m_keys{};
    QLabel *m_title = nullptr;
    QPoint m_dragFrom;
    bool m_dragging = false;
};

}  // namespace varnel::console
