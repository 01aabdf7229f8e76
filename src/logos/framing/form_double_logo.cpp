#include "logos/framing/form_double_logo.h"

#include "logos/framing/cadrage_double_logo.h"
#include "logos/layers/logo_area.h"
#include "widgets/controls/small_combo.h"

#include <QTabWidget>
#include <QVBoxLayout>
#include <QToolTip>

namespace varnel::logos {

namespace {

using V = FramingValue;

using FM = TForm_doubleLogo_Main;
constexpr std::array kMainBindings{
    app::bindingOf(Reg::LMODE, &FM::VRK_610_d1LMODEchange),
    app::bindingOf(Reg::LHPCAP, &FM::VRK_610_d1LHPCAPchange),
    app::bindingOf(Reg::LVPCAP, &FM::VRK_610_d1LVPCAPchange),
    app::bindingOf(Reg::LHSCAP, &FM::VRK_610_d1LHSCAPchange),
    app::bindingOf(Reg::LVSCAP, &FM::VRK_610_d1LVSCAPchange),
    app::bindingOf(Reg::LHPOS1M, &FM::VRK_610_d1LHPOS1Mchange),
    app::bindingOf(Reg::LVPOS1M, &FM::VRK_610_d1LVPOS1Mchange),
    app::bindingOf(Reg::LHPOS2M, &FM::VRK_610_d1LHPOS2Mchange),
    app::bindingOf(Reg::LVPOS2M, &FM::VRK_610_d1LVPOS2Mchange),
    app::bindingOf(Reg::LHSIZ1M, &FM::VRK_610_d1LHSIZ1Mchange),
    app::bindingOf(Reg::LVSIZ1M, &FM::VRK_610_d1LVSIZ1Mchange),
    app::bindingOf(Reg::LHSIZ2M, &FM::VRK_610_d1LHSIZ2Mchange),
    app::bindingOf(Reg::LVSIZ2M, &FM::VRK_610_d1LVSIZ2Mchange),
    app::bindingOf(Reg::LPIXELSIZ1M, &FM::VRK_610_d1LPIXELSIZ1Mchange),
    app::bindingOf(Reg::LLINESIZ1M, &FM::VRK_610_d1LLINESIZ1Mchange),
    app::bindingOf(Reg::LPIXELSIZ2M, &FM::VRK_610_d1LPIXELSIZ2Mchange),
    app::bindingOf(Reg::LLINESIZ2M, &FM::VRK_610_d1LLINESIZ2Mchange),
    app::bindingOf(Reg::LPIXELSIZ1P, &FM::VRK_610_d1LPIXELSIZ1Pchange),
    app::bindingOf(Reg::LLINESIZ1P, &FM::VRK_610_d1LLINESIZ1Pchange),
    app::bindingOf(Reg::LPIXELSIZ2P, &FM::VRK_610_d1LPIXELSIZ2Pchange),
    app::bindingOf(Reg::LLINESIZ2P, &FM::VRK_610_d1LLINESIZ2Pchange),
    app::bindingOf(Reg::LPLOGO1, &FM::VRK_610_d1LPLOGO1change),
    app::bindingOf(Reg::LPLOGO2, &FM::VRK_610_d1LPLOGO2change),
    app::bindingOf(Reg::OHSIZM, &FM::VRK_610_d1OHSIZMchange),
    app::bindingOf(Reg::OVSIZM, &FM::VRK_610_d1OVSIZMchange),
    app::bindingOf(Reg::ICHM, &FM::VRK_610_d1ICHMchange),
    app::bindingOf(Reg::PCHAN, &FM::VRK_610_d1PCHANchange),
    app::bindingOf(Event::OnConnected, &FM::VRK_610_d1Connected),
};

using FP = TForm_doubleLogo_Preview;
constexpr std::array kPreviewBindings{
    app::bindingOf(Reg::LMODE, &FP::VRK_610_d1LMODEchange),
    app::bindingOf(Reg::LHPOS1P, &FP::VRK_610_d1LHPOS1Pchange),
    app::bindingOf(Reg::LVPOS1P, &FP::VRK_610_d1LVPOS1Pchange),
    app::bindingOf(Reg::LHPOS2P, &FP::VRK_610_d1LHPOS2Pchange),
    app::bindingOf(Reg::LVPOS2P, &FP::VRK_610_d1LVPOS2Pchange),
    app::bindingOf(Reg::LHSIZ1P, &FP::VRK_610_d1LHSIZ1Pchange),
    app::bindingOf(Reg::LVSIZ1P, &FP::VRK_610_d1LVSIZ1Pchange),
    app::bindingOf(Reg::LHSIZ2P, &FP::VRK_610_d1LHSIZ2Pchange),
    app::bindingOf(Reg::LVSIZ2P, &FP::VRK_610_d1LVSIZ2Pchange),
    app::bindingOf(Reg::LPIXELSIZ1M, &FP::VRK_610_d1LPIXELSIZ1Mchange),
    app::bindingOf(Reg::LLINESIZ1M, &FP::VRK_610_d1LLINESIZ1Mchange),
    app::bindingOf(Reg::LPIXELSIZ2M, &FP::VRK_610_d1LPIXELSIZ2Mchange),
    app::bindingOf(Reg::LLINESIZ2M, &FP::VRK_610_d1LLINESIZ2Mchange),
    app::bindingOf(Reg::LPIXELSIZ1P, &FP::VRK_610_d1LPIXELSIZ1Pchange),
    app::bindingOf(Reg::LLINESIZ1P, &FP::VRK_610_d1LLINESIZ1Pchange),
    app::bindingOf(Reg::LPIXELSIZ2P, &FP::VRK_610_d1LPIXELSIZ2Pchange),
    app::bindingOf(Reg::LLINESIZ2P, &FP::VRK_610_d1LLINESIZ2Pchange),
    app::bindingOf(Reg::LPLOGO1, &FP::VRK_610_d1LPLOGO1change),
    app::bindingOf(Reg::LPLOGO2, &FP::VRK_610_d1LPLOGO2change),
    app::bindingOf(Reg::OHSIZM, &FP::VRK_610_d1OHSIZMchange),
    app::bindingOf(Reg::OVSIZM, &FP::VRK_610_d1OVSIZMchange),
    app::bindingOf(Reg::ICHP, &FP::VRK_610_d1ICHPchange),
    app::bindingOf(Reg::PCHAN, &FP::VRK_610_d1PCHANchange),
    app::bindingOf(Event::OnConnected, &FP::VRK_610_d1Connected),
};

constexpr std::array<V, 8> kLogoPositions{V::LHPOS1, V::LVPOS1, V::LHPOS2, V::LVPOS2,
                                          V::LHSIZ1, V::LVSIZ1, V::LHSIZ2, V::LVSIZ2};
constexpr std::array<Reg, 8> kMainLogoRegs{Reg::LHPOS1M, Reg::LVPOS1M, Reg::LHPOS2M, Reg::LVPOS2M,
                                           Reg::LHSIZ1M, Reg::LVSIZ1M, Reg::LHSIZ2M, Reg::LVSIZ2M};
constexpr std::array<Reg, 8> kPreviewLogoRegs{Reg::LHPOS1P, Reg::LVPOS1P, Reg::LHPOS2P, Reg::LVPOS2P,
                                              Reg::LHSIZ1P, Reg::LVSIZ1P, Reg::LHSIZ2P, Reg::LVSIZ2P};
constexpr std::array<V, 4> kCaptureValues{V::LHPCAP, V::LVPCAP, V::LHSCAP, V::LVSCAP};
constexpr std::array<Reg, 4> kCaptureRegs{Reg::LHPCAP, Reg::LVPCAP, Reg::LHSCAP, Reg::LVSCAP};

/// An input 1..8 the channel-indexed registers answer for.
bool isInput(std::uint32_t source) { return source >= 1 && source <= 8; }

}  // namespace

TForm_doubleLogo::TForm_doubleLogo(app::RoomContext &context, Side side)
    : QWidget(context.host.ownerWindow(), Qt::Tool | Qt::WindowStaysOnTopHint), Room(context), m_side(side)
{
    const bool main = side == Side::Main;
    setObjectName(main ? QStringLiteral("TForm_doubleLogo_Main") : QStringLiteral("TForm_doubleLogo_Preview"));
    setWindowTitle(QString::fromLatin1(main ? TForm_doubleLogo_Main::kCaption : TForm_doubleLogo_Preview::kCaption));
    m_control = new TCadrageDoubleLogo(main ? QStringLiteral("CadrageDoubleLogoMain")
                                            : QStringLiteral("CadrageDoubleLogopreview"),
                                       this);
    m_control->setAccessibleName(main ? QStringLiteral("Logo framing on main")
                                      : QStringLiteral("Logo framing on preview"));
    m_control->setColor(Qt::black);
    // The window is sized to its control, which follows the output's aspect.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_control);
    connect(m_control, &TCadrageDoubleLogo::changed, this, &TForm_doubleLogo::controlChanged);
    connect(m_control, &TCadrageDoubleLogo::hoverChanged, this, [this](Hover h, int, int) { hovered(h); });
}

TForm_doubleLogo_Main::TForm_doubleLogo_Main(app::RoomContext &context) : TForm_doubleLogo(context, Side::Main)
{
    bind(this, kMainBindings, NotifyRank::LogoFraming);
}

TForm_doubleLogo_Preview::TForm_doubleLogo_Preview(app::RoomContext &context)
    : TForm_doubleLogo(context, Side::Preview)
{
    bind(this, kPreviewBindings, NotifyRank::LogoFraming);
}

void TForm_doubleLogo::initialise()
{
    // The control goes into the place the logo page keeps for it on its tab;
    // without one it stays in this window.
    const QString place = m_side == Side::Main ? QStringLiteral("areaDoubleLogoMain")
                                               : QStringLiteral("areaDoubleLogoPreview");
    if (QTabWidget *pages = context().host.settingsPages())
        if (QWidget *host = pages->findChild<QWidget *>(place)) {
            if (host->layout())
                host->layout()->addWidget(m_control);
            else
                m_control->setParent(host);
            m_control->show();
        }
}

std::uint32_t TForm_doubleLogo::input() const
{
    return m_side == Side::Main ? driver().ICHM() : driver().ICHP();
}

Reg TForm_doubleLogo::registerOf(FramingValue v) const
{
    for (std::size_t i = 0; i < kCaptureValues.size(); ++i)
        if (kCaptureValues[i] == v)
            return kCaptureRegs[i];
    const auto &regs = m_side == Side::Main ? kMainLogoRegs : kPreviewLogoRegs;
    for (std::size_t i = 0; i < kLogoPositions.size(); ++i)
        if (kLogoPositions[i] == v)
            return regs[i];
    return Reg::LHPCAP;
}

void TForm_doubleLogo::modeReported()
{
    m_control->setLmode(int(driver().LMODE()));
    refreshFraming();
}

void TForm_doubleLogo::captureReported(FramingValue v, Reg reg)
{
    if (m_side == Side::Main && isCaptureMode(int(driver().LMODE())))
        m_control->setValue(v, int(driver().ReadVar(reg)));
}

void TForm_doubleLogo::positionReported(FramingValue v, Reg reg)
{
    if (driver().LMODE() != 0)
        return;
    const std::uint32_t source = input();
    m_control->setValue(v, isInput(source) ? int(driver().ReadChannelVar(reg, int(source))) : 0);
}

void TForm_doubleLogo::sizeReported(FramingValue v, Reg reg)
{
    if (driver().LMODE() == 0)
        m_control->setValue(v, int(driver().ReadVar(reg)));
}

void TForm_doubleLogo::pictureSizesReported()
{
    const TVRK_610_d &d = driver();
    if (m_side == Side::Main) {
        m_control->setPictureSize(1, int(d.LPIXELSIZ1M()), int(d.LLINESIZ1M()));
        m_control->setPictureSize(2, int(d.LPIXELSIZ2M()), int(d.LLINESIZ2M()));
    } else {
        m_control->setPictureSize(1, int(d.LPIXELSIZ1P()), int(d.LLINESIZ1P()));
        m_control->setPictureSize(2, int(d.LPIXELSIZ2P()), int(d.LLINESIZ2P()));
    }
}

void TForm_doubleLogo::outputSizeReported()
{
    // Both controls show the main output's size.
    m_control->setOutputSize(int(driver().OHSIZM()), int(driver().OVSIZM()));
}

void TForm_doubleLogo::linkChanged()
{
    // Queued values would wait for reports that a lost device never sends.
    if (!driver().Connected())
        m_control->clearQueues();
}

void TForm_doubleLogo::refreshFraming()
{
    for (std::size_t i = 0; i < kCaptureValues.size(); ++i)
        captureReported(kCaptureValues[i], kCaptureRegs[i]);
    const auto &regs = m_side == Side::Main ? kMainLogoRegs : kPreviewLogoRegs;
    for (std::size_t i = 0; i < kLogoPositions.size(); ++i) {
        if (i < 4)
            positionReported(kLogoPositions[i], regs[i]);
        else
            sizeReported(kLogoPositions[i], regs[i]);
    }
    const std::uint32_t source = input();
    for (int n = 1; n <= 2; ++n) {
        const Reg logo = n == 1 ? Reg::LPLOGO1 : Reg::LPLOGO2;
        m_control->setLogoPresent(n, isInput(source) && driver().ReadChannelVar(logo, int(source)) != 0);
    }
}

void TForm_doubleLogo::controlChanged(FramingValue v, MoveCode)
{
    if (v >= V::LHSIZ1)
        return;  // logo sizes are only shown here
    if (v < V::LHPOS1) {
        // Only main frames the capture area, and only while the device records a logo.
        if (m_side == Side::Main && isCaptureMode(int(driver().LMODE())))
            driver().WriteVar(registerOf(v), std::uint32_t(m_control->value(v)));
        return;
    }
    // A logo position lands on the input PCHAN addresses: with a frame on this
    // output (PCHAN cannot name it) it would move another input's logo, and
    // outside the use mode the device records or erases.
    if (driver().LMODE() != 0 || !isInput(input())) {
        dropDrag();
        return;
    }
    driver().WriteVar(registerOf(v), std::uint32_t(m_control->value(v)));
}

void TForm_doubleLogo::dropDrag()
{
    // Nothing of the drag may wait in a queue for a later report to release it,
    // and the control shows the device's values again.
    m_control->clearQueues();
    refreshFraming();
}

QString TForm_doubleLogo::selectorText(int slot, std::uint32_t source) const
{
    if (!m_area)
        return {};
    const picture::TSmallCombo *selector = m_area->selector(slot, int(source));
    return selector ? selector->Text() : QString();
}

void TForm_doubleLogo::hovered(Hover hover)
{
    const std::uint32_t source = input();
    if (auto channel = channelStep(driver().PCHAN(), source, m_channelRequested)) {
        driver().setPCHAN(*channel);
        m_channelRequested = true;
    }
    // The texts the input's logo selectors show ("Empty", the logo's name, "None").
    if (isInput(source))
        for (int slot = 1; slot <= 2; ++slot)
            m_logoTexts[std::size_t(slot - 1)] = selectorText(slot, source);
    const QString text = hover == Hover::None ? QString() : m_logoTexts[hover == Hover::Logo1 ? 0 : 1];
    shell().alert.show(text.isEmpty() ? QString::fromLatin1(app::AlertText::kIdle) : text);
    m_control->setToolTip(text);
}

}  // namespace varnel::logos
