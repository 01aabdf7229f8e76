/*
 * Replaces the tabs of a QTabWidget with a column of checkable tool buttons and a stage on which
 * each page, moved into a frame panel, slides vertically into view. setPageControl takes over the
 * pages and creates the buttons, and the first slide builds the panels. A click goes through
 * click(), which queues it while a slide runs and otherwise starts one; a precise timer then moves
 * the incoming and outgoing panels in tick() until both reach their targets. finish() hides the
 * old panel, emits changed and finishSlide, and replays queued clicks. Size hints follow the
 * button column and the panel on show, and returnPages gives the pages back to the tab widget and
 * resets all slide state.
 */
#include "widgets/controls/gestion_slide.h"

#include "widgets/controls/small_combo.h"  // withoutAccelerator

#include <QKeyEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace varnel::picture {

TGestionSlide::TGestionSlide(QWidget *parent)
    : QWidget(parent), m_column(new QWidget(this)), m_columnLayout(new QVBoxLayout(m_column)), m_stage(new QWidget(this))
{
    setObjectName(QStringLiteral("GestionSlide1"));
    m_column->setObjectName(QStringLiteral("PageButtons"));
    m_stage->setObjectName(QStringLiteral("SlideStage"));
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(m_space);
    // The stretch stays last: buttons are inserted before it, so they pack at the top of the
    // column.
    m_columnLayout->addStretch(1);
    // A page whose content changes asks its panel for a new layout; the panels
    // are placed by hand, so the slide listens to them and to the stage for
    // its own size hints to follow.
    m_stage->installEventFilter(this);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(15);  // about one display frame per step
    connect(&m_timer, &QTimer::timeout, this, &TGestionSlide::tick);
}

TGestionSlide::~TGestionSlide()
{
    m_timer.stop();
    // returnPages hands the pages back to the tab widget before the buttons and panels are
    // deleted.
    returnPages();
}

int TGestionSlide::slideStep(int remaining, int speed)
{
    // Returns the move for one tick: about remaining/speed, rounded, at least 1, never past the
    // target, and with the sign of the remaining distance. Example with speed 4: 10 gives 2.5 +
    // 0.5 = 3, so 3; 3 gives 1.25, so 1; -10 gives -3. Each tick covers about a quarter of what is
    // left, and the last pixels go one at a time. A speed of 0 or less divides by 1 and moves the
    // whole distance in one tick.
    if (remaining == 0)
        return 0;
    const int divisor = speed <= 0 ? 1 : speed;
    const int magnitude = std::abs(remaining);
    int step = int(std::nearbyint(double(magnitude) / divisor + 0.5));  // halves to even
    step = std::clamp(step, 1, magnitude);
    return remaining > 0 ? step : -step;
}

QToolButton *TGestionSlide::button(int i) const
{
    // Indices out of range, including -1 for no page, give nullptr; panel() is also null before
    // buildPanels runs.
    return i >= 0 && i < pageCount() ? m_pages[std::size_t(i)].button : nullptr;
}

QFrame *TGestionSlide::panel(int i) const
{
    return i >= 0 && i < pageCount() ? m_pages[std::size_t(i)].panel : nullptr;
}

int TGestionSlide::indexOf(const QWidget *page) const
{
    for (int i = 0; i < pageCount(); ++i)
        if (m_pages[std::size_t(i)].widget == page)
            return i;
    return -1;
}

bool TGestionSlide::isPageVisible(int i) const
{
    return i >= 0 && i < pageCount() && m_pages[std::size_t(i)].visible;
}

void TGestionSlide::setPageVisible(int i, bool visible)
{
    // An invalid index or an unchanged visibility does nothing.
    if (i < 0 || i >= pageCount() || m_pages[std::size_t(i)].visible == visible)
        return;
    Page &p = m_pages[std::size_t(i)];
    p.visible = visible;
    // Only the button is hidden; the panel is left untouched until the next slide.
    p.button->setVisible(visible);
    updateGeometry();
    if (visible || i != m_itemIndex)
        return;
    // The page on show went away: the first page left takes its place.
    int first = -1;
    // If no page is left visible, first stays -1 and click(-1) closes the shown page.
    for (int k = 0; k < pageCount() && first < 0; ++k)
        if (m_pages[std::size_t(k)].visible)
            first = k;
    click(first);
}

void TGestionSlide::setSlideTop(int v)
{
    m_slideTop = v;
    // The offset moves the stage, so the size hint and the placement are redone at once.
    updateGeometry();
    layoutChildren();
}

void TGestionSlide::setSlideLeft(int v)
{
    m_slideLeft = v;
    updateGeometry();
    layoutChildren();
}

void TGestionSlide::setSpace(int v)
{
    m_space = v;
    m_columnLayout->setSpacing(v);
}

void TGestionSlide::setLayouts(Qt::ToolButtonStyle style)
{
    m_layouts = style;
    for (Page &p : m_pages)
        p.button->setToolButtonStyle(style);
}

void TGestionSlide::setWithClose(bool on)
{
    m_withClose = on;
    // Closing on a re-click and the direction rule exclude each other: turning one on turns the
    // other off, while turning either off leaves the other as it is.
    if (on)
        m_withSens = false;
}

void TGestionSlide::setWithSensThereforeNotWithClose(bool on)
{
    m_withSens = on;
    if (on)
        m_withClose = false;
}

void TGestionSlide::setupAsSettingsPages(QTabWidget *pages)
{
    // Preset for settings pages: no top offset, a 155-pixel button column, speed 4, animated
    // slides and one pixel between buttons. The page control is set before setItemIndex, which
    // throws without one.
    setSlideTop(0);
    setSlideLeft(155);
    setSpeed(4);
    setWithClose(false);
    setSpace(1);
    setLayouts(Qt::ToolButtonTextUnderIcon);
    setISlide(true);
    setPageControl(pages);
    // An empty tab widget leaves no page shown.
    if (pageCount() > 0)
        setItemIndex(0);
}

void TGestionSlide::returnPages()
{
    for (Page &p : m_pages) {
        // Page widgets sit inside panels only once buildPanels has run; before that they never
        // left the tab widget. addTab appends, so the pages come back in the slide's order, each
        // with its visibility restored.
        if (p.widget && m_pageControl && m_panelsBuilt) {
            const int at = m_pageControl->addTab(p.widget, p.icon, p.caption);
            m_pageControl->setTabVisible(at, p.visible);
        }
        delete p.button;
        // Without a page control to go back to, a page goes with its panel.
        delete p.panel;
    }
    // All slide state resets, so a later setPageControl starts with no page shown and no queued
    // clicks.
    m_pages.clear();
    m_panelsBuilt = false;
    m_queue.clear();
    m_sliding = false;
    m_timer.stop();
    m_itemIndex = -1;
    m_previous = -1;
    // Shows again the tab widget that setPageControl hid.
    if (m_pageControl)
        m_pageControl->show();
}

void TGestionSlide::setPageControl(QTabWidget *pages)
{
    // Setting the same control again keeps the pages and the current slide.
    if (pages == m_pageControl)
        return;
    returnPages();
    m_pageControl = pages;
    if (!pages)
        return;
    // The tab widget is hidden, not emptied: its pages stay in it until buildPanels moves them
    // into panels.
    pages->hide();
    for (int i = 0; i < pages->count(); ++i) {
        Page p;
        p.widget = pages->widget(i);
        p.caption = pages->tabText(i);
        p.icon = pages->tabIcon(i);
        p.visible = pages->isTabVisible(i);
        // A page without an object name is named after its tab index, e.g. "Page2", which gives
        // the button "SpeedButtonOf_Page2".
        const QString name = p.widget->objectName().isEmpty() ? QStringLiteral("Page%1").arg(i) : p.widget->objectName();
        p.button = new QToolButton(m_column);
        p.button->setObjectName(QStringLiteral("SpeedButtonOf_") + name);
        p.button->setText(p.caption);
        p.button->setIcon(p.icon);
        p.button->setToolButtonStyle(m_layouts);
        p.button->setCheckable(true);
        p.button->setFocusPolicy(Qt::StrongFocus);
        p.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        p.button->setProperty("Tag", i);
        p.button->setVisible(p.visible);
        // The filter gives the button its Up, Down, Return and Enter handling in eventFilter.
        p.button->installEventFilter(this);
        // Inserted before the trailing stretch, which keeps the buttons in tab order.
        m_columnLayout->insertWidget(m_columnLayout->count() - 1, p.button);
        connect(p.button, &QToolButton::pressed, this, [this, i] { emit mouseDown(i); });
        connect(p.button, &QToolButton::clicked, this, [this, i] {
            markButtons();  // the click toggled the button; the state follows ItemIndex
            click(i);
        });
        m_pages.push_back(p);
    }
    layoutChildren();
}

void TGestionSlide::buildPanels()
{
    for (Page &p : m_pages) {
        auto *panel = new QFrame(m_stage);
        panel->setFrameShape(QFrame::NoFrame);
        panel->setAutoFillBackground(true);
        // mid(14) drops the 14 characters of "SpeedButtonOf_", so each panel is named after its
        // page, e.g. "PanelOf_Page2".
        panel->setObjectName(QStringLiteral("PanelOf_") + p.button->objectName().mid(14));
        panel->setWindowTitle(p.caption);
        panel->setAccessibleName(withoutAccelerator(p.caption));
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        if (p.widget) {
            layout->addWidget(p.widget);  // takes the page out of the page control
            p.widget->show();
        }
        // Panels start hidden; startSlide shows the one coming in, and finish hides the one going
        // out.
        panel->hide();
        panel->installEventFilter(this);  // its page's new needs
        p.panel = panel;
    }
    m_panelsBuilt = true;
    updateGeometry();
}

void TGestionSlide::setItemIndex(int i)
{
    if (!m_pageControl)
        throw EGestionSlide("Property PageControl of GestionSlide is Empty!");
    click(i);
}

void TGestionSlide::click(int index)
{
    if (m_sliding) {
        // While a slide runs, the click is queued. A full queue drops its oldest click, so the
        // most recent ones are kept.
        if (int(m_queue.size()) >= kQueueCapacity)
            m_queue.pop_front();
        m_queue.push_back(index);
        return;
    }
    startSlide(index);
}

void TGestionSlide::startSlide(int index)
{
    if (!m_panelsBuilt)
        buildPanels();
    // Closing means index -1, or a click on the page on show when withClose is set; closing with
    // nothing shown does nothing.
    const bool closing = index == -1 || (index == m_itemIndex && m_withClose);
    if (closing && m_itemIndex == -1)
        return;
    if (!closing) {
        // An invalid, hidden or already shown page starts nothing, and markButtons undoes the
        // check that the click gave its button.
        if (index < 0 || index >= pageCount() || !m_pages[std::size_t(index)].visible || index == m_itemIndex) {
            markButtons();
            return;
        }
    }
    // A slide goes forward (the new page rises from below) unless the direction rule is on and the
    // new index is below the current one. Example with a stage 300 pixels high: forward, the
    // incoming panel starts at y = 300 and the outgoing one heads for -300; backward, the signs
    // swap.
    const bool forward = !(m_withSens && m_itemIndex >= 0 && index >= 0 && index < m_itemIndex);
    const int h = m_stage->height();
    m_previous = m_itemIndex;
    m_out = panel(m_previous);
    m_in = closing ? nullptr : panel(index);
    // The index changes now, before the animation, so buttons, size hints and queued clicks
    // already see the new page.
    m_itemIndex = closing ? -1 : index;
    markButtons();

    if (m_out)
        m_outTarget = forward ? -h : h;
    if (m_in) {
        m_in->setGeometry(QRect(QPoint(0, forward ? h : -h), panelSize(m_pages[std::size_t(index)])));
        m_in->show();
        updateGeometry();
        // A layer of 1 puts the incoming panel under the outgoing one; any other value puts it
        // over.
        if (m_layer == 1)
            m_in->lower();
        else
            m_in->raise();
        m_inTarget = 0;
    }
    // m_sliding is set even for an instant change, so finish() runs from the same state either
    // way.
    m_sliding = true;
    if (!m_iSlide) {
        // Without animation, both panels jump to their targets and the slide finishes at once.
        if (m_in)
            m_in->move(0, m_inTarget);
        if (m_out)
            m_out->move(0, m_outTarget);
        finish();
        return;
    }
    m_timer.start();
}

void TGestionSlide::tick()
{
    // A tick left over after the slide has ended only stops the timer.
    if (!m_sliding) {
        m_timer.stop();
        return;
    }
    bool done = true;
    // Each panel moves by slideStep toward its target. done stays true only when every panel that
    // moved has arrived; a panel that is absent or already in place counts as arrived.
    if (m_in && m_in->y() != m_inTarget) {
        m_in->move(0, m_in->y() + slideStep(m_inTarget - m_in->y(), m_speed));
        done = done && m_in->y() == m_inTarget;
    }
    if (m_out && m_out->y() != m_outTarget) {
        m_out->move(0, m_out->y() + slideStep(m_outTarget - m_out->y(), m_speed));
        done = done && m_out->y() == m_outTarget;
    }
    if (done) {
        m_timer.stop();
        finish();
    }
}

void TGestionSlide::finish()
{
    m_sliding = false;
    updateGeometry();  // the page that went needs no room now
    layoutChildren();  // the stage may have changed size during the slide
    // The outgoing panel is hidden only after the slide, so it stays visible while it leaves; on
    // closing, m_in is null and nothing new is shown.
    if (m_out && m_out != m_in)
        m_out->hide();
    // Both signals are emitted on every finish, including instant changes and closings.
    emit changed();
    emit finishSlide();
    // Replay the clicks made during the slide; one that starts nothing (the page
    // already shown) gives way to the next.
    while (!m_sliding && !m_queue.empty()) {
        const int next = m_queue.front();
        m_queue.pop_front();
        startSlide(next);
    }
}

void TGestionSlide::markButtons()
{
    for (int i = 0; i < pageCount(); ++i) {
        QToolButton *b = m_pages[std::size_t(i)].button;
        const bool selected = i == m_itemIndex;
        // The checked state and the bold caption both follow m_itemIndex, so a button toggled by
        // its own click is set back.
        b->setChecked(selected);
        QFont f = b->font();
        f.setBold(selected);
        b->setFont(f);
    }
}

// Example: a column width of 155 with buttons that need 170 gives 170; with a width of 0 or less,
// the column's preferred width is used.
int TGestionSlide::columnWidth() const
{
    // The column keeps its width unless its captions need more.
    return m_slideLeft > 0 ? std::max(m_slideLeft, m_column->minimumSizeHint().width()) : m_column->sizeHint().width();
}

QRect TGestionSlide::stageRect() const
{
    // With no column width set, the stage starts at x = 0; neither size goes below 0 on a small
    // widget.
    const int left = m_slideLeft > 0 ? columnWidth() : 0;
    return QRect(left, m_slideTop, std::max(0, width() - left), std::max(0, height() - m_slideTop));
}

QSize TGestionSlide::minimumSizeHint() const
{
    // Room for the button column and for the page on show (both pages while
    // one slides over the other). A hidden page is not asked: what it needs
    // is only known once it is shown, and it asks again then.
    QSize pages(0, 0);
    for (const QFrame *p : {panel(m_itemIndex), m_sliding ? m_out.data() : nullptr})
        if (p)
            pages = pages.expandedTo(p->minimumSizeHint());
    const int left = m_slideLeft > 0 ? columnWidth() : 0;
    // The width adds the column to the widest panel; the height is the larger of the column's need
    // and the top offset plus the tallest panel.
    return {left + pages.width(), std::max(m_column->minimumSizeHint().height(), m_slideTop + pages.height())};
}

QSize TGestionSlide::sizeHint() const
{
    // The preferred size asks for no more than the minimum.
    return minimumSizeHint();
}

QSize TGestionSlide::panelSize(const Page &page) const
{
    const QSize stage = stageRect().size();
    // With enlarge set, or for a page with no widget, the panel fills the stage. Otherwise
    // position 0 keeps the stage's width and the page's own preferred height, and any other
    // position keeps the page's width and the stage's height.
    if (m_enlarge || !page.widget)
        return stage;
    const QSize own = page.widget->sizeHint();
    return m_position == 0 ? QSize(stage.width(), own.height()) : QSize(own.width(), stage.height());
}

void TGestionSlide::layoutChildren()
{
    m_column->setGeometry(0, 0, columnWidth(), height());
    m_stage->setGeometry(stageRect());
    // During a slide, the panels are left where tick() put them; finish() lays them out again.
    if (!m_sliding) {
        for (int i = 0; i < pageCount(); ++i)
            if (QFrame *p = panel(i); p && i == m_itemIndex)
                p->setGeometry(QRect(QPoint(0, 0), panelSize(m_pages[std::size_t(i)])));
    }
}

void TGestionSlide::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void TGestionSlide::moveFocus(int from, int direction)
{
    // Focus goes to the next visible button in the given direction, skipping hidden ones; at
    // either end it stays put, with no wrap-around.
    for (int i = from + direction; i >= 0 && i < pageCount(); i += direction) {
        if (m_pages[std::size_t(i)].visible) {
            m_pages[std::size_t(i)].button->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool TGestionSlide::event(QEvent *event)
{
    // The button column's captions changed (font, bold mark): the stage moves.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        layoutChildren();
    }
    return QWidget::event(event);
}

bool TGestionSlide::eventFilter(QObject *watched, QEvent *event)
{
    // Layout requests from the stage and from page panels only update the size hint; the slide's
    // own requests are handled in event().
    if (event->type() == QEvent::LayoutRequest && watched != this)
        updateGeometry();  // the stage or a page panel
    // Up and Down move focus between visible buttons, and Return or Enter clicks the focused one;
    // all of these are consumed. Any other key on a page button returns false, so the button
    // handles it itself and the base filter is not consulted.
    if (event->type() == QEvent::KeyPress) {
        for (int i = 0; i < pageCount(); ++i) {
            if (watched != m_pages[std::size_t(i)].button)
                continue;
            auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Up:
                moveFocus(i, -1);
                return true;
            case Qt::Key_Down:
                moveFocus(i, +1);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_pages[std::size_t(i)].button->click();
                return true;
            default:
                return false;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace varnel::picture
