/*
 * Implements a compact drop-down box whose list is a popup menu, plus a dispatcher that lets
 * several controls share one menu. An opening goes through TSharedMenu::popup, which records the
 * opener and a handler; the menu's triggered signal reaches TSharedMenu::choose, which gives the
 * action to that handler once and then forgets both. TSmallCombo keeps either an internal item
 * list or a set menu, and count, itemText and the flag queries read from the menu whenever one is
 * set. Without a set menu, each opening builds a temporary menu from the internal items. Every
 * choice, by mouse or by Up/Down, ends in TSmallCombo::choose, which sets ItemIndex and then emits
 * activated and clicked.
 */
#include "widgets/controls/small_combo.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>

namespace varnel::picture {

// Each '&' is dropped and the character after it kept: "Save && E&xit" gives "Save & Exit"; a '&'
// that ends the text has nothing after it and stays.
QString withoutAccelerator(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;  // "&&" keeps one "&", "&x" keeps "x"
        }
        out += text[i];
    }
    return out;
}

// --- TSharedMenu ----------------------------------------------------------------

TSharedMenu::TSharedMenu(QMenu *menu)
    : QObject(menu), m_menu(menu)
{
    setObjectName(QStringLiteral("SharedMenuDispatcher"));
    connect(menu, &QMenu::triggered, this, &TSharedMenu::choose);
    // A menu closed without a choice forgets its opener; the choice itself (if
    // any) is delivered right after the menu hides, so forget it only afterwards.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        // The opening number is captured now so the queued clean-up can tell whether a new popup
        // started before it ran.
        const quint64 opening = m_opening;
        QMetaObject::invokeMethod(
            this,
            [this, opening] {
                // A newer opening changed m_opening, so its opener and handler are left in place.
                if (opening == m_opening) {
                    m_onChoice = nullptr;
                    m_opener = nullptr;
                }
            },
            Qt::QueuedConnection);
    });
}

// Only direct children are searched, and the dispatcher is created as the menu's child, so
// repeated calls return the same dispatcher and it is deleted with the menu.
TSharedMenu *TSharedMenu::of(QMenu *menu)
{
    if (auto *existing = menu->findChild<TSharedMenu *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new TSharedMenu(menu);
}

void TSharedMenu::popup(QObject *opener, const QPoint &globalPos, std::function<void(QAction *)> onChoice)
{
    // Raising the count marks this opening, so a clean-up still queued from the previous hide
    // spares the new opener and handler.
    ++m_opening;
    m_opener = opener;
    m_onChoice = std::move(onChoice);
    m_menu->popup(globalPos);
}

// The handler is moved out and the state cleared before it runs, so a handler that reopens the
// menu keeps its new opener; an opener already deleted (null QPointer) gets no call.
void TSharedMenu::choose(QAction *action)
{
    // One choice per opening: a later trigger that no control asked for goes nowhere.
    auto handler = std::move(m_onChoice);
    const bool openerAlive = !m_opener.isNull();
    m_onChoice = nullptr;
    m_opener = nullptr;
    if (handler && openerAlive)
        handler(action);
}

// --- TSmallBitBtn ---------------------------------------------------------------

TSmallBitBtn::TSmallBitBtn(QWidget *parent)
    : QToolButton(parent)
{
    setArrowType(Qt::DownArrow);
    setFocusPolicy(Qt::NoFocus);  // the combo itself takes the keyboard
    setAccessibleName(tr("Open list"));
}

// A fixed 17 by 17 hint; TSmallCombo then fixes the button's height to the editor's.
QSize TSmallBitBtn::sizeHint() const
{
    return {17, 17};
}

// --- TSmallCombo ----------------------------------------------------------------

namespace {

// Presents the combo to assistive technology as a combo box whose value is the
// selected item's caption.
class SmallComboAccessible : public QAccessibleWidget {
public:
    explicit SmallComboAccessible(TSmallCombo *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }
    // Only the Value text is replaced, by the shown caption; the other texts come from the widget
    // as usual.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<TSmallCombo *>(widget())->Text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *smallComboFactory(const QString &className, QObject *object)
{
    // The full meta-object class name is matched, so only TSmallCombo gets this interface; nullptr
    // lets other factories try.
    if (className == QLatin1String("varnel::picture::TSmallCombo") && object && object->isWidgetType())
        return new SmallComboAccessible(static_cast<TSmallCombo *>(object));
    return nullptr;
}

}  // namespace

TSmallCombo::TSmallCombo(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new TSmallBitBtn(this))
{
    // The function-local static installs the factory once per process, on the first combo built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(smallComboFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("SmallCombo"));
    // The combo takes focus itself while the edit and the button never do, so keys reach
    // keyPressEvent here.
    setFocusPolicy(Qt::StrongFocus);
    m_edit->setReadOnly(true);
    m_edit->setFocusPolicy(Qt::NoFocus);
    m_edit->setObjectName(QStringLiteral("Caption"));
    // The filter lets a left click on the read-only caption open the list.
    m_edit->installEventFilter(this);
    m_button->setObjectName(QStringLiteral("DropButton"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    m_button->setFixedHeight(m_edit->sizeHint().height());
    connect(m_button, &QToolButton::clicked, this, [this] { setDroppedDown(true); });
    setFocusProxy(nullptr);
    resize(145, 21);
}

QSize TSmallCombo::sizeHint() const
{
    // Width comes from setHintWidth; height is 21 or the editor's hint if taller.
    return {m_hintWidth, std::max(21, m_edit->sizeHint().height())};
}

void TSmallCombo::setHintWidth(int width)
{
    m_hintWidth = width;
    updateGeometry();
}

int TSmallCombo::widthFor(const QString &caption) const
{
    // The editor's frame and text margins on both sides, then the button.
    constexpr int kEditorChrome = 12;
    // Example: a caption 100 pixels wide gives 100 + 12 + 17 = 129, with the button's hint width
    // of 17.
    return m_edit->fontMetrics().horizontalAdvance(caption) + kEditorChrome + m_button->sizeHint().width();
}

void TSmallCombo::addItem(const QString &caption, bool visible, bool enabled)
{
    m_items.push_back({caption, visible, enabled});
}

void TSmallCombo::setItems(const QStringList &captions)
{
    m_items.clear();
    for (const QString &c : captions)
        addItem(c);
    // Reapplies the old index to the new list: still in range, the caption is rewritten without
    // changed; out of range, it becomes -1 and changed is emitted.
    setItemIndex(m_itemIndex);
}

void TSmallCombo::clearItems()
{
    m_items.clear();
    setItemIndex(-1);
}

void TSmallCombo::setItemVisible(int i, bool visible)
{
    // Indexes outside the internal list are ignored; these flags matter only while no popup menu
    // is set.
    if (i >= 0 && i < int(m_items.size()))
        m_items[std::size_t(i)].visible = visible;
}

void TSmallCombo::setItemEnabled(int i, bool enabled)
{
    if (i >= 0 && i < int(m_items.size()))
        m_items[std::size_t(i)].enabled = enabled;
}

bool TSmallCombo::isItemVisible(int i) const
{
    // With a popup menu set, the flags come from the action at that position and the internal
    // flags are ignored.
    if (m_menu)
        return i >= 0 && i < count() && m_menu->actions().at(i)->isVisible();
    return i >= 0 && i < int(m_items.size()) && m_items[std::size_t(i)].visible;
}

bool TSmallCombo::isItemEnabled(int i) const
{
    if (m_menu)
        return i >= 0 && i < count() && m_menu->actions().at(i)->isEnabled();
    return i >= 0 && i < int(m_items.size()) && m_items[std::size_t(i)].enabled;
}

int TSmallCombo::count() const
{
    // Every action of the menu counts, so positions match actions() and the index the popup
    // handler reports.
    return m_menu ? int(m_menu->actions().size()) : int(m_items.size());
}

QString TSmallCombo::itemText(int i) const
{
    if (i < 0 || i >= count())
        return {};
    if (m_menu)
        return withoutAccelerator(m_menu->actions().at(i)->text());
    return m_items[std::size_t(i)].caption;
}

void TSmallCombo::setPopUpMenu(QMenu *menu)
{
    // Once a menu is set the temporary list menu is no longer used, so it is scheduled for
    // deletion.
    if (m_temporary)
        m_temporary->deleteLater();
    m_menu = menu;
    const int old = m_itemIndex;
    // With -2 setItemIndex writes the caption but emits nothing; changed follows below only if the
    // index differs from before. Example: old 3 with a new five-action menu gives 0 and changed;
    // old 0 gives the new caption and no signal.
    m_itemIndex = -2;  // force the caption to be rewritten
    setItemIndex(0);
    if (m_itemIndex == old)
        return;
    emit changed();
}

void TSmallCombo::setItemIndex(int i)
{
    // Any value outside 0..count()-1 becomes -1, so ItemIndex is always -1 or a valid position.
    if (i < 0 || i >= count())
        i = -1;
    const bool forced = m_itemIndex == -2;
    const bool change = !forced && i != m_itemIndex;
    m_itemIndex = i;
    m_edit->setText(i >= 0 ? itemText(i) : QString());
    // Keeps the start of a long caption in view.
    m_edit->setCursorPosition(0);
    if (change) {
        // Screen readers hear of the new value only on a real change, together with changed.
        QAccessibleValueChangeEvent event(this, m_edit->text());
        QAccessible::updateAccessibility(&event);
        emit changed();
    }
}

QString TSmallCombo::Text() const
{
    return m_edit->text();
}

bool TSmallCombo::DroppedDown() const
{
    // The list counts as down only while the menu of the last opening is visible; m_shown is null
    // before any opening or once that menu is deleted.
    return m_shown && m_shown->isVisible();
}

void TSmallCombo::setDroppedDown(bool down)
{
    // Opening while down does nothing; closing hides the last shown menu, which triggers the
    // dispatcher's aboutToHide clean-up.
    if (down && !DroppedDown())
        openList();
    else if (!down && m_shown)
        m_shown->hide();
}

void TSmallCombo::openList()
{
    // A disabled combo never opens; changeEvent closes an open list when the combo is disabled.
    if (!isEnabled())
        return;
    // Emitted before the list is read, so a handler may still fill the items or set the menu used
    // by this opening.
    emit dropDown();
    const QPoint below = mapToGlobal(QPoint(0, height()));
    if (m_menu) {
        m_shown = m_menu;
        // The chosen action is mapped back to its position in the menu, the same position count
        // and itemText use.
        TSharedMenu::of(m_menu)->popup(this, below, [this](QAction *a) {
            choose(int(m_menu->actions().indexOf(a)));
        });
        return;
    }
    // A temporary menu from the internal list, honouring each item's flags.
    if (m_temporary)
        m_temporary->deleteLater();
    m_temporary = new QMenu(this);
    m_temporary->setObjectName(QStringLiteral("ListMenu"));
    m_temporary->setMinimumWidth(width());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        QAction *a = m_temporary->addAction(m_items[i].caption);
        a->setData(int(i));
        a->setVisible(m_items[i].visible);
        a->setEnabled(m_items[i].enabled);
        a->setCheckable(true);
        // The current item is checked and made active so the highlight and keyboard navigation
        // start there.
        a->setChecked(int(i) == m_itemIndex);
        if (int(i) == m_itemIndex)
            m_temporary->setActiveAction(a);
    }
    m_shown = m_temporary;
    // Each action carries its item index in data, which the handler reads back.
    TSharedMenu::of(m_temporary)->popup(this, below, [this](QAction *a) { choose(a->data().toInt()); });
}

void TSmallCombo::choose(int index)
{
    setItemIndex(index);
    // setItemIndex may already have emitted changed; activated follows only for a valid index,
    // while clicked follows every choice.
    if (m_itemIndex >= 0)
        emit activated(m_itemIndex);
    emit clicked();
}

bool TSmallCombo::selectable(int i) const
{
    return isItemVisible(i) && isItemEnabled(i);
}

void TSmallCombo::step(int direction)
{
    // Walks from the current item, skipping hidden or disabled items; past either end nothing
    // changes. Example: at 2 with 3 hidden, Down chooses 4; at -1, Up starts at -2 and stops at
    // once.
    for (int i = m_itemIndex + direction; i >= 0 && i < count(); i += direction) {
        if (selectable(i)) {
            choose(i);
            return;
        }
    }
}

void TSmallCombo::keyPressEvent(QKeyEvent *event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_F4:
    case Qt::Key_Space:
        setDroppedDown(true);
        return;
    // Alt+Down opens the list; plain Down and Up step through choose, so they emit activated like
    // a mouse choice.
    case Qt::Key_Down:
        if (alt)
            setDroppedDown(true);
        else
            step(+1);
        return;
    case Qt::Key_Up:
        step(-1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TSmallCombo::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Highlighting the caption shows that the combo has focus.
    m_edit->selectAll();
    emit entered();
}

void TSmallCombo::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_edit->deselect();
    emit exited();
}

bool TSmallCombo::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the caption opens the list too, as on a drop-down list.
    if (watched == m_edit && event->type() == QEvent::MouseButtonPress) {
        // Only a left press is taken: it focuses the combo and opens the list, and returning true
        // keeps the read-only edit from handling it.
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            setFocus(Qt::MouseFocusReason);
            setDroppedDown(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSmallCombo::changeEvent(QEvent *event)
{
    // Closing on disable keeps a control that can no longer take input from showing an open list.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setDroppedDown(false);
    QWidget::changeEvent(event);
}

}  // namespace varnel::picture
