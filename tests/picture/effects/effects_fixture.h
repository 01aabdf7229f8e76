#pragma once
// The application with a VRK610 reported and the writes cleared, and the effect
// keys and the effects panel at hand: what the effect keys and effects panel
// tests share.

#include "widgets/binding/register_slider.h"
#include "widgets/controls/small_combo.h"
#include "picture/effects/effect_keys.h"
#include "picture/effects/effects_panel.h"
#include "support/test_app.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace varnel::picture::test {

using varnel::test::joined;
using varnel::test::report;
using varnel::test::TestApp;

/// The start-up preset as loaded, in load order.
inline const QString kDefaultLoad =
    QStringLiteral("20ED 128ea 128eb 128ec 128ed 128ee 128ef 255eg 255eh 0ei 0ej 0eO 0EO 10Eo 0EC 10Ec 0es");

struct EffectsFixture {
    explicit EffectsFixture(std::uint32_t dev = 41) : app(dev) {}

    TEffectKeys &keys() { return app.room<TEffectKeys>(); }
    TEffectsPanel &panel() { return keys().panel(); }
    const TEffectSlots &model() { return keys().effectSlots(); }
    QPushButton *key(int k) { return keys().key(k); }
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    void press(int k) { click(key(k)); }
    /// Chooses `type` in the effect menu opened by key k's small menu button.
    void chooseType(int k, std::uint32_t type)
    {
        click(keys().edit(k));
        keys().effectMenu()->actions().at(int(type))->trigger();
        keys().effectMenu()->hide();
    }
    void receive(Reg reg, std::uint32_t value) { app.receive(report(reg, value)); }
    void receive(const std::string &text) { app.receive(text); }
    QString sent() { return joined(app.take()); }
    template <typename T = QWidget>
    T *child(const QString &name)
    {
        return app.child<T>(name);
    }

    TestApp app;
};

}  // namespace varnel::picture::test
