// The erase buttons of the "Logo && Frame" page's main tab: one per memory and
// one for all logos or all frames, captioned with the memories' names and
// whether they are empty; a press erases through LMODE, LCURRENT and LSTORE.

#include "logos/layers/logo_frame_page.h"

#include "core/format/caption_text.h"
#include "logos/layers/layer_rules.h"
#include "logos/layers/logo_area.h"

#include <QGridLayout>
#include <QPushButton>

namespace varnel::logos {

QWidget *TLogoFramePage::buildEraseButtons(QWidget *host)
{
    m_eraseArea = new QWidget(host);
    m_eraseArea->setObjectName(QStringLiteral("areaEraseButtons"));
    auto *grid = new QGridLayout(m_eraseArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    for (int i = 0; i < kEraseButtons; ++i) {
        auto *b = new QPushButton(eraseCaption(i, false, {}), m_eraseArea);
        b->setObjectName(QStringLiteral("Button_Erase%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { erasePressed(i); });
        m_erase[std::size_t(i)] = b;
        // The two "all" buttons head the logo and frame columns.
        const EraseButton e = logos::eraseButton(i);
        const int column = e.frame() ? 1 : 0;
        const int row = e.memory == 0 ? 0 : int(e.memory);
        grid->addWidget(b, row, column);
    }
    // The initial captions name the memories by number only.
    for (int i = 2; i < kEraseButtons; ++i) {
        QString caption = eraseCaption(i, false, {});
        m_erase[std::size_t(i)]->setText(caption.left(caption.indexOf(QStringLiteral(" ("))));
    }
    return m_eraseArea;
}

void TLogoFramePage::erasePressed(int index)
{
    const EraseButton e = logos::eraseButton(index);
    driver().setLMODE(e.mode);
    driver().setLCURRENT(e.memory);
    driver().setLSTORE(1);
}

void TLogoFramePage::refreshEraseCaptions()
{
    if (!m_area)
        return;
    for (int i = 2; i < kEraseButtons; ++i) {
        const EraseButton e = logos::eraseButton(i);
        const int k = int(e.memory);
        const bool empty = e.frame() ? m_area->frameEmpty(k) : m_area->logoEmpty(k);
        const auto &names = shell().settings.names;
        const QString &name = e.frame() ? names.frames[std::size_t(k - 1)] : names.logos[std::size_t(k - 1)];
        m_erase[std::size_t(i)]->setText(app::literalCaption(eraseCaption(i, empty, name)));
    }
}

}  // namespace varnel::logos
