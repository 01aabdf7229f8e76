#include "picture/image/image_page.h"

#include "app/model/model_catalogue.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace varnel::picture {

namespace {

using P = TImagePage;
constexpr std::array kBindings{
    app::bindingOf(Reg::ICHM, "VRK_610_d1ICHMchange", &P::VRK_610_d1ICHMchange),
    app::bindingOf(Reg::ICHP, "VRK_610_d1ICHPchange", &P::VRK_610_d1ICHPchange),
    app::bindingOf(Reg::REFSTAM, "VRK_610_d1REFSTAMchange", &P::VRK_610_d1REFSTAMchange),
    app::bindingOf(Reg::PRGBI, "VRK_610_d1PRGBIchange", &P::VRK_610_d1PRGBIchange),
};

constexpr int kPreviewTab = 1;

QLabel *makeNotAvailablePanel(QWidget *host, const char *name)
{
    auto *l = new QLabel(host);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Box);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->hide();
    return l;
}

}  // namespace

TImagePage::TImagePage(app::RoomContext &context) : QWidget(nullptr), Room(context)
{
    setObjectName(QStringLiteral("TabSheet_Image"));
    auto *layout = new QVBoxLayout(this);
    m_outputs = new QTabWidget(this);
    m_outputs->setObjectName(QStringLiteral("PageControl_Image"));
    const char *const tabNames[2] = {"TabSheet_ImageMain", "TabSheet_ImagePreview"};
    const char *const panelNames[2] = {"panelNotAvailableMain", "panelNotAvailablePreview"};
    for (int i = 0; i < 2; ++i) {
        auto *tab = new QWidget;
        tab->setObjectName(QString::fromLatin1(tabNames[i]));
        auto *l = new QVBoxLayout(tab);
        m_notAvailable[std::size_t(i)] = makeNotAvailablePanel(tab, panelNames[i]);
        l->addWidget(m_notAvailable[std::size_t(i)]);
        l->addStretch(1);
        m_outputs->addTab(tab, i == 0 ? QStringLiteral("Main") : QStringLiteral("Preview"));
    }
    layout->addWidget(m_outputs);
    context.host.settingsPages()->addTab(this, QString::fromLatin1(kCaption));
    bind(this, kBindings);
}

void TImagePage::applyModel(int model)
{
    m_outputs->setTabVisible(kPreviewTab, app::modelFeatures(model).previewOutput);
}

void TImagePage::VRK_610_d1ICHMchange(TVRK_610_d &, int) { refreshNotAvailable(); }
void TImagePage::VRK_610_d1ICHPchange(TVRK_610_d &, int) { refreshNotAvailable(); }
void TImagePage::VRK_610_d1REFSTAMchange(TVRK_610_d &, int) { refreshNotAvailable(); }
void TImagePage::VRK_610_d1PRGBIchange(TVRK_610_d &, int) { refreshNotAvailable(); }

QString TImagePage::notAvailableText(bool preview) const
{
    const std::uint32_t source = preview ? driver().ICHP() : driver().ICHM();
    const std::uint32_t ref = driver().REFSTAM();
    QString text;
    if ((source == 1 && ref == 9) || (source == 8 && ref == 10))
        text = QStringLiteral("Not available for the referenced input (SEAMLESS mode)");
    // The audio-only text wins when both apply.
    if (source >= 1 && source <= 8 && shell().channels.value(Reg::PRGBI, int(source)) == app::kSignalTypeAudioOnly)
        text = QStringLiteral("     Not available for the audio input (SIGNAL TYPE)");
    return text;
}

void TImagePage::refreshNotAvailable()
{
    for (bool preview : {false, true}) {
        QLabel *panel = notAvailablePanel(preview);
        const QString text = notAvailableText(preview);
        panel->setText(text);
        panel->setVisible(!text.isEmpty());
    }
}

bool TImagePage::adjustmentVisible(bool preview, app::Adjustment a) const
{
    const std::uint32_t source = preview ? driver().ICHNP() : driver().ICHNM();
    const int type = source >= 1 && source <= 8 ? int(shell().channels.value(Reg::PRGBI, int(source))) : -1;
    return app::adjustmentShown(type, preview ? driver().IFAMP() : driver().IFAMM(), a);
}

}  // namespace varnel::picture
