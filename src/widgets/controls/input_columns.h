#pragma once
// The input panel's grid, shared by the rooms that put per-input controls under
// the source buttons: column 0 holds a row's caption, column k (1..8) input k,
// so every row lines up with the source buttons above it. Rooms append their
// rows after the ones already there.

#include <QGridLayout>
#include <QWidget>

namespace varnel::app {

inline constexpr char kInputColumnsName[] = "gridInputColumns";

/// The input panel's grid inside `region`, or nullptr when there is none.
inline QGridLayout *inputColumns(QWidget *region)
{
    return region ? region->findChild<QGridLayout *>(QLatin1String(kInputColumnsName)) : nullptr;
}

}  // namespace varnel::app
