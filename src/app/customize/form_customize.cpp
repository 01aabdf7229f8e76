/*
 * Shows the Customize dialog: one two-column grid per name list, with fixed default labels on the
 * left and editable names on the right. Edits go straight into shell().settings.names, and
 * m_committed keeps the last committed copy. Closing either commits it and emits namesEdited, or
 * puts m_committed back. arrange picks which grids and rows show for the model and item, fill
 * copies the names into the cells, and m_filling keeps those writes from coming back through
 * edited.
 */
#include "app/customize/form_customize.h"

#include "app/status/status_control.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace varnel::app {

namespace {

/// Frames one row of a grid in red, across both columns.
class FramedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Set by arrange; -1 frames no row.
    int framedRow = -1;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The normal cell is painted first; the red lines go on top of it.
        QStyledItemDelegate::paint(painter, option, index);
        if (index.row() != framedRow)
            return;
        painter->save();
        painter->setPen(QPen(Qt::red, 2));
        // Inset by a pixel so the 2-pixel pen stays inside the cell.
        const QRect r = option.rect.adjusted(1, 1, -1, -1);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        // Each cell draws only its outer side, so the two cells of a row make one box.
        if (index.column() == 0)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        else
            painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }
};

// Each grid is built at its largest row count (the same caps as customize_layout.cpp); arrange
// hides the rows a model lacks.
constexpr std::array<int, kNameGridCount> kGridRows{8, 4, 9, 8, 2};

}  // namespace

TForm_Customize::TForm_Customize(RoomContext &context, const RoomRow &row)
    : QDialog(context.host.ownerWindow(), Qt::Dialog | Qt::WindowStaysOnTopHint), Room(context)
{
    setObjectName(QString::fromLatin1(row.className));
    setWindowTitle(QString::fromUtf8(row.caption));
    auto *layout = new QVBoxLayout(this);
    auto *grids = new QHBoxLayout;
    grids->setAlignment(Qt::AlignTop);
    const struct {
        NameGrid grid;
        const char *caption;
        const char *name;
    } kinds[] = {{NameGrid::Input, "Input", "Input"},
                 {NameGrid::Frame, "Frame", "Frame"},
                 {NameGrid::Logo, "Logo", "Logo"},
                 {NameGrid::Audio, "Audio", "Audio"},
                 {NameGrid::Output, "Output", "Output"}};
    // Each grid takes an equal stretch, so extra width is shared among the shown grids.
    for (const auto &k : kinds)
        grids->addWidget(buildGrid(k.grid, QString::fromLatin1(k.caption), k.name, kGridRows[std::size_t(k.grid)]),
                         1, Qt::AlignTop);
    layout->addLayout(grids);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button_CustomizeOk"));
    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("Button_CustomizeClose"));
    for (QPushButton *b : {ok, closeButton}) {
        // Without auto-default, Enter, used to end typing a name, presses neither OK nor Close.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // As small as the shown grids allow; wider gives the typed names more room.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // m_ok tells closeEvent to commit without asking.
    connect(ok, &QPushButton::clicked, this, [this] {
        m_ok = true;
        close();
    });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Built with no item: every grid the current model has, filled from the settings.
    arrange(std::nullopt);
    fill();
}

QWidget *TForm_Customize::buildGrid(NameGrid g, const QString &caption, const char *name, int rows)
{
    auto *group = new QWidget(this);
    group->setObjectName(QStringLiteral("Panel_Customize") + QLatin1String(name));
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(caption, group);
    label->setObjectName(QStringLiteral("Label_Customize") + QLatin1String(name));
    column->addWidget(label);
    auto *grid = new QTableWidget(rows, 2, group);
    grid->setObjectName(QStringLiteral("Grid_Customize") + QLatin1String(name));
    grid->setAccessibleName(caption + QStringLiteral(" names"));
    nameParts(grid);
    // The headings say which column is typed into; the default names set the
    // first column's width, the typed names take the rest.
    grid->setHorizontalHeaderLabels({QStringLiteral("Default"), QStringLiteral("Your name")});
    grid->horizontalHeader()->setObjectName(QStringLiteral("Header_Customize") + QLatin1String(name));
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid->verticalHeader()->hide();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Any key typed on a name cell starts editing it.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid->setItemDelegate(new FramedRowDelegate(grid));
    const int rowHeight = grid->fontMetrics().height() + 6;
    for (int r = 0; r < rows; ++r) {
        grid->setRowHeight(r, rowHeight);
        auto *fixed = new QTableWidgetItem(defaultLabel(g, r));
        // Default labels are enabled only, so they can be neither selected nor edited.
        fixed->setFlags(Qt::ItemIsEnabled);
        grid->setItem(r, 0, fixed);
        auto *name = new QTableWidgetItem;
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        grid->setItem(r, 1, name);
    }
    column->addWidget(grid);
    // itemChanged also fires when fill or edited set text; both set m_filling so edited ignores
    // those changes.
    connect(grid, &QTableWidget::itemChanged, this, [this, g](QTableWidgetItem *item) { edited(g, item); });
    m_groups[std::size_t(g)] = group;
    m_grids[std::size_t(g)] = grid;
    return group;
}

bool TForm_Customize::gridShown(NameGrid g) const
{
    // isHidden reports the grid's own flag even while the whole window is hidden.
    return !m_groups[std::size_t(g)]->isHidden();
}

void TForm_Customize::openAll()
{
    show();
    raise();
    activateWindow();
}

void TForm_Customize::openItem(int item)
{
    // Arranges for the item first. m_openingItem stops setVisible from replacing that with the
    // all-grids arrangement, and the rollback clears it when openItem returns.
    refresh(item);
    const QScopedValueRollback arranged(m_openingItem, true);
    show();
    raise();
    activateWindow();
}

void TForm_Customize::setVisible(bool visible)
{
    // Every opening shows the current layout and names, also when the window is
    // already open (show() then sends no show event): "Rename" has arranged for
    // its item, any other opening (the "Customize" button) shows every grid.
    if (visible && !m_openingItem)
        refresh(std::nullopt);
    QDialog::setVisible(visible);
}

void TForm_Customize::namesChanged()
{
    // Names changed elsewhere ("New", a customization file) show at once.
    fill();
}

void TForm_Customize::refresh(std::optional<int> item)
{
    // Clears an OK left over from before, so only a click after this opening skips the question.
    m_ok = false;
    arrange(item);
    fill();
    tellRooms();
}

void TForm_Customize::arrange(std::optional<int> item)
{
    m_item = item;
    m_arrangement = customizeArrangement(modelFeatures(m_model), item);
    for (int g = 0; g < kNameGridCount; ++g) {
        QTableWidget *grid = m_grids[std::size_t(g)];
        m_groups[std::size_t(g)]->setVisible(m_arrangement.shown[std::size_t(g)]);
        const int rows = m_arrangement.rows[std::size_t(g)];
        // Rows beyond the model's count are hidden but kept, so a later model can show them again.
        for (int r = 0; r < grid->rowCount(); ++r)
            grid->setRowHidden(r, r >= rows);
        // Room for the longest default name in both columns (a name as long as
        // the default one is typed); every shown row and no more in height.
        QHeaderView *heads = grid->horizontalHeader();
        // Called through QAbstractItemView, where sizeHintForColumn is public.
        const int defaults = static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(0);
        const int fixedColumn = std::max(defaults, heads->sectionSizeHint(0));
        const int typedColumn = std::max(defaults, heads->sectionSizeHint(1));
        grid->setMinimumWidth(fixedColumn + typedColumn + 2 * grid->frameWidth());
        // At least one row of height, so a grid with no rows for the model does not fold down to
        // its header.
        grid->setFixedHeight(heads->sizeHint().height() + std::max(rows, 1) * grid->rowHeight(0) +
                             2 * grid->frameWidth());
        auto *delegate = static_cast<FramedRowDelegate *>(grid->itemDelegate());
        // Only the grid named in the arrangement frames a row; the others get -1.
        delegate->framedRow = m_arrangement.framed && int(m_arrangement.framed->first) == g
                                  ? m_arrangement.framed->second
                                  : -1;
        grid->viewport()->update();
    }
    // The window takes the size of what it shows now (each grid's column
    // passes its new size up first).
    for (QWidget *group : m_groups)
        group->layout()->activate();
    layout()->activate();
    adjustSize();
}

void TForm_Customize::fill()
{
    m_filling = true;
    OperatorNames &names = shell().settings.names;
    for (int g = 0; g < kNameGridCount; ++g) {
        QTableWidget *grid = m_grids[std::size_t(g)];
        for (int r = 0; r < grid->rowCount(); ++r)
            if (const QString *name = nameAt(names, NameGrid(g), r))
                grid->item(r, 1)->setText(*name);
    }
    m_filling = false;
}

void TForm_Customize::edited(NameGrid g, QTableWidgetItem *item)
{
    // Changes made by fill, and any in the default column, are not edits.
    if (m_filling || item->column() != 1)
        return;
    QString *name = nameAt(shell().settings.names, g, item->row());
    if (!name)
        return;
    *name = keptName(item->text());
    // If cleaning changed the text, the cell is set to the kept form, with m_filling set so this
    // does not run again.
    if (item->text() != *name) {
        m_filling = true;
        item->setText(*name);
        m_filling = false;
    }
}

void TForm_Customize::commit()
{
    m_committed = shell().settings.names;
    tellRooms();
}

void TForm_Customize::tellRooms()
{
    emit namesEdited();
}

void TForm_Customize::closeEvent(QCloseEvent *event)
{
    // OK commits at once, with no question.
    if (m_ok) {
        m_ok = false;
        commit();
        event->accept();
        return;
    }
    // Yes commits. No puts the committed names back and tells the rooms. Cancel also drops the
    // edits, but keeps the window open, rearranged for item 0 (the Input grid alone, row 0
    // framed).
    switch (context().prompter.askYesNoCancel(QStringLiteral("Do you want to save the changes ?"))) {
    case MessagePrompter::Answer::Yes:
        commit();
        event->accept();
        break;
    case MessagePrompter::Answer::No:
        shell().settings.names = m_committed;
        tellRooms();
        event->accept();
        break;
    case MessagePrompter::Answer::Cancel:
        shell().settings.names = m_committed;
        refresh(0);
        event->ignore();
        break;
    }
}

void TForm_Customize::settingsApplied()
{
    // Names just loaded become the committed copy, so closing without edits has nothing to undo.
    m_committed = shell().settings.names;
    refresh(std::nullopt);
}

void TForm_Customize::applyModel(int model)
{
    // A model change keeps the current item but recounts the rows and grids it shows.
    m_model = model;
    arrange(m_item);
}

}  // namespace varnel::app
