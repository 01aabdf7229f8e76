// The effect keys of each model: which select and edit buttons are shown.
#include "app/model/model_catalogue.h"
#include "picture/effects/effect_keys.h"
#include "support/test_app.h"

#include <QPushButton>
#include <QtTest>

using namespace varnel;
using namespace varnel::picture;
using namespace varnel::test;

class TestEffectKeys : public QObject {
    Q_OBJECT
private slots:
    void keysOfEachModel_data();
    void keysOfEachModel();
};

void TestEffectKeys::keysOfEachModel_data()
{
    QTest::addColumn<int>("dev");
    QTest::addColumn<QString>("select");  // keys 1..12
    QTest::addColumn<QString>("edit");
    QTest::newRow("VRK610") << 41 << "111111111111" << "111111111111";
    QTest::newRow("VRA610") << 43 << "111100000000" << "000000000000";
    QTest::newRow("VKA602") << 44 << "111000000000" << "000000000000";
    QTest::newRow("VDA602") << 46 << "000000000000" << "000000000000";
    QTest::newRow("TRK310") << 70 << "111100111111" << "111100111111";
}

void TestEffectKeys::keysOfEachModel()
{
    QFETCH(int, dev);
    TestApp app;
    app.receive(report(Reg::DEV, std::uint32_t(dev)));
    auto &keys = app.room<TEffectKeys>();
    QString select;
    QString edit;
    for (int k = 1; k <= TEffectKeys::kKeys; ++k) {
        select += keys.key(k)->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
        edit += keys.edit(k)->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
    }
    QTEST(select, "select");
    QTEST(edit, "edit");
}

QTEST_MAIN(TestEffectKeys)
#include "tst_effect_keys.moc"
