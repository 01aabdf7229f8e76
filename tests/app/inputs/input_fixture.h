#pragma once
// The application with a model reported and the writes cleared, and the input
// controls by name: what the input selection and inputs page tests share.

#include "app/inputs/input_selection.h"
#include "app/inputs/inputs_settings_page.h"
#include "support/test_app.h"

#include <QAbstractButton>
#include <QtTest>

namespace varnel::app::test {

using varnel::test::joined;
using varnel::test::report;
using varnel::test::TestApp;
using varnel::test::TestAppOptions;
using Writes = std::vector<std::string>;

struct Fixture {
    explicit Fixture(std::uint32_t dev = 41) : app(dev) {}
    TForm_Main_VarnelOrla &window() { return *app.window; }
    TInputSelection &inputs() { return app.room<TInputSelection>(); }
    TInputsSettingsPage &page() { return app.room<TInputsSettingsPage>(); }
    void receive(const std::string &text) { app.receive(text); }
    Writes takeWrites() { return app.take(); }
    void tick(int n = 1) { app.tick(n); }
    template <typename T = QWidget>
    T *child(const QString &name)
    {
        return app.child<T>(name);
    }
    QPushButton *source(int k)
    {
        return child<QPushButton>(k == 0   ? QStringLiteral("buttonBlack")
                                  : k <= 8 ? QStringLiteral("buttonInput%1").arg(k)
                                           : QStringLiteral("buttonFrame%1").arg(k - 8));
    }
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    TestApp app;
};

}  // namespace varnel::app::test
