#pragma once
// The small builders several windows share: a control carries an object name,
// which the tests and the accessibility tree find it by, and the tight grids of
// the settings pages.

#include <QMargins>
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace varnel::app {

QLabel *namedLabel(const QString &text, const QString &name, QWidget *parent);
QPushButton *namedButton(const QString &text, const QString &name, QWidget *parent);
QLineEdit *namedEdit(const QString &text, const QString &name, QWidget *parent);

/// The spacing of a grid whose rows are packed tight.
struct GridSpacing {
    QMargins margins;
    int vertical = 0;
    int horizontal = 0;
};
/// A grid laid on `host` with `spacing`.
QGridLayout *compactGrid(QWidget *host, const GridSpacing &spacing);

}  // namespace varnel::app
