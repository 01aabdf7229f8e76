#include "picture/output/output_page.h"

#include "app/inputs/input_tables.h"
#include "app/model/model_catalogue.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace varnel::picture {

namespace {
using P = TOutputPage;
constexpr std::array kBindings{
    app::bindingOf(Reg::REFREQM, "VRK_610_d1REFREQMchange", &P::VRK_610_d1REFREQMchange),
    app::bindingOf(Reg::REFSTAM, "VRK_610_d1REFSTAMchange", &P::VRK_610_d1REFSTAMchange),
};
}  // namespace

TOutputPage::TOutputPage(app::RoomContext &context) : QWidget(nullptr), Room(context)
{
    setObjectName(QStringLiteral("TabSheet_Output"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Reference"), this);
    group->setObjectName(QStringLiteral("groupReference"));
    auto *grid = new QGridLayout(group);
    auto *caption = new QLabel(QStringLiteral("Frame freq:"), group);
    caption->setObjectName(QStringLiteral("labelFrameFreq"));
    m_list = new TSmallCombo(group);
    m_list->setObjectName(QStringLiteral("Combo_Reference"));
    m_list->setAccessibleName(QStringLiteral("Frame freq"));
    caption->setBuddy(m_list);
    QStringList items;
    for (int v = 0; v < app::kReferenceCount; ++v) {
        const std::string_view s = app::referenceCaption(v);
        items << QString::fromLatin1(s.data(), qsizetype(s.size()));
    }
    m_list->setItems(items);
    // "Error" is shown when the device reports it, never offered.
    m_list->setItemVisible(app::kReferenceError, false);
    m_list->setItemEnabled(app::kReferenceError, false);
    m_list->setItemIndex(0);
    m_choice = new TRegisterChoice(context.hub, Reg::REFREQM, m_list, this);
    m_text = new QLabel(group);
    m_text->setObjectName(QStringLiteral("labelReference"));
    m_warning = new QLabel(group);
    m_warning->setObjectName(QStringLiteral("labelReferenceWarning"));
    QPalette pal = m_warning->palette();
    pal.setColor(QPalette::WindowText, QColor(210, 0, 0));
    m_warning->setPalette(pal);
    m_warning->setWordWrap(true);
    m_warning->hide();
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_list, 0, 1);
    grid->addWidget(m_text, 1, 0, 1, 2);
    grid->addWidget(m_warning, 2, 0, 1, 2);
    layout->addWidget(group);
    layout->addStretch(1);

    context.host.settingsPages()->addTab(this, QString::fromLatin1(kCaption));
    bind(this, kBindings);
    // The warning blinks while the wanted reference is not in force.
    onTimer(app::TimerStep::ReferenceWarning, [this](const app::TickPhase &) {
        if (driver().REFREQM() != driver().REFSTAM())
            m_warning->setVisible(m_warning->isHidden());
    });
}

QString TOutputPage::referenceName(int value) const
{
    const auto &inputs = shell().settings.names.inputs;
    if (value >= 1 && value <= 8)
        return inputs[std::size_t(value - 1)];
    const std::string_view s = app::referenceCaption(value);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

void TOutputPage::VRK_610_d1REFREQMchange(TVRK_610_d &, int)
{
    refreshReference();
}

void TOutputPage::VRK_610_d1REFSTAMchange(TVRK_610_d &, int)
{
    refreshReference();
}

void TOutputPage::refreshReference()
{
    m_choice->refresh();
    const std::uint32_t wanted = driver().REFREQM();
    const std::uint32_t actual = driver().REFSTAM();
    m_text->setText(referenceName(int(actual)));
    if (wanted == actual)
        m_warning->hide();
    else
        m_warning->setText(QStringLiteral("No signal or incompatible signal on ") + referenceName(int(wanted)));
}

void TOutputPage::applyModel(int model)
{
    const app::ModelFeatures &f = app::modelFeatures(model);
    for (int k = 1; k <= 8; ++k)
        m_list->setItemVisible(k, k <= f.inputs);
    m_list->setItemVisible(10, f.inputs >= 8);  // "Seamless Computer 8"
    m_list->setItemVisible(9, f.anyEffect());   // "Seamless Computer 1"
}

}  // namespace varnel::picture
