#pragma once
// The rows the fit tests run over: every catalogue model, each with the default
// font and a 12-point one, as models show different controls and a larger font
// needs more room.

#include "core/model/model_catalogue.h"

#include <QApplication>
#include <QFont>
#include <QTest>

namespace varnel::test {

/// QTest data rows "model" × "points": every catalogue model, each with the
/// default font (points 0) and a 12-point one.
inline void addModelFontRows()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("points");  // 0: the default font
    for (int model = 1; model < app::kModelCount; ++model)
        for (int points : {0, 12})
            QTest::addRow("%s, %s", app::modelEntry(model).code.data(), points ? "12 pt" : "default font")
                << model << points;
}

/// Sets the application font to `defaultFont` at `points` (0: leaves it).
inline void useFontSize(const QFont &defaultFont, int points)
{
    if (!points)
        return;
    QFont f = defaultFont;
    f.setPointSize(points);
    QApplication::setFont(f);
}

}  // namespace varnel::test
