#pragma once
// layoutFaults: does every text of a shown window fit the room it is given, and
// does every control stay inside its parent, clear of its siblings? One readable
// line per fault, empty when the window is laid out well.
//
//   window->show();
//   const QStringList faults = test::layoutFaults(window);
//   QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
//
// What is looked at, among the widgets visible in `top`:
// - labels, push/tool buttons, check boxes, radio buttons, group box titles,
//   tab captions, list/table/tree entries (the rows in view) and header
//   captions: the text, measured with the widget's own font metrics, must fit
//   the widget's room. A text ending in an ellipsis ("…") counts as cut short,
//   unless the widget shows the whole text in its tool tip;
// - a widget with a layout must have at least the layout's minimum size
//   (otherwise something inside is squeezed);
// - each child lies wholly inside its parent and overlaps none of its siblings;
// - the window's minimum size is at most 1280×650 (a 1280×720 screen less a
//   title bar and a desktop panel), and it does not open larger than that.
// Deliberate overlaps are left alone, by these rules: the parts Qt's own
// composite widgets are made of (objects named "qt_…", a tab bar's scroll
// buttons, the inside of scroll
// areas, whose content may be larger than the viewport), a child covering its
// whole parent, a child placed by hand in a parent whose layout does not hold
// it (an overlay such as a please-wait panel; it must still lie inside its
// parent) and windows of their own.
// Animations (sliding panels) must be finished before the call.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFocusFrame>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace varnel::test {

/// The largest window that fits a 1280×720 screen with a title bar and a panel.
inline constexpr QSize kLargestWindow{1280, 650};

/// "TForm_Settings/QGroupBox#GroupBox_Logo2/QLabel#Label_NoLogo1": the way from
/// `top` down to `w`, each step its class and object name.
inline QString layoutFitPath(const QWidget *top, const QWidget *w)
{
    QStringList steps;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        QString step = QString::fromLatin1(p->metaObject()->className());
        if (!p->objectName().isEmpty())
            step += QLatin1Char('#') + p->objectName();
        steps.prepend(step);
        if (p == top)
            break;
    }
    return steps.join(QLatin1Char('/'));
}

namespace layout_fit_detail {

inline QString sizeText(QSize s)
{
    return QStringLiteral("%1×%2").arg(s.width()).arg(s.height());
}

inline QString fault(const QWidget *top, const QWidget *w, const QString &what)
{
    return layoutFitPath(top, w) + QStringLiteral(": ") + what;
}

/// True when `text` was cut short with an ellipsis and the whole text is not
/// in the widget's tool tip.
inline bool elidedWithoutToolTip(const QWidget *w, const QString &text)
{
    static const QChar kEllipsis(0x2026);
    if (!text.endsWith(kEllipsis))
        return false;
    const QString shown = text.chopped(1);
    const QString tip = w->toolTip();
    return tip.isEmpty() || tip.size() <= shown.size() || !tip.startsWith(shown);
}

inline QSize textSize(const QFontMetrics &fm, const QString &text)
{
    return fm.size(Qt::TextShowMnemonic, text);
}

/// The room a text gets in a widget of `given` size, against what it needs.
inline void checkText(QStringList &faults, const QWidget *top, const QWidget *w, const QString &text, QSize needed,
                      QSize given)
{
    if (elidedWithoutToolTip(w, text))
        faults << fault(top, w, QStringLiteral("\"%1\" is cut short (no tool tip with the whole text)").arg(text));
    if (needed.width() > given.width() || needed.height() > given.height())
        faults << fault(top, w,
                        QStringLiteral("\"%1\" needs %2, has %3").arg(text, sizeText(needed), sizeText(given)));
}

inline void checkLabel(QStringList &faults, const QWidget *top, const QLabel *label)
{
    if (label->text().isEmpty() || label->hasScaledContents())
        return;
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            faults << fault(top, label,
                            QStringLiteral("\"%1\" wrapped at width %2 needs height %3, has %4")
                                .arg(label->text())
                                .arg(label->width())
                                .arg(needed)
                                .arg(label->height()));
        checkText(faults, top, label, label->text(), QSize(0, 0), label->size());
        return;
    }
    // Without wrapping, the label's minimum is its whole text plus its margins
    // and frame, plain or rich.
    checkText(faults, top, label, label->text(), label->minimumSizeHint(), label->size());
}

inline void checkButton(QStringList &faults, const QWidget *top, const QAbstractButton *button)
{
    const QString text = button->text();
    if (text.isEmpty())
        return;
    if (auto *tool = qobject_cast<const QToolButton *>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return;
    const QStyle *style = button->style();
    const QFontMetrics fm = button->fontMetrics();
    QSize needed = textSize(fm, text);
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button)) {
        const bool radio = qobject_cast<const QRadioButton *>(button) != nullptr;
        const int indicator = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                                                 nullptr, button);
        const int spacing =
            style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr,
                               button);
        needed = QSize(indicator + spacing + needed.width(), std::max(needed.height(), indicator));
    } else if (auto *tool = qobject_cast<const QToolButton *>(button)) {
        // Text only or text beside/under a glyph: the text with the frame around it.
        const QSize icon = tool->icon().isNull() ? QSize() : tool->iconSize();
        switch (tool->toolButtonStyle()) {
        case Qt::ToolButtonTextUnderIcon:
            needed = QSize(std::max(needed.width(), icon.width()), needed.height() + icon.height());
            break;
        case Qt::ToolButtonTextBesideIcon:
            needed = QSize(needed.width() + icon.width(), std::max(needed.height(), icon.height()));
            break;
        default:
            break;
        }
        needed += QSize(2 * frame, 2 * frame);
    } else {
        // A push button: the text clear of the frame, with the style's margin
        // beside it.
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const QSize icon = button->icon().isNull() ? QSize() : button->iconSize();
        needed = QSize(needed.width() + icon.width() + margin + 2 * frame,
                       std::max(needed.height(), icon.height()) + 2 * frame);
    }
    checkText(faults, top, button, text, needed, button->size());
}

inline void checkGroupBox(QStringList &faults, const QWidget *top, const QGroupBox *box)
{
    // A group box's minimum holds its title (and check box) and its layout's minimum.
    const QSize needed = box->minimumSizeHint();
    if (elidedWithoutToolTip(box, box->title()))
        faults << fault(top, box, QStringLiteral("\"%1\" is cut short (no tool tip with the whole text)").arg(box->title()));
    if (needed.width() > box->width() || needed.height() > box->height())
        faults << fault(top, box,
                        QStringLiteral("group \"%1\" needs %2, has %3")
                            .arg(box->title(), sizeText(needed), sizeText(box->size())));
}

inline void checkTabs(QStringList &faults, const QWidget *top, const QTabBar *bar)
{
    const QFontMetrics fm = bar->fontMetrics();
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QString text = bar->tabText(i);
        const QRect r = bar->tabRect(i);
        const int needed = textSize(fm, text).width() + space;
        if (!bar->rect().contains(r))
            faults << fault(top, bar, QStringLiteral("tab \"%1\" lies outside the tab bar").arg(text));
        else if (r.width() < needed)
            faults << fault(top, bar, QStringLiteral("tab \"%1\" needs width %2, has %3").arg(text).arg(needed).arg(r.width()));
    }
}

inline void checkHeader(QStringList &faults, const QWidget *top, const QHeaderView *header)
{
    const QAbstractItemModel *model = header->model();
    if (!model || !header->isVisible())
        return;
    const QFontMetrics fm = header->fontMetrics();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        const QString text = model->headerData(i, header->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        const int needed = (header->orientation() == Qt::Horizontal ? fm.horizontalAdvance(text) : fm.height()) +
                           2 * margin;
        const int given = header->sectionSize(i);
        if (given < needed)
            faults << fault(top, header,
                            QStringLiteral("heading \"%1\" needs %2, has %3").arg(text).arg(needed).arg(given));
    }
}

/// The entries in view: each one's text fits its cell (within the list's
/// width), or its tool tip holds the whole text.
inline void checkEntries(QStringList &faults, const QWidget *top, const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const QFontMetrics fm(view->font());
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRect inView = view->viewport()->rect();
    constexpr int kMostRows = 200;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < std::min(model->rowCount(root), kMostRows); ++row)
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex index = model->index(row, column, root);
            QRect cell = view->visualRect(index);
            // A list's entries are cut at its right edge; a table or tree
            // scrolls its columns, each of which must hold its text.
            if (qobject_cast<const QListView *>(view))
                cell.setRight(std::min(cell.right(), inView.right()));
            if (!cell.isValid() || !cell.intersects(inView))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || text.contains(QLatin1Char('\n')))
                continue;
            if (index.data(Qt::ToolTipRole).toString() == text)
                continue;
            int needed = fm.horizontalAdvance(text) + 2 * margin;
            if (!index.data(Qt::DecorationRole).isNull())
                needed += view->iconSize().isValid() ? view->iconSize().width() + margin
                                                     : view->style()->pixelMetric(QStyle::PM_SmallIconSize) + margin;
            if (index.data(Qt::CheckStateRole).isValid())
                needed += view->style()->pixelMetric(QStyle::PM_IndicatorWidth) + margin;
            if (cell.width() < needed)
                faults << fault(top, view,
                                QStringLiteral("entry \"%1\" (row %2, column %3) needs width %4, has %5")
                                    .arg(text)
                                    .arg(row)
                                    .arg(column)
                                    .arg(needed)
                                    .arg(cell.width()));
        }
}

/// The parts of Qt's own widgets and the other things that overlap on purpose.
inline bool isOwnPartOfQt(const QWidget *w)
{
    // A tab bar's scroll buttons are its own too (the tabs are looked at instead).
    return w->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QFocusFrame *>(w) ||
           qobject_cast<const QRubberBand *>(w) || qobject_cast<const QTabBar *>(w->parentWidget());
}

inline bool managedBy(const QLayout *layout, const QWidget *w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && managedBy(item->layout(), w)))
            return true;
    }
    return false;
}

inline void checkChildren(QStringList &faults, const QWidget *top, const QWidget *parent)
{
    // The inside of a scroll area is its own business: its content may be
    // larger than its viewport.
    if (qobject_cast<const QAbstractScrollArea *>(parent) ||
        (parent->parentWidget() && qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()) &&
         parent->objectName() == QLatin1String("qt_scrollarea_viewport")))
        return;
    QList<const QWidget *> shown;
    QList<const QWidget *> floating;
    for (const QObject *o : parent->children()) {
        const auto *w = qobject_cast<const QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(top) || isOwnPartOfQt(w) || w->geometry().isEmpty())
            continue;
        if (w->geometry() == parent->rect())
            continue;  // an overlay over the whole parent
        // A child placed by hand over a laid-out parent floats on purpose.
        (parent->layout() && !managedBy(parent->layout(), w) ? floating : shown) << w;
    }
    for (const QWidget *w : shown + floating)
        if (!parent->rect().contains(w->geometry()))
            faults << fault(top, w,
                            QStringLiteral("lies at %1,%2 %3, outside its parent's %4")
                                .arg(w->x())
                                .arg(w->y())
                                .arg(sizeText(w->size()), sizeText(parent->size())));
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults << fault(top, shown[i],
                                QStringLiteral("overlaps its sibling %1")
                                    .arg(layoutFitPath(parent, shown[j]).section(QLatin1Char('/'), 1)));
}

inline void checkOne(QStringList &faults, const QWidget *top, const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        checkLabel(faults, top, label);
    else if (auto *button = qobject_cast<const QAbstractButton *>(w))
        checkButton(faults, top, button);
    else if (auto *box = qobject_cast<const QGroupBox *>(w))
        checkGroupBox(faults, top, box);
    else if (auto *bar = qobject_cast<const QTabBar *>(w))
        checkTabs(faults, top, bar);
    else if (auto *header = qobject_cast<const QHeaderView *>(w))
        checkHeader(faults, top, header);
    else if (auto *view = qobject_cast<const QAbstractItemView *>(w))
        checkEntries(faults, top, view);
    if (w->layout() && !qobject_cast<const QGroupBox *>(w) && w != top) {
        const QSize needed = w->layout()->totalMinimumSize();
        if (needed.width() > w->width() || needed.height() > w->height())
            faults << fault(top, w,
                            QStringLiteral("its layout needs %1, has %2").arg(sizeText(needed), sizeText(w->size())));
    }
    checkChildren(faults, top, w);
}

inline void checkWindow(QStringList &faults, const QWidget *top)
{
    QSize minimum = top->minimumSize();
    if (minimum.isEmpty())
        minimum = top->minimumSizeHint();
    if (top->layout())
        minimum = minimum.expandedTo(top->layout()->totalMinimumSize());
    if (minimum.width() > kLargestWindow.width() || minimum.height() > kLargestWindow.height())
        faults << fault(top, top,
                        QStringLiteral("window's minimum size %1 exceeds %2")
                            .arg(sizeText(minimum), sizeText(kLargestWindow)));
    if (top->width() > kLargestWindow.width() || top->height() > kLargestWindow.height())
        faults << fault(top, top,
                        QStringLiteral("window opens at %1, larger than %2")
                            .arg(sizeText(top->size()), sizeText(kLargestWindow)));
    if (top->layout()) {
        const QSize needed = top->layout()->totalMinimumSize();
        if (needed.width() > top->width() || needed.height() > top->height())
            faults << fault(top, top,
                            QStringLiteral("its layout needs %1, has %2").arg(sizeText(needed), sizeText(top->size())));
    }
}

inline void walk(QStringList &faults, const QWidget *top, const QWidget *w)
{
    checkOne(faults, top, w);
    for (const QObject *o : w->children()) {
        const auto *child = qobject_cast<const QWidget *>(o);
        if (child && !child->isWindow() && child->isVisibleTo(top))
            walk(faults, top, child);
    }
}

}  // namespace layout_fit_detail

/// Every fault of the shown widget `top` and what it holds, one line each.
inline QStringList layoutFaults(const QWidget *top)
{
    QStringList faults;
    if (top->isWindow())
        layout_fit_detail::checkWindow(faults, top);
    layout_fit_detail::walk(faults, top, top);
    faults.removeDuplicates();
    return faults;
}

}  // namespace varnel::test
