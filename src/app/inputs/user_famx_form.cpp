/*
 * Builds a tool window with two lists of input formats, one for main and one for preview, bound to
 * USERFAMM and USERFAMP through TRegisterChoice. Reports of those registers refresh the bindings.
 * Reports of FAMLISTM and FAMLISTP enable or disable list items by bit. initialise ties a host
 * command to showing the window, and applyModel hides the preview row on models without a preview
 * output.
 */
#include "app/inputs/user_famx_form.h"

#include "core/inputs/input_tables.h"
#include "core/model/model_catalogue.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>

namespace varnel::app {

TForm_UserFamx::TForm_UserFamx(RoomContext &context)
    : QWidget(context.host.ownerWindow(), Qt::Tool), Room(context)
{
    setObjectName(QStringLiteral("TForm_UserFamx"));
    setWindowTitle(QStringLiteral("Input Format"));
    QStringList items;
    // Both lists get the same items, in the order of kInputFormats, so item n means the same
    // format in each.
    for (std::string_view s : kInputFormats)
        items << QString::fromLatin1(s.data(), qsizetype(s.size()));
    auto *grid = new QGridLayout(this);
    auto *mainLabel = new QLabel(QStringLiteral("Main"), this);
    mainLabel->setObjectName(QStringLiteral("labelUserFamMain"));
    m_previewLabel = new QLabel(QStringLiteral("Preview"), this);
    m_previewLabel->setObjectName(QStringLiteral("labelUserFamPreview"));
    m_main = new picture::TSmallCombo(this);
    m_main->setObjectName(QStringLiteral("Combo_UserFamMain"));
    m_main->setAccessibleName(QStringLiteral("Input format, main"));
    m_preview = new picture::TSmallCombo(this);
    m_preview->setObjectName(QStringLiteral("Combo_UserFamPreview"));
    m_preview->setAccessibleName(QStringLiteral("Input format, preview"));
    for (auto *c : {m_main, m_preview}) {
        c->setItems(items);
        c->setItemIndex(0);
        c->setMinimumWidth(260);
    }
    mainLabel->setBuddy(m_main);
    m_previewLabel->setBuddy(m_preview);
    grid->addWidget(mainLabel, 0, 0);
    grid->addWidget(m_main, 0, 1);
    grid->addWidget(m_previewLabel, 1, 0);
    grid->addWidget(m_preview, 1, 1);
    grid->setRowStretch(2, 1);
    resize(360, 110);
    m_mainChoice = new picture::TRegisterChoice(context.hub, Reg::USERFAMM, m_main, this);
    m_previewChoice = new picture::TRegisterChoice(context.hub, Reg::USERFAMP, m_preview, this);

    using F = TForm_UserFamx;
    static constexpr std::array kBindings{
        bindingOf(Reg::USERFAMM, &F::VRK_610_d1USERFAMMchange),
        bindingOf(Reg::USERFAMP, &F::VRK_610_d1USERFAMPchange),
        bindingOf(Reg::FAMLISTM, &F::VRK_610_d1FAMLISTMchange),
        bindingOf(Reg::FAMLISTP, &F::VRK_610_d1FAMLISTPchange),
    };
    bind(this, kBindings);
}

void TForm_UserFamx::initialise()
{
    // If the host has no such command, nothing is connected and no menu entry shows the window.
    if (QAction *show = context().host.command(QStringLiteral("actionInputFormat")))
        connect(show, &QAction::triggered, this, [this] {
            this->show();
            raise();
        });
}

void TForm_UserFamx::VRK_610_d1USERFAMMchange(TVRK_610_d &, int) { m_mainChoice->refresh(); }
void TForm_UserFamx::VRK_610_d1USERFAMPchange(TVRK_610_d &, int) { m_previewChoice->refresh(); }
void TForm_UserFamx::VRK_610_d1FAMLISTMchange(TVRK_610_d &, int) { allowedReported(false); }
void TForm_UserFamx::VRK_610_d1FAMLISTPchange(TVRK_610_d &, int) { allowedReported(true); }

void TForm_UserFamx::allowedReported(bool preview)
{
    const std::uint32_t mask = preview ? driver().FAMLISTP() : driver().FAMLISTM();
    picture::TSmallCombo *c = list(preview);
    // Only the first 16 items follow the mask; any later items keep their state. For example, a
    // mask of 0b101 enables items 0 and 2 and disables items 1 and 3 to 15.
    for (int n = 0; n < c->count() && n < 16; ++n)
        c->setItemEnabled(n, (mask >> n) & 1u);
}

void TForm_UserFamx::applyModel(int model)
{
    const bool shown = modelFeatures(model).previewOutput;
    // Only the widgets are hidden; the preview binding stays in place.
    m_preview->setVisible(shown);
    m_previewLabel->setVisible(shown);
}

}  // namespace varnel::app
