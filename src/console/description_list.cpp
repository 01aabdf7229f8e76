/*
 * Shows every register description row as a checkable list item under a heading label. Items are
 * inserted in displayOrder(), while m_items is indexed by description row. Check states are read
 * and written as one CheckedRows. A bulk write sets m_quiet so that itemChanged emits nothing per
 * item, and a single boxesChanged follows. Pressed and clicked signals together tell a click on
 * the text from a click on the check box, and a context menu checks or clears all rows.
 */
#include "console/description_list.h"

#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace varnel::console {

TDescriptionList::TDescriptionList(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("CheckListBox_Descriptions"));
    setAccessibleName(QStringLiteral("Register descriptions"));
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const std::vector<std::string> &rows = descriptionRows();
    // m_items is indexed by description row, not by list position, so it is sized to the number of
    // rows before the display loop fills it.
    m_items.resize(rows.size());
    for (int row : displayOrder()) {
        const QString text = QString::fromUtf8(rows[std::size_t(row)]);
        auto *item = new QListWidgetItem(text, this);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        // The description row is stored on the item so it can be mapped back whatever its place in
        // the sorted display.
        item->setData(Qt::UserRole, row);
        item->setToolTip(text);
        m_items[std::size_t(row)] = item;
    }
    // The rows are as wide as the list and end in "…" where the list is too
    // narrow for a description; the tool tip shows the whole row.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    // Every item gets the first row's height and a zero width, so rows are never measured one by
    // one and no row widens the list.
    const int rowHeight = m_items.empty() ? 0 : sizeHintForRow(0);
    for (QListWidgetItem *item : m_items)
        item->setData(Qt::SizeHintRole, QSize(0, rowHeight));
    // The column headings stand above the rows, in their font and at their place.
    m_heading = new QLabel(QString::fromStdString(descriptionHeading()), this);
    m_heading->setObjectName(QStringLiteral("labelDescriptionHeadings"));
    m_heading->setFont(font());
    // The top viewport margin is exactly the label's height; placeHeading() puts the label into
    // that strip.
    setViewportMargins(0, m_heading->sizeHint().height(), 0, 0);
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *) {
        if (!m_quiet)
            emit boxesChanged();
    });
    // A click that changed the box was a click on the box.
    connect(this, &QListWidget::itemPressed, this, [this](QListWidgetItem *item) {
        // The state is recorded at press time. When the click ends with the same state, the box
        // was not toggled, so the click landed on the text; for example, Checked at press and
        // Unchecked at click means the box was hit and no command is sent.
        m_pressed = item;
        m_pressedState = item->checkState();
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item == m_pressed && item->checkState() == m_pressedState)
            emit commandClicked(QString::fromStdString(rowCommand(item->text().toStdString())));
        // Cleared so that a later click can only match a fresh press.
        m_pressed = nullptr;
    });

    setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu_Descriptions"));
    menu->addAction(QStringLiteral("All Checked"), this, [this] { setAll(true); })
        ->setObjectName(QStringLiteral("actionAllChecked"));
    menu->addAction(QStringLiteral("All UnChecked"), this, [this] { setAll(false); })
        ->setObjectName(QStringLiteral("actionAllUnChecked"));
    connect(this, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &at) { menu->popup(viewport()->mapToGlobal(at)); });
}

void TDescriptionList::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    // The heading's place depends on the viewport geometry, which the base resize has just
    // updated.
    placeHeading();
}

void TDescriptionList::placeHeading()
{
    // The headings start where the rows' text starts, after the check box.
    int textLeft = 0;
    // With no items, textLeft stays 0 and the heading starts at the viewport's left edge.
    if (count() > 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QModelIndex first = model()->index(0, 0);
        option.rect = visualRect(first);
        option.index = first;
        // The option mimics an item with a check indicator and text, so the style reports where
        // the text begins after the box.
        option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = first.data().toString();
        textLeft = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this).left();
    }
    const QRect area = viewport()->geometry();
    // The label spans from frameWidth() down to the viewport's top, which fills the margin strip;
    // its width cannot go below zero.
    m_heading->setGeometry(area.left() + textLeft, frameWidth(), std::max(0, area.width() - textLeft),
                           area.top() - frameWidth());
}

CheckedRows TDescriptionList::checkedRows() const
{
    CheckedRows checked;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        checked[i] = m_items[i]->checkState() == Qt::Checked;
    return checked;
}

void TDescriptionList::setCheckedRows(const CheckedRows &checked)
{
    // m_quiet stops the itemChanged handler from emitting once per item. The single boxesChanged
    // afterwards is emitted even when no state changed.
    m_quiet = true;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->setCheckState(checked[i] ? Qt::Checked : Qt::Unchecked);
    m_quiet = false;
    emit boxesChanged();
}

void TDescriptionList::setAll(bool checked)
{
    CheckedRows all;
    all.fill(checked);
    setCheckedRows(all);
}

QListWidgetItem *TDescriptionList::itemOfRow(int row) const
{
    // Rows outside m_items give nullptr, and showRow then does nothing.
    return row >= 0 && std::size_t(row) < m_items.size() ? m_items[std::size_t(row)] : nullptr;
}

void TDescriptionList::showRow(int row)
{
    if (QListWidgetItem *item = itemOfRow(row)) {
        setCurrentItem(item);
        scrollToItem(item, QAbstractItemView::PositionAtTop);
    }
}

}  // namespace varnel::console
