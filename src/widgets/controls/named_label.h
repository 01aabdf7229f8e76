#pragma once
// Every control of the pages carries an object name (tests and screen readers
// find it by that name), labels included.

#include <QLabel>

namespace varnel::picture {

/// A label showing `text`, named `objectName`, in `parent`.
inline QLabel *namedLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    return l;
}

}  // namespace varnel::picture
