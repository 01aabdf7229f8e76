/*
 * Creates labels, push buttons and line edits that already carry an object name, each by building
 * the widget and passing it through one naming helper, and lays tight grids on host widgets with
 * given margins and spacing.
 */
#include "widgets/controls/named_widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace varnel::app {

namespace {

// Hands back the same pointer it receives, so each builder can create, name and return in one
// expression.
template <class W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

}  // namespace

QLabel *namedLabel(const QString &text, const QString &name, QWidget *parent)
{
    return named(new QLabel(text, parent), name);
}

QPushButton *namedButton(const QString &text, const QString &name, QWidget *parent)
{
    return named(new QPushButton(text, parent), name);
}

QLineEdit *namedEdit(const QString &text, const QString &name, QWidget *parent)
{
    return named(new QLineEdit(text, parent), name);
}

QGridLayout *compactGrid(QWidget *host, const GridSpacing &spacing)
{
    // Passing host makes the new grid host's top-level layout.
    auto *grid = new QGridLayout(host);
    grid->setContentsMargins(spacing.margins);
    grid->setVerticalSpacing(spacing.vertical);
    grid->setHorizontalSpacing(spacing.horizontal);
    return grid;
}

}  // namespace varnel::app
